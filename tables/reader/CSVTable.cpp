#include "tables/reader/CSVTable.h"

#include <algorithm>
#include <stdexcept>

#include "engine/device/Log.h"

namespace {

std::uint32_t LoadLe32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

class FileCursor {
 public:
  FileCursor(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  std::size_t position() const { return pos_; }
  std::size_t remaining() const { return size_ - pos_; }

  const std::uint8_t* Take(std::size_t n, const char* what) {
    if (n > remaining()) {
      throw std::runtime_error(std::string("文件在读取") + what + "时结束 (位置 " + std::to_string(pos_) + ", 文件长 " +
                               std::to_string(size_) + ")");
    }
    const std::uint8_t* p = data_ + pos_;
    pos_ += n;
    return p;
  }
  std::int32_t I32(const char* what) {
    const std::uint8_t* p = Take(4, what);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                                     (static_cast<std::uint32_t>(p[2]) << 16) |
                                     (static_cast<std::uint32_t>(p[3]) << 24));
  }
  std::uint64_t U64(const char* what) {
    const std::uint8_t* p = Take(8, what);
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
    return v;
  }
  void Skip(std::size_t n) { pos_ += std::min(n, remaining()); }
  const std::uint8_t* Peek() const { return data_ + pos_; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

}  // namespace

CSVTable::CSVTable() : shared_(std::make_shared<TableShared>()) {}

void CSVTable::Init(RowMap csvBytesDataDic, std::shared_ptr<TableShared> shared) {
  csvBytesDataDic_ = std::move(csvBytesDataDic);
  shared_ = shared ? std::move(shared) : std::make_shared<TableShared>();
  unloaded_ = false;
}

void CSVTable::UnLoad(bool) {
  csvBytesDataDic_.clear();
  shared_->fieldList.clear();
  unloaded_ = true;
}

CSVBytesData* CSVTable::GetCSVBytesData(std::uint64_t key) { return csvBytesDataDic_.find(key); }

CSVBytesData* CSVTable::GetByKey(int key1) { return GetCSVBytesData(CSVHelper::GetKey(key1)); }

CSVBytesData* CSVTable::GetByKey(int key1, int key2) { return GetCSVBytesData(CSVHelper::GetKey(key1, key2)); }

CSVBytesData* CSVTable::GetByKey(int key1, int key2, int key3) {
  return GetCSVBytesData(CSVHelper::GetKey(key1, key2, key3));
}

CSVBytesData* CSVTable::GetByKey(int key1, int key2, int key3, int key4) {
  return GetCSVBytesData(CSVHelper::GetKey(key1, key2, key3, key4));
}

CSVBytesData* CSVTable::GetByKey(int key1, int key2, int key3, int key4, int key5) {
  return GetCSVBytesData(CSVHelper::GetKey(key1, key2, key3, key4, key5));
}

std::shared_ptr<CSVTable> CSVTable::Empty(const std::string& tableName) {
  auto shared = std::make_shared<TableShared>();
  shared->tableName = tableName;
  auto table = std::make_shared<CSVTable>();
  table->Init(RowMap(), std::move(shared));
  return table;
}

std::shared_ptr<CSVTable> CSVTable::Parse(TableBytes bytes, const std::string& tableName) {
  auto shared = std::make_shared<TableShared>();
  shared->bytes = std::move(bytes);
  shared->tableName = tableName;
  RowMap rows;

  // Rows are read in one pass and indexed afterwards, which is much faster for
  // big tables; a failure is reported for the first bad row in file order.
  FileCursor in(shared->bytes.data(), shared->bytes.size());
  std::string failure;
  std::size_t failedRow = RowMap::npos;  // rows before it are kept
  try {
    std::int32_t rowCount = in.I32("行数");
    std::int32_t fieldCount = in.I32("列数");
    if (fieldCount > 0) {
      shared->fieldList.reserve(std::min<std::size_t>(static_cast<std::size_t>(fieldCount), in.remaining() / 4));
      for (std::int32_t i = 0; i < fieldCount; ++i) {
        const std::uint8_t* d = in.Take(4, "列描述");
        TableField field;
        field.isBase = d[0] != 0;
        field.isList = d[1] != 0;
        field.define = static_cast<TableDefine>(d[2]);
        field.fieldType = static_cast<TableBaseType>(d[3]);
        shared->fieldList.push_back(std::move(field));
      }
    }
    if (rowCount > 0) {
      // Every row takes at least 12 bytes; never trust the count beyond that.
      rows.ReserveEntries(std::min<std::size_t>(static_cast<std::size_t>(rowCount), in.remaining() / 12));
      // The next row's place is known only once this row's count is read, so
      // each row waits on memory unless the bytes ahead are already coming:
      // every line from a few kilobytes ahead of the walk is fetched once
      // (without a branch: the front is kept within a window ahead of it).
      constexpr std::size_t kAhead = 4096;
      std::uintptr_t fetched = 0;  // addresses: the front runs past the end
      for (std::int32_t i = 0; i < rowCount; ++i) {
        // Whole rows are taken straight off the bytes; a row that is cut
        // short, or has a bad count, goes the checked way below for its message.
        if (in.remaining() >= 12) {
          const std::uint8_t* head = in.Peek();
          const auto at = reinterpret_cast<std::uintptr_t>(head);
          fetched = std::clamp(fetched, at + kAhead, at + 2 * kAhead);
          for (std::uintptr_t line = 0; line < 256; line += 64) {
            __builtin_prefetch(reinterpret_cast<const void*>(fetched + line));
          }
          fetched += 256;
          const std::int32_t byteCount = static_cast<std::int32_t>(LoadLe32(head + 8));
          if (byteCount >= 0 && static_cast<std::size_t>(byteCount) <= in.remaining() - 12) {
            const std::uint64_t key = LoadLe32(head) | (static_cast<std::uint64_t>(LoadLe32(head + 4)) << 32);
            rows.Append(key, CSVBytesData(head + 12, byteCount, shared.get()));
            in.Skip(12 + static_cast<std::size_t>(byteCount));
            continue;
          }
        }
        failedRow = static_cast<std::size_t>(i);
        std::uint64_t key = in.U64("行 key");
        std::int32_t byteCount = in.I32("行字节数");
        if (byteCount < 0) {
          throw std::runtime_error("第 " + std::to_string(i + 1) + " 行字节数为负: " + std::to_string(byteCount));
        }
        std::size_t take = std::min<std::size_t>(static_cast<std::size_t>(byteCount), in.remaining());
        CSVBytesData row;
        row.Init(shared->bytes.data() + in.position(), static_cast<std::int32_t>(take), shared.get());
        in.Skip(take);
        rows.Append(key, std::move(row));
      }
      failedRow = RowMap::npos;
    }
  } catch (const std::exception& e) {
    failure = e.what();
  }
  std::uint64_t repeatedKey = 0;
  std::size_t repeat = rows.BuildIndex(&repeatedKey);
  if (repeat != RowMap::npos && (failedRow == RowMap::npos || repeat < failedRow)) {
    failure = "第 " + std::to_string(repeat + 1) + " 行 key 重复: " + std::to_string(repeatedKey);
  }
  if (!failure.empty()) engine::Debug::LogError(tableName + "表 二进制数据解析出错 " + failure);

  auto table = std::make_shared<CSVTable>();
  table->Init(std::move(rows), std::move(shared));
  return table;
}
