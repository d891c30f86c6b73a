/*
 * Compiles a tab-separated table source into binary table bytes under a schema, and dumps such
 * bytes back as one JSON line per row. CompileTableSource matches the header to the schema, then
 * takes each row through EncodeCell, PackKey and the key checks before it reaches the TableWriter.
 * Problems are collected as text with file and line, and bytes are produced only when there were
 * none. Fields, encoded cells and DecodeRow's reads all follow the schema's column order, so a
 * change to the encoding of a type has to be made in both directions.
 */
#include "tools/tablec/TableCompiler.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>

#include "tables/reader/CSVHelper.h"
#include "tables/reader/CSVTable.h"
#include "engine/core/Utf8.h"
#include "framework/utils/Utf8.h"
#include "tools/tablec/TableWriter.h"

namespace {

// An optional source column with the row's packed key as a number. It is not written to the table,
// only compared with the key computed from the key columns.
constexpr std::string_view kKeyColumn = "@key";
// Later errors are dropped once this many are held, though the remaining lines are still read.
constexpr std::size_t kMaxErrors = 50;
// No list of ours nests; a hostile cell nested thousands deep would walk the
// parser and the error text's dump recursively until the stack runs out, so
// nesting is counted before anything is parsed.
constexpr int kMaxListDepth = 8;
// A refusal quotes at most this much of a cell: a megabyte cell must not make
// a megabyte error line.
constexpr std::size_t kMaxQuoted = 80;

// The text for an error line: cut at a character boundary, with the full size
// said when it was cut.
std::string Clip(std::string_view text) {
  if (text.size() <= kMaxQuoted) return ZVK::Utf8::Sanitize(text);
  return ZVK::Utf8::Sanitize(text, kMaxQuoted) + "... (" + std::to_string(text.size()) + " bytes)";
}
// For raw cell text. Clip is the same without the quotes, for dumped JSON, where a string brings
// its own. A 100-byte cell shows at most 80 bytes, followed by "(100 bytes)", the size before the
// cut.
std::string Quote(std::string_view text) {
  if (text.size() <= kMaxQuoted) return "'" + ZVK::Utf8::Sanitize(text) + "'";
  return "'" + ZVK::Utf8::Sanitize(text, kMaxQuoted) + "...' (" + std::to_string(text.size()) + " bytes)";
}

// The deepest bracket nesting of a JSON text, strings skipped.
int NestingDepth(std::string_view text) {
  // A flat scan without recursion: [1, [2, 3]] gives 2 and ["[["] gives 1. A stray closing bracket
  // takes the depth below zero, but the parser refuses the text at that same bracket.
  int depth = 0, deepest = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      // The character after a backslash is skipped, so an escaped quote does not end the string.
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
      continue;
    }
    if (c == '"') inString = true;
    else if (c == '[' || c == '{') deepest = std::max(deepest, ++depth);
    else if (c == ']' || c == '}') --depth;
  }
  return deepest;
}

// Takes the whole cell or nothing: "-12" and "007" pass, while "+12", " 12", "12x" and 2147483648
// are refused.
std::optional<int> ParseIntCell(std::string_view s) {
  if (s.empty()) return std::nullopt;
  int v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, 10);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

// As ParseIntCell, but a minus sign is refused too, because from_chars accepts none for an
// unsigned type.
std::optional<std::uint64_t> ParseU64Cell(std::string_view s) {
  if (s.empty()) return std::nullopt;
  std::uint64_t v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, 10);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

