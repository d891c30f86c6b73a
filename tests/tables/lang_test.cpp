// The translation layer: choosing the language, loading its table and
// looking texts up.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "assets/lang/LanguageManager.h"
#include "assets/lang/LanguageTools.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/device/Application.h"
#include "engine/device/Log.h"
#include "engine/device/Preferences.h"
#include "engine/resources/Asset.h"
#include "engine/scene/SceneObject.h"
#include "tests/tables/TableFixture.h"
#include "tests/tables/TestBytes.h"

using testbytes::Bytes;

namespace {

// One table row in the column order Translations writes it: table name, Chinese source, translated
// text. The row key is left out because the builder assigns it.
struct Line {
  const char* table;
  const char* chinese;
  const char* translated;
};

// Builds a whole table: row count, column count 4, four descriptors, then the rows. Keys count up
// from 1 in list order, so two lines with the same Chinese text still become separate rows, which
// the duplicate check below relies on.
std::vector<std::uint8_t> Translations(std::initializer_list<Line> lines) {
  Bytes b;
  b.I32(static_cast<int>(lines.size())).I32(4).Field(false, 1, testbytes::kInt);
  for (int i = 0; i < 3; ++i) b.Field(false, 0, testbytes::kString);
  std::uint64_t key = 1;
  for (const Line& l : lines) {
    // The key goes in twice, as the 8-byte record key and as the first column's value. Row then
    // writes the byte count itself: for the texts "ui", "ab" and "c" that is 5 + 6 + 6 + 5 = 22.
    b.Row(key, Bytes().Int(static_cast<int>(key)).Str(l.table).Str(l.chinese).Str(l.translated));
    ++key;
  }
  return b;
}

// Gives a test its own preferences folder and a new LanguageManager, on top of the in-memory
// tables of the base fixture.
class Language : public TableFixture {
 protected:
  void SetUp() override {
    TableFixture::SetUp();
    dir_ = std::filesystem::temp_directory_path() / ("lang_test_" + std::to_string(::getpid()));
    // The paths are set before the preferences are reloaded and cleared, so that both steps work
    // on this test's folder. The manager is emptied last and so starts with no stored language.
    engine::Application::SetPaths(dir_, dir_, dir_);
    engine::Preferences::Reload();
    engine::Preferences::DeleteAll();
    LanguageManager::EmptyInstance();
  }
  // Undoes SetUp from the inside out; the folder is removed last, once the preferences have been
  // cleared.
  void TearDown() override {
    engine::Preferences::DeleteAll();
    LanguageManager::EmptyInstance();
    TableFixture::TearDown();
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path dir_;
};

}  // namespace

TEST_F(Language, SimplifiedChineseShowsTheSourceText) {
  auto& lm = LanguageManager::Instance();
  EXPECT_EQ(lm.CurLanguage(), ELanguageType::ZH_Hans);
  // The doubled backslash puts a backslash and an "n" into the source text, and the lookup turns
  // the pair into a real line break. Spaces at both ends are trimmed.
  EXPECT_EQ(lm.GetLanguageValue("  你好\\n世界 ", "tips_info"), "你好\n世界");
  EXPECT_EQ(lm.GetLanguageValue("   ", "tips_info"), "");
  // The key is the table name followed directly by the trimmed text, with no separator.
  EXPECT_EQ(lm.GetLanguageKey(" 你好 ", "tips_info"), "tips_info你好");
  EXPECT_EQ(lm.GetText(1), "");
  EXPECT_EQ(LanguageManager::GetTextById(1), "");
}

TEST_F(Language, OtherLanguagesMarkMissingAndEmptyTranslations) {
  Serve("client_translation_English",
        Translations({{"tips_info", "再见", ""}, {"tips_info", " 谢谢 ", " Thanks "}, {"tips_info", "谢谢", "Dup"}}));
  auto& lm = LanguageManager::Instance();
  lm.SetLanguage(ELanguageType::English);
  EXPECT_EQ(lm.CurLanguage(), ELanguageType::English);
  EXPECT_EQ(engine::Preferences::GetString("Language"), "English");
  // "#" marks a text that has no row at all; "※" on the next check marks a row that exists but
  // whose translation is empty.
  EXPECT_EQ(lm.GetLanguageValue("你好", "tips_info"), "#你好");
  EXPECT_EQ(lm.GetLanguageValue("再见", "tips_info"), "※再见");
  EXPECT_EQ(lm.GetLanguageValue("谢谢", "tips_info"), "Thanks");  // trimmed, and the first row wins
  // The row for this text belongs to "tips_info", so asking under "ui" counts as missing: table
  // name and text are matched together.
  EXPECT_EQ(lm.GetLanguageValue("谢谢", "ui"), "#谢谢");
  // Back to simplified Chinese: the translations are dropped.
  lm.SetLanguage(ELanguageType::ZH_Hans);
  EXPECT_TRUE(lm.language_dict.empty());
  EXPECT_EQ(Reads("client_translation_English"), 1);
}

TEST_F(Language, StoredPreferenceChoosesTheLanguage) {
  Serve("client_translation_Japan", Translations({{"tips_info", "你好", "こんにちは"}}));
  auto& lm = LanguageManager::Instance();
  engine::Preferences::SetString("Language", "Japan");
  EXPECT_TRUE(lm.GetLanguage());
  EXPECT_EQ(lm.CurLanguage(), ELanguageType::Japan);
  EXPECT_EQ(Reads("client_translation_Japan"), 1);
  EXPECT_EQ(lm.GetLanguageValue("你好", "tips_info"), "こんにちは");

  // Without a new manager the Japanese choice from above would still be in place. From here on the
  // checks call Instance() again instead of using lm.
  LanguageManager::EmptyInstance();
  // The preference may also hold the language's number as text; 3 selects English.
  engine::Preferences::SetString("Language", "3");
  EXPECT_TRUE(LanguageManager::Instance().GetLanguage());
  EXPECT_EQ(LanguageManager::Instance().CurLanguage(), ELanguageType::English);

  // Names are matched exactly, including case, and "None", its number 0 and the out-of-range 9 are
  // refused as well. A refusal returns false and leaves simplified Chinese.
  for (const char* bad : {"Klingon", "english", "None", "0", "9", ""}) {
    LanguageManager::EmptyInstance();
    engine::Preferences::SetString("Language", bad);
    EXPECT_FALSE(LanguageManager::Instance().GetLanguage()) << bad;
    EXPECT_EQ(LanguageManager::Instance().CurLanguage(), ELanguageType::ZH_Hans);
  }
  // ReadLanguage falls back to the default.
  LanguageManager::Instance().defaultLanguage = ELanguageType::ZH_Hant;
  // The last refused preference from the loop is still stored, so Init has nothing usable to read
  // and takes defaultLanguage.
  LanguageManager::Instance().Init();
  EXPECT_EQ(LanguageManager::Instance().CurLanguage(), ELanguageType::ZH_Hant);
}

// Refusing None means an error in the log, an unchanged current language and nothing written to
// the preferences.
TEST_F(Language, NoneIsRefused) {
  engine::LogCapture log;
  LanguageManager::Instance().SetLanguage(ELanguageType::None);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "设置了空语言"));
  EXPECT_EQ(LanguageManager::Instance().CurLanguage(), ELanguageType::ZH_Hans);
  EXPECT_FALSE(engine::Preferences::HasKey("Language"));
}

