// The binary table format: golden bytes written by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "tables/reader/CSVBytesData.h"
#include "tables/reader/CSVHelper.h"
#include "tables/reader/CSVTable.h"
#include "engine/device/Log.h"
#include "tests/tables/TestBytes.h"

using testbytes::Bytes;
using testbytes::Hex;

namespace {

// A standalone row over some value bytes, with no descriptors.
CSVBytesData RowOf(std::vector<std::uint8_t> bytes, std::vector<TableField> fields = {}) {
  // Init gets the raw bytes, the column descriptors and a table name, so no CSVTable stands behind
  // this row. With the default empty descriptors only sequential reads make sense, because reads
  // by column index need descriptors to find offsets. The name "test" is what the translation
  // filter test later sees as its table argument.
  CSVBytesData row;
  row.Init(std::move(bytes), std::move(fields), "test");
  return row;
}

// Sets type, list flag and define; the other members keep their defaults, such as isBase, which
// starts out true.
TableField FieldOf(TableBaseType type, bool isList = false, TableDefine define = TableDefine::Null) {
  TableField f;
  f.fieldType = type;
  f.isList = isList;
  f.define = define;
  return f;
}

}  // namespace

// Pins the whole layout: an int32 row count, an int32 column count, four bytes per descriptor
// (base flag, list flag, define, type), then per row an eight-byte key, an int32 byte count and
// the value bytes. Here that is 8 + 2*4 + 8 + 4 + 8 = 36, all little-endian.
TEST(TableFile, ThirtySixByteExample) {
  auto bytes = Hex(
      "01 00 00 00  02 00 00 00  01 00 01 03  01 00 00 06"
      "05 00 00 00 00 00 00 00  08 00 00 00  02 05  02 00 00 00 68 69");
  ASSERT_EQ(bytes.size(), 36u);
  engine::LogCapture log;
  auto table = CSVTable::Parse(bytes, "example");
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);

  ASSERT_EQ(table->fieldList().size(), 2u);
  EXPECT_EQ(table->fieldList()[0].fieldType, TableBaseType::INT);
  EXPECT_EQ(table->fieldList()[0].define, TableDefine::Key);
  EXPECT_TRUE(table->fieldList()[0].isBase);
  EXPECT_FALSE(table->fieldList()[0].isList);
  EXPECT_EQ(table->fieldList()[1].fieldType, TableBaseType::STRING);
  EXPECT_EQ(table->fieldList()[1].define, TableDefine::Null);

  ASSERT_EQ(table->GetAllCSVBytesData().size(), 1u);
  // The key 5 comes from the eight bytes before the values, not from the first column, though both
  // hold 5 here. The values are tag 02 with one byte 05, then the length 2 and the bytes of "hi",
  // so sequential reading ends at 2 + 4 + 2 = 8.
  CSVBytesData* row = table->GetByKey(5);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->tableName(), "example");
  row->BeginLoad();
  EXPECT_EQ(row->ReadIntValue(), 5);
  EXPECT_EQ(row->ReadString(), "hi");
  EXPECT_EQ(row->cursor, 8);

  // The same columns by index; the offsets are walked once.
  EXPECT_EQ(row->cursorIndex(), nullptr);
  // Sequential reads leave the offset list unbuilt; this first read by index builds it. Column 0
  // takes two bytes (tag and payload), so column 1 starts at 2. Reading column 1 before column 0
  // shows that index reads don't depend on the cursor's position.
  EXPECT_EQ(row->ReadString(1), "hi");
  EXPECT_EQ(row->ReadInt(0), 5);
  ASSERT_NE(row->cursorIndex(), nullptr);
  EXPECT_EQ(*row->cursorIndex(), (std::vector<int>{0, 2}));
}

