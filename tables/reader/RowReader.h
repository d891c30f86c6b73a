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
#include <type_traits>

#include "tables/reader/CSVBytesData.h"
#include "framework/utils/RecordValues.h"
#include "tables/reader/TableText.h"

class TableRowReader {
 public:
  explicit TableRowReader(CSVBytesData& row) : row_(row), begin_(row.fieldData()) {
    const std::int32_t size = row.fieldDataSize();
    end_ = begin_ + size;
    if (row.cursor < 0 || row.cursor > size) row.ThrowRange(0);
    p_ = begin_ + row.cursor;
    // A text may be checked a block at a time past the row's end, as far
    // as the table's bytes go (the check never judges what it loads there).
    limit_ = end_;
    if (const TableShared* table = row.shared()) {
      const auto from = reinterpret_cast<std::uintptr_t>(table->bytes.data());
      const auto to = from + table->bytes.size();
      const auto rowFrom = reinterpret_cast<std::uintptr_t>(begin_);
      if (rowFrom >= from && rowFrom + static_cast<std::size_t>(size) <= to) limit_ = begin_ + (to - rowFrom);
    }
  }
  ~TableRowReader() { row_.cursor = static_cast<int>(p_ - begin_); }
  TableRowReader(const TableRowReader&) = delete;
  TableRowReader& operator=(const TableRowReader&) = delete;

