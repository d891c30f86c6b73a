#pragma once
// Common base of the table record classes. One object of each class is the
// table's accessor (it holds the loaded table); every other object is a
// decoded row that remembers the raw row it came from.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tables/reader/CSVBytesData.h"
#include "tables/reader/CSVTable.h"

class CSVData {
 public:
  CSVData() = default;
  virtual ~CSVData() = default;
  // A decoded record is a value: a copy shares the row it was read from and
  // makes its own cursor when it next reads by index.
  CSVData(const CSVData& other)
      : csvTable(other.csvTable),
        rowOwner_(other.RowOwner()),
        rowShared_(other.rowShared_),
        rowData_(other.rowData_),
        rowSize_(other.rowSize_) {}
  CSVData& operator=(const CSVData& other) {
    if (this == &other) return *this;
    csvTable = other.csvTable;
    rowOwner_ = other.RowOwner();
    rowShared_ = other.rowShared_;
    rowData_ = other.rowData_;
    rowSize_ = other.rowSize_;
    rowReader_.reset();
    return *this;
  }

  // Base: empties the held table in place and forgets it.
  virtual void UnLoadData(bool isRemove);
  // The table name; the base gives the empty text.
  virtual const std::string& Name() const;

  // Loads the table through the registry once and registers this accessor.
  void LoadCSVTable();

  // Raw rows of the loaded table; null (and empty) while no table is held.
  CSVBytesData* GetCSVBytesData(std::uint64_t key);
  CSVTable::RowMap* GetAllCSVBytesData();

  // Reads by column index on the remembered row. Without a row, or when the
  // row does not hold the column, they give the default (false, 0, empty,
  // nullopt for lists); a failed read is logged.
  bool ReadBool(int index) const;
  std::uint8_t ReadByte(int index) const;
  std::int16_t ReadShort(int index) const;
  int ReadInt(int index) const;
  std::uint64_t ReadULong(int index) const;
  float ReadFloat(int index) const;
  std::string ReadString(int index) const;
  std::optional<std::vector<bool>> ReadListBool(int index) const;
  std::optional<std::vector<std::uint8_t>> ReadListByte(int index) const;
  std::optional<std::vector<std::int16_t>> ReadListShort(int index) const;
  std::optional<std::vector<int>> ReadListInt(int index) const;
  std::optional<std::vector<std::uint64_t>> ReadListULong(int index) const;
  std::optional<std::vector<std::string>> ReadListStr(int index) const;
  std::optional<std::vector<float>> ReadListFloat(int index) const;

  // On a decoded record: the raw row it was decoded from (null on the
  // accessor). The record keeps the row's bytes alive; reads by index move
  // the row's cursor, which is no change to the record.
  CSVBytesData* bytesData() const;
  // Remembers the row of a decoded record. `shared` is what the row points
  // into; `owner` keeps it alive, or is null when whatever holds the record
  // keeps it alive already.
  void SetBytesData(std::shared_ptr<const TableShared> owner, const TableShared* shared, const CSVBytesData& row);

  // On the accessor: the loaded table (the registry owns it too).
  std::shared_ptr<CSVTable> csvTable;

 private:
  template <class T, class F>
  T ReadOr(T fallback, int index, F read) const;
  // What keeps the row's bytes alive for a copy: a record of a whole-table
  // read has no owner of its own (its block holds the table), but its copy
  // may outlive the block.
  std::shared_ptr<const TableShared> RowOwner() const {
    if (rowOwner_ || !rowShared_) return rowOwner_;
    return rowShared_->weak_from_this().lock();
  }

  std::shared_ptr<const TableShared> rowOwner_;
  const TableShared* rowShared_ = nullptr;
  const std::uint8_t* rowData_ = nullptr;
  std::int32_t rowSize_ = 0;
  mutable std::unique_ptr<CSVBytesData> rowReader_;
};
