// Key packing, the coded-text parsers and the table registry.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <stdexcept>

#include "tables/reader/CSVHelper.h"
#include "tables/CSVManager.h"
#include "engine/device/Application.h"
#include "engine/device/Log.h"
#include "tests/tables/TableFixture.h"
#include "tests/tables/TestBytes.h"

using testbytes::Bytes;

// The shifts show the layout: the first key always takes the low bits, and later keys sit above
// it. One key is sign-extended over all 64 bits, so -1 gives the highest value. With two keys each
// gets 32 bits, so (-1, 0) gives 4294967295 and no sign spills into the second. Three keys take
// 32, 16 and 16 bits, four take 16 each: (1, 2, 3) is 3 at bit 48, 2 at bit 32 and 1 at the
// bottom. The number of keys is therefore part of a key's meaning.
TEST(TableKey, Packing) {
  constexpr std::uint64_t k32 = 1ULL << 32, k48 = 1ULL << 48, k16 = 1ULL << 16;
  struct Case {
    std::uint64_t got, want;
  };
  const Case cases[] = {
      {CSVHelper::GetKey(-1), std::numeric_limits<std::uint64_t>::max()},
      {CSVHelper::GetKey(5), 5},
      {CSVHelper::GetKey(std::numeric_limits<int>::min()), 0xFFFFFFFF80000000ULL},
      {CSVHelper::GetKey(-1, 0), 4294967295ULL},
      {CSVHelper::GetKey(3, 7), 7 * k32 + 3},
      {CSVHelper::GetKey(0, -1), 0xFFFFFFFF00000000ULL},
      {CSVHelper::GetKey(30001, 2), 2 * k32 + 30001},
      {CSVHelper::GetKey(1, 2, 3), 3 * k48 + 2 * k32 + 1},
      {CSVHelper::GetKey(1, -1, 0), 65535 * k32 + 1},
      {CSVHelper::GetKey(-1, 0, 0), 4294967295ULL},
      {CSVHelper::GetKey(1, 32767, -32768), 0x8000ULL * k48 + 0x7FFFULL * k32 + 1},
      {CSVHelper::GetKey(1, 2, 3, 4), 4 * k48 + 3 * k32 + 2 * k16 + 1},
      {CSVHelper::GetKey(-1, 0, 0, 0), 65535},
      {CSVHelper::GetKey(0, 0, 0, -1), 0xFFFFULL * k48},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(cases[i].got, cases[i].want) << "case " << i;
  }
}

// A 16-bit part must fit a signed short, -32768 to 32767. 40000 would fit 16 unsigned bits but
// throws all the same, since its bits would equal those of -25536 and two different keys would
// collide.
TEST(TableKey, SixteenBitPartsOverflow) {
  EXPECT_THROW(CSVHelper::GetKey(1, 40000, 0), std::overflow_error);
  EXPECT_THROW(CSVHelper::GetKey(1, 0, -32769), std::overflow_error);
  EXPECT_NO_THROW(CSVHelper::GetKey(70000, 0, 0));  // the first of three keys keeps 32 bits
  EXPECT_THROW(CSVHelper::GetKey(40000, 0, 0, 0), std::overflow_error);
  EXPECT_THROW(CSVHelper::GetKey(0, 0, 0, 32768), std::overflow_error);
}

// Unlike a part out of range, a fifth key does not throw: the call logs a warning and gives 0, so
// a caller sees the failure only in the log.
TEST(TableKey, FiveKeysAreNotSupported) {
  engine::LogCapture log;
  EXPECT_EQ(CSVHelper::GetKey(1, 2, 3, 4, 5), 0u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "不支持5个key"));
}

// A leading slash is dropped, so both spellings name the same file and no double slash appears in
// the path.
TEST(TablePath, Combine) {
  EXPECT_EQ(CSVHelper::Combine("global"), "Data/Table/global");
  EXPECT_EQ(CSVHelper::Combine("/global"), "Data/Table/global");
}

