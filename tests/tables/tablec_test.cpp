// The table compiler: every sample table round-trips through its file, and
// bad sources are refused with file, line and column.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tables/reader/CSVTable.h"
#include "engine/device/Log.h"
#include "framework/utils/Utf8.h"
#include "tables/TableSchema.h"
#include "tests/tables/TestBytes.h"
#include "tools/tablec/TableCompiler.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Binary mode hands the compiler the file's exact bytes, carriage returns included. A file that
// cannot be opened reads as an empty string, which is why the caller checks that it exists first.
std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// N separators give N + 1 pieces, empty ones too: "1\t\tx" becomes "1", "", "x", so an empty cell
// keeps its column's position. Text that ends in the separator yields a last empty piece, and an
// empty string yields one empty piece, not none.
std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : s) {
    if (c == sep) {
      out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  out.push_back(cur);
  return out;
}

// Turns a backslash followed by n into one line feed and copies other backslashes as they are. The
// i + 1 bound keeps a backslash at the very end from looking past the text.
std::string GameText(std::string s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'n') {
      out += '\n';
      ++i;
    } else {
      out += s[i];
    }
  }
  return out;
}

// The source cell and the dumped value mean the same thing.
void ExpectSameValue(ColumnType type, const std::string& cell, const json& v, const std::string& where) {
  switch (type) {
    case ColumnType::Int:
      // std::stoll throws on an empty cell, so a missing number fails the test instead of passing
      // as 0.
      EXPECT_EQ(v.get<long long>(), std::stoll(cell)) << where;
      break;
    case ColumnType::Float:
      // Both sides are narrowed to float before the exact comparison. 0.1 as a double and 0.1 as a
      // float are different numbers, so mixing the widths would fail on correct data.
      EXPECT_EQ(v.get<float>(), std::strtof(cell.c_str(), nullptr)) << where;
      break;
    case ColumnType::String:
      EXPECT_EQ(v.get<std::string>(), GameText(cell)) << where;
      break;
    default: {
      // An empty cell stands for an empty list; json::parse would throw on the empty text.
      json src = cell.empty() ? json::array() : json::parse(cell);
      ASSERT_TRUE(v.is_array()) << where;
      // The sizes must agree before the loop indexes v by src's positions. A failed ASSERT leaves
      // only this helper, so the caller goes on to its next cell.
      ASSERT_EQ(v.size(), src.size()) << where;
      for (std::size_t i = 0; i < src.size(); ++i) {
        if (type == ColumnType::FloatList) {
          EXPECT_EQ(v[i].get<float>(), src[i].get<float>()) << where;
        } else if (type == ColumnType::StringList) {
          EXPECT_EQ(v[i].get<std::string>(), GameText(src[i].get<std::string>())) << where;
        } else {
          EXPECT_EQ(v[i], src[i]) << where;
        }
      }
    }
  }
}

// Returns an empty string for an accepted source, so the case tables can write "" for success. The
// name "t.tsv" given here is what the expected messages start with.
std::string FirstError(std::string_view table, const std::string& source) {
  const TableSchema* schema = FindTableSchema(table);
  EXPECT_NE(schema, nullptr);
  TableCompileResult r = CompileTableSource(*schema, source, "t.tsv");
  return r.ok() ? std::string() : r.errors.front();
}

}  // namespace