std::optional<float> ParseFloatCell(std::string_view s) {
  if (s.empty()) return std::nullopt;
  float v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  // from_chars reads "inf" and "nan" as numbers, so they have to be turned away by the isfinite
  // test; 1e39 already fails as out of range.
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<float> JsonFloat(const nlohmann::json& e) {
  if (!e.is_number()) return std::nullopt;
  double d = e.get<double>();
  // The range is tested on the double, before the cast, since a value such as 1e39 has no float to
  // become.
  if (!std::isfinite(d) || std::fabs(d) > 3.4028234663852886e38) return std::nullopt;
  return static_cast<float>(d);
}

std::optional<int> JsonInt(const nlohmann::json& e) {
  // The parser stores non-negative integers as unsigned, and is_number_integer is true for those
  // as well. Testing unsigned first keeps a value above the int64 range from being read as a
  // negative one. 1.0 is a float to the parser and is refused.
  if (e.is_number_unsigned()) {
    auto v = e.get<std::uint64_t>();
    if (v > 2147483647ULL) return std::nullopt;
    return static_cast<int>(v);
  }
  if (e.is_number_integer()) {
    auto v = e.get<std::int64_t>();
    if (v < -2147483648LL || v > 2147483647LL) return std::nullopt;
    return static_cast<int>(v);
  }
  return std::nullopt;
}

// Keeps empty cells: n tabs always give n + 1 cells, so a trailing tab gives an empty last one.
// The views point into `line` and are valid only as long as its text.
std::vector<std::string_view> SplitTabs(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  while (true) {
    std::size_t at = line.find('\t', start);
    if (at == std::string_view::npos) {
      out.push_back(line.substr(start));
      return out;
    }
    out.push_back(line.substr(start, at - start));
    start = at + 1;
  }
}

const char* TypeName(ColumnType t) {
  switch (t) {
    case ColumnType::Int: return "int";
    case ColumnType::String: return "string";
    case ColumnType::Float: return "float";
    case ColumnType::IntList: return "list of int";
    case ColumnType::StringList: return "list of string";
    case ColumnType::FloatList: return "list of float";
  }
  return "?";
}

// A list maps to the type of its elements; IsList supplies the other half of the field's
// description.
TableBaseType BaseType(ColumnType t) {
  switch (t) {
    case ColumnType::Int:
    case ColumnType::IntList: return TableBaseType::INT;
    case ColumnType::Float:
    case ColumnType::FloatList: return TableBaseType::FLOAT;
    default: return TableBaseType::STRING;
  }
}

bool IsList(ColumnType t) {
  return t == ColumnType::IntList || t == ColumnType::StringList || t == ColumnType::FloatList;
}

// Encodes one cell; gives the reason when it does not fit its type.
std::optional<std::string> EncodeCell(ColumnType type, std::string_view cell, RowEncoder& enc, int* intOut) {
  // Scalars return from inside the switch, and the list types break out to the shared code below.
  // A failing list may already have put its count and some elements into `enc`, so the caller must
  // drop the row.
  switch (type) {
    case ColumnType::Int: {
      auto v = ParseIntCell(cell);
      if (!v) return Quote(cell) + " is not a 32-bit int";
      enc.Int(*v);
      if (intOut) *intOut = *v;
      return std::nullopt;
    }
    case ColumnType::Float: {
      auto v = ParseFloatCell(cell);
      if (!v) return Quote(cell) + " is not a 32-bit float";
      enc.Float(*v);
      return std::nullopt;
    }
    case ColumnType::String:
      if (!ZVK::Utf8::IsValid(cell)) return std::string("text is not valid UTF-8");
      enc.String(cell);
      return std::nullopt;
    default:
      break;
  }
  // An empty cell is an empty list. For a string it is the empty text, and for an int or a float
  // it is an error.
  if (cell.empty()) {
    enc.Count(0);
    return std::nullopt;
  }
  if (NestingDepth(cell) > kMaxListDepth) {
    return Quote(cell) + " nests deeper than " + std::to_string(kMaxListDepth) +
           " (a list holds plain values, such as [1, 2])";
  }
  nlohmann::json arr = nlohmann::json::parse(cell.begin(), cell.end(), nullptr, false);
  if (arr.is_discarded() || !arr.is_array()) {
    return Quote(cell) + " is not a list (write a JSON array such as [1, 2])";
  }
  // The count goes ahead of the elements because DecodeRow needs it to know how many to read: [1,
  // 2] is written as 2, 1, 2.
  enc.Count(static_cast<int>(arr.size()));
  for (std::size_t i = 0; i < arr.size(); ++i) {
    const auto& e = arr[i];
    std::string at = "element " + std::to_string(i) + " ";
    if (type == ColumnType::IntList) {
      auto v = JsonInt(e);
      if (!v) return at + Clip(e.dump()) + " is not a 32-bit int";
      enc.Int(*v);
    } else if (type == ColumnType::FloatList) {
      auto v = JsonFloat(e);
      if (!v) return at + Clip(e.dump()) + " is not a 32-bit float";
      enc.Float(*v);
    } else {
      if (!e.is_string()) return at + Clip(e.dump()) + " is not a string";
      // No UTF-8 test is needed as for a plain string cell, since the JSON parser refuses invalid
      // UTF-8.
      enc.String(e.get<std::string>());
    }
  }
  return std::nullopt;
}

// Takes the values in the order of schema.keyColumns, not of the columns. The default case reads
// four of them, so a schema must have one to four key columns.
std::uint64_t PackKey(const TableSchema& schema, const std::vector<int>& keys) {
  switch (schema.keyCount) {
    case 1: return CSVHelper::GetKey(keys[0]);
    case 2: return CSVHelper::GetKey(keys[0], keys[1]);
    case 3: return CSVHelper::GetKey(keys[0], keys[1], keys[2]);
    default: return CSVHelper::GetKey(keys[0], keys[1], keys[2], keys[3]);
  }
}

}  // namespace

