#include <gtest/gtest.h>

#include <list>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/device/Log.h"
#include "framework/utils/JsonUtil.h"
#include "framework/utils/StrUtils.h"
#include "framework/utils/StringUtil.h"

using ZVK::JsonUtil;
using ZVK::StringUtil;
using StrUtils = ::Utils::StrUtils;

TEST(JsonUtil, ChineseTextPlainOrEscaped) {
  const nlohmann::json value = {{"name", "城市农场"}, {"level", 3}};
  EXPECT_EQ(JsonUtil::ToJson(value, false, false), R"({"level":3,"name":"城市农场"})");
  EXPECT_EQ(JsonUtil::ToJson(value, false, true), R"({"level":3,"name":"\u57ce\u5e02\u519c\u573a"})");
  // The escaped text reads back as the same value.
  EXPECT_EQ(nlohmann::json::parse(JsonUtil::ToJson(value, false, true)), value);
}

TEST(JsonUtil, PrettyLineBreaks) {
  const nlohmann::json value = {{"a", 1}, {"b", "x\ny"}};
  const std::string expectedLf = "{\n    \"a\": 1,\n    \"b\": \"x\\ny\"\n}";
  EXPECT_EQ(JsonUtil::ToJson(value, true, false), expectedLf);
  EXPECT_EQ(JsonUtil::ToJson(value, true, false, ""), expectedLf);
  // Only the line breaks between tokens change; the escaped one in the string stays.
  EXPECT_EQ(JsonUtil::ToJson(value, true, false, "\r\n"), "{\r\n    \"a\": 1,\r\n    \"b\": \"x\\ny\"\r\n}");
  EXPECT_EQ(JsonUtil::ToPrettyJson({{"k", "中"}}, {}), "{\n    \"k\": \"\\u4e2d\"\n}");
}

TEST(JsonUtil, InvalidUtf8IsReplacedNotThrown) {
  engine::LogCapture log;
  const nlohmann::json value = std::string("a\xFF" "b");
  EXPECT_EQ(JsonUtil::ToJson(value, false, true), R"("a\ufffdb")");
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST(JsonUtil, UnicodeEscape) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"中", "\\u4e2d"},
      {"abc 中文!", "abc \\u4e2d\\u6587!"},
      {"plain ascii \\ \"", "plain ascii \\ \""},
      {"é", "\\u00e9"},
      {"😀", "\\ud83d\\ude00"},  // one code unit at a time, as UTF-16 has it
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(JsonUtil::UnicodeEscape(c.in), c.out) << c.in;
}

TEST(StringUtil, WithoutBom) {
  const std::vector<std::uint8_t> marked = {0xEF, 0xBB, 0xBF, 0xE4, 0xB8, 0xAD};
  EXPECT_EQ(StringUtil::GetStringWithoutBOM(marked), "中");
  const std::vector<std::uint8_t> onlyMark = {0xEF, 0xBB, 0xBF};
  EXPECT_EQ(StringUtil::GetStringWithoutBOM(onlyMark), "\xEF\xBB\xBF");
  EXPECT_EQ(StringUtil::GetStringWithoutBOM({}), "");
}

TEST(StringUtil, PrefixSuffix) {
  struct Case {
    const char* name;
    const char* sep;
    const char* prefix;
    const char* suffix;
  } cases[] = {
      {"a.b.c", ".", "a.b", ".c"},
      {".hidden", ".", ".hidden", ".hidden"},
      {"noext", ".", "noext", "noext"},
      {"Data/Table/global.bytes", "/", "Data/Table", "/global.bytes"},
      {"城市/农场.txt", "/", "城市", "/农场.txt"},
      {"a::b", "::", "a", "::b"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StringUtil::GetPrefix(c.name, c.sep), c.prefix) << c.name;
    EXPECT_EQ(StringUtil::GetSuffix(c.name, c.sep), c.suffix) << c.name;
  }
}

TEST(StringUtil, FileId) {
  EXPECT_EQ(StringUtil::GetFileID("icon_25"), 25);
  EXPECT_EQ(StringUtil::GetFileID("42"), 42);
  engine::LogCapture log;
  EXPECT_EQ(StringUtil::GetFileID("a_b_7"), 0);  // the id part "b_7" is no number
  EXPECT_EQ(StringUtil::GetFileID("icon"), 0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "GetFileID"));
}

