#pragma once
// The record pattern shared by every generated table class CSV<Table>: the
// class is both the table's accessor (Instance) and the type of its decoded
// rows. Rows are decoded on first lookup and cached, nulls included; the cache
// and every whole-table dictionary enumerate in file order.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "assets/table/CSVData.h"
#include "assets/table/CSVManager.h"
#include "assets/table/OrderedMap.h"
#include "engine/device/Log.h"

template <class T>
class CSVRecord : public CSVData {
 public:
  using Dic = OrderedMap<std::uint64_t, std::shared_ptr<const T>>;

  // The accessor; created on first use, lives for the process.
  static T& Instance() {
    static T instance;
    return instance;
  }

  static std::shared_ptr<const Dic> GetAllDic(bool isCache) { return Instance().GetAll(isCache); }
  static void Load() { Instance().LoadCSVTable(); }
  static void UnLoad(bool isRemove) { Instance().UnLoadData(isRemove); }

  const std::string& Name() const override { return T::tableName; }

  // The record of a key, or null (missing key, or a row that did not decode).
  std::shared_ptr<const T> Get(std::uint64_t key, bool isCache) {
    LoadCSVTable();
    Dic& cache = Cache();
    if (const auto* hit = cache.find(key)) return *hit;
    CSVBytesData* row = GetCSVBytesData(key);
    if (!row) return nullptr;
    std::shared_ptr<const T> record = Decode(key, *row);
    if (isCache) cache.insert(key, record);
    return record;
  }

  // Every row in file order. Once every row is cached this is the cache
  // itself; otherwise a new dictionary (and, with isCache, the new cache).
  std::shared_ptr<const Dic> GetAll(bool isCache) {
    LoadCSVTable();
    CSVTable::RowMap* rows = GetAllCSVBytesData();
    Dic& cache = Cache();
    if (!rows || cache.size() == rows->size()) return cache_;
    // Keys are unique, so every row decodes once, straight into a fresh
    // dictionary; the old cache is replaced rather than cleared in place
    // because a caller may still hold it. The records of one whole-table read
    // share one allocation, which lives while any of them is held.
    auto block = std::make_shared<Block>();
    block->owner = csvTable->shared();
    block->records = std::make_unique<T[]>(rows->size());
    std::size_t next = 0;
    auto result = std::make_shared<Dic>(Dic::MapFrom(*rows, [&](std::uint64_t key, CSVBytesData& row) {
      T& slot = block->records[next++];
      if (DecodeInto(slot, row, nullptr, block->owner.get())) return std::shared_ptr<const T>(block, &slot);
      LogUndecodable(key);
      return std::shared_ptr<const T>();
    }));
    cache_ = isCache ? result : std::make_shared<Dic>(*result);
    return result;
  }

  // Decodes one raw row; null when it does not decode.
  static std::shared_ptr<const T> GetCSVData(CSVBytesData& bytesData) {
    return DecodeRow(bytesData, bytesData.Owner());
  }

  void UnLoadData(bool isRemove) override {
    CSVData::UnLoadData(isRemove);
    cache_.reset();
    if (isRemove) CSVManager::Instance().RemoveCSVData(Name());
  }

 protected:
  CSVRecord() = default;

 private:
  struct Block {
    std::shared_ptr<const TableShared> owner;
    std::unique_ptr<T[]> records;
  };

  static bool DecodeInto(T& record, CSVBytesData& row, std::shared_ptr<const TableShared> owner,
                         const TableShared* shared) {
    try {
      record.SetBytesData(std::move(owner), shared, row);
      row.BeginLoad();
      record.DecodeColumns(row);
      return true;
    } catch (const std::exception&) {
      return false;
    }
  }

  static std::shared_ptr<const T> DecodeRow(CSVBytesData& row, std::shared_ptr<const TableShared> owner) {
    auto record = std::make_shared<T>();
    const TableShared* shared = owner.get();
    if (!DecodeInto(*record, row, std::move(owner), shared)) return nullptr;
    return record;
  }

  void LogUndecodable(std::uint64_t key) const {
    engine::Debug::LogError(Name() + "表 key " + std::to_string(key) + " 的行数据解析出错");
  }

  static Dic& Cache() {
    if (!cache_) cache_ = std::make_shared<Dic>();
    return *cache_;
  }

  std::shared_ptr<const T> Decode(std::uint64_t key, CSVBytesData& row) {
    std::shared_ptr<const T> record = DecodeRow(row, csvTable ? csvTable->shared() : row.Owner());
    if (!record) LogUndecodable(key);
    return record;
  }

  // The row cache. Only the accessor has one, so it is kept once per class.
  static inline std::shared_ptr<Dic> cache_;
};