// One pass over the source: the first line that is neither blank nor a comment is the header, and
// the others are rows. A bad row is reported and skipped so that one run shows the errors of many
// rows.
TableCompileResult CompileTableSource(const TableSchema& schema, std::string_view source,
                                      const std::string& fileName) {
  TableCompileResult result;
  // With an empty column name the message goes straight from the line number to the reason.
  auto fail = [&](int line, std::string_view column, const std::string& why) {
    if (result.errors.size() >= kMaxErrors) return;
    std::string msg = fileName + ":" + std::to_string(line) + ": ";
    if (!column.empty()) msg += "column " + Quote(column) + ": ";
    result.errors.push_back(msg + why);
  };

  // A byte order mark left in place would become part of the first header name, which would then
  // match no column.
  source = engine::utf8::StripBom(source);

  const std::size_t columnCount = schema.columns.size();
  // Source columns may stand in any order; rows are read through this map, in schema order.
  std::vector<int> sourceIndex(columnCount, -1);  // schema column -> cell index
  int keyCell = -1;
  std::size_t headerCells = 0;
  bool haveHeader = false;

  TableWriter writer;
  for (std::size_t c = 0; c < columnCount; ++c) {
    TableField f;
    f.isBase = true;
    f.isList = IsList(schema.columns[c].type);
    f.fieldType = BaseType(schema.columns[c].type);
    for (int k = 0; k < schema.keyCount; ++k) {
      if (schema.keyColumns[k] == static_cast<int>(c)) f.define = TableDefine::Key;
    }
    writer.AddField(f);
  }

  // Packed key to the line that first used it, for the duplicate message.
  std::map<std::uint64_t, int> keyLines;
  RowEncoder enc;
  int lineNo = 0;
  std::size_t pos = 0;
  // A last line without a newline sets pos to size + 1 and ends the loop. A source that ends in a
  // newline gives one more, empty line, which is skipped.
  while (pos <= source.size()) {
    std::size_t nl = source.find('\n', pos);
    std::string_view line = source.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
    pos = nl == std::string_view::npos ? source.size() + 1 : nl + 1;
    // Counted before blank and comment lines are skipped, so the numbers agree with a text editor.
    ++lineNo;
    // Strips the carriage return of a CRLF file, which would otherwise stick to the last cell.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // This also skips a row whose first cell begins with '#'.
    if (line.empty() || line.front() == '#') continue;
    auto cells = SplitTabs(line);

    if (!haveHeader) {
      haveHeader = true;
      headerCells = cells.size();
      for (std::size_t i = 0; i < cells.size(); ++i) {
        if (cells[i] == kKeyColumn) {
          if (keyCell >= 0) fail(lineNo, cells[i], "listed twice");
          keyCell = static_cast<int>(i);
          continue;
        }
        bool known = false;
        for (std::size_t c = 0; c < columnCount; ++c) {
          if (schema.columns[c].name == cells[i]) {
            known = true;
            if (sourceIndex[c] >= 0) fail(lineNo, cells[i], "listed twice");
            sourceIndex[c] = static_cast<int>(i);
          }
        }
        if (!known) fail(lineNo, cells[i], "unknown column of table " + std::string(schema.name));
      }
      for (std::size_t c = 0; c < columnCount; ++c) {
        if (sourceIndex[c] < 0) fail(lineNo, schema.columns[c].name, "missing from the header");
      }
      // Header errors end the run here: with a column missing, sourceIndex holds -1 and the rows
      // below would index cells with it.
      if (!result.ok()) return result;
      continue;
    }

    // An exact count keeps each index taken from the header within `cells`. Empty cells at the end
    // of a row still need their tabs.
    if (cells.size() != headerCells) {
      fail(lineNo, "", std::to_string(cells.size()) + " cells, the header has " + std::to_string(headerCells));
      continue;
    }
    enc.Clear();
    bool rowOk = true;
    std::vector<int> keys(schema.keyCount, 0);
    for (std::size_t c = 0; c < columnCount; ++c) {
      const ColumnSchema& col = schema.columns[c];
      int value = 0;
      if (auto why = EncodeCell(col.type, cells[sourceIndex[c]], enc, &value)) {
        fail(lineNo, col.name, TypeName(col.type) + std::string(": ") + *why);
        rowOk = false;
        // Goes on to the next column, so one pass reports each bad cell of the row; the partial
        // encoding is dropped after the loop.
        continue;
      }
      for (int k = 0; k < schema.keyCount; ++k) {
        if (schema.keyColumns[k] == static_cast<int>(c)) keys[k] = value;
      }
    }
    if (!rowOk) continue;
    std::uint64_t key = 0;
    // GetKey may throw for values it can't pack; that becomes an error on this row instead of
    // ending the compile.
    try {
      key = PackKey(schema, keys);
    } catch (const std::exception& e) {
      fail(lineNo, schema.columns[schema.keyColumns[0]].name, std::string("key does not pack: ") + e.what());
      continue;
    }
    if (keyCell >= 0) {
      auto given = ParseU64Cell(cells[keyCell]);
      if (!given) {
        fail(lineNo, kKeyColumn, Quote(cells[keyCell]) + " is not a decimal uint64");
        continue;
      }
      if (*given != key) {
        fail(lineNo, kKeyColumn,
             "row key " + std::to_string(*given) + " disagrees with its key columns (" + std::to_string(key) + ")");
        continue;
      }
    }
    // emplace leaves an existing entry alone, so a third row with the same key is still reported
    // against the first. Rows refused earlier are not remembered.
    auto [it, added] = keyLines.emplace(key, lineNo);
    if (!added) {
      fail(lineNo, schema.columns[schema.keyColumns[0]].name,
           "duplicate key " + std::to_string(key) + " (first on line " + std::to_string(it->second) + ")");
      continue;
    }
    writer.AddRow(key, enc.bytes());
  }
  // One error anywhere means no bytes at all, even though good rows have been added to the writer.
  if (!result.ok()) return result;
  result.rows = writer.rowCount();
  result.bytes = writer.Finish();
  return result;
}