// INT values by tag: the result, or an error; the tag is consumed either way.
TEST(TableRow, IntTags) {
  struct Case {
    const char* hex;
    std::optional<int> value;
    int consumed;
  };
  // Tag 01 is zero with no payload; 02, 03 and 04 carry signed values of one, two and four bytes;
  // 07 and 08 carry unsigned ones of one and two. So FF is -1 after 02 but 255 after 07, and 00 80
  // after 03 is 0x8000, or -32768. The 64-bit tags 05 and 06 and the unsigned 32-bit tag 09 are
  // refused for an INT even when the number would fit, as 06 with the value 1 shows.
  const Case cases[] = {
      {"01", 0, 1},
      {"02 FF", -1, 2},
      {"02 7F", 127, 2},
      {"02 80", -128, 2},
      {"03 FF FF", -1, 3},
      {"03 00 80", -32768, 3},
      {"04 FF FF FF 7F", 2147483647, 5},
      {"04 00 00 00 80", std::numeric_limits<int>::min(), 5},
      {"07 FF", 255, 2},
      {"08 FF FF", 65535, 3},
      {"00", std::nullopt, 1},
      {"05 00 00 00 00 00 00 00 00", std::nullopt, 1},
      {"06 01 00 00 00 00 00 00 00", std::nullopt, 1},
      {"09 FF FF FF FF", std::nullopt, 1},
      {"0A 00", std::nullopt, 1},
      {"FF 00", std::nullopt, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hex);
    CSVBytesData row = RowOf(Hex(c.hex));
    if (c.value) {
      EXPECT_EQ(row.ReadIntValue(), *c.value);
    } else {
      // A try block instead of EXPECT_THROW, because the message text is part of what is checked.
      try {
        row.ReadIntValue();
        ADD_FAILURE() << "no error";
      } catch (const TableReadError& e) {
        EXPECT_STREQ(e.what(), "数据读取出错了");
      }
    }
    // Runs after both outcomes. A refused tag leaves the cursor at 1 with its payload unread; the
    // cursor isn't put back to 0, so a caller that catches the error can't simply read the same
    // value again.
    EXPECT_EQ(row.cursor, c.consumed);
  }
}

TEST(TableRow, ULongTags) {
  struct Case {
    const char* hex;
    std::optional<std::uint64_t> value;
  };
  // Accepts zero and the unsigned tags 07, 08, 09 and 06, widening the value without sign
  // extension: 09 FF FF FF FF is 4294967295. Signed tags 02 to 05 are refused whatever their
  // payload. The 0x8000000000000001 case sets both the lowest and highest bit, so a swapped byte
  // order or a signed conversion would show.
  const Case cases[] = {
      {"01", 0},
      {"07 FF", 255},
      {"08 FF FF", 65535},
      {"09 FF FF FF FF", 4294967295ULL},
      {"06 FF FF FF FF FF FF FF FF", std::numeric_limits<std::uint64_t>::max()},
      {"06 01 00 00 00 00 00 00 80", 0x8000000000000001ULL},
      {"00", std::nullopt},
      {"02 FF", std::nullopt},
      {"03 FF FF", std::nullopt},
      {"04 FF FF FF FF", std::nullopt},
      {"05 00", std::nullopt},
      {"0A 00", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hex);
    CSVBytesData row = RowOf(Hex(c.hex));
    if (c.value) {
      EXPECT_EQ(row.ReadULongValue(), *c.value);
    } else {
      EXPECT_THROW(row.ReadULongValue(), TableReadError);
    }
  }
}

TEST(TableRow, TaggedValueCutShortIsARangeError) {
  // Each tag here is acceptable for an INT, but its payload is too short: 04 needs four bytes and
  // has three. The empty string is a row without even a tag byte. These must give TableRangeError,
  // which tells running out of data apart from an unacceptable tag.
  for (const char* hex : {"02", "03 FF", "04 FF FF FF", "08 01", "", "07"}) {
    SCOPED_TRACE(hex);
    CSVBytesData row = RowOf(Hex(hex));
    EXPECT_THROW(row.ReadIntValue(), TableRangeError);
  }
  // Seven payload bytes where tag 06 needs eight.
  CSVBytesData row = RowOf(Hex("06 FF FF FF FF FF FF FF"));
  EXPECT_THROW(row.ReadULongValue(), TableRangeError);
}

