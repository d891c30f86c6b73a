// Records keep their texts and lists in memory shared by the records of one
// read: what they read, what a copy keeps after the read is gone, rows that
// break off inside a list, and the texts and lists as values of their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "tables/reader/RowChunks.h"
#include "engine/device/Log.h"
#include "framework/utils/RecordValues.h"
#include "tables/CSVAchieve_info.h"
#include "tables/CSVData_info.h"
#include "tables/CSVProductor_info.h"
#include "tests/tables/TableFixture.h"
#include "tests/tables/TestBytes.h"

using testbytes::Bytes;

namespace {

// achieve_info: id, path, value, name, des, award (a list of texts).
Bytes AchieveRow(int id, std::string_view path, std::string_view name, std::string_view des,
                 std::initializer_list<std::string_view> award) {
  Bytes v;
  v.Int(id).Str(path).Int(id * 10).Str(name).Str(des).I32(static_cast<std::int32_t>(award.size()));
  for (std::string_view a : award) v.Str(a);
  return v;
}

Bytes AchieveHead(int rows) {
  Bytes b;
  b.I32(rows).I32(6);
  b.Field(false, 1, testbytes::kInt).Field(false, 0, testbytes::kString).Field(false, 0, testbytes::kInt);
  b.Field(false, 0, testbytes::kString).Field(false, 0, testbytes::kString).Field(true, 0, testbytes::kString);
  return b;
}

class RecordValues : public TableFixture {};

}  // namespace

TEST_F(RecordValues, TextsAndListsReadAsTheyWereWritten) {
  Bytes b = AchieveHead(3);
  b.Row(1, AchieveRow(1, "UI/Icon/1", "松果", "", {"103_1", "砍树", ""}));
  // Not plain text: a line break written as backslash-n, and a broken byte.
  b.Row(2, AchieveRow(2, "a\\nb", std::string("x\xFFy"), "长长长长长长长长长长长长长长长长的描述", {}));
  b.Row(3, AchieveRow(3, "", "", "", {"唯一"}));
  Serve("achieve_info", b.bytes());
  auto all = CSVAchieve_info::GetAllDic(true);
  ASSERT_EQ(all->size(), 3u);
  auto one = CSVAchieve_info::GetAchieve_info(1);
  auto two = CSVAchieve_info::GetAchieve_info(2);
  auto three = CSVAchieve_info::GetAchieve_info(3);
  ASSERT_TRUE(one && two && three);
  EXPECT_EQ(one->path, "UI/Icon/1");
  EXPECT_EQ(one->name, "松果");
  EXPECT_TRUE(one->des.empty());
  EXPECT_EQ(one->award.vec(), (std::vector<std::string>{"103_1", "砍树", ""}));
  EXPECT_EQ(two->path, "a\nb");
  EXPECT_EQ(two->name, "x\xEF\xBF\xBDy");
  EXPECT_EQ(two->des, "长长长长长长长长长长长长长长长长的描述");
  EXPECT_TRUE(two->award.empty());
  EXPECT_EQ(three->award.size(), 1u);
  EXPECT_EQ(three->award[0], "唯一");
}

TEST_F(RecordValues, HeldRecordsOutliveTheTableBeingUnloaded) {
  // Texts are read where they stand in the table's bytes: a record still
  // held after its table is let go must keep those bytes.
  Bytes b = AchieveHead(2);
  b.Row(1, AchieveRow(1, "路径一", "一号", "描述一", {"甲"}));
  b.Row(2, AchieveRow(2, "路径二", "二号", "描述二", {"乙"}));
  Serve("achieve_info", b.bytes());
  auto single = CSVAchieve_info::GetAchieve_info(2);
  CSVAchieve_info::UnLoad(false);
  auto whole = CSVAchieve_info::GetAllDic(false);
  CSVAchieve_info::UnLoad(true);
  CSVManager::Instance().UnLoadALLTable();
  files_.clear();
  ASSERT_TRUE(single);
  EXPECT_EQ(single->path, "路径二");
  EXPECT_EQ(single->award.vec(), std::vector<std::string>{"乙"});
  ASSERT_EQ(whole->size(), 2u);
  EXPECT_EQ(whole->begin()->second->name, "一号");
  EXPECT_EQ(whole->begin()->second->des, "描述一");
}