// Checks each table twice: the dump is compared with the source cell by cell, then the same bytes
// are opened with the game's reader, so a mistake shared by the compiler and the dump can still
// show up.
TEST(TableCompiler, EverySampleTableRoundTrips) {
  int files = 0, rows = 0;
  for (const TableSchema& schema : AllTableSchemas()) {
    fs::path path = fs::path(GAME_TABLE_SOURCES_DIR) / (std::string(schema.name) + ".tsv");
    SCOPED_TRACE(path.string());
    ASSERT_TRUE(fs::exists(path)) << "every table has a source";
    std::string text = ReadText(path);
    TableCompileResult result = CompileTableSource(schema, text, path.string());
    // Reports every compile error as its own failure before the ASSERT below ends the test.
    for (const auto& e : result.errors) ADD_FAILURE() << e;
    ASSERT_TRUE(result.ok());
    ++files;

    std::ostringstream dumped;
    // Must exist before DumpTable runs, so that errors logged during the dump are counted.
    engine::LogCapture log;
    DumpTable(result.bytes, schema, dumped);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    std::vector<std::string> lines = Split(dumped.str(), '\n');
    lines.pop_back();  // after the last line feed

    std::vector<std::string> sourceLines;
    for (const std::string& l : Split(text, '\n')) {
      // Drops blank lines and '#' notes, which the compiler skips as well. What remains is the
      // header at index 0 and then the rows, so dumped line r belongs to sourceLines[r + 1].
      if (!l.empty() && l[0] != '#') sourceLines.push_back(l);
    }
    ASSERT_FALSE(sourceLines.empty());
    std::vector<std::string> header = Split(sourceLines[0], '\t');
    ASSERT_EQ(lines.size(), sourceLines.size() - 1);
    for (std::size_t r = 0; r < lines.size(); ++r) {
      json row = json::parse(lines[r]);
      ASSERT_TRUE(row.is_object()) << lines[r];
      ASSERT_EQ(row.size(), schema.columns.size());
      std::vector<std::string> cells = Split(sourceLines[r + 1], '\t');
      ASSERT_EQ(cells.size(), header.size());
      for (std::size_t c = 0; c < header.size(); ++c) {
        const ColumnSchema* col = nullptr;
        // Finds the column by name because a source may list its columns in another order than the
        // schema. A header name that no column carries leaves col null and ends the test.
        for (const ColumnSchema& k : schema.columns) {
          if (k.name == header[c]) col = &k;
        }
        ASSERT_NE(col, nullptr) << header[c];
        ExpectSameValue(col->type, cells[c], row[std::string(col->name)], header[c] + " row " + std::to_string(r));
      }
      ++rows;
    }
    // Keys in the file follow the key columns.
    auto table = CSVTable::Parse(result.bytes, std::string(schema.name));
    EXPECT_EQ(table->GetAllCSVBytesData().size(), lines.size());
    EXPECT_EQ(table->fieldList().size(), schema.columns.size());
  }
  // Pins the number of schemas, so adding or removing a table means changing this number too.
  EXPECT_EQ(files, 68);
  // A source with only a header passes every check above without comparing a cell; this makes sure
  // that real rows were compared.
  EXPECT_GT(rows, 200);
}

// The rows are written with index 5 before index 0, so a dump sorted by key would fail.
TEST(TableCompiler, DumpKeepsFileOrderAndListsAsArrays) {
  const TableSchema* schema = FindTableSchema("ex_global");
  std::string src =
      "index\tDragableGroup\tWalkableGroup\tOnlyPerformGroup\tMinInstanceId\tExploreExcludeGroup\t"
      "SpecialCollectEffectTypes\tSpecialCollectEffectIds\texcludeLayerNodeCheck\tbuild_evenrywhere_item_type\t"
      "FogDestoryRefreshGroup\tFogDestoryExcludeGroup\n"
      "5\t[7, 9]\t\t[]\t100000\t[-1]\t[]\t[]\t[]\t[]\t[]\t[]\n"
      "0\t[1]\t[2]\t[3]\t-7\t[]\t[]\t[]\t[]\t[]\t[]\t[2147483647]\n";
  TableCompileResult r = CompileTableSource(*schema, src, "ex_global.tsv");
  ASSERT_TRUE(r.ok()) << r.errors.front();
  std::ostringstream out;
  DumpTable(r.bytes, *schema, out);
  std::vector<std::string> lines = Split(out.str(), '\n');
  // Two rows, plus the empty piece after the last line feed.
  ASSERT_EQ(lines.size(), 3u);
  // rfind with position 0 asks whether the line starts with this text. The raw text is compared
  // because nlohmann::json sorts keys when it parses, which would hide a wrong column order. The
  // empty WalkableGroup cell and the "[]" beside it both come out as [].
  EXPECT_EQ(lines[0].rfind(R"({"index":5,"DragableGroup":[7,9],"WalkableGroup":[],"OnlyPerformGroup":[],)", 0), 0u)
      << lines[0];
  EXPECT_EQ(json::parse(lines[1])["MinInstanceId"], -7);
  EXPECT_EQ(json::parse(lines[1])["FogDestoryExcludeGroup"][0], 2147483647);
}

// The first key column fills the low 32 bits and the second the high 32 bits. For area_id 7 and
// item_id 8001 that is 8001 * 4294967296 + 7 = 34364033335303, the number the source states under
// @key, which the compiler checks against the key columns.
TEST(TableCompiler, KeysPackFromTheKeyColumns) {
  const TableSchema* schema = FindTableSchema("random_resource");
  ASSERT_EQ(schema->keyCount, 2);
  EXPECT_EQ(schema->keyColumns[1], 2);  // item_id is the third column
  std::string src =
      "area_id\tname_one\titem_id\tname_three\tdata_id\tname_two\tgen_chance\tgen_level\tgen_num\tgen_time\tgen_numMax"
      "\t@key\n"
      "7\t\t8001\t\t7_8001\t\t0\t2\t2\t3600\t5\t34364033335303\n";
  TableCompileResult r = CompileTableSource(*schema, src, "random_resource.tsv");
  ASSERT_TRUE(r.ok()) << r.errors.front();
  auto table = CSVTable::Parse(r.bytes, "random_resource");
  EXPECT_NE(table->GetCSVBytesData(8001ULL * 4294967296ULL + 7), nullptr);
  EXPECT_EQ(table->fieldList()[0].define, TableDefine::Key);
  EXPECT_EQ(table->fieldList()[1].define, TableDefine::Null);
  EXPECT_EQ(table->fieldList()[2].define, TableDefine::Key);
}

