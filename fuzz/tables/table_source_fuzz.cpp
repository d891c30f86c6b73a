// Table sources as the compiler reads them (content/tables/*.tsv, or any text
// handed to tablec): any bytes must compile or be refused with a short line
// per problem, and a compiled table must read back with the same row count.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "tables/reader/CSVTable.h"
#include "engine/device/Log.h"
#include "tables/TableSchema.h"
#include "tools/tablec/TableCompiler.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static const auto schemas = AllTableSchemas();
  const TableSchema& schema = schemas[data[0] % schemas.size()];
  const std::string_view source(reinterpret_cast<const char*>(data + 1), size - 1);
  engine::LogCapture quiet;
  TableCompileResult r = CompileTableSource(schema, source, "fuzz.tsv");
  if (!r.ok()) {
    for (const auto& e : r.errors)
      if (e.empty() || e.size() > 1024) std::abort();  // every refusal says why, briefly
    return 0;
  }
  auto table = CSVTable::Parse(std::move(r.bytes), std::string(schema.name));
  if (table->GetAllCSVBytesData().size() != r.rows) std::abort();
  for (auto& [key, row] : table->GetAllCSVBytesData())
    if (!schema.decodes(row)) std::abort();
  table->UnLoad(true);
  return 0;
}
