// The record pattern of the generated table classes: lookups, the row cache,
// whole-table order and identity, unloading; the item-kind checks and the
// sensitive words.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tables/CSVManager.h"
#include "tables/reader/RowChunks.h"
#include "engine/device/Log.h"
#include "tables/CSVArea_info.h"
#include "tables/CSVData_info.h"
#include "tables/CSVGlobal.h"
#include "tables/CSVTips_info.h"
#include "tables/TableName.h"
#include "tests/tables/TableFixture.h"
#include "tests/tables/TestBytes.h"

using testbytes::Bytes;

namespace {

// The key of id -1. Lookups take an int and rows are stored under 64-bit unsigned keys, so -1 is
// sign-extended to all ones; zero extension would give 0x00000000FFFFFFFF and miss the row.
constexpr std::uint64_t kMinusOne = 0xFFFFFFFFFFFFFFFFULL;

// global in file order: 5, 1, 3, -1, and 9 whose value has a bad tag.
std::vector<std::uint8_t> GlobalTable() {
  // Keys are out of numeric order on purpose, so that file order, key order and lookup order give
  // different results in the tests below. Row 9 starts with 0x0B, which isn't an accepted INT tag,
  // so the row exists in the table but can't be decoded into a record.
  Bytes b;
  b.I32(5).I32(2).Field(false, 1, testbytes::kInt).Field(false, 0, testbytes::kString);
  b.Row(5, Bytes().Int(5).Str("五"));
  b.Row(1, Bytes().Int(1).Str("一"));
  b.Row(3, Bytes().Int(3).Str("0_1~30_2"));
  b.Row(kMinusOne, Bytes().Int(-1).Str("负一"));
  b.Row(9, Bytes().U8(0x0B).Str("坏"));
  return b;
}

std::vector<std::uint64_t> KeysOf(const CSVGlobal::Dic& dic) {
  // Keeps the dictionary's iteration order, which is part of what the whole-table tests check.
  std::vector<std::uint64_t> keys;
  for (const auto& [k, v] : dic) keys.push_back(k);
  return keys;
}

class Records : public TableFixture {
 protected:
  void SetUp() override {
    // The base fixture is set up first, then the table is served. Tests compare Reads("global")
    // with absolute numbers, so they count on starting from zero.
    TableFixture::SetUp();
    Serve("global", GlobalTable());
  }
};

}  // namespace

TEST_F(Records, NamesFollowTheTable) {
  EXPECT_EQ(CSVGlobal::tableName, "global");
  EXPECT_EQ(CSVGlobal::Instance().Name(), TableName::global);
  EXPECT_EQ(CSVData_info::tableName, "data_info");
  // The count and both ends of the list are fixed here, so adding or removing a table name means
  // updating this test.
  EXPECT_EQ(TableName::All.size(), 68u);
  EXPECT_EQ(TableName::All.front(), "achieve_info");
  EXPECT_EQ(TableName::All.back(), "wwise_auxbus");
  // The enumerators are column indexes counted from 0: value is the second column of global, and
  // offer, at 21, is the last of the 22 columns that data_info has below.
  EXPECT_EQ(static_cast<int>(ECSVGlobal::value), 1);
  EXPECT_EQ(static_cast<int>(ECSVData_info::offer), 21);
}

TEST_F(Records, LookupDecodesOnceAndRegistersOnce) {
  auto five = CSVGlobal::GetGlobal(5);
  ASSERT_NE(five, nullptr);
  EXPECT_EQ(five->id, 5);
  EXPECT_EQ(five->value, "五");
  // Compares pointers, not contents: a second lookup must hand out the same record.
  EXPECT_EQ(CSVGlobal::GetGlobal(5), five);  // the cached record
  EXPECT_NE(CSVGlobal::GetGlobal(1), nullptr);
  // Two different keys and one repeat cost one read of the file, because the loaded table is kept.
  EXPECT_EQ(Reads("global"), 1);
  // The count is checked before operator[] is used, since operator[] would insert an entry that
  // isn't there.
  ASSERT_EQ(CSVManager::Instance().csvDataDic.count("global"), 1u);
  EXPECT_EQ(CSVManager::Instance().csvDataDic["global"], &CSVGlobal::Instance());
  EXPECT_EQ(CSVGlobal::GetGlobal(-1)->value, "负一");
  // The record remembers its raw row.
  EXPECT_EQ(five->bytesData()->fieldDataSize(), 5 + 4 + 3);
}