// One bad piece rejects the whole text, so no partial list comes back: "1~2~" fails on the empty
// piece after the last tilde. Spaces around a number and a single plus sign are accepted.
// 2147483648 is one more than an int holds and is refused, not wrapped.
TEST(CodedText, IntLists) {
  struct Case {
    const char* text;
    std::optional<std::vector<int>> want;
  };
  const Case cases[] = {
      {"3~5~8", std::vector<int>{3, 5, 8}},
      {" -4 ~+7", std::vector<int>{-4, 7}},
      {"42", std::vector<int>{42}},
      {"1~2~", std::nullopt},
      {"1~x", std::nullopt},
      {"~", std::nullopt},
      {"", std::nullopt},
      {"2147483648", std::nullopt},
      {"1.5", std::nullopt},
      {"+-1", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CSVManager::GetList(c.text), c.want) << c.text;
    EXPECT_EQ(CSVManager::GetListSimple(c.text), c.want) << c.text;
  }
}

// Empty pieces count here, unlike in the int lists: "a~" gives two texts. Only the empty text as a
// whole gives nullopt, not a list of one empty text. The underscore is plain text to this parser.
TEST(CodedText, StringLists) {
  EXPECT_EQ(CSVManager::GetListSimpleString("a~~b"), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(CSVManager::GetListSimpleString("a~"), (std::vector<std::string>{"a", ""}));
  EXPECT_EQ(CSVManager::GetListSimpleString("甲_1~乙"), (std::vector<std::string>{"甲_1", "乙"}));
  EXPECT_EQ(CSVManager::GetListSimpleString(""), std::nullopt);
}

// The second argument is the value for an entry without an underscore, so "102" becomes 102 with
// 1.
TEST(CodedText, Dictionaries) {
  auto d = CSVManager::GetDictionary("101_5~102", 1);
  ASSERT_TRUE(d);
  ASSERT_EQ(d->size(), 2u);
  EXPECT_EQ(d->at_index(0), (std::pair<int, int>{101, 5}));
  EXPECT_EQ(d->at_index(1), (std::pair<int, int>{102, 1}));
  // Enumeration keeps the order of the text.
  auto order = CSVManager::GetDictionary("9_1~3_1~7_1", 0);
  ASSERT_TRUE(order);
  EXPECT_EQ(order->at_index(0).first, 9);
  EXPECT_EQ(order->at_index(2).first, 7);

  // A third part is ignored, but a repeated key rejects the whole text; neither the first nor the
  // last value wins. The default does not fill in for "5_", where the underscore promises a value
  // and none follows.
  auto extra = CSVManager::GetDictionary("5_1_9", 0);
  ASSERT_TRUE(extra);
  EXPECT_EQ(*extra->find(5), 1);
  EXPECT_EQ(CSVManager::GetDictionary("5_1~5_2", 0), std::nullopt);
  EXPECT_EQ(CSVManager::GetDictionary("5_", 0), std::nullopt);
  EXPECT_EQ(CSVManager::GetDictionary("a_1", 0), std::nullopt);
  EXPECT_EQ(CSVManager::GetDictionary("", 0), std::nullopt);
}

// The type of the default picks the kind of pair: an int gives int pairs, a float or double gives
// float pairs.
TEST(CodedText, Pairs) {
  using P = std::vector<std::pair<int, int>>;
  EXPECT_EQ(CSVManager::GetList("7_2~9", 0), (P{{7, 2}, {9, 0}}));
  EXPECT_EQ(CSVManager::GetList("7_2_4~9", 0), (P{{7, 2}, {9, 0}}));
  EXPECT_EQ(CSVManager::GetList("7_~9", 0), std::nullopt);
  EXPECT_EQ(CSVManager::GetList("", 0), std::nullopt);

  using F = std::vector<std::pair<float, float>>;
  EXPECT_EQ(CSVManager::GetList("1_0.5~0.3", 1.0f), (F{{1.0f, 0.5f}, {0.3f, 1.0f}}));
  // Exponents are read, but "inf" is refused although the standard float parsers accept it.
  EXPECT_EQ(CSVManager::GetList("2.5e-1", 1.0), (F{{0.25f, 1.0f}}));
  EXPECT_EQ(CSVManager::GetList("0.3~x", 1.0f), std::nullopt);
  EXPECT_EQ(CSVManager::GetList("inf", 1.0f), std::nullopt);
}

// The underscore ends the first number and the dash parts the second from the third; the defaults
// fill the second and third places, so "7" gives 7, 1, 2. Since the dash separates, "4_-3" has
// nothing before it and fails instead of reading as minus three.
TEST(CodedText, Triples) {
  using T = std::vector<std::tuple<int, int, int>>;
  EXPECT_EQ(CSVManager::GetList("4_10-20~5_6~7", 1, 2), (T{{4, 10, 20}, {5, 6, 2}, {7, 1, 2}}));
  EXPECT_EQ(CSVManager::GetList("4_-3", 1, 2), std::nullopt);
  EXPECT_EQ(CSVManager::GetList("4_1-x", 1, 2), std::nullopt);
  EXPECT_EQ(CSVManager::GetList("", 1, 2), std::nullopt);
}

TEST(CodedText, Helpers) {
  IntDict d;
  d.insert(1, 5);
  d.insert(2, 7);
  EXPECT_EQ(CSVManager::DictToString(d), std::optional<std::string>("1_5~2_7"));
  EXPECT_EQ(CSVManager::DictToString(IntDict()), std::nullopt);

  // The decimal digits are joined, not added up by place: 1 and 23 give 123. A negative later
  // element cannot be joined, and 9999999999 is past the range of an int; both throw.
  EXPECT_EQ(CSVManager::ListToInt({}), 0);
  EXPECT_EQ(CSVManager::ListToInt({1, 23}), 123);
  EXPECT_THROW(CSVManager::ListToInt({1, -2}), std::invalid_argument);
  EXPECT_THROW(CSVManager::ListToInt({99999, 99999}), std::invalid_argument);

  IntDict b;
  b.insert(2, 3);
  b.insert(9, 1);
  // Values under a shared key are added, 7 + 3 = 10 for key 2, and keys found only in the second
  // dictionary follow at the end.
  IntDict merged = CSVManager::MergeDictionary(d, b);
  EXPECT_EQ(CSVManager::DictToString(merged), std::optional<std::string>("1_5~2_10~9_1"));
  EXPECT_EQ(CSVManager::DictToString(d), std::optional<std::string>("1_5~2_7"));  // inputs unchanged

  int out = 0;
  // Both 2 and 9 are shared; the result is 2 because the order of the first array decides. Without
  // a match the output is overwritten with -1, so the earlier 2 does not linger.
  EXPECT_TRUE(CSVManager::ComparedArray({4, 2, 9}, {9, 2}, out));
  EXPECT_EQ(out, 2);
  EXPECT_FALSE(CSVManager::ComparedArray({4}, {5}, out));
  EXPECT_EQ(out, -1);
  EXPECT_FALSE(CSVManager::ComparedArray({}, {1}));
}

namespace {

// The row is stored under the packed form of its own value, so a lookup by that value finds it and
// a lookup by another number misses.
std::vector<std::uint8_t> OneIntTable(int value) {
  return Bytes().I32(1).I32(1).Field(false, 1, testbytes::kInt).Row(CSVHelper::GetKey(value), Bytes().Int(value));
}

}  // namespace

using Registry = TableFixture;

// The read count shows that the second lookup came from the registry, since equal tables alone
// would not tell how often the loader ran.
TEST_F(Registry, ReadsATableOnceAndKeepsIt) {
  Serve("global", OneIntTable(7));
  auto first = CSVManager::Instance().GetCSVTable("global");
  auto second = CSVManager::Instance().GetCSVTable("global");
  EXPECT_EQ(first, second);
  EXPECT_EQ(Reads("global"), 1);
  ASSERT_NE(CSVManager::Instance().GetBytesData("global", 7), nullptr);
  EXPECT_EQ(CSVManager::Instance().GetBytesData("global", 8), nullptr);
  EXPECT_EQ(CSVManager::GetTable("global"), first);
}

// The empty table is registered like a real one. That is why three lookups cost one read and one
// error line, and why callers may use the result without a null check.
TEST_F(Registry, MissingFileGivesAnEmptyTableAndOneErrorLine) {
  engine::LogCapture log;
  auto table = CSVManager::Instance().GetCSVTable("nothing_here");
  ASSERT_NE(table, nullptr);
  EXPECT_TRUE(table->GetAllCSVBytesData().empty());
  EXPECT_EQ(CSVManager::Instance().GetBytesData("nothing_here", 1), nullptr);
  EXPECT_EQ(CSVManager::Instance().GetCSVTable("nothing_here"), table);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
  EXPECT_TRUE(log.Contains("nothing_here表"));
  EXPECT_EQ(Reads("nothing_here"), 1);
}

TEST_F(Registry, UnsetHookIsLoggedAndGivesAnEmptyTable) {
  auto none = CSVHelper::loadBytes.Install(nullptr);  // no loader at all
  engine::LogCapture log;
  EXPECT_EQ(CSVHelper::GetBytes("Data/Table/x"), std::nullopt);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "没有实现加载委托！请先设置loadBytes！"));
  auto table = CSVManager::Instance().GetCSVTable("x");
  EXPECT_TRUE(table->GetAllCSVBytesData().empty());
}