TEST_F(RecordValues, ACopyOutlivesTheReadItCameFrom) {
  // One record read alone and one from a whole-table read on helper
  // threads; both copied, then every record of the read let go.
  constexpr int kRows = 64;
  Bytes b = AchieveHead(kRows);
  for (int i = 0; i < kRows; ++i) {
    b.Row(static_cast<std::uint64_t>(i), AchieveRow(i, "path/" + std::to_string(i), "名" + std::to_string(i),
                                                    std::string(static_cast<std::size_t>(i), 'd'), {"a", "乙"}));
  }
  Serve("achieve_info", b.bytes());
  RowChunks::maxThreads = 4;
  RowChunks::minRowsPerThread = 8;
  std::map<int, CSVAchieve_info> copies;
  {
    auto single = CSVAchieve_info::GetAchieve_info(7);
    ASSERT_TRUE(single);
    copies.emplace(-7, *single);
    CSVAchieve_info::UnLoad(true);
    auto all = CSVAchieve_info::GetAllDic(false);
    for (const auto& [key, record] : *all) copies.emplace(record->id, *record);
    CSVAchieve_info::UnLoad(true);
  }
  RowChunks::maxThreads = 0;
  RowChunks::minRowsPerThread = 16384;
  ASSERT_EQ(copies.size(), static_cast<std::size_t>(kRows + 1));
  // Reads by column index go back to the row's bytes, which the copy keeps:
  // with the table unloaded they give the default and say so, never reading
  // freed memory.
  {
    engine::LogCapture log;
    EXPECT_EQ(copies.at(5).ReadString(1), "");
    EXPECT_EQ(copies.at(-7).ReadInt(0), 0);
    EXPECT_EQ(log.Records().size(), 2u);
  }
  for (const auto& [id, r] : copies) {
    const int i = id < 0 ? -id : id;
    EXPECT_EQ(r.path, "path/" + std::to_string(i));
    EXPECT_EQ(r.name, "名" + std::to_string(i));
    EXPECT_EQ(r.des.size(), static_cast<std::size_t>(i));
    EXPECT_EQ(r.award.vec(), (std::vector<std::string>{"a", "乙"}));
  }
}

TEST_F(RecordValues, ARowBreakingOffInsideAListIsNullAndTheRestRead) {
  Bytes b = AchieveHead(3);
  b.Row(1, AchieveRow(1, "p", "一", "d", {"x"}));
  // Three texts promised, the second runs past the row's end.
  b.Row(2, Bytes().Int(2).Str("p").Int(20).Str("二").Str("d").I32(3).Str("x").I32(50).U8('y'));
  // A count far beyond what the row holds.
  b.Row(3, Bytes().Int(3).Str("p").Int(30).Str("三").Str("d").I32(0x7FFFFFFF));
  Serve("achieve_info", b.bytes());
  auto all = CSVAchieve_info::GetAllDic(true);
  ASSERT_EQ(all->size(), 3u);
  auto it = all->begin();
  ASSERT_TRUE(it->second);
  EXPECT_EQ(it->second->award.vec(), std::vector<std::string>{"x"});
  EXPECT_EQ((++it)->second, nullptr);
  EXPECT_EQ((++it)->second, nullptr);
}

TEST_F(RecordValues, ABadRowInAWholeTableReadIsTheOnlyNullWhereverItStands) {
  // productor_info: id, name, produte and accelateTip (lists of ints). Rows
  // are read two at a time; a bad row at each place in turn (alone, beside a
  // good one, beside another bad one, last) must be the only null, with its
  // own log line, and every other row must read in full.
  const std::vector<Bytes> bad = {
      Bytes().Int(0).Str("断").I32(3).Int(1),  // the list breaks off
      Bytes().Int(0).Str("错").I32(2).Int(1).U8(5).Int(2),  // a tag an int does not take
      Bytes().Int(0).Str("多").I32(0x7FFFFFFF),  // a count far past the row
  };
  const std::vector<std::vector<int>> badRows = {{0}, {1}, {2}, {3}, {4}, {1, 2}, {2, 3}, {0, 4}};
  for (const std::vector<int>& badAt : badRows) {
    for (std::size_t kind = 0; kind < bad.size(); ++kind) {
      SCOPED_TRACE("bad rows at " + std::to_string(badAt.front()) + (badAt.size() > 1 ? "+" : "") + ", kind " +
                   std::to_string(kind));
      constexpr int kRows = 5;
      Bytes b;
      b.I32(kRows).I32(4);
      b.Field(false, 1, testbytes::kInt).Field(false, 0, testbytes::kString);
      b.Field(true, 0, testbytes::kInt).Field(true, 0, testbytes::kInt);
      const auto isBad = [&badAt](int i) { return std::find(badAt.begin(), badAt.end(), i) != badAt.end(); };
      std::vector<std::vector<int>> produce(kRows), tips(kRows);
      for (int i = 0; i < kRows; ++i) {
        const int id = 10 + i;
        if (isBad(i)) {
          b.Row(static_cast<std::uint64_t>(id), bad[kind]);
          continue;
        }
        Bytes v;
        v.Int(id).Str("名" + std::to_string(id)).I32(i + 2 * static_cast<int>(kind));
        for (int k = 0; k < i + 2 * static_cast<int>(kind); ++k) {
          const int x = (k % 3 == 0) ? -k : (k % 3 == 1 ? 200 + k : 70000 * k);
          produce[i].push_back(x);
          if (k % 3 == 0)
            v.U8(2).U8(static_cast<std::uint8_t>(-k));  // SByte
          else if (k % 3 == 1)
            v.U8(7).U8(static_cast<std::uint8_t>(200 + k));  // Byte
          else
            v.Int(x);
        }
        tips[i] = {id, -id};
        v.IntList({id, -id});
        b.Row(static_cast<std::uint64_t>(id), v);
      }
      Serve("productor_info", b.bytes());
      engine::LogCapture log;
      auto all = CSVProductor_info::GetAllDic(true);
      ASSERT_EQ(all->size(), static_cast<std::size_t>(kRows));
      int i = 0;
      for (const auto& [key, record] : *all) {
        if (isBad(i)) {
          EXPECT_EQ(record, nullptr) << "row " << i;
          EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "key " + std::to_string(key) + " 的行数据解析出错"));
        } else {
          ASSERT_TRUE(record) << "row " << i;
          EXPECT_EQ(record->id, 10 + i);
          EXPECT_EQ(record->name, "名" + std::to_string(10 + i));
          EXPECT_EQ(record->produte.vec(), produce[i]) << "row " << i;
          EXPECT_EQ(record->accelateTip.vec(), tips[i]) << "row " << i;
        }
        ++i;
      }
      EXPECT_EQ(log.Records().size(), badAt.size());
      CSVProductor_info::UnLoad(true);
    }
  }
}

