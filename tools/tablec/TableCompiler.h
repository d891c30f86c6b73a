#pragma once
// Compiles a table source into a table file, and dumps a table file back.
//
// Source syntax (content/tables/<name>.tsv, UTF-8, a byte-order mark is
// allowed):
//   - Lines are separated by LF (a CR before it is dropped). Empty lines and
//     lines that start with "#" are skipped.
//   - The first other line is the header: the table's column names from the
//     schema, separated by tabs, each exactly once, in any order. An optional
//     extra column "@key" holds the row key as a decimal uint64; it must equal
//     the key packed from the row's key columns.
//   - Every further line is one row with exactly as many tab-separated cells.
//     A file with only a header (or nothing at all) is an empty table.
//   - int: decimal 32-bit integer, optional "-" ("0", "-12", "30001").
//   - float: decimal number that fits a 32-bit float ("0.3", "-30", "1e-3").
//   - string: the cell as it stands (valid UTF-8, no tabs or line feeds).
//     The game turns a backslash followed by "n" into a line feed.
//   - list of int / float / string: a JSON array of the element type
//     ([3, 5, 8], [0.5, 1], ["0#103#5", "0#102#10"]); an empty cell or []
//     is an empty list.
// Refused: unknown tables and columns, missing columns, cells that do not fit
// their type, a row whose "@key" disagrees with its key columns, and two rows
// with one key. Every refusal names the file, the line and the column.
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "tables/TableSchema.h"

struct TableCompileResult {
  std::vector<std::uint8_t> bytes;
  std::vector<std::string> errors;  // "file:line: column 'x': why"
  std::size_t rows = 0;
  bool ok() const { return errors.empty(); }
};

TableCompileResult CompileTableSource(const TableSchema& schema, std::string_view source,
                                      const std::string& fileName);

// Every row of a table file in file order, one JSON object per line with the
// schema's column names as keys, `null` for a row that does not decode.
// Parse problems of the file go to the engine log.
void DumpTable(std::vector<std::uint8_t> bytes, const TableSchema& schema, std::ostream& out);