TEST_F(Records, WholeTableIsInFileOrderAndThenIsTheCache) {
  auto all = CSVGlobal::GetAllDic(true);
  EXPECT_EQ(KeysOf(*all), (std::vector<std::uint64_t>{5, 1, 3, kMinusOne, 9}));
  // Asking again returns the very same dictionary, and single lookups draw their records from it
  // too.
  EXPECT_EQ(CSVGlobal::GetAllDic(true), all);
  EXPECT_EQ(CSVGlobal::GetGlobal(3), *all->find(3));
  // The undecodable row is there, as null.
  ASSERT_NE(all->find(9), nullptr);
  EXPECT_EQ(*all->find(9), nullptr);
}

TEST_F(Records, WholeTableAfterSingleLookupsIsTheCacheInLookupOrder) {
  // Once all five rows have been looked up, the cache is complete and is handed out as it stands,
  // in the order 3, 5, 1, -1, 9. Key 9 has to be included: its cached null counts as an entry.
  for (int id : {3, 5, 1, -1, 9}) CSVGlobal::GetGlobal(id);
  auto all = CSVGlobal::GetAllDic(true);
  EXPECT_EQ(KeysOf(*all), (std::vector<std::uint64_t>{3, 5, 1, kMinusOne, 9}));
  EXPECT_EQ(CSVGlobal::GetAllDic(true), all);
}

TEST_F(Records, WholeTableAfterSomeLookupsIsANewDictionaryThatBecomesTheCache) {
  // One cached row out of five makes the cache incomplete, so the dictionary is built in file
  // order; a cache that was merely topped up would start with 3.
  auto three = CSVGlobal::GetGlobal(3);
  auto all = CSVGlobal::GetAllDic(true);
  EXPECT_EQ(KeysOf(*all), (std::vector<std::uint64_t>{5, 1, 3, kMinusOne, 9}));
  EXPECT_EQ(CSVGlobal::GetAllDic(true), all);
  EXPECT_EQ(*all->find(3), CSVGlobal::GetGlobal(3));
}

TEST_F(Records, WholeTableWithoutCachingStillFillsTheCache) {
  CSVGlobal::GetGlobal(1);
  // With false the caller gets a dictionary of its own, while the decoded records still go into
  // the cache. The later call with true therefore returns a different object with the same keys.
  // Both run in file order, even though key 1 was looked up first.
  auto loose = CSVGlobal::GetAllDic(false);
  EXPECT_EQ(KeysOf(*loose), (std::vector<std::uint64_t>{5, 1, 3, kMinusOne, 9}));
  auto cached = CSVGlobal::GetAllDic(true);
  EXPECT_NE(cached, loose);
  EXPECT_EQ(KeysOf(*cached), KeysOf(*loose));
  EXPECT_EQ(CSVGlobal::GetAllDic(true), cached);
}

TEST_F(Records, AbsentKeysAreNotCached) {
  // Fills the cache with one entry per row. If the lookups of 42 stored a null as they do for row
  // 9, there would be six entries, and the whole-table result would contain a key that isn't in
  // the file.
  for (int id : {5, 1, 3, -1, 9}) CSVGlobal::GetGlobal(id);
  EXPECT_EQ(CSVGlobal::GetGlobal(42), nullptr);
  EXPECT_EQ(CSVGlobal::GetGlobal(42), nullptr);
  // Still exactly one cached entry per row: the whole table is the cache.
  auto all = CSVGlobal::GetAllDic(true);
  EXPECT_EQ(all->size(), 5u);
  EXPECT_EQ(CSVGlobal::GetAllDic(true), all);
}

TEST_F(Records, AnUndecodableRowIsNullAndThatNullIsCached) {
  engine::LogCapture log;
  // The row is found but decoding throws inside the lookup; the caller gets null and a log line
  // naming the table and key, not an exception. Caching that null is what keeps the second lookup
  // from decoding and logging again.
  EXPECT_EQ(CSVGlobal::GetGlobal(9), nullptr);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
  EXPECT_TRUE(log.Contains("global表 key 9"));
  EXPECT_EQ(CSVGlobal::GetGlobal(9), nullptr);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);  // not decoded again
  EXPECT_NE(CSVGlobal::GetGlobal(5), nullptr);        // the other rows are fine
}