namespace {

double FloatJson(float f) {
  // The shortest text that reads back as the same float, so 0.3 dumps as 0.3.
  char buf[64];
  // A plain cast to double would dump 0.3f as 0.30000001192092896; going through the text "0.3"
  // gives the double nearest to 0.3.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
  double d = 0;
  std::from_chars(buf, end, d);
  return d;
}

// The reads carry no column names and simply follow the schema, so it must be the one the bytes
// were compiled with.
std::optional<nlohmann::ordered_json> DecodeRow(CSVBytesData& row, const TableSchema& schema) {
  nlohmann::ordered_json obj = nlohmann::ordered_json::object();
  try {
    row.BeginLoad();
    for (const ColumnSchema& col : schema.columns) {
      std::string name(col.name);
      switch (col.type) {
        case ColumnType::Int: obj[name] = row.ReadIntValue(); break;
        case ColumnType::String: obj[name] = row.ReadString(); break;
        case ColumnType::Float: obj[name] = FloatJson(row.ReadToSingle()); break;
        case ColumnType::IntList: {
          auto arr = nlohmann::ordered_json::array();
          int n = row.ReadListCount(1);
          for (int i = 0; i < n; ++i) arr.push_back(row.ReadIntValue());
          obj[name] = std::move(arr);
          break;
        }
        case ColumnType::FloatList: {
          auto arr = nlohmann::ordered_json::array();
          int n = row.ReadListCount(4);
          for (int i = 0; i < n; ++i) arr.push_back(FloatJson(row.ReadToSingle()));
          obj[name] = std::move(arr);
          break;
        }
        case ColumnType::StringList: {
          auto arr = nlohmann::ordered_json::array();
          int n = row.ReadListCount(4);
          for (int i = 0; i < n; ++i) arr.push_back(row.ReadString());
          obj[name] = std::move(arr);
          break;
        }
      }
    }
  } catch (const std::exception&) {
    // A read that throws discards the whole row, including the columns already decoded.
    return std::nullopt;
  }
  return obj;
}

}  // namespace

void DumpTable(std::vector<std::uint8_t> bytes, const TableSchema& schema, std::ostream& out) {
  auto table = CSVTable::Parse(std::move(bytes), std::string(schema.name));
  for (auto& [key, row] : table->GetAllCSVBytesData()) {
    auto obj = DecodeRow(row, schema);
    // A row that can't be decoded still gets a line, "null", so the output has one line for each
    // row.
    out << (obj ? obj->dump() : std::string("null")) << '\n';
  }
}