TEST_F(Language, ABrokenTableKeepsTheRowsBeforeTheFault) {
  Bytes b = Bytes().I32(2).I32(4).Field(false, 1, testbytes::kInt).Field(false, 0, testbytes::kString);
  b.Field(false, 0, testbytes::kString).Field(false, 0, testbytes::kString);
  b.Row(1, Bytes().Int(1).Str("ui").Str("开始").Str("Start"));
  // The record's byte count is right, 5 + 6 + 4 = 15, but the second string claims 999 bytes and
  // none follow. The fault therefore shows up while the values of row 2 are read, after row 1 is
  // complete.
  b.Row(2, Bytes().Int(2).Str("ui").I32(999));
  Serve("client_translation_English", b);
  engine::LogCapture log;
  LanguageManager::Instance().SetLanguage(ELanguageType::English);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "翻译表 client_translation_English 解析失败"));
  EXPECT_EQ(LanguageManager::Instance().GetLanguageValue("开始", "ui"), "Start");
}

TEST(LanguageTools, ASpriteIsReplacedByItsTexturesIdPlusTheLanguage) {
  engine::HeadlessBackend backend;
  backend.Init();
  LanguageManager::EmptyInstance();
  auto go = engine::SceneObject::Create("Icon");
  auto* tool = go->AddComponent<UIImageLanguageTool>();
  auto atlas = std::make_shared<engine::Texture2D>("ui_atlas", 4, 4, std::vector<std::uint8_t>{});
  auto shown = std::make_shared<engine::Sprite>("btn_start", atlas, engine::SpriteRect{0, 0, 4, 4});
  // Same name, atlas and rectangle as the shown sprite, so the pointer comparison at the end is
  // what proves the replacement was applied.
  auto english = std::make_shared<engine::Sprite>("btn_start", atlas, engine::SpriteRect{0, 0, 4, 4});
  std::vector<std::pair<int, std::string>> asked;
  std::shared_ptr<engine::Sprite> applied;
  std::vector<engine::HookToken> hooks;
  hooks.push_back(UIImageLanguageTool::currentSprite.Install([&](engine::SceneObject&) { return shown; }));
  hooks.push_back(
      LanguageManager::getTextureID.Install([](const std::string& name) { return name == "ui_atlas" ? 5000 : 0; }));
  hooks.push_back(LanguageManager::loadSprite.Install([&](int id, const std::string& name) {
    asked.emplace_back(id, name);
    return english;
  }));
  hooks.push_back(UIImageLanguageTool::setSprite.Install(
      [&](engine::SceneObject&, const std::shared_ptr<engine::Sprite>& sprite) { applied = sprite; }));
  tool->Update();
  EXPECT_TRUE(asked.empty()) << "same language: nothing";
  // Setting the field directly skips SetLanguage, so this test needs no translation table.
  LanguageManager::Instance().curLanguage = ELanguageType::English;
  tool->Update();
  tool->Update();
  // Two updates after the change lead to one request: the component remembers the language it has
  // already handled. The id asked for is the atlas id plus the language's number, 5000 + 3 for
  // English.
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].first, 5000 + static_cast<int>(ELanguageType::English));
  EXPECT_EQ(asked[0].second, "btn_start");
  EXPECT_EQ(applied, english);
  hooks.clear();
  LanguageManager::EmptyInstance();
}

