#pragma once
// One parsed table: raw rows by 64-bit key in file order, and the column
// descriptors that every row shares.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tables/reader/CSVBytesData.h"
#include "tables/reader/CSVHelper.h"
#include "framework/core/OrderedMap.h"

class CSVTable {
 public:
  using RowMap = OrderedMap<std::uint64_t, CSVBytesData>;

  CSVTable();
  virtual ~CSVTable() = default;
  CSVTable(const CSVTable&) = delete;
  CSVTable& operator=(const CSVTable&) = delete;

  // Takes over the rows and the shared part they point into.
  void Init(RowMap csvBytesDataDic, std::shared_ptr<TableShared> shared);

  // Empties the rows and the shared descriptor list in place.
  virtual void UnLoad(bool isRemove);

  // Row pointers stay valid until UnLoad.
  CSVBytesData* GetCSVBytesData(std::uint64_t key);
  CSVBytesData* GetByKey(int key1);
  CSVBytesData* GetByKey(int key1, int key2);
  CSVBytesData* GetByKey(int key1, int key2, int key3);
  CSVBytesData* GetByKey(int key1, int key2, int key3, int key4);
  CSVBytesData* GetByKey(int key1, int key2, int key3, int key4, int key5);

  // The live row dictionary, not a copy.
  RowMap& GetAllCSVBytesData() { return csvBytesDataDic_; }
  const std::vector<TableField>& fieldList() const { return shared_->fieldList; }
  const std::string& tableName() const { return shared_->tableName; }
  // What the rows point into; decoded records keep it alive.
  const std::shared_ptr<TableShared>& shared() const { return shared_; }
  bool IsUnloaded() const { return unloaded_; }

  // Parses a table file. A failure is logged as
  // "{name}表 二进制数据解析出错 {reason}" and the table keeps every row and
  // descriptor read before it. Row values are not looked at here.
  static std::shared_ptr<CSVTable> Parse(TableBytes bytes, const std::string& tableName);
  // A table with no rows and no columns (what a missing file gives).
  static std::shared_ptr<CSVTable> Empty(const std::string& tableName);

 private:
  RowMap csvBytesDataDic_;
  std::shared_ptr<TableShared> shared_;
  bool unloaded_ = false;
};
