#pragma once
// The record pattern shared by every generated table class CSV<Table>: the
// class is both the table's accessor (Instance) and the type of its decoded
// rows. Rows are decoded on first lookup and cached, nulls included; the cache
// and every whole-table dictionary enumerate in file order.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "tables/CSVData.h"
#include "tables/CSVManager.h"
#include "framework/utils/RecordMemory.h"
#include "framework/utils/RecordValues.h"
#include "tables/reader/RowChunks.h"
#include "engine/device/Log.h"
#include "framework/core/OrderedMap.h"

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
    // share one allocation, which lives while any of them is held. Big tables
    // are decoded in chunks on helper threads (each row and record is touched
    // by one thread only) while this thread builds the dictionary; undecodable
    // rows are logged here afterwards, in file order.
    const std::size_t count = rows->size();
    auto block = std::make_shared<Block>(count);
    block->owner = csvTable->shared();
    const TableShared* shared = block->owner.get();
    std::unique_ptr<bool[]> decoded(new bool[count]);
    std::shared_ptr<Dic> result;
    try {
      RowChunks::Run(
          count,
          [&](std::size_t begin, std::size_t end) {
            // Lists and repaired texts rarely take more bytes than the
            // range's rows (texts stay in the table's bytes); a chunk's
            // untouched pages cost nothing, and one that runs out is followed.
            RecordArenaCursor arena(block->arena, ArenaChunkFor(shared, count, end - begin));
            auto row = rows->begin() + static_cast<std::ptrdiff_t>(begin);
            for (std::size_t i = begin; i < end;) {
              // Two rows at a time where there are two, read side by side.
              const std::size_t n = end - i >= 2 ? 2 : 1;
              T* slot = ::new (static_cast<void*>(block->records + i)) T;
              T* next = n == 2 ? ::new (static_cast<void*>(block->records + i + 1)) T : nullptr;
              try {
                if (next)
                  DecodePairInto(*slot, row[0].second, *next, row[1].second, shared, arena, decoded[i], decoded[i + 1]);
                else
                  decoded[i] = DecodeInto(*slot, row->second, nullptr, shared, arena);
              } catch (...) {
                // Not a read error: every record must still exist to be destroyed.
                for (std::size_t j = i + n; j < end; ++j) ::new (static_cast<void*>(block->records + j)) T;
                throw;
              }
              i += n;
              row += static_cast<std::ptrdiff_t>(n);
            }
          },
          [&] {
            std::size_t next = 0;
            result = std::make_shared<Dic>(Dic::MapFrom(*rows, [&](std::uint64_t, CSVBytesData&) {
              return std::shared_ptr<const T>(block, block->records + next++);
            }));
          });
    } catch (...) {
      block->constructed = count;
      throw;
    }
    block->constructed = count;
    auto entry = result->begin();
    for (std::size_t i = 0; i < count; ++i, ++entry) {
      if (decoded[i]) continue;
      entry->second.reset();
      LogUndecodable(entry->first);
    }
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
  // Storage for the records of one whole-table read; they are constructed
  // in place by the decode and all destroyed together.
  struct Block {
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    explicit Block(std::size_t n)
        : records(static_cast<T*>(RecordMemory::Allocate(sizeof(T) * std::max<std::size_t>(n, 1)))), capacity(n) {}
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;
    ~Block() {
      for (std::size_t i = 0; i < constructed; ++i) records[i].~T();
      RecordMemory::Free(records, sizeof(T) * std::max<std::size_t>(capacity, 1));
    }
    std::shared_ptr<const TableShared> owner;
    RecordArena arena;  // the records' texts and lists; freed after them
    T* records;
    std::size_t capacity;
    std::size_t constructed = 0;
  };

  static std::size_t ArenaChunkFor(const TableShared* shared, std::size_t rows, std::size_t inRange) {
    const std::size_t bytes = shared ? shared->bytes.size() : 0;
    return rows == 0 ? 4096 : bytes / rows * inRange + 4096;
  }

  static bool DecodeInto(T& record, CSVBytesData& row, std::shared_ptr<const TableShared> owner,
                         const TableShared* shared, RecordArenaCursor& arena) {
    try {
      record.SetBytesData(std::move(owner), shared, row);
      row.BeginLoad();
      record.DecodeColumns(row, arena);
      return true;
    } catch (const std::exception&) {
      return false;
    }
  }

  // Two records of a whole-table read at once. When either row does not
  // read, both are read again alone, so that each reads or fails exactly
  // as it would by itself.
  static void DecodePairInto(T& a, CSVBytesData& ra, T& b, CSVBytesData& rb, const TableShared* shared,
                             RecordArenaCursor& arena, bool& decodedA, bool& decodedB) {
    try {
      a.SetBytesData(nullptr, shared, ra);
      b.SetBytesData(nullptr, shared, rb);
      ra.BeginLoad();
      rb.BeginLoad();
      T::DecodeColumnPair(a, ra, b, rb, arena);
      decodedA = decodedB = true;
    } catch (const std::exception&) {
      decodedA = DecodeInto(a, ra, nullptr, shared, arena);
      decodedB = DecodeInto(b, rb, nullptr, shared, arena);
    }
  }

  // A record decoded alone, with the arena of its own values.
  struct Single {
    RecordArena arena;  // declared first: outlives the record
    T record;
  };

  static std::shared_ptr<const T> DecodeRow(CSVBytesData& row, std::shared_ptr<const TableShared> owner) {
    auto single = std::make_shared<Single>();
    const TableShared* shared = owner.get();
    // A row's values never take more than a few times its bytes; one chunk.
    RecordArenaCursor arena(single->arena, 4 * static_cast<std::size_t>(std::max(row.fieldDataSize(), 0)) + 64);
    if (!DecodeInto(single->record, row, std::move(owner), shared, arena)) return nullptr;
    return std::shared_ptr<const T>(single, &single->record);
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