// One row with a list column of every element type, then a plain int, read
// both in order and by column index.
TEST(TableRow, ListsOfEveryElementType) {
  // Each list starts with a plain int32 count. BYTE, SHORT, FLOAT and BOOL elements are raw and of
  // fixed width, INT and ULONG elements carry a tag each, and STRING elements carry a length. The
  // closing INT has no count; it is there to show that the walk over all the lists before it ends
  // on the right byte.
  auto bytes = Hex(
      "02 00 00 00  01 FF"                                  // BYTE   [1, 255]
      "02 00 00 00  FF FF 34 12"                            // SHORT  [-1, 0x1234]
      "03 00 00 00  01  02 FE  04 40 E2 01 00"              // INT    [0, -2, 123456]
      "02 00 00 00  00 00 80 3F  00 00 00 C0"               // FLOAT  [1, -2]
      "03 00 00 00  00 01 05"                               // BOOL   [false, true, true]
      "02 00 00 00  01 00 00 00 61  00 00 00 00"            // STRING ["a", ""]
      "02 00 00 00  09 00 00 00 80  06 01 00 00 00 00 00 00 00"  // ULONG [2^31, 1]
      "05 00 00 00"                                         // NULL   count only
      "07 2A");                                             // INT    42
  std::vector<TableField> fields = {
      FieldOf(TableBaseType::BYTE, true),   FieldOf(TableBaseType::SHORT, true),
      FieldOf(TableBaseType::INT, true),    FieldOf(TableBaseType::FLOAT, true),
      FieldOf(TableBaseType::BOOL, true),   FieldOf(TableBaseType::STRING, true),
      FieldOf(TableBaseType::ULONG, true),  FieldOf(TableBaseType::NULL_, true),
      FieldOf(TableBaseType::INT),
  };
  // Descriptors are needed here because the index reads below must know how to skip each column;
  // they are in the same order as the bytes.
  CSVBytesData row = RowOf(bytes, fields);

  EXPECT_EQ(row.ReadListByte(0), (std::vector<std::uint8_t>{1, 255}));
  EXPECT_EQ(row.ReadListShort(1), (std::vector<std::int16_t>{-1, 0x1234}));
  EXPECT_EQ(row.ReadListInt(2), (std::vector<int>{0, -2, 123456}));
  EXPECT_EQ(row.ReadListFloat(3), (std::vector<float>{1.0f, -2.0f}));
  // Raw booleans: 00 is false and any other byte tried here, 01 or 05, is true.
  EXPECT_EQ(row.ReadListBool(4), (std::vector<bool>{false, true, true}));
  EXPECT_EQ(row.ReadListStr(5), (std::vector<std::string>{"a", ""}));
  EXPECT_EQ(row.ReadListULong(6), (std::vector<std::uint64_t>{2147483648ULL, 1}));
  // A NULL_ list has a count but no elements, so the cursor is placed on the column and only the
  // length is read. The count 5 must not cause five elements to be skipped: the next column starts
  // at 76 + 4 = 80, where 42 is found.
  row.SetListCursorIndex(7);
  EXPECT_EQ(row.ReadListLength(), 5);
  EXPECT_EQ(row.ReadInt(8), 42);
  // Offsets add up the encoded sizes. The INT list at 14, for instance, takes 4 for the count and
  // 1 + 2 + 5 for its three tagged elements, so FLOAT starts at 26. The STRING list at 45 takes 4
  // + 5 + 4 bytes, so ULONG starts at 58.
  EXPECT_EQ(*row.cursorIndex(), (std::vector<int>{0, 6, 14, 26, 38, 45, 58, 76, 80}));

  // Sequentially, as the record classes decode.
  row.BeginLoad();
  // Length first, then exactly that many elements: nothing marks a list's end, so one element too
  // few or too many would shift all later reads. The length checks are ASSERTs because the element
  // reads make no sense after a wrong count.
  ASSERT_EQ(row.ReadListLength(), 2);
  EXPECT_EQ(row.ReadToByte(), 1);
  EXPECT_EQ(row.ReadToByte(), 255);
  ASSERT_EQ(row.ReadListLength(), 2);
  EXPECT_EQ(row.ReadToInt16(), -1);
  // The second SHORT is read through the unsigned reader; both consume two raw bytes, so they can
  // be mixed over the same column.
  EXPECT_EQ(row.ReadToUInt16(), 0x1234);
  ASSERT_EQ(row.ReadListLength(), 3);
  EXPECT_EQ(row.ReadIntValue(), 0);
  EXPECT_EQ(row.ReadIntValue(), -2);
  EXPECT_EQ(row.ReadIntValue(), 123456);
  ASSERT_EQ(row.ReadListLength(), 2);
  EXPECT_EQ(row.ReadToSingle(), 1.0f);
  EXPECT_EQ(row.ReadToSingle(), -2.0f);
  ASSERT_EQ(row.ReadListLength(), 3);
  EXPECT_FALSE(row.ReadToBoolean());
  EXPECT_TRUE(row.ReadToBoolean());
  EXPECT_TRUE(row.ReadToBoolean());
  ASSERT_EQ(row.ReadListLength(), 2);
  EXPECT_EQ(row.ReadString(), "a");
  EXPECT_EQ(row.ReadString(), "");
  ASSERT_EQ(row.ReadListLength(), 2);
  EXPECT_EQ(row.ReadULongValue(), 2147483648ULL);
  EXPECT_EQ(row.ReadULongValue(), 1u);
  EXPECT_EQ(row.ReadListLength(), 5);
  EXPECT_EQ(row.ReadIntValue(), 42);
  // All 82 bytes are used up, which shows that the element readers consume the same widths the
  // offset walk computed.
  EXPECT_EQ(row.Remaining(), 0);
}

