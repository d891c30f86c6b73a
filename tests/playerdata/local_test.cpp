// The local side around the server's copy: no local save is written, the
// developer reset, the unused preference repository and masked integer, and
// the shipped starting layouts.
#include <filesystem>
#include <fstream>
#include <set>

#include "engine/device/Application.h"
#include "engine/device/Preferences.h"
#include "playerdata/store/LocalPrefs.h"
#include "playerdata/store/SaveTool.h"
#include "tests/playerdata/PlayerDataFixture.h"

namespace fs = std::filesystem;

namespace {

using pdtest::PlayerData;

// Binary mode keeps the zero bytes of UTF-16 files as they are. A file that cannot be opened reads
// as an empty string.
std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class Local : public PlayerData {
 protected:
  fs::path Persistent() const { return engine::Application::persistentFolder(); }
};

TEST_F(Local, NoLocalSaveIsWrittenInPlay) {
  // Load only works out where the file would be. The check at the end shows that neither this
  // call, the login nor two changed values followed by a frame create the folder.
  SaveTool::Instance().Load();
  EXPECT_EQ(SaveTool::Instance().fileOnePath, (Persistent() / "File" / "data.json").string());
  FirstLogin();
  store->SetValue(103, 9, true);
  store->SetDetailJson("k", "v", true);
  backend.Frame();
  EXPECT_FALSE(fs::exists(Persistent() / "File"));
}

TEST_F(Local, TheDeveloperResetDeletesTheLocalFilesAndEveryPreference) {
  const fs::path folder = Persistent() / "File";
  fs::create_directories(folder);
  // The names sit on both sides of each edge of the map range: 30000 and 40000 are deleted, while
  // 29999 and 40001 stay, so both ends belong to the range. Outside it only data.json goes.
  for (const char* name : {"data.json", "map_30000.json", "map_30001.json", "map_40000.json", "map_29999.json",
                           "map_40001.json", "other.json"})
    std::ofstream(folder / name) << "{}";
  engine::Preferences::SetString("Music", "1");
  engine::Preferences::SetString("CameraLastPos30001", "1~2");
  SaveTool::ResetFile();
  std::set<std::string> left;
  for (auto& e : fs::directory_iterator(folder)) left.insert(e.path().filename().string());
  EXPECT_EQ(left, (std::set<std::string>{"map_29999.json", "map_40001.json", "other.json"}));
  EXPECT_FALSE(engine::Preferences::HasKey("Music"));
  EXPECT_FALSE(engine::Preferences::HasKey("CameraLastPos30001"));
  SaveTool::ResetFile();  // nothing left to delete is no error
}

TEST_F(Local, TheSnapshotReadsBackIntoTheStore) {
  store->ProcessBaseDataData({{100, 3}, {103, 7}});
  store->ProcessDetailData({{"s_m_id", "30001"}});
  store->ProcessItemDataData({{100003, "{\"lv\":20}"}});
  store->ProcessTaskDataData({{2, "t"}});
  store->ProcessDelectData(30001, {100006});
  const std::string text = Save::FromStore().ToJson();
  // Empties the store between writing and reading, so every value checked below can only have come
  // from the text.
  store->DoDestory();
  SaveTool::Instance().LoadUserData(text);
  EXPECT_EQ(UserData::Level(), 3);
  EXPECT_EQ(UserData::Diam(), 7);
  EXPECT_EQ(store->GetDetailJson("s_m_id").value_or(""), "30001");
  EXPECT_EQ(store->GetJson(100003).value_or(""), "{\"lv\":20}");
  EXPECT_EQ(store->DelectData, std::vector<int>{100006});

  // A snapshot with a key that is no number changes nothing.
  Save bad;
  // The keys of a snapshot are texts that must read as numbers, and "level" does not. The item
  // entry beside it is valid but must not be taken in either: a load applies as a whole or not at
  // all.
  bad.BaseData.Set("level", "3");
  bad.ItemData.Set("1", "x");
  engine::LogCapture log;
  store->LoadUser(bad);
  EXPECT_FALSE(store->GetJson(1));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "UserData Load error"));
  SaveTool::Instance().LoadUserData("not json");  // ignored
}

