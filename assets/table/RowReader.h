#pragma once
// The generated decoders' way through a row: one pass in file order with the
// position kept in a register, so a value costs a few instructions rather than
// a call. It reads exactly what CSVBytesData's sequential reads read and
// throws the same errors; the row's cursor is written back when the reader
// goes, after a throw too. One thread; lives within one DecodeColumns call.
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "assets/table/CSVBytesData.h"

class TableRowReader {
 public:
  explicit TableRowReader(CSVBytesData& row) : row_(row), begin_(row.fieldData()) {
    const std::int32_t size = row.fieldDataSize();
    end_ = begin_ + size;
    if (row.cursor < 0 || row.cursor > size) row.ThrowRange(0);
    p_ = begin_ + row.cursor;
  }
  ~TableRowReader() { row_.cursor = static_cast<int>(p_ - begin_); }
  TableRowReader(const TableRowReader&) = delete;
  TableRowReader& operator=(const TableRowReader&) = delete;

  int Int() {
    // Room for the widest value: one table entry per tag instead of a branch
    // per tag, the value being the bytes after the tag masked to its width
    // and sign-extended. The last values of a row, and bad tags, go the
    // row's own way.
    // The next value's place waits on this one's length, so the length comes
    // from a register constant rather than a second load.
    const std::ptrdiff_t left = end_ - p_;
    if (left >= 5) [[likely]] {
      const unsigned tag = p_[0];
      const unsigned length = IntLength(tag);
      if (tag < 16 && length != 0) [[likely]] {
        const IntTag t = kIntTags[tag & 15];
        const std::uint32_t v = Le32(p_ + 1) & t.mask;
        p_ += length;
        return static_cast<std::int32_t>((v ^ t.sign) - t.sign);
      }
    } else if (left >= 1 && end_ - begin_ >= 4) {
      // The last values of a row: its last four bytes as one word, shifted
      // down to the value's first byte, so nothing past the row is read.
      const unsigned tag = p_[0];
      const unsigned length = IntLength(tag);
      if (tag < 16 && length != 0 && length <= left) {
        const IntTag t = kIntTags[tag & 15];
        const std::uint64_t word = Le32(end_ - 4);
        const std::uint32_t v = static_cast<std::uint32_t>(word >> (8 * (5 - left))) & t.mask;
        p_ += length;
        return static_cast<std::int32_t>((v ^ t.sign) - t.sign);
      }
    }
    return IntNearEnd();
  }

  float Float() {
    const std::uint32_t bits = Le32(Take(4));
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
  }

  void String(std::string& out) {
    const std::int32_t len = static_cast<std::int32_t>(Le32(Take(4)));
    if (len <= 0) {
      if (len < 0) CSVBytesData::ThrowNegativeLength(len);
      out.clear();
      return;
    }
    const std::uint8_t* text = Take(len);
    StoreTableText(text, static_cast<std::size_t>(len), out, static_cast<std::size_t>(end_ - text));
  }

  // The bytes of the next string as they stand in the row, not decoded (for
  // a caller that keeps plain texts where they are; see IsPlainTableText).
  std::string_view Bytes() {
    const std::int32_t len = static_cast<std::int32_t>(Le32(Take(4)));
    if (len < 0) CSVBytesData::ThrowNegativeLength(len);
    return {reinterpret_cast<const char*>(Take(len)), static_cast<std::size_t>(len)};
  }

  // Bytes that may be read from `at` (a place in this row) on.
  std::size_t Readable(const std::uint8_t* at) const { return static_cast<std::size_t>(end_ - at); }

  // Element count of a list whose elements take at least `minElementBytes`.
  int Count(int minElementBytes) {
    const std::int32_t n = static_cast<std::int32_t>(Le32(Take(4)));
    if (n >= 0 && (minElementBytes <= 0 || n <= (end_ - p_) / minElementBytes)) return n;
    p_ -= 4;  // the row's own read throws with its message
    return ByRow([&] { return row_.ReadListCount(minElementBytes); });
  }

 private:
  struct IntTag {
    std::uint32_t mask;
    std::uint16_t sign;
    std::uint8_t length;  // with the tag; 0 for a tag an int does not take
  };
  static constexpr IntTag kIntTags[16] = {
      {0, 0, 0},              // Null
      {0, 0, 1},              // Zero
      {0xFFu, 0x80u, 2},      // SByte
      {0xFFFFu, 0x8000u, 3},  // Short
      {0xFFFFFFFFu, 0, 5},    // Int
      {0, 0, 0},              // Long
      {0, 0, 0},              // ULong
      {0xFFu, 0, 2},          // Byte
      {0xFFFFu, 0, 3},        // UShort
      {0, 0, 0},        {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0},
  };

  // kIntTags' lengths, four bits a tag.
  static constexpr std::uint64_t kIntLengths = [] {
    std::uint64_t packed = 0;
    for (unsigned tag = 0; tag < 16; ++tag) packed |= std::uint64_t{kIntTags[tag].length} << (4 * tag);
    return packed;
  }();
  static unsigned IntLength(unsigned tag) { return static_cast<unsigned>(kIntLengths >> (4 * (tag & 15))) & 15; }

  static std::uint32_t Le32(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap32(v);
    return v;
  }
  void Sync() { row_.cursor = static_cast<int>(p_ - begin_); }
  const std::uint8_t* Take(std::int64_t n) {
    if (n > end_ - p_) {
      Sync();
      row_.ThrowRange(static_cast<int>(n));
    }
    const std::uint8_t* at = p_;
    p_ += n;
    return at;
  }
  // A read done by the row itself; the reader goes on from where it left
  // the cursor, after a throw too.
  template <class F>
  auto ByRow(F read) -> decltype(read()) {
    Sync();
    struct Back {
      TableRowReader& r;
      ~Back() { r.p_ = r.begin_ + r.row_.cursor; }
    } back{*this};
    return read();
  }
  int IntNearEnd() {
    return ByRow([this] { return IntByRow(row_); });
  }
  // Out of line: rare, and the reader itself never leaves its registers.
  [[gnu::noinline]] static int IntByRow(CSVBytesData& row) { return row.ReadIntValue(); }

  CSVBytesData& row_;
  const std::uint8_t* begin_;
  const std::uint8_t* end_;
  const std::uint8_t* p_;
};