TEST(TableRow, FixedWidthReads) {
  // Untagged values of 1, 1, 2, 2, 4, 4, 8, 8 and 4 bytes, 34 in all. The same pattern FE FF... is
  // -2 when read as signed and the type's maximum minus one when unsigned. The final four bytes
  // are 0x3FC00000, the float 1.5, after which even a one-byte boolean is out of range.
  CSVBytesData row = RowOf(Hex("FE  FE  FE FF  FE FF  FE FF FF FF  FE FF FF FF  "
                               "FE FF FF FF FF FF FF FF  FE FF FF FF FF FF FF FF  00 00 C0 3F"));
  EXPECT_EQ(row.ReadToSByte(), -2);
  EXPECT_EQ(row.ReadToByte(), 254);
  EXPECT_EQ(row.ReadToInt16(), -2);
  EXPECT_EQ(row.ReadToUInt16(), 65534);
  EXPECT_EQ(row.ReadToInt32(), -2);
  EXPECT_EQ(row.ReadToUInt32(), 4294967294u);
  EXPECT_EQ(row.ReadToInt64(), -2);
  EXPECT_EQ(row.ReadToUInt64(), 18446744073709551614ULL);
  EXPECT_EQ(row.ReadToSingle(), 1.5f);
  EXPECT_THROW(row.ReadToBoolean(), TableRangeError);
}

TEST(TableRow, Strings) {
  struct Case {
    const char* hex;
    std::string text;
  };
  // The length prefix counts stored bytes, before any replacement: 61 5C 6E 62 is four bytes but
  // three characters. In 5C 5C 6E the first backslash stays and the second pairs with n. A
  // truncated sequence such as E4 BD becomes one replacement character, while C0, AF, ED and A0
  // get one apiece. The literal before "b" is split because a hex escape would otherwise swallow
  // the b as another digit.
  const Case cases[] = {
      {"04 00 00 00  61 5C 6E 62", "a\nb"},                    // backslash n becomes a line feed
      {"03 00 00 00  61 0A 62", "a\nb"},                       // a real line feed stays
      {"06 00 00 00  5C 6E 5C 6E 5C 6E", "\n\n\n"},
      {"02 00 00 00  61 5C", "a\\"},                           // a lone backslash stays
      {"02 00 00 00  5C 4E", "\\N"},                           // only lower-case n
      {"03 00 00 00  5C 5C 6E", "\\\n"},
      {"00 00 00 00", ""},
      {"06 00 00 00  E4 BD A0 E5 A5 BD", "你好"},
      {"0E 00 00 00  E6 9D BE E6 9E 9C E9 95 87 5C 6E E6 AC A2", "松果镇\n欢"},
      {"03 00 00 00  61 FF 62", "a\xEF\xBF\xBD" "b"},            // broken UTF-8 is replaced
      {"02 00 00 00  E4 BD", "\xEF\xBF\xBD"},                    // cut sequence: one replacement
      {"05 00 00 00  E4 BD 5C 6E 61", "\xEF\xBF\xBD\na"},          // then backslash n
      {"04 00 00 00  C0 AF ED A0", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // overlong, surrogate
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hex);
    CSVBytesData row = RowOf(Hex(c.hex));
    EXPECT_EQ(row.ReadString(), c.text);
    // The cursor moves by the stored length, whatever the decoded text's length is.
    EXPECT_EQ(row.Remaining(), 0);
  }
}