// A whole-table read split across helper threads gives what one thread gives:
// every record, file order, the undecodable rows as nulls, their log lines in
// file order, and records that outlive the table.
TEST_F(Records, WholeTableReadOnHelperThreadsMatchesOneThread) {
  Bytes b;
  constexpr int kRows = 203;
  b.I32(kRows).I32(2).Field(false, 1, testbytes::kInt).Field(false, 0, testbytes::kString);
  for (int i = 0; i < kRows; ++i) {
    // Bad tags fall on rows 5, 42, 79, 116, 153 and 190, short rows on 49, 99, 149 and 199. The
    // two sets don't meet, and they are spread out so that several helper threads run into
    // failures.
    if (i % 37 == 5) {
      b.Row(static_cast<std::uint64_t>(i), Bytes().U8(0x0B).Str("坏"));  // bad tag
    } else if (i % 50 == 49) {
      // Declares 64 bytes of text but supplies one, so decoding fails on the length and not on a
      // tag.
      b.Row(static_cast<std::uint64_t>(i), Bytes().Int(i).I32(64).U8('x'));  // text past the row end
    } else {
      // Text lengths vary from 0 to 39 letters plus one multi-byte character, so a record mixed up
      // with a neighbour would show in the comparison.
      b.Row(static_cast<std::uint64_t>(i), Bytes().Int(i).Str(std::string(static_cast<std::size_t>(i % 40), 'a') + "值"));
    }
  }
  Serve("global", b.bytes());

  struct Run {
    std::vector<std::uint64_t> keys;
    std::vector<std::string> values;  // "null" for a null record
    std::vector<std::string> errors;
    std::size_t chunks = 0;
  };
  auto load = [](unsigned threads) {
    // These two are static settings. With ten rows enough for a thread, 203 rows leave room for
    // twenty, so the thread limit decides the number of chunks: 1 or 6.
    RowChunks::maxThreads = threads;
    RowChunks::minRowsPerThread = 10;
    engine::LogCapture log;
    Run run;
    run.chunks = RowChunks::ChunksFor(kRows);
    auto all = CSVGlobal::GetAllDic(true);
    // Done before the records are read, so text that still pointed into the table's bytes would
    // show up as wrong. It also empties the caches, which makes the second run decode everything
    // again instead of reusing the first run's dictionary.
    CSVGlobal::UnLoad(true);  // the records must not need the table
    for (const auto& [k, v] : *all) {
      run.keys.push_back(k);
      run.values.push_back(v ? std::to_string(v->id) + ":" + v->value : "null");
    }
    for (const auto& r : log.Records()) {
      if (r.level == engine::LogLevel::Error) run.errors.push_back(r.message);
    }
    // Puts the settings back, as they would otherwise carry over into later tests in the same
    // process.
    RowChunks::maxThreads = 0;
    RowChunks::minRowsPerThread = 16384;
    return run;
  };
  Run one = load(1);
  Run many = load(6);
  EXPECT_EQ(one.chunks, 1u);
  EXPECT_EQ(many.chunks, 6u);
  ASSERT_EQ(one.keys.size(), static_cast<std::size_t>(kRows));
  EXPECT_EQ(many.keys, one.keys);
  EXPECT_EQ(many.values, one.values);
  // Compares the error lines in sequence, so lines logged in the order in which threads finish
  // would fail even if the set of messages were right.
  EXPECT_EQ(many.errors, one.errors);
  EXPECT_EQ(one.errors.size(), 10u);  // 6 bad tags and 4 short rows
  EXPECT_EQ(one.values[5], "null");
  EXPECT_EQ(one.values[49], "null");
  EXPECT_EQ(one.values[7], "7:aaaaaaa值");
}

TEST_F(Records, UnloadWithRemovalReloadsOnTheNextLookup) {
  auto before = CSVGlobal::GetGlobal(5);
  // Removal takes the table out of both manager dictionaries, the records' and the raw tables', so
  // the next lookup reads the file a second time and registers it again.
  CSVGlobal::UnLoad(true);
  EXPECT_EQ(CSVManager::Instance().csvDataDic.count("global"), 0u);
  EXPECT_EQ(CSVManager::Instance().csvTableDic.count("global"), 0u);
  EXPECT_EQ(before->value, "五");  // records handed out stay readable
  auto after = CSVGlobal::GetGlobal(5);
  ASSERT_NE(after, nullptr);
  // before still holds the old record, so its address can't have been reused; different pointers
  // really mean a newly decoded record.
  EXPECT_NE(after, before);
  EXPECT_EQ(Reads("global"), 2);
  EXPECT_EQ(CSVManager::Instance().csvDataDic.count("global"), 1u);
}

