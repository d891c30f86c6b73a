#pragma once
// One raw row of a table with its read cursor. Rows are decoded lazily by the
// record classes: reset the cursor, then one typed read per column in file
// order. Every read is checked against the row's bytes; a read that does not
// fit throws TableRangeError, a value tag the column does not accept throws
// TableReadError ("数据读取出错了"). The reader never catches: the decoder does.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tables/reader/TableField.h"
#include "tables/reader/TableText.h"

// What the rows of one parsed table share: the file bytes, the column
// descriptors and the table name. Rows point into it; a copied row (a decoded
// record's own handle) keeps it alive.
struct TableShared : std::enable_shared_from_this<TableShared> {
  std::vector<std::uint8_t> bytes;
  std::vector<TableField> fieldList;
  std::string tableName;
};


class CSVBytesData {
 public:
  CSVBytesData() = default;
  // A row inside a parsed table, as Init(data, size, shared) makes it.
  CSVBytesData(const std::uint8_t* data, std::int32_t size, const TableShared* shared)
      : size_(size < 0 ? 0 : size), data_(data), link_(reinterpret_cast<std::uintptr_t>(shared)) {}
  CSVBytesData(const CSVBytesData& other);
  CSVBytesData& operator=(const CSVBytesData& other);
  CSVBytesData(CSVBytesData&& other) noexcept : cursor(other.cursor), size_(other.size_), data_(other.data_) {
    link_ = other.link_;
    other.link_ = reinterpret_cast<std::uintptr_t>(other.shared());  // still points at its table
  }
  CSVBytesData& operator=(CSVBytesData&& other) noexcept {
    if (this != &other) {
      DropExtra();
      cursor = other.cursor, size_ = other.size_, data_ = other.data_, link_ = other.link_;
      other.link_ = reinterpret_cast<std::uintptr_t>(other.shared());
    }
    return *this;
  }
  ~CSVBytesData() { DropExtra(); }

  // A row inside a parsed table: `data` points into shared->bytes.
  void Init(const std::uint8_t* data, std::int32_t size, const TableShared* shared);
  // A row that owns its bytes and descriptors.
  void Init(std::vector<std::uint8_t> allFieldData, std::vector<TableField> fieldList, std::string tableName);

  void BeginLoad() { cursor = 0; }

  // Sequential reads at `cursor`.
  AttrType ReadAttrType() { return static_cast<AttrType>(*Take(1)); }
  bool ReadToBoolean() { return *Take(1) != 0; }
  std::int8_t ReadToSByte() { return static_cast<std::int8_t>(*Take(1)); }
  std::uint8_t ReadToByte() { return *Take(1); }
  std::int16_t ReadToInt16() { return static_cast<std::int16_t>(ReadToUInt16()); }
  std::uint16_t ReadToUInt16() {
    const std::uint8_t* p = Take(2);
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
  }
  std::int32_t ReadToInt32() { return static_cast<std::int32_t>(ReadToUInt32()); }
  std::uint32_t ReadToUInt32() { return Le32(Take(4)); }
  std::int64_t ReadToInt64() { return static_cast<std::int64_t>(ReadToUInt64()); }
  std::uint64_t ReadToUInt64() {
    const std::uint8_t* p = Take(8);
    return static_cast<std::uint64_t>(Le32(p)) | (static_cast<std::uint64_t>(Le32(p + 4)) << 32);
  }
  float ReadToSingle() {
    std::uint32_t bits = ReadToUInt32();
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
  }
  int ReadIntValue() {
    // Common case: room for the widest value, so one check covers the read.
    if (cursor >= 0 && size_ - cursor >= 5) {
      const std::uint8_t* p = data_ + cursor;
      switch (static_cast<AttrType>(p[0])) {
        case AttrType::Type_Zero: cursor += 1; return 0;
        case AttrType::Type_SByte: cursor += 2; return static_cast<std::int8_t>(p[1]);
        case AttrType::Type_Short: cursor += 3; return static_cast<std::int16_t>(p[1] | (p[2] << 8));
        case AttrType::Type_Int: cursor += 5; return static_cast<std::int32_t>(Le32(p + 1));
        case AttrType::Type_Byte: cursor += 2; return p[1];
        case AttrType::Type_UShort: cursor += 3; return p[1] | (p[2] << 8);
        default: cursor += 1; ThrowReadError();  // the tag is consumed
      }
    }
    return ReadIntValueNearEnd();
  }
  std::uint64_t ReadULongValue();
  std::string ReadString() {
    std::string text;
    ReadStringTo(text);
    return text;
  }
  // ReadString into `out` (a record member), reusing its storage. `out` is
  // left as it was when the read fails.
  void ReadStringTo(std::string& out) {
    std::int32_t len = ReadToInt32();
    if (len <= 0) {
      if (len < 0) ThrowNegativeLength(len);
      out.clear();
      return;
    }
    const std::uint8_t* p = Take(len);
    StoreTableText(p, static_cast<std::size_t>(len), out, static_cast<std::size_t>(data_ + size_ - p));
  }
  // Element count of a list; a negative count is refused.
  int ReadListLength();
  // ReadListLength, also refusing a count that cannot fit in the bytes left
  // when each element takes at least `minElementBytes`. Use it before reserving.
  int ReadListCount(int minElementBytes);