TEST(TableRow, BadLengthsAreRefusedBeforeAnythingIsAllocated) {
  // Lengths are signed: FF FF FF FF is -1. The next two rows declare 5 bytes with 2 present, and
  // 2147483647 with 1 present. Expecting TableRangeError matters, since a std::bad_alloc or
  // std::length_error from trying to build such a string would fail the test.
  CSVBytesData negative = RowOf(Hex("FF FF FF FF 61"));
  EXPECT_THROW(negative.ReadString(), TableRangeError);
  CSVBytesData tooLong = RowOf(Hex("05 00 00 00 61 62"));
  EXPECT_THROW(tooLong.ReadString(), TableRangeError);
  CSVBytesData huge = RowOf(Hex("FF FF FF 7F 01"));
  EXPECT_THROW(huge.ReadString(), TableRangeError);

  // FE FF FF FF is -2. ReadListLength refuses a negative count by itself; the check against the
  // bytes left belongs to ReadListCount.
  CSVBytesData negList = RowOf(Hex("FE FF FF FF"));
  EXPECT_THROW(negList.ReadListLength(), TableRangeError);
  // A count that cannot fit in what is left: refused by the checked count.
  CSVBytesData hugeList = RowOf(Hex("FF FF FF 7F 01 01 01"));
  // The argument is the smallest number of bytes one element can take. With 1, a count of
  // 2147483647 can't fit in the three bytes left.
  EXPECT_THROW(hugeList.ReadListCount(1), TableRangeError);
  CSVBytesData strings = RowOf(Hex("02 00 00 00 00 00 00 00"));
  // Two strings need at least 2 * 4 bytes for their length prefixes, but four are left, so the
  // count is refused although the first, empty string could be read.
  EXPECT_THROW(strings.ReadListCount(4), TableRangeError);

  std::vector<TableField> fields = {FieldOf(TableBaseType::INT, true)};
  // Reading the list by index has to refuse the huge count too, with the same error type as the
  // sequential path.
  CSVBytesData byIndex = RowOf(Hex("FF FF FF 7F 01"), fields);
  EXPECT_THROW(byIndex.ReadListInt(0), TableRangeError);
}

TEST(TableRow, ColumnWalkStopsAtABadTagAndKeepsTheColumnsBefore) {
  // Column 2 is an INT holding tag 05, which the walk can't skip because an INT refuses it. Column
  // 0 takes two bytes and column 1 takes 4 + 1, so the bad tag sits at offset 7.
  std::vector<TableField> fields = {FieldOf(TableBaseType::INT), FieldOf(TableBaseType::STRING),
                                    FieldOf(TableBaseType::INT), FieldOf(TableBaseType::INT)};
  CSVBytesData row = RowOf(Hex("07 09  01 00 00 00 7A  05  01"), fields);
  EXPECT_THROW(row.ReadInt(0), TableReadError);  // the first read walks and fails at column 2
  ASSERT_NE(row.cursorIndex(), nullptr);
  // The start of column 2 is recorded before its contents are examined, hence three entries for
  // four columns. The list stays in place after the failure, so later reads use it.
  EXPECT_EQ(*row.cursorIndex(), (std::vector<int>{0, 2, 7}));
  // The same read that threw above now succeeds: the error came from building the offsets, not
  // from column 0 itself.
  EXPECT_EQ(row.ReadInt(0), 9);
  EXPECT_EQ(row.ReadString(1), "z");
  // Column 2 has an offset, so reading it meets the bad tag again. Column 3 has none, so it is out
  // of range just like index -1, even though a byte for it exists in the row.
  EXPECT_THROW(row.ReadInt(2), TableReadError);
  EXPECT_THROW(row.ReadInt(3), TableRangeError);
  EXPECT_THROW(row.ReadInt(-1), TableRangeError);
}

TEST(TableRow, TranslationFilterAppliesOnlyToMarkedColumnsReadByIndex) {
  // Column 0 is marked for translation, column 1 is not, and column 2 is a marked list. The three
  // together separate the effect of the mark from the effect of the read method.
  std::vector<TableField> fields = {FieldOf(TableBaseType::STRING, false, TableDefine::BeTranslate),
                                    FieldOf(TableBaseType::STRING),
                                    FieldOf(TableBaseType::STRING, true, TableDefine::BeTranslate)};
  auto bytes = Hex("02 00 00 00 61 62  02 00 00 00 63 64  01 00 00 00 01 00 00 00 65");
  CSVBytesData row = RowOf(bytes, fields);
  EXPECT_EQ(row.ReadString(0), "ab");  // no filter set
  // The filter gets the decoded text and the table name, so "ab" comes back as "test:ab". It takes
  // effect on the next read of a row already read once, which means that filtered text isn't
  // stored in the row.
  CSVHelper::textFilter = [](const std::string& text, const std::string& table) { return table + ":" + text; };
  EXPECT_EQ(row.ReadString(0), "test:ab");
  EXPECT_EQ(row.ReadString(1), "cd");
  // A list column isn't filtered even when marked; "e" comes back unchanged. The same holds for
  // the sequential ReadString below, which doesn't consult the mark.
  EXPECT_EQ(row.ReadListStr(2), (std::vector<std::string>{"e"}));
  row.BeginLoad();
  EXPECT_EQ(row.ReadString(), "ab");
  // textFilter is shared by the whole process, so leaving it set would alter strings read by later
  // tests.
  CSVHelper::textFilter = nullptr;
}