// The values change in sign and grow in size so that the encoded length has to follow: one byte
// for 0, two for -5 and 200, three for -300 and 40000, five for -70000.
TEST(TableCompiler, PicksTheShortestTagForEachInt) {
  const TableSchema* schema = FindTableSchema("level_info");
  std::string src = "id\texp\treward\n1\t0\t\n2\t-5\t\n3\t200\t\n4\t-300\t\n5\t40000\t\n6\t-70000\t\n";
  TableCompileResult r = CompileTableSource(*schema, src, "level_info.tsv");
  ASSERT_TRUE(r.ok());
  auto table = CSVTable::Parse(r.bytes, "level_info");
  const char* expected[] = {"01", "02 FB", "07 C8", "03 D4 FE", "08 40 9C", "04 90 EE FE FF"};
  for (int id = 1; id <= 6; ++id) {
    CSVBytesData* row = table->GetByKey(id);
    ASSERT_NE(row, nullptr);
    auto want = testbytes::Hex(expected[id - 1]);
    // The + 2 steps over the id column, as the ids 1 to 6 take two bytes each. Only want.size()
    // bytes are copied, so the reward column after exp is not compared.
    std::vector<std::uint8_t> exp(row->fieldData() + 2, row->fieldData() + 2 + want.size());
    EXPECT_EQ(exp, want) << id;
  }
}