TEST(PrefsRepository, WritesOnlyWhenAskedAndAsUtf16) {
  const fs::path file = PrefsStandalone::GetFilePath(PrefsWrapper::SAVE_GAME_FILE_NAME);
  // A file left by an earlier run would defeat the check that SetInt alone writes nothing.
  fs::remove(file);
  PrefsWrapper::SetInt("a", 5);
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(PrefsWrapper::GetInt("a"), 5);
  EXPECT_FALSE(PrefsWrapper::GetBoolean("absent"));
  PrefsStandalone::SetString("empty", "");
  // A stored empty text counts as no value and yields the default, but text that is not a number
  // throws.
  EXPECT_EQ(PrefsWrapper::GetInt("empty", 7), 7);
  PrefsStandalone::SetString("word", "abc");
  EXPECT_THROW(PrefsStandalone::GetInt("word", 0), PrefsFormatError);
  PrefsWrapper::SetVector("v", {1, 2, 3});
  EXPECT_EQ(PrefsWrapper::GetVector("v").z, 3);
  // Unlike the Set calls, DeleteAll writes the file at once, which is why it exists on the next
  // line.
  PrefsWrapper::DeleteAll();
  ASSERT_TRUE(fs::exists(file));
  // An empty object in little-endian UTF-16 is four bytes with no byte order mark. The length is
  // passed because the literal contains zero bytes, at which a plain C string would end.
  EXPECT_EQ(Slurp(file), std::string("{\0}\0", 4));
  PrefsWrapper::SetString("名", "值");
  PrefsWrapper::SaveRepository("SaveGame");
  const std::string bytes = Slurp(file);
  EXPECT_EQ(bytes.substr(0, 2), std::string("{\0", 2));
  EXPECT_NE(bytes.find(std::string("\\\0u\0", 4)), std::string::npos) << "non-ASCII is escaped";
  PrefsWrapper::DeleteRepository("SaveGame");
  EXPECT_FALSE(fs::exists(file));
  PrefsStandalone::DeleteAll();
}

TEST(IntSecure, KeepsItsValueMasked) {
  IntSecureFast five(5), six(6), zero(0), zero2(0);
  EXPECT_TRUE(five == 5);
  EXPECT_TRUE(five < six);
  EXPECT_EQ(five.Stored(), 5 ^ IntSecureFast::kMask);
  // In these checks Equals goes by object and not by value: two zeros differ, and five equals only
  // itself. Use == to compare values.
  EXPECT_FALSE(zero.Equals(&zero2));
  EXPECT_FALSE(five.Equals(nullptr));
  EXPECT_TRUE(five.Equals(&five));
  IntSecureFast big(2147483647);
  // The increment wraps from the largest int to the smallest. The expected value is written as a
  // subtraction because 2147483648 does not fit an int literal.
  ++big;
  EXPECT_EQ(big.Value(), -2147483647 - 1);
  EXPECT_EQ((five + 3).ToString(), "8");
}

// ---------------------------------------------------------------- the shipped layouts

TEST(SampleLayouts, EveryMapHasAReadableLayoutOfPlacedItems) {
  for (int map : {30001, 30002}) {
    SCOPED_TRACE(map);
    // This test reads the real layout sources from the folder set at build time; it does not use
    // the fixture, so the served world plays no part.
    const fs::path path = fs::path(GAME_TERRAIN_SOURCES_DIR) / (std::to_string(map) + ".json");
    std::string why;
    auto layout = SceneData::FromJson(Slurp(path), &why);
    ASSERT_TRUE(layout) << why;
    ASSERT_FALSE(layout->value.empty());
    // Shipped files list one ind for each value, whereas the layouts the fixture builds leave ind
    // empty.
    EXPECT_EQ(layout->ind.size(), layout->value.size());
    // The set is new for each map, so an id is checked for being unique within its map only.
    std::set<int> ids;
    for (const std::string& text : layout->value) {
      auto item = ItemData::FromJson(text, &why);
      ASSERT_TRUE(item) << text << ": " << why;
      EXPECT_TRUE(ids.insert(item->ind).second) << "instance id " << item->ind << " twice";
      EXPECT_GE(item->ind, 100001);
      EXPECT_LE(item->ind, 101999);
      EXPECT_EQ(item->p, 10);
    }
    // These are the instance ids that the fixture's layouts give to item 10001 on the two maps.
    EXPECT_TRUE(ids.count(map == 30001 ? 100001 : 101001)) << "the lead stands on every map";
  }
}

}  // namespace