TEST(TableFile, ZeroRowsKeepTheirDescriptors) {
  // Eight bytes of counts and three descriptors, with no row data following. The second
  // descriptor, 00 01 00 06, is a non-base string list; the third, 01 00 02 04, is a float marked
  // for translation. Unlike the example with one row, this covers the cleared base flag and the
  // set list flag.
  auto bytes = Hex("00 00 00 00  03 00 00 00  01 00 01 03  00 01 00 06  01 00 02 04");
  engine::LogCapture log;
  auto table = CSVTable::Parse(bytes, "empty");
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
  EXPECT_TRUE(table->GetAllCSVBytesData().empty());
  ASSERT_EQ(table->fieldList().size(), 3u);
  EXPECT_FALSE(table->fieldList()[1].isBase);
  EXPECT_TRUE(table->fieldList()[1].isList);
  EXPECT_EQ(table->fieldList()[2].define, TableDefine::BeTranslate);
  EXPECT_EQ(table->fieldList()[2].fieldType, TableBaseType::FLOAT);
}

namespace {

// Rows whose value is one tagged int: keys as given.
std::vector<std::uint8_t> IntRows(std::initializer_list<std::uint64_t> keys, int declared) {
  // The declared row count is independent of the keys written, so a test can claim more rows than
  // it supplies. The value is tag 07 with the key's low byte, meaning that values equal their keys
  // only up to 255.
  Bytes b;
  b.I32(declared).I32(1).Field(false, 1, testbytes::kInt);
  for (std::uint64_t k : keys) b.Row(k, Bytes().U8(7).U8(static_cast<std::uint8_t>(k)));
  return b;
}

std::vector<std::uint64_t> Keys(CSVTable& t) {
  // Collects keys in iteration order, so comparing the result checks the order of rows as well as
  // which rows are there.
  std::vector<std::uint64_t> out;
  for (auto& [k, row] : t.GetAllCSVBytesData()) out.push_back(k);
  return out;
}

}  // namespace

TEST(TableFile, DuplicateKeyAtRowThreeKeepsTheFirstTwo) {
  // Hand bytes: 4 rows declared, keys 1, 2, 1, 4.
  auto bytes = Hex(
      "04 00 00 00  01 00 00 00  01 00 01 03"
      "01 00 00 00 00 00 00 00  02 00 00 00  07 01"
      "02 00 00 00 00 00 00 00  02 00 00 00  07 02"
      "01 00 00 00 00 00 00 00  02 00 00 00  07 03"
      "04 00 00 00 00 00 00 00  02 00 00 00  07 04");
  // Parsing stops at the repeated key: row 4 is well formed but isn't read, and the rows before
  // the repeat remain usable. One error line covers the whole failure.
  engine::LogCapture log;
  auto table = CSVTable::Parse(bytes, "dup");
  EXPECT_EQ(Keys(*table), (std::vector<std::uint64_t>{1, 2}));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "dup表 二进制数据解析出错"));
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
  // The repeated row carries the value 3, so reading 1 proves that it didn't overwrite the first
  // one.
  table->GetByKey(1)->BeginLoad();
  EXPECT_EQ(table->GetByKey(1)->ReadIntValue(), 1);  // the first row of key 1 stays
}

TEST(TableFile, CutInsideAKeyKeepsTheEarlierRows) {
  // The second key has four of its eight bytes. A row without a full key can't be stored, so
  // parsing ends with an error, keeping key 10.
  auto bytes = Hex(
      "02 00 00 00  01 00 00 00  01 00 01 03"
      "0A 00 00 00 00 00 00 00  02 00 00 00  07 0A"
      "0B 00 00 00");
  engine::LogCapture log;
  auto table = CSVTable::Parse(bytes, "cut");
  EXPECT_EQ(Keys(*table), (std::vector<std::uint64_t>{10}));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "cut表 二进制数据解析出错"));
}