// Two tables are loaded so that emptying the registries covers more than a single entry. The old
// table is held across the unload to compare it with the one read afterwards.
TEST_F(Registry, UnloadAllEmptiesBothRegistriesAndTheNextLookupReadsAgain) {
  Serve("global", OneIntTable(1));
  Serve("economy", OneIntTable(2));
  auto global = CSVManager::Instance().GetCSVTable("global");
  CSVManager::Instance().GetCSVTable("economy");
  engine::LogCapture log(true);
  CSVManager::Instance().UnLoadALLTable();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "UnLoadALlTable"));
  EXPECT_TRUE(CSVManager::Instance().csvTableDic.empty());
  EXPECT_TRUE(CSVManager::Instance().csvDataDic.empty());
  auto again = CSVManager::Instance().GetCSVTable("global");
  EXPECT_NE(again, global);
  EXPECT_EQ(Reads("global"), 2);
}

// Unloading by name also clears the rows inside the table, so code still holding it finds it
// empty.
TEST_F(Registry, UnloadDataByNameRemovesTheTable) {
  Serve("global", OneIntTable(1));
  auto table = CSVManager::Instance().GetCSVTable("global");
  CSVManager::Instance().UnLoadData("global");
  EXPECT_TRUE(table->GetAllCSVBytesData().empty());
  EXPECT_EQ(CSVManager::Instance().csvTableDic.count("global"), 0u);
  CSVManager::Instance().GetCSVTable("global");
  EXPECT_EQ(Reads("global"), 2);
}