TEST(Utils, AssetPathAndCallbacks) {
  EXPECT_EQ(ZVK::Utils::ToAssetPath("Prefabs/UI/Menu", ".prefab"), "Assets/Res/Prefabs/UI/Menu.prefab");

  int seen = -1;
  bool old = true;
  std::function<void(int, bool)> cb = [&](int v, bool isOld) {
    seen = v;
    old = isOld;
  };
  ZVK::Utils::OnCallBack(cb, 5, false);
  EXPECT_EQ(seen, 5);
  EXPECT_FALSE(old);
  ZVK::Utils::OnCallBack(cb, 6, std::function<bool()>([] { return true; }));
  EXPECT_EQ(seen, 6);
  EXPECT_TRUE(old);
  ZVK::Utils::OnCallBack(cb, 7, std::function<bool()>());
  EXPECT_EQ(seen, 7);
  EXPECT_FALSE(old);
  std::function<void(int, bool)> none;
  ZVK::Utils::OnCallBack(none, 8, true);  // nothing happens
  EXPECT_EQ(seen, 7);

  const std::vector<int>* nothing = nullptr;
  const std::vector<int> empty, one = {1};
  EXPECT_TRUE(ZVK::Utils::IsCollectionNullOrEmpty(nothing));
  EXPECT_TRUE(ZVK::Utils::IsCollectionNullOrEmpty(empty));
  EXPECT_FALSE(ZVK::Utils::IsCollectionNullOrEmpty(one));
  EXPECT_TRUE(ZVK::CollectionExtentions::IsNullOrEmpty(nothing));
  EXPECT_TRUE(CollectionsExtendtions::IsNotNullNorEmpty(&one));
  EXPECT_FALSE(CollectionsExtendtions::IsNotNullNorEmpty(nothing));
  EXPECT_TRUE(CollectionsExtendtions::IsArrayNullOrEmpty(empty));
}

TEST(StrUtils, SetColor) {
  EXPECT_EQ(StrUtils::SetColor("x", engine::Color::red()), "<color=#ff0000>x</color>");
  EXPECT_EQ(StrUtils::SetColor("金币", {0.5f, 2.0f, -1.0f, 0.0f}), "<color=#7fff00>金币</color>");
}

TEST(StrUtils, ToNumString) {
  struct Case {
    std::int64_t num;
    const char* text;
  } cases[] = {
      {0, "0.000"},
      {512, "512.000"},
      {1023, "1023.000"},
      {-5000, "-5000.000"},
      {1024, "1.000K"},
      {2048, "2.000K"},
      {1536, "1.500K"},
      {1048575, "1023.999K"},
      {5000000, "4.768M"},
      {std::int64_t{1} << 40, "1.000T"},
      {std::int64_t{1} << 60, "1.000E"},
      {INT64_MAX, "8.000E"},
  };
  for (const auto& c : cases) EXPECT_EQ(StrUtils::ToNumString(c.num), c.text) << c.num;
}

TEST(StrUtils, ToTimeString) {
  EXPECT_EQ(StrUtils::ToTimeString(3723.5f), "01:02:03.500");
  EXPECT_EQ(StrUtils::ToTimeString(0), "00:00:00.000");
  EXPECT_EQ(StrUtils::ToTimeString(59.999f), "00:00:59.999");
  EXPECT_EQ(StrUtils::ToTimeString(360000), "100:00:00.000");
}

TEST(StrUtils, Hex) {
  struct Case {
    const char* text;
    std::int64_t value;
  } cases[] = {
      {"0x1F", 31},
      {"0x100000000", 4294967296LL},
      {"0x1G2", 18},
      {"0xff", 255},
      {"##10", 16},  // the first two characters are never read
      {"0x", 0},
      {"0", 0},
      {"0x7FFFFFFFFFFFFFFF", INT64_MAX},
      {"0x1FFFFFFFFFFFFF", 9007199254740991LL},  // exact past double precision
      {"0x20000000000001", 9007199254740993LL},
      {"0xFFFFFFFFFFFFFFFF", -1},
      {"0x00000000000000000001", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(StrUtils::Hex(c.text), c.value) << c.text;
  engine::LogCapture log;
  EXPECT_EQ(StrUtils::Hex("0x10000000000000000"), 0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Hex"));
}

TEST(StrUtils, EndIdAndLists) {
  EXPECT_EQ(StrUtils::EndId("item12"), 12);
  EXPECT_EQ(StrUtils::EndId("abc"), 0);
  EXPECT_EQ(StrUtils::EndId(""), 0);
  EXPECT_EQ(StrUtils::EndId("a1b007"), 7);
  EXPECT_EQ(StrUtils::EndId("99"), 99);
  {
    engine::LogCapture log;
    EXPECT_EQ(StrUtils::EndId("x99999999999"), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
  }
  EXPECT_EQ(StrUtils::ListElementToString(std::vector<int>{1, 2, 3}), "1,2,3");
  EXPECT_EQ(StrUtils::ListElementToString(std::vector<int>{}), "");
  EXPECT_EQ(StrUtils::ListElementToString(std::list<std::string>{"a", "", ""}), "a");
  EXPECT_EQ(StrUtils::ListElementToString(std::vector<float>{0.5f, 2}), "0.5,2");
}