  [[gnu::always_inline]] int Int() {
    // Room for the widest value: one table entry per tag instead of a branch
    // per tag, the value being the bytes after the tag masked to its width
    // and sign-extended. The next value's place waits on this one's length,
    // so the length comes from a register constant rather than a load. Bad
    // tags go the row's own way.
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

  [[gnu::always_inline]] float Float() {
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
    StoreTableText(text, static_cast<std::size_t>(len), out, Readable(text));
  }

  // The next string: the common text where it stands in the row (the
  // table's bytes outlive the records read from them), the rest repaired as
  // String repairs it, into the arena.
  [[gnu::always_inline]] RecordText Text(RecordArenaCursor& arena) {
    const std::int32_t len = static_cast<std::int32_t>(Le32(Take(4)));
    if (len <= 0) {
      if (len < 0) CSVBytesData::ThrowNegativeLength(len);
      return {};
    }
    const std::uint8_t* text = Take(len);
    const std::size_t n = static_cast<std::size_t>(len);
    if (!IsPlainTableText(text, n, Readable(text))) [[unlikely]]
      return Repaired(arena, text, n);
    return RecordText::Borrow(reinterpret_cast<const char*>(text), n);
  }

  // The next list, its elements in the arena. Texts are made before any is
  // read, so that a throw leaves no element unmade.
  RecordList<int> IntList(RecordArenaCursor& arena) {
    const int n = Count(1);
    if (n == 0) return {};
    int* out = arena.Take<int>(static_cast<std::size_t>(n));
    if (n <= 2 * kShortList) {
      // Read into eight places here, then stored without a branch on the
      // length: four stores that land within a list of 1 to 4, or two
      // overlapping blocks of four for 5 to 8.
      int got[2 * kShortList];
      Ints(n, [&got](int k, int value, int) { got[k] = value; });
      const int last = n - 1;
      if (n <= kShortList) [[likely]] {
        out[0] = got[0], out[last] = got[last], out[n >> 1] = got[n >> 1], out[last >> 1] = got[last >> 1];
      } else {
        std::memcpy(out, got, sizeof(int) * kShortList);
        std::memcpy(out + n - kShortList, got + n - kShortList, sizeof(int) * kShortList);
      }
    } else {
      Ints(n, [out](int k, int value, int) { out[k] = value; });
    }
    return RecordList<int>::Borrow(out, static_cast<std::size_t>(n));
  }

  // The n ints of a list (n from Count(1)), each handed to put(index, value,
  // mask), mask being -1. A list of up to four (most lists) is read in four
  // places whatever its length, so that its end costs no mispredicted jump
  // (one of five to eight in eight): places past its end are handed over
  // with a mask of 0 and the value 0, and move nothing. Longer lists, lists
  // at the end of the table's bytes, and lists with a bad tag or running
  // past the row, are read one value after another as Int reads them.
  template <class Put>
  [[gnu::always_inline]] void Ints(int n, Put put) {
    const std::uint8_t* p = p_;
    // Room for every place read (five bytes each, a place past the list's
    // end reading where it ends); whether the values end within the row is
    // seen once, afterwards.
    if (n <= 2 * kShortList && limit_ - p >= 10 * kShortList) [[likely]] {
      unsigned bad = 0;
      ShortInts(p, 0, n, bad, put);
      if (n > kShortList) [[unlikely]]
        ShortInts(p, kShortList, n, bad, put);
      if (bad == 0 && p <= end_) [[likely]] {
        p_ = p;
        return;
      }
    }
    for (int k = 0; k < n; ++k) put(k, Int(), -1);
  }

  RecordList<float> FloatList(RecordArenaCursor& arena) {
    return List<float>(arena, 4, [this](float& e) { e = Float(); });
  }
  RecordList<RecordText> TextList(RecordArenaCursor& arena) {
    return List<RecordText>(arena, 4, [this, &arena](RecordText& e) { e = Text(arena); });
  }

  // The bytes of the next string as they stand in the row, not decoded (for
  // a caller that keeps plain texts where they are; see IsPlainTableText).
  std::string_view Bytes() {
    const std::int32_t len = static_cast<std::int32_t>(Le32(Take(4)));
    if (len < 0) CSVBytesData::ThrowNegativeLength(len);
    return {reinterpret_cast<const char*>(Take(len)), static_cast<std::size_t>(len)};
  }

  // Bytes that may be loaded from `at` (a place in this row) on: to the end
  // of the table's bytes, past the row's own.
  std::size_t Readable(const std::uint8_t* at) const { return static_cast<std::size_t>(limit_ - at); }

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
  template <class E, class Read>
  RecordList<E> List(RecordArenaCursor& arena, int minElementBytes, Read read) {
    const std::size_t n = static_cast<std::size_t>(Count(minElementBytes));
    if (n == 0) return {};
    E* out = arena.Take<E>(n);
    if constexpr (!std::is_trivially_default_constructible_v<E>) {
      for (std::size_t i = 0; i < n; ++i) ::new (static_cast<void*>(out + i)) E;
    }
    for (std::size_t i = 0; i < n; ++i) read(out[i]);
    return RecordList<E>::Borrow(out, n);
  }
  static RecordText Keep(RecordArenaCursor& arena, const std::uint8_t* text, std::size_t n) {
    return arena.Keep(reinterpret_cast<const char*>(text), n);
  }
  [[gnu::noinline]] static RecordText Repaired(RecordArenaCursor& arena, const std::uint8_t* text, std::size_t n) {
    thread_local std::string repaired;
    DecodeTableTextTo(text, n, repaired);
    return Keep(arena, reinterpret_cast<const std::uint8_t*>(repaired.data()), repaired.size());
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

  static constexpr int kShortList = 4;

  // Places first..first+kShortList-1 of an int list of n, as Ints reads them.
  template <class Put>
  [[gnu::always_inline]] static void ShortInts(const std::uint8_t*& p, int first, int n, unsigned& bad, Put& put) {
    for (int k = first; k < first + kShortList; ++k) {
      const unsigned tag = p[0];
      const int live = -static_cast<int>(k < n);
      const unsigned length = IntLength(tag) & static_cast<unsigned>(live);
      bad |= static_cast<unsigned>(live) & (static_cast<unsigned>(tag > 15) | static_cast<unsigned>(length == 0));
      const IntTag t = kIntTags[tag & 15];
      const std::uint32_t v = Le32(p + 1) & t.mask & static_cast<std::uint32_t>(live);
      put(k, static_cast<std::int32_t>((v ^ (t.sign & live)) - (t.sign & live)), live);
      p += length;
    }
  }

  CSVBytesData& row_;
  const std::uint8_t* begin_;
  const std::uint8_t* end_;
  const std::uint8_t* p_;
  const std::uint8_t* limit_;
};