TEST_F(Registry, TheDefaultLoaderReadsTheBuiltInResourcesFolder) {
  loader_.Reset();  // what stays under every install
  // The process id keeps test processes running at the same time out of each other's folder.
  std::filesystem::path root = std::filesystem::temp_directory_path() / ("tables_builtin_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "Data/Table");
  {
    // The inner scope closes the stream, which flushes it; without that the loader could find a
    // file still empty.
    auto bytes = OneIntTable(3);
    std::ofstream out(root / "Data/Table/global.bytes", std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  CSVHelper::SetResourcesRoot(root);
  EXPECT_NE(CSVManager::Instance().GetBytesData("global", 3), nullptr);
  // A path that climbs out of the root, or an absolute one, gives nullopt even when such a file
  // exists.
  EXPECT_EQ(CSVHelper::ReadBuiltinBytes("Data/Table/../../../etc/passwd"), std::nullopt);
  EXPECT_EQ(CSVHelper::ReadBuiltinBytes("/etc/passwd"), std::nullopt);
  // The root is static and outlasts the test, so it is cleared before the folder it names is
  // deleted.
  CSVHelper::SetResourcesRoot({});
  std::filesystem::remove_all(root);
}

TEST(TablePath, BuiltInResourcesDefaultToTheEngineFolder) {
  // The engine's paths are shared by the whole process, so the old resources path is kept here and
  // put back at the end; the other two folders are passed through unchanged.
  auto saved = engine::Application::resourcesPath();
  engine::Application::SetPaths(engine::Application::persistentFolder(), engine::Application::packagedFolder(),
                                "/game/Resources");
  EXPECT_EQ(CSVHelper::ResourcesRoot(), std::filesystem::path("/game/Resources"));
  // A root set explicitly goes before the engine's folder, which still says /game/Resources at
  // this point.
  CSVHelper::SetResourcesRoot("/elsewhere");
  EXPECT_EQ(CSVHelper::ResourcesRoot(), std::filesystem::path("/elsewhere"));
  CSVHelper::SetResourcesRoot({});
  engine::Application::SetPaths(engine::Application::persistentFolder(), engine::Application::packagedFolder(),
                                saved);
}
