/*
 * Gives typed access to table data in two separate ways. LoadCSVTable fetches a table by Name()
 * from CSVManager, and rows are then looked up in it; SetBytesData binds this object to a single
 * row, whose columns the Read methods return. The reads need only the bound row, not csvTable. A
 * missing table gives null, while a missing row or failed read gives a fallback value.
 */
#include "tables/CSVData.h"

#include "tables/CSVManager.h"
#include "engine/device/Log.h"

// The argument is ignored. The table is told to unload before this object lets go of it, and a
// bound row is left as it is; a later LoadCSVTable asks the manager again.
void CSVData::UnLoadData(bool) {
  if (csvTable) {
    csvTable->UnLoad(true);
    csvTable.reset();
  }
}

const std::string& CSVData::Name() const {
  // Static because the caller gets a reference, which must outlive the call.
  static const std::string empty;
  return empty;
}

void CSVData::LoadCSVTable() {
  // A second call does nothing, so this object is not registered twice. After a failed lookup
  // csvTable is still null and the next call tries again.
  if (csvTable) return;
  csvTable = CSVManager::Instance().GetCSVTable(Name());
  if (csvTable) CSVManager::Instance().AddCSVData(Name(), this);
}

CSVBytesData* CSVData::GetCSVBytesData(std::uint64_t key) {
  return csvTable ? csvTable->GetCSVBytesData(key) : nullptr;
}

// Null means that no table is loaded, which is different from a table without rows.
CSVTable::RowMap* CSVData::GetAllCSVBytesData() { return csvTable ? &csvTable->GetAllCSVBytesData() : nullptr; }

// Keeps the row's field data and size but no reference to row itself, and holds owner for as long
// as the row is bound.
void CSVData::SetBytesData(std::shared_ptr<const TableShared> owner, const TableShared* shared,
                           const CSVBytesData& row) {
  rowOwner_ = std::move(owner);
  rowShared_ = shared;
  rowData_ = row.fieldData();
  rowSize_ = row.fieldDataSize();
  // The old reader was set up for the previous row; dropping it makes the next read start on the
  // new one.
  rowReader_.reset();
}

// The reader is made at the first read, so binding a row that is never read costs no reader. This
// means that even a const read can change the object.
CSVBytesData* CSVData::bytesData() const {
  if (!rowShared_) return nullptr;
  if (!rowReader_) {
    rowReader_ = std::make_unique<CSVBytesData>();
    rowReader_->Init(rowData_, rowSize_, rowShared_);
  }
  return rowReader_.get();
}

// Runs one read and turns a missing row or a thrown std::exception into the fallback. Only the
// exception is logged, with the table's name and the column.
template <class T, class F>
T CSVData::ReadOr(T fallback, int index, F read) const {
  CSVBytesData* row = bytesData();
  if (!row) return fallback;
  try {
    return read(*row);
  } catch (const std::exception& e) {
    engine::Debug::LogError(Name() + "表 第" + std::to_string(index) + "列读取出错 " + e.what());
    return fallback;
  }
}

bool CSVData::ReadBool(int index) const {
  return ReadOr(false, index, [index](CSVBytesData& r) { return r.ReadBool(index); });
}

// The type is spelled out because a plain 0 would make T an int.
std::uint8_t CSVData::ReadByte(int index) const {
  return ReadOr<std::uint8_t>(0, index, [index](CSVBytesData& r) { return r.ReadByte(index); });
}

std::int16_t CSVData::ReadShort(int index) const {
  return ReadOr<std::int16_t>(0, index, [index](CSVBytesData& r) { return r.ReadShort(index); });
}

// A result of 0 can be a stored 0, a missing row or a failed read; the caller cannot tell which.
int CSVData::ReadInt(int index) const {
  return ReadOr(0, index, [index](CSVBytesData& r) { return r.ReadInt(index); });
}

std::uint64_t CSVData::ReadULong(int index) const {
  return ReadOr<std::uint64_t>(0, index, [index](CSVBytesData& r) { return r.ReadULong(index); });
}

float CSVData::ReadFloat(int index) const {
  return ReadOr(0.0f, index, [index](CSVBytesData& r) { return r.ReadFloat(index); });
}

std::string CSVData::ReadString(int index) const {
  return ReadOr(std::string(), index, [index](CSVBytesData& r) { return r.ReadString(index); });
}

// The fallback is nullopt, so a missing row or failed read differs from an empty list. The other
// list reads do the same.
std::optional<std::vector<bool>> CSVData::ReadListBool(int index) const {
  return ReadOr<std::optional<std::vector<bool>>>(std::nullopt, index,
                                                  [index](CSVBytesData& r) { return r.ReadListBool(index); });
}

std::optional<std::vector<std::uint8_t>> CSVData::ReadListByte(int index) const {
  return ReadOr<std::optional<std::vector<std::uint8_t>>>(std::nullopt, index,
                                                          [index](CSVBytesData& r) { return r.ReadListByte(index); });
}

std::optional<std::vector<std::int16_t>> CSVData::ReadListShort(int index) const {
  return ReadOr<std::optional<std::vector<std::int16_t>>>(
      std::nullopt, index, [index](CSVBytesData& r) { return r.ReadListShort(index); });
}

std::optional<std::vector<int>> CSVData::ReadListInt(int index) const {
  return ReadOr<std::optional<std::vector<int>>>(std::nullopt, index,
                                                 [index](CSVBytesData& r) { return r.ReadListInt(index); });
}

std::optional<std::vector<std::uint64_t>> CSVData::ReadListULong(int index) const {
  return ReadOr<std::optional<std::vector<std::uint64_t>>>(
      std::nullopt, index, [index](CSVBytesData& r) { return r.ReadListULong(index); });
}

std::optional<std::vector<std::string>> CSVData::ReadListStr(int index) const {
  return ReadOr<std::optional<std::vector<std::string>>>(std::nullopt, index,
                                                         [index](CSVBytesData& r) { return r.ReadListStr(index); });
}

std::optional<std::vector<float>> CSVData::ReadListFloat(int index) const {
  return ReadOr<std::optional<std::vector<float>>>(std::nullopt, index,
                                                   [index](CSVBytesData& r) { return r.ReadListFloat(index); });
}