TEST(TableFile, CutInsideRowBytesKeepsTheShortRowWhichThenFailsToDecode) {
  // Row 11 declares five value bytes and the data ends after three. In contrast to a cut key, this
  // isn't an error while parsing: the row is stored with what there is, and the shortage appears
  // on decoding, when tag 04 wants four bytes and finds two.
  auto bytes = Hex(
      "02 00 00 00  01 00 00 00  01 00 01 03"
      "0A 00 00 00 00 00 00 00  02 00 00 00  07 0A"
      "0B 00 00 00 00 00 00 00  05 00 00 00  04 01 00");
  engine::LogCapture log;
  auto table = CSVTable::Parse(bytes, "short");
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
  ASSERT_EQ(Keys(*table), (std::vector<std::uint64_t>{10, 11}));
  CSVBytesData* row = table->GetByKey(11);
  EXPECT_EQ(row->fieldDataSize(), 3);
  row->BeginLoad();
  EXPECT_THROW(row->ReadIntValue(), TableRangeError);
}

TEST(TableFile, HostileCountsNeverOverrun) {
  engine::LogCapture log;
  // Two billion rows declared, one present.
  auto many = IntRows({3}, 0x7FFFFFFF);
  auto t1 = CSVTable::Parse(many, "many");
  EXPECT_EQ(Keys(*t1), (std::vector<std::uint64_t>{3}));
  // Two billion columns declared, two present.
  auto cols = Hex("00 00 00 00  FF FF FF 7F  01 00 01 03  01 00 00 06  01 00");
  auto t2 = CSVTable::Parse(cols, "cols");
  EXPECT_EQ(t2->fieldList().size(), 2u);
  // A negative byte count stops the parse.
  auto neg = Hex("02 00 00 00  00 00 00 00  01 00 00 00 00 00 00 00  01 00 00 00  01"
                 "02 00 00 00 00 00 00 00  FF FF FF FF  01");
  auto t3 = CSVTable::Parse(neg, "neg");
  EXPECT_EQ(Keys(*t3), (std::vector<std::uint64_t>{1}));
  // Negative counts read nothing and are not errors.
  auto t4 = CSVTable::Parse(Hex("FF FF FF FF  FE FF FF FF"), "negcounts");
  EXPECT_TRUE(t4->GetAllCSVBytesData().empty());
  EXPECT_TRUE(t4->fieldList().empty());
  // Nothing at all, and a file cut inside the counts.
  auto t5 = CSVTable::Parse({}, "nothing");
  auto t6 = CSVTable::Parse(Hex("01 00"), "tiny");
  EXPECT_TRUE(t5->GetAllCSVBytesData().empty());
  EXPECT_TRUE(t6->GetAllCSVBytesData().empty());
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 5u);
}

TEST(TableFile, RowDictionaryIsLiveAndUnloadEmptiesIt) {
  auto table = CSVTable::Parse(IntRows({1, 2}, 2), "live");
  // Held by reference, so the emptiness seen after UnLoad is that of the table's own map and not
  // of a snapshot.
  CSVTable::RowMap& rows = table->GetAllCSVBytesData();
  ASSERT_EQ(rows.size(), 2u);
  // A copy of a row keeps its bytes after the table lets go of them.
  CSVBytesData copy = *table->GetByKey(2);
  table->UnLoad(false);
  EXPECT_TRUE(rows.empty());
  EXPECT_TRUE(table->fieldList().empty());
  EXPECT_EQ(table->GetByKey(1), nullptr);
  copy.BeginLoad();
  EXPECT_EQ(copy.ReadIntValue(), 2);
  // The bytes survive in the copy but the descriptors don't, so sequential reading still works
  // while the column list is empty.
  EXPECT_TRUE(copy.fieldList().empty());  // the descriptors went with the unload
}

