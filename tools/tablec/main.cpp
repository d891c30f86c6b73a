// tablec: the table compiler.
//   tablec <source.tsv> <out.bytes>          compile one table (named by the source file)
//   tablec --out-dir <dir> <source.tsv>...   compile several into <dir>/<name>.bytes
//   tablec --dump <file.bytes> <table>       print the rows as JSON lines
// The source syntax is documented in TableCompiler.h and by --help.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "framework/utils/AtomicFile.h"
#include "tables/TableSchema.h"
#include "tools/tablec/TableCompiler.h"

namespace fs = std::filesystem;

namespace {

// The raw string is printed as it stands, so its line breaks and indents are the output. The
// syntax part repeats the comment in TableCompiler.h and has to change with it.
constexpr const char* kUsage = R"(usage:
  tablec <source.tsv> <out.bytes>          compile one table, named by the source file
  tablec --out-dir <dir> <source.tsv>...   compile several into <dir>/<name>.bytes
  tablec --dump <file.bytes> <table>       print every row as one JSON object per line

Source: UTF-8 text, one row per line, cells separated by tabs. Empty lines and
lines starting with "#" are skipped. The first line is the header: every
column name of the table's schema once, in any order, plus optionally "@key"
(the row key as a decimal uint64, checked against the key columns).
  int     decimal 32-bit integer: 0, -12, 30001
  float   decimal number within 32-bit float range: 0.3, -30, 1e-3
  string  the cell as written (a backslash followed by n is a line feed in game)
  lists   a JSON array of the element type, or an empty cell for none:
          [3, 5, 8]   [0.5, 1]   ["0#103#5", "0#102#10"]
)";

// False for anything that is not a readable plain file (a folder makes the
// stream library throw while reading).
bool ReadFile(const fs::path& path, std::string& out) {
  // With an error code, a missing or unreachable path gives false here instead of throwing.
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return false;
  try {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
  } catch (const std::exception&) {
    return false;
  }
}

// Writes through a temporary file so a failed write never leaves a half table.
bool WriteFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  std::string error;
  return ZVK::AtomicFile::Write(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                                error);
}

// The table name is the file name without its last extension, so "content/tables/Item.tsv" looks
// up "Item". The schema is looked up before the source is read, so an unknown name is reported
// without opening the file. Returns 0 on success and 1 on any reported failure.
int Compile(const fs::path& source, const fs::path& output) {
  std::string name = source.stem().string();
  const TableSchema* schema = FindTableSchema(name);
  if (!schema) {
    std::cerr << source.string() << ": unknown table '" << name << "'\n";
    return 1;
  }
  std::string text;
  if (!ReadFile(source, text)) {
    std::cerr << source.string() << ": cannot read\n";
    return 1;
  }
  TableCompileResult result = CompileTableSource(*schema, text, source.string());
  // Every collected error is printed before giving up, so one run shows them all. The output is
  // written only after an error-free compile, which leaves an existing file as it was when the
  // source is refused.
  for (const std::string& e : result.errors) std::cerr << e << '\n';
  if (!result.ok()) return 1;
  if (!WriteFile(output, result.bytes)) {
    std::cerr << output.string() << ": cannot write\n";
    return 1;
  }
  return 0;
}

// Returns 1 only for an unknown table or an unreadable file. Rows that do not decode still end in
// 0, since DumpTable returns no status.
int Dump(const fs::path& file, const std::string& table) {
  const TableSchema* schema = FindTableSchema(table);
  if (!schema) {
    std::cerr << "unknown table '" << table << "'\n";
    return 1;
  }
  std::string text;
  if (!ReadFile(file, text)) {
    std::cerr << file.string() << ": cannot read\n";
    return 1;
  }
  // The conversion from char to uint8_t keeps each byte's value even where char is signed: -1
  // becomes 255.
  DumpTable(std::vector<std::uint8_t>(text.begin(), text.end()), *schema, std::cout);
  std::cout.flush();
  return 0;
}

}  // namespace

int Run(const std::vector<std::string>& args);

int main(int argc, char** argv) {
  try {
    // Drops the program name, so args[0] in Run is the first real argument.
    return Run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::exception& e) {
    std::cerr << "tablec: " << e.what() << '\n';
    return 1;
  }
}

// Exit codes: 0 for success, 1 for a failed compile or dump, 2 for wrong usage. Calling with no
// arguments prints the usage like --help but still returns 2.
int Run(const std::vector<std::string>& args) {
  if (args.empty() || args[0] == "--help" || args[0] == "-h") {
    std::cout << kUsage;
    return args.empty() ? 2 : 0;
  }
  if (args[0] == "--dump") {
    if (args.size() != 3) {
      std::cerr << kUsage;
      return 2;
    }
    return Dump(args[1], args[2]);
  }
  if (args[0] == "--out-dir") {
    if (args.size() < 3) {
      std::cerr << kUsage;
      return 2;
    }
    // One failed source does not stop the rest. It only sets rc, so the run ends in 1 even if
    // later sources compile.
    int rc = 0;
    for (std::size_t i = 2; i < args.size(); ++i) {
      fs::path source(args[i]);
      // "--out-dir out a/Item.tsv" writes out/Item.bytes. The source's folder is dropped, so
      // sources with the same stem share one output path.
      if (Compile(source, fs::path(args[1]) / (source.stem().string() + ".bytes")) != 0) rc = 1;
    }
    return rc;
  }
  if (args.size() != 2) {
    std::cerr << kUsage;
    return 2;
  }
  return Compile(args[0], args[1]);
}