  // Reads by column index (from 0). The column offsets are walked once.
  bool ReadBool(int index);
  std::uint8_t ReadByte(int index);
  std::int16_t ReadShort(int index);
  int ReadInt(int index);
  std::uint64_t ReadULong(int index);
  float ReadFloat(int index);
  std::string ReadString(int index);
  std::vector<bool> ReadListBool(int index);
  std::vector<std::uint8_t> ReadListByte(int index);
  std::vector<std::int16_t> ReadListShort(int index);
  std::vector<int> ReadListInt(int index);
  std::vector<std::uint64_t> ReadListULong(int index);
  std::vector<std::string> ReadListStr(int index);
  std::vector<float> ReadListFloat(int index);
  void SetListCursorIndex(int index);
  void SetCursorIndex();

  const std::vector<TableField>& fieldList() const;
  const std::string& tableName() const;
  const std::uint8_t* fieldData() const { return data_; }
  std::int32_t fieldDataSize() const { return size_; }
  // Column start offsets; null until the first read by column index.
  const std::vector<int>* cursorIndex() const {
    const Extra* extra = extra_();
    return extra && extra->indexed ? &extra->cursorIndex : nullptr;
  }
  int Remaining() const { return cursor < 0 || cursor > size_ ? 0 : size_ - cursor; }
  // The shared part the row points into (null for a default row), as an owner.
  std::shared_ptr<const TableShared> Owner() const;

  int cursor = 0;

 private:
  friend class TableRowReader;

  // What few rows need: an owner (copies and rows owning their bytes) and the
  // column offsets (reads by index). Kept apart so the rows of a table stay
  // small; link_ points at the row's TableShared, or at its Extra with the
  // low bit set.
  struct Extra {
    const TableShared* shared = nullptr;
    std::shared_ptr<const TableShared> keep;
    std::vector<int> cursorIndex;
    bool indexed = false;
  };
  Extra* extra_() const { return link_ & 1 ? reinterpret_cast<Extra*>(link_ & ~std::uintptr_t{1}) : nullptr; }
  const TableShared* shared() const {
    const Extra* extra = extra_();
    return extra ? extra->shared : reinterpret_cast<const TableShared*>(link_);
  }
  Extra& MakeExtra();
  void DropExtra() noexcept {
    if (link_ & 1) {
      Extra* extra = extra_();
      link_ = 0;
      delete extra;
    }
  }

  const std::uint8_t* Take(int n) {
    if (cursor < 0 || n > size_ - cursor) ThrowRange(n);
    const std::uint8_t* p = data_ + cursor;
    cursor += n;
    return p;
  }
  [[noreturn]] void ThrowRange(int n) const;
  [[noreturn]] static void ThrowReadError();
  int ReadIntValueNearEnd();
  [[noreturn]] static void ThrowNegativeLength(std::int32_t len);
  static std::uint32_t Le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
  }
  void SeekColumn(int index);

  std::int32_t size_ = 0;  // beside cursor: a row takes 24 bytes
  const std::uint8_t* data_ = nullptr;
  std::uintptr_t link_ = 0;
};