TEST(TableFile, RowsInRisingAndInAnyOrderAreFoundByKey) {
  // Rows are searched where they stand when their keys rise, hashed when not;
  // both find every key, no other, and keep file order.
  const std::vector<std::vector<std::uint64_t>> orders = {
      {1, 2, 3, 10, 11, 500, 70000, 1ull << 40},
      {500, 3, 70000, 1, 11, 1ull << 40, 2, 10},
  };
  for (const auto& keys : orders) {
    Bytes b;
    b.I32(static_cast<std::int32_t>(keys.size())).I32(1).Field(false, 1, testbytes::kInt);
    // Stores the key's low 16 bits so a found row can be matched to its key: 70000 gives 4464 and
    // 2^40 gives 0.
    for (std::uint64_t k : keys) b.Row(k, Bytes().Int(static_cast<std::int32_t>(k & 0xFFFF)));
    auto table = CSVTable::Parse(b, "order");
    EXPECT_EQ(Keys(*table), keys);
    for (std::uint64_t k : keys) {
      CSVBytesData* row = table->GetCSVBytesData(k);
      ASSERT_NE(row, nullptr) << k;
      row->BeginLoad();
      EXPECT_EQ(row->ReadIntValue(), static_cast<int>(k & 0xFFFF));
    }
    // Absent keys at the awkward places: below the smallest, in the gap after 3, on both sides of
    // 500 and just above the largest.
    for (std::uint64_t k : {0ull, 4ull, 499ull, 501ull, (1ull << 40) + 1}) EXPECT_EQ(table->GetCSVBytesData(k), nullptr);
  }
}

TEST(TableRow, CopiesAndMovesKeepTheirTableAndColumnOffsets) {
  Bytes b;
  b.I32(2).I32(2).Field(false, 1, testbytes::kInt).Field(false, 0, testbytes::kString);
  b.Row(1, Bytes().Int(5).Str("hi"));
  b.Row(2, Bytes().Int(6).Str("yo"));
  auto table = CSVTable::Parse(b, "rows");
  // Reading by index builds the offsets in row 1 before it is copied. Row 2 isn't read by index,
  // so its copy starts without any.
  CSVBytesData* indexed = table->GetByKey(1);
  EXPECT_EQ(indexed->ReadString(1), "hi");
  ASSERT_NE(indexed->cursorIndex(), nullptr);

  CSVBytesData copy = *indexed;
  ASSERT_NE(copy.cursorIndex(), nullptr);
  // Int writes a tag and four payload bytes, so the string column starts at 5, not at 2 as with a
  // one-byte payload.
  EXPECT_EQ(*copy.cursorIndex(), (std::vector<int>{0, 5}));
  EXPECT_EQ(copy.Owner(), table->shared());
  CSVBytesData plain = *table->GetByKey(2);
  EXPECT_EQ(plain.cursorIndex(), nullptr);
  EXPECT_EQ(plain.Owner(), table->shared());

  // A moved-from row still points at its table; the new one has the offsets.
  CSVBytesData moved = std::move(copy);
  EXPECT_EQ(copy.tableName(), "rows");
  EXPECT_EQ(copy.cursorIndex(), nullptr);
  ASSERT_NE(moved.cursorIndex(), nullptr);
  // Copy assignment onto a row that had no offsets must bring them along; plain was built from key
  // 2 and from here on holds key 1's data.
  plain = moved;
  EXPECT_EQ(*plain.cursorIndex(), (std::vector<int>{0, 5}));
  // Assigning an empty row has to clear both the offsets and the table link. Since plain was
  // copied from moved, its reads below also show that the two don't share this reset.
  moved = CSVBytesData();
  EXPECT_EQ(moved.cursorIndex(), nullptr);
  EXPECT_TRUE(moved.tableName().empty());

  // The copies keep the bytes and descriptors once the table is gone.
  table.reset();
  EXPECT_EQ(plain.ReadInt(0), 5);
  EXPECT_EQ(plain.ReadString(1), "hi");
  EXPECT_EQ(plain.tableName(), "rows");
}

TEST(TableField, TextForms) {
  TableField f;
  EXPECT_TRUE(f.isBase);
  EXPECT_TRUE(f.tagName.empty());
  // An unknown define word such as "del" isn't an error: it maps to Null and the word itself stays
  // in strDefine. The second call also shows that a new word replaces the earlier define.
  f.SetDefine("key");
  EXPECT_EQ(f.define, TableDefine::Key);
  f.SetDefine("translate");
  EXPECT_EQ(f.define, TableDefine::BeTranslate);
  f.SetDefine("del");
  EXPECT_EQ(f.define, TableDefine::Null);
  EXPECT_EQ(f.strDefine, "del");
  f.SetFieldType("ulong");
  EXPECT_EQ(f.fieldType, TableBaseType::ULONG);
  f.SetFieldType("byte");
  EXPECT_EQ(f.fieldType, TableBaseType::BYTE);
  try {
    // Type names are matched in lower case, and an unknown one throws, unlike an unknown define.
    // The message is just the method's name.
    f.SetFieldType("Int");
    ADD_FAILURE();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "SetFieldType");
  }
}
