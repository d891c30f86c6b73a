// Table files from outside: parse them, then decode every row with a
// generated record class (the first byte picks the table) and walk its
// columns by index.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tables/reader/CSVTable.h"
#include "engine/device/Log.h"
#include "tables/TableSchema.h"

// Reads each parsed row two ways, whole through the schema's decodes and then column by column by
// the type the row itself declares; no result is checked, so a run fails only on a crash or an
// escaping exception.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  auto schemas = AllTableSchemas();
  // The modulo keeps any byte in range: with 5 schemas, byte 7 picks index 2.
  const TableSchema& schema = schemas[data[0] % schemas.size()];
  engine::LogCapture quiet;
  auto table = CSVTable::Parse(std::vector<std::uint8_t>(data + 1, data + size), std::string(schema.name));
  for (auto& [key, row] : table->GetAllCSVBytesData()) {
    schema.decodes(row);
    int columns = static_cast<int>(row.fieldList().size());
    // Caps the work per row: of 200 columns, only 0 to 63 are read.
    for (int i = 0; i < columns && i < 64; ++i) {
      // Caught per column, so one that throws does not stop the next from being read.
      try {
        switch (row.fieldList()[i].fieldType) {
          case TableBaseType::STRING:
            if (row.fieldList()[i].isList) row.ReadListStr(i); else row.ReadString(i);
            break;
          case TableBaseType::FLOAT:
            if (row.fieldList()[i].isList) row.ReadListFloat(i); else row.ReadFloat(i);
            break;
          case TableBaseType::ULONG:
            if (row.fieldList()[i].isList) row.ReadListULong(i); else row.ReadULong(i);
            break;
          default:
            if (row.fieldList()[i].isList) row.ReadListInt(i); else row.ReadInt(i);
            break;
        }
      } catch (const std::exception&) {
      }
    }
  }
  table->UnLoad(true);
  return 0;
}