TEST_F(Records, UnloadWithoutRemovalEmptiesTheHeldTable) {
  CSVGlobal::Load();
  // A second owner keeps the table object alive, so the test can look at it after CSVGlobal has
  // let go of its pointer.
  std::shared_ptr<CSVTable> held = CSVGlobal::Instance().csvTable;
  ASSERT_NE(held, nullptr);
  // Without removal the table is emptied in place, and other holders of the same object see it
  // empty. The record class must then not take the emptied table for a loaded one, or the lookup
  // below would find no rows.
  CSVGlobal::UnLoad(false);
  EXPECT_EQ(CSVGlobal::Instance().csvTable, nullptr);
  EXPECT_TRUE(held->GetAllCSVBytesData().empty());
  EXPECT_TRUE(held->fieldList().empty());
  // Looked up again while still registered: the emptied table is read afresh.
  EXPECT_EQ(CSVGlobal::GetGlobal(1)->value, "一");
  EXPECT_EQ(Reads("global"), 2);
}

TEST_F(Records, FullRestartDropsEveryTable) {
  CSVGlobal::GetGlobal(5);
  // Unloading through the manager has to reach the pointer held by the record class as well;
  // otherwise the next lookup would go on using the old table and the file would be read just
  // once.
  CSVManager::Instance().UnLoadALLTable();
  EXPECT_EQ(CSVGlobal::Instance().csvTable, nullptr);
  EXPECT_EQ(CSVGlobal::GetGlobal(5)->value, "五");
  EXPECT_EQ(Reads("global"), 2);
}

TEST_F(Records, ReadsByColumnIndex) {
  // A record that was not decoded from a row has no bytes behind it. Reads by column then give the
  // type's default, or nullopt for a list, instead of throwing.
  CSVGlobal bare;
  EXPECT_EQ(bare.ReadString(0), "");
  EXPECT_EQ(bare.ReadInt(0), 0);
  EXPECT_EQ(bare.ReadListInt(0), std::nullopt);
  EXPECT_FALSE(bare.ReadBool(0));

  auto three = CSVGlobal::GetGlobal(3);
  // Bound as const to show that reading by column works on a const record.
  const CSVGlobal& row = *three;
  EXPECT_EQ(row.ReadInt(0), 3);
  EXPECT_EQ(row.ReadString(1), "0_1~30_2");
  engine::LogCapture log;
  // The table has two columns. The raw row throws for an index without an offset, while the record
  // turns the failure into a log line and returns 0.
  EXPECT_EQ(row.ReadInt(5), 0);  // no such column: logged, default
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
}

TEST_F(Records, TwoIntKeysPackLowThenHigh) {
  Bytes b;
  b.I32(2).I32(4).Field(false, 1, testbytes::kInt).Field(false, 1, testbytes::kInt);
  b.Field(false, 0, testbytes::kInt).Field(false, 0, testbytes::kInt);
  // The first id goes into the low 32 bits and the second into the high 32 bits. For 30001 and 2
  // the key is 2 * 4294967296 + 30001 = 8589964593.
  b.Row((1ULL << 32) + 30001, Bytes().Int(30001).Int(1).Int(101).Int(1));
  b.Row((2ULL << 32) + 30001, Bytes().Int(30001).Int(2).Int(102).Int(1));
  Serve("area_info", b);
  auto area = CSVArea_info::GetArea_info(30001, 2);
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(area->area_id, 102);
  // Swapped arguments pack into 30001 in the high half and 2 in the low half, a key that no row
  // has.
  EXPECT_EQ(CSVArea_info::GetArea_info(2, 30001), nullptr);
}

TEST_F(Records, AMissingTableFileGivesNoRowsAndOneErrorLine) {
  // No table is served under this name. Two lookups and a whole-table read together log a single
  // error, so the failed load isn't reported anew on each call. The whole-table result is an empty
  // dictionary, not a null pointer.
  engine::LogCapture log;
  EXPECT_EQ(CSVTips_info::GetTips_info(1001), nullptr);
  EXPECT_EQ(CSVTips_info::GetTips_info(1002), nullptr);
  EXPECT_TRUE(CSVTips_info::GetAllDic(true)->empty());
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
  EXPECT_TRUE(log.Contains("tips_info表"));
}