TEST(TableCompiler, RefusalsNameFileLineAndColumn) {
  struct Case {
    const char* table;
    const char* source;
    const char* error;
  };
  const Case cases[] = {
      {"global", "id\tvalue\tcolour\n", "t.tsv:1: column 'colour': unknown column"},
      {"global", "id\n", "t.tsv:1: column 'value': missing from the header"},
      {"global", "id\tvalue\tid\n", "t.tsv:1: column 'id': listed twice"},
      {"global", "# note\n\nid\tvalue\n1\ta\n2x\tb\n", "t.tsv:5: column 'id': int: '2x' is not a 32-bit int"},
      {"global", "id\tvalue\n3000000000\ta\n", "t.tsv:2: column 'id': int"},
      {"global", "id\tvalue\n\ta\n", "t.tsv:2: column 'id': int"},
      {"global", "id\tvalue\n1\ta\n1\tb\n", "t.tsv:3: column 'id': duplicate key 1 (first on line 2)"},
      {"global", "id\tvalue\n1\n", "t.tsv:2: 1 cells, the header has 2"},
      {"global", "id\tvalue\n1\t\xFF\n", "t.tsv:2: column 'value': string: text is not valid UTF-8"},
      {"global", "id\tvalue\t@key\n1\ta\t2\n", "t.tsv:2: column '@key': row key 2 disagrees with its key columns (1)"},
      {"global", "id\tvalue\t@key\n-1\ta\t4294967295\n", "t.tsv:2: column '@key': row key 4294967295 disagrees"},
      {"global", "id\tvalue\t@key\n1\ta\tx\n", "t.tsv:2: column '@key': 'x' is not a decimal uint64"},
      {"editor", "", ""},  // an empty source is an empty table
      {"VibrateConfig", "id\tpattern\n1\t[1, \"2\"]\n", "t.tsv:2: column 'pattern': list of int: element 1"},
      {"VibrateConfig", "id\tpattern\n1\t1~2\n", "t.tsv:2: column 'pattern': list of int: '1~2' is not a list"},
      {"VibrateConfig", "id\tpattern\n1\t[1.5]\n", "column 'pattern': list of int: element 0 1.5"},
      {"VibrateConfig", "id\tpattern\n1\t[4294967296]\n", "column 'pattern': list of int: element 0"},
      {"data_info", "", ""},
      {"achieve_info", "id\tpath\tvalue\tname\tdes\taward\n1\tp\t1\tn\td\t[1]\n", "column 'award': list of string"},
      {"qualitySettings", "id\ttexture\tresolution\tAndroidframeRate\tshadow\tIOSframeRate\tname\n1\t0\t0\t0\t0\t0\t中\n",
       ""},
      {"wwise", "id\tbank_name\tevent_name\tenum_event_name\tunLoadTime\n1\tb\te\te\t1e39\n",
       "column 'unLoadTime': float: '1e39' is not a 32-bit float"},
      {"wwise", "id\tbank_name\tevent_name\tenum_event_name\tunLoadTime\n1\tb\te\te\tnan\n", "column 'unLoadTime'"},
      {"wwise", "id\tbank_name\tevent_name\tenum_event_name\tunLoadTime\n1\tb\te\te\t-1\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    std::string err = FirstError(c.table, c.source);
    // Accepted sources need their own branch: find("") matches at 0 in any string, so an
    // unexpected error would pass the check below.
    if (*c.error == 0) {
      EXPECT_EQ(err, "");
    } else {
      EXPECT_NE(err.find(c.error), std::string::npos) << err;
    }
  }
}

TEST(TableCompiler, AcceptsByteOrderMarkCarriageReturnsAndAnyColumnOrder) {
  const TableSchema* schema = FindTableSchema("tips_info");
  // The first column is msg, so the byte order mark touches a header name and the carriage returns
  // touch the last cells; leaving either in place would break the name or the number. The dump
  // still puts id first, as the schema does.
  TableCompileResult r = CompileTableSource(*schema, "\xEF\xBB\xBFmsg\tid\r\n体力不足\t1001\r\n", "tips_info.tsv");
  ASSERT_TRUE(r.ok()) << r.errors.front();
  std::ostringstream out;
  DumpTable(r.bytes, *schema, out);
  EXPECT_EQ(out.str(), "{\"id\":1001,\"msg\":\"体力不足\"}\n");
}

// A row that fails to decode still takes a line, so line n of a dump stays row n of the table, and
// the good row before it is kept.
TEST(TableCompiler, DumpWritesNullForARowThatDoesNotDecode) {
  using testbytes::Bytes;
  Bytes b;
  b.I32(3).I32(2).Field(false, 1, testbytes::kInt).Field(false, 0, testbytes::kString);
  b.Row(1, Bytes().Int(1).Str("好"));
  b.Row(2, Bytes().Int(2).I32(100));  // string longer than the row
  b.Row(3, Bytes().U8(0x0C));         // bad tag
  std::ostringstream out;
  DumpTable(b, *FindTableSchema("tips_info"), out);
  EXPECT_EQ(out.str(), "{\"id\":1,\"msg\":\"好\"}\nnull\nnull\n");
}

// A hostile list cell is refused with a short line: nesting is counted before
// the cell is parsed, and the error quotes only the cell's start.
TEST(TableCompiler, DeepOrHugeListCellsAreRefusedWithAClippedMessage) {
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  const std::string deepInString = "[\"" + std::string(100, '[') + "\"]";
  const std::string wide = "[" + std::string(1 << 20, '7') + "]";
  // The Chinese text stands outside the quotes, so the cell is not valid JSON. It starts after 45
  // bytes and each character takes three, so byte 80 falls two bytes into a character, where a
  // plain byte cut would leave broken UTF-8.
  const std::string chinese = "[\"" + std::string(40, 'a') + "\", " + [] {
    std::string s;
    for (int i = 0; i < 200; ++i) s += "体";
    return s;
  }() + "]";
  // The limit is tested from both sides: nine levels are refused by the count, while eight get
  // through to the parser and fail only because the element is not a string. One array around
  // eight objects also makes nine.
  struct Case {
    const char* what;
    std::string cell;
    const char* error;  // "" for accepted
  } cases[] = {
      {"100,000 deep", deep, "nests deeper than 8"},
      {"9 deep", std::string(9, '[') + std::string(9, ']'), "nests deeper than 8"},
      {"objects count too", "[" + std::string(8, '{') + std::string(8, '}') + "]", "nests deeper than 8"},
      {"brackets inside a string do not count", deepInString, ""},
      {"8 deep is parsed and refused for its element", std::string(8, '[') + std::string(8, ']'),
       "element 0 [[[[[[[]]]]]]] is not a string"},
      {"a megabyte number", wide, "column 'award': list of string"},
      {"a cut inside Chinese text stays UTF-8", chinese, "is not a list"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string source = "id\tpath\tvalue\tname\tdes\taward\n1\tp\t1\tn\td\t" + c.cell + "\n";
    const std::string err = FirstError("achieve_info", source);
    if (*c.error == 0) {
      EXPECT_EQ(err, "");
      continue;
    }
    // The failure output is cut to 300 characters, so a broken clip does not print a megabyte.
    EXPECT_NE(err.find(c.error), std::string::npos) << err.substr(0, 300);
    EXPECT_LT(err.size(), 400u) << "the line quotes only the cell's start";
    EXPECT_TRUE(ZVK::Utf8::IsValid(err));
    // A clipped cell must state its full length, such as "(200000 bytes)" for the deepest one.
    // Short cells are quoted whole and carry no count.
    if (c.cell.size() > 80) EXPECT_NE(err.find("(" + std::to_string(c.cell.size()) + " bytes)"), std::string::npos) << err;
  }
}