TEST(LanguageTools, ReplaceTheFontOnlyWhenTheLanguageChanged) {
  engine::HeadlessBackend backend;
  backend.Init();
  LanguageManager::EmptyInstance();
  auto go = engine::SceneObject::Create("Label");
  auto* tool = go->AddComponent<UIFontLanguageTool>();
  int loads = 0, applied = 0;
  const auto fontId = LanguageManager::getFontID.Install([] { return 7; });
  // Returns a null asset, so the load is counted but there is no font to hand to setFont.
  const auto loader = LanguageManager::loadObject.Install([&loads](int) {
    ++loads;
    return std::shared_ptr<engine::Asset>();
  });
  const auto setter = LanguageManager::setFont.Install(
      [&applied](engine::SceneObject&, const std::shared_ptr<engine::Asset>&) { ++applied; });
  tool->Update();
  EXPECT_EQ(loads, 0);  // same language: nothing
  LanguageManager::Instance().curLanguage = ELanguageType::English;
  tool->Update();
  tool->Update();
  // The load gave nothing, yet the second update does not try again, because fontLanguage is moved
  // on to English regardless.
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(UIFontLanguageTool::fontID, 7);
  EXPECT_EQ(applied, 0);  // what came back is no font
  EXPECT_EQ(tool->fontLanguage, ELanguageType::English);
  // fontID is static and would carry the 7 over into later tests in the same process.
  UIFontLanguageTool::fontID = 0;
  LanguageManager::EmptyInstance();
}