namespace {

// A data_info row: only id and the kinds matter here.
Bytes DataInfoRow(int id, std::initializer_list<int> kinds) {
  Bytes r;
  // Values have no names in the bytes, so all 22 columns must be written in the order and encoding
  // of the types array below; one left out would shift everything after it. IntList writes column
  // 4 with its own count.
  r.Int(id).Int(id).Str("物品").Str("UI/Texture/Icon/x").IntList(kinds).Int(0).Int(0);
  // The float list in column 7 is a plain int32 count followed by untagged floats.
  r.I32(2).Float(103).Float(5);  // shop_price
  // Columns 8 to 21. The text "1_1" is column 13, read back as grid, and 2.0 is column 15, read
  // back as speed.
  r.Int(1).Int(1).Int(0).Str("").Str("").Str("1_1").Int(0).Float(2.0f).Int(0).Int(0).Str("").Str("").Str("").Int(0);
  return r;
}

std::vector<std::uint8_t> DataInfoTable() {
  Bytes b;
  b.I32(4).I32(22);
  // One type code per column: 3 is an int, 4 a float and 6 a string. Columns 4 and 7 are marked as
  // lists in the loop, and column 0 is the key.
  const std::uint8_t types[22] = {3, 3, 6, 6, 3, 3, 3, 4, 3, 3, 3, 6, 6, 6, 3, 4, 3, 3, 6, 6, 6, 3};
  for (int i = 0; i < 22; ++i) b.Field(i == 4 || i == 7, i == 0 ? 1 : 0, types[i]);
  b.Row(5103, DataInfoRow(5103, {7, 19}));
  b.Row(3001, DataInfoRow(3001, {30, 3}));
  b.Row(4203, DataInfoRow(4203, {6}));
  b.Row(9201, DataInfoRow(9201, {17}));
  return b;
}

}  // namespace

using ItemKinds = TableFixture;

TEST_F(ItemKinds, ChecksFollowTheKindList) {
  Serve("data_info", DataInfoTable());
  auto kitchen = CSVData_info::GetData_info(5103);
  ASSERT_NE(kitchen, nullptr);
  // These three fields lie behind both lists, or are one, so correct values show that the whole
  // row was decoded in step.
  EXPECT_EQ(kitchen->shop_price, (std::vector<float>{103, 5}));
  EXPECT_EQ(kitchen->grid, "1_1");
  EXPECT_FLOAT_EQ(kitchen->speed, 2.0f);

  // One item can pass several checks, since a check looks through the item's whole kind list: 5103
  // has the kinds 7 and 19 and passes two checks while failing a third.
  EXPECT_TRUE(CSVManager::CheckBuild(5103));
  EXPECT_TRUE(CSVManager::CheckProducter(5103));
  EXPECT_FALSE(CSVManager::CheckCanteen(5103));
  // The second argument changes the answer for the same row, so it is part of the condition and
  // not a mere option.
  EXPECT_TRUE(CSVManager::CheckBox(3001, 1));
  EXPECT_FALSE(CSVManager::CheckBox(3001, 0));
  EXPECT_TRUE(CSVManager::CheckResource(4203));
  EXPECT_TRUE(CSVManager::CheckFog(9201, 0));
  EXPECT_FALSE(CSVManager::CheckExplosion(9201));

  engine::LogCapture log;
  // An id without a row has to give false, not a null dereference. The loop holds the checks that
  // take just an id; CheckFog and CheckBox need a second argument and follow separately.
  for (auto check : {&CSVManager::CheckBuild, &CSVManager::CheckFarm, &CSVManager::CheckProducter,
                     &CSVManager::CheckAnimal, &CSVManager::CheckRole, &CSVManager::CheckExplosion,
                     &CSVManager::CheckCanteen, &CSVManager::CheckTrade, &CSVManager::CheckAltar}) {
    EXPECT_FALSE(check(777));
  }
  EXPECT_FALSE(CSVManager::CheckFog(777, 1));
  EXPECT_FALSE(CSVManager::CheckBox(777, 1));
  // Checked before CheckResource runs, because that one does log an unknown id, with the id in the
  // message, and its line would be counted here.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
  EXPECT_FALSE(CSVManager::CheckResource(777));
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
  EXPECT_TRUE(log.Contains("777"));
}