TEST_F(RecordValues, NumberListsReadAsWritten) {
  // data_info's columns in file order; only the lists and a text matter.
  Bytes b;
  b.I32(1).I32(22);
  const std::uint8_t types[22] = {3, 3, 6, 6, 3, 3, 3, 4, 3, 3, 3, 6, 6, 6, 3, 4, 3, 3, 6, 6, 6, 3};
  for (int c = 0; c < 22; ++c) b.Field(c == 4 || c == 7, c == 0 ? 1 : 0, types[c]);
  Bytes v;
  v.Int(101).Int(1).Str("松果").Str("icon").IntList({3, -1, 70000}).Int(0).Int(0);
  v.I32(2).Float(1.5f).Float(-0.25f);
  v.Int(0).Int(0).Int(0).Str("").Str("").Str("").Int(0).Float(2.0f).Int(0).Int(0).Str("").Str("").Str("").Int(0);
  b.Row(101, v);
  Serve("data_info", b.bytes());
  auto r = CSVData_info::GetData_info(101);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->data_name, "松果");
  EXPECT_EQ(r->data_type.vec(), (std::vector<int>{3, -1, 70000}));
  EXPECT_EQ(r->shop_price.vec(), (std::vector<float>{1.5f, -0.25f}));
  EXPECT_EQ(r->speed, 2.0f);
}

TEST(RecordText, IsAValue) {
  RecordText a;
  EXPECT_TRUE(a.empty());
  EXPECT_EQ(a.view(), "");
  {
    std::string gone = "临时的文字，比短字符串更长一些";
    a = gone;
  }
  EXPECT_EQ(a, "临时的文字，比短字符串更长一些");
  RecordText b = a;
  a = "另一个";
  EXPECT_EQ(b, "临时的文字，比短字符串更长一些");
  // Assigned a part of itself.
  b = b.view().substr(b.size() - 6);
  EXPECT_EQ(b, "一些");
  RecordText c = std::move(b);
  EXPECT_EQ(c, "一些");
  EXPECT_TRUE(b.empty());
  const std::string joined = c + "_" + a;
  EXPECT_EQ(joined, "一些_另一个");
  EXPECT_EQ(std::string("前") + c, "前一些");
  std::map<std::string, int> byName{{"一些", 1}};
  EXPECT_EQ(byName.count(c), 1u);
  const std::string s = true ? c : std::string("x");
  EXPECT_EQ(s, "一些");
  EXPECT_LT(RecordText("a"), RecordText("b"));
  EXPECT_EQ(c.find("些"), 3u);
}

TEST(RecordList, IsAValue) {
  RecordList<int> a;
  EXPECT_TRUE(a.empty());
  {
    std::vector<int> gone{1, 2, 3};
    a = gone;
  }
  RecordList<int> b = a;
  a = {9};
  EXPECT_EQ(b.vec(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(a.vec(), std::vector<int>{9});
  EXPECT_EQ(b.at(2), 3);
  EXPECT_THROW((void)b.at(3), std::out_of_range);
  const std::vector<int> back = b;
  EXPECT_EQ(back.size(), 3u);
  RecordList<RecordText> texts{RecordText("甲"), RecordText("乙")};
  RecordList<RecordText> copy = texts;
  texts = {};
  EXPECT_EQ(copy.vec(), (std::vector<std::string>{"甲", "乙"}));
}