class SensitiveWords : public ::testing::Test {
 protected:
  void TearDown() override {
    // The hook and the word list both live outside the fixture, in the manager, so both are
    // cleared here to keep one test's words from reaching the next.
    words_.Reset();
    CSVManager::Instance().sensitite_word.clear();
  }
  void Words(std::optional<std::string> text) {
    // Answers for the one resource name and gives nullopt for others. The text is captured by
    // value because the hook outlives this call. The token is kept in words_, as Reset on it is
    // what takes the hook out again.
    words_ = CSVManager::loadTextResource.Install([text](const std::string& name) {
      return name == "sensitite_word" ? text : std::nullopt;
    });
    // Called after the hook is in place, since this is the step that reads the text and builds the
    // list.
    CSVManager::Instance().DoInitSensititeWord();
  }
  engine::HookToken words_;
};

TEST_F(SensitiveWords, SplitAtTheIdeographicComma) {
  Words("甲、乙、");
  auto& words = CSVManager::Instance().sensitite_word;
  // Size first, because operator[] below would add a word that isn't there. The trailing separator
  // yields a third, empty piece, which is why the empty string counts as banned. The stored values
  // are the positions in the list, as text.
  EXPECT_EQ(words.size(), 3u);
  EXPECT_EQ(words["甲"], "0");
  EXPECT_EQ(words["乙"], "1");
  EXPECT_TRUE(SensitiveData::Instance().IsBanWord(""));
  EXPECT_TRUE(SensitiveData::Instance().IsBanWord("乙"));
  // Matching compares the whole string with a list entry: neither a text made up of two banned
  // words nor one with a leading space is refused.
  EXPECT_FALSE(SensitiveData::Instance().IsBanWord("甲乙"));
  EXPECT_FALSE(SensitiveData::Instance().IsBanWord(" 甲"));
}

TEST_F(SensitiveWords, RepeatsKeepTheFirstPositionAndPiecesAreNotTrimmed) {
  // A UTF-8 byte order mark stands in front of the first word and has to be dropped, or the lookup
  // of the bare word would miss. The second piece keeps its spaces and is a word of its own; the
  // third repeats the first and is ignored, leaving position 0 in place.
  Words("\xEF\xBB\xBF" "坏、 坏 、坏");
  auto& words = CSVManager::Instance().sensitite_word;
  EXPECT_EQ(words.size(), 2u);
  EXPECT_EQ(words["坏"], "0");
  EXPECT_EQ(words[" 坏 "], "1");
}

TEST_F(SensitiveWords, MissingOrEmptyResourceRefusesNothing) {
  Words(std::nullopt);
  EXPECT_FALSE(SensitiveData::Instance().IsBanWord(""));
  // Empty text is treated as no list at all and not as a list with one empty piece, which would
  // ban the empty string as the trailing separator does.
  Words("");
  EXPECT_FALSE(SensitiveData::Instance().IsBanWord(""));
  EXPECT_TRUE(CSVManager::Instance().sensitite_word.empty());
  // A reload replaces the previous list.
  Words("甲");
  Words("乙");
  EXPECT_FALSE(SensitiveData::Instance().IsBanWord("甲"));
}

TEST_F(SensitiveWords, TheShippedResourceHoldsThreeWords) {
  words_.Reset();  // the built-in reader
  // The macro is joined to "/text" by literal concatenation, so it has to expand to a string
  // literal.
  CSVHelper::SetResourcesRoot(GAME_TABLE_SOURCES_DIR "/text");
  CSVManager::Instance().DoInitSensititeWord();
  // The root is shared state and is needed just for the load; it is put back before the checks,
  // which use the words already in memory.
  CSVHelper::SetResourcesRoot({});
  auto& words = CSVManager::Instance().sensitite_word;
  EXPECT_EQ(words.size(), 3u);
  for (const char* w : {"傻瓜", "笨蛋", "测试词"}) EXPECT_TRUE(SensitiveData::Instance().IsBanWord(w)) << w;
}

TEST_F(Records, TableNameConstantsReachTheRegistry) {
  auto table = CSVManager::Instance().GetCSVTable(TableName::global);
  // The member lookup by constant and the static lookup by the class's own table name must reach
  // one and the same table object.
  EXPECT_EQ(table, CSVManager::GetTable(CSVGlobal::tableName));
  EXPECT_NE(CSVManager::Instance().GetBytesData(TableName::global, 5), nullptr);
}
