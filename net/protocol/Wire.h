#pragma once
// Field lists of the message records. A record lists its fields once,
//
//   template <class S, class IO>
//   [[gnu::always_inline]] static void Fields(S& self, IO& io) { io(self.a); io.List<int16_t>(self.b); }
//
// and that one list writes, reads and measures it, so a reader can never
// drift from its writer. The lists are always inlined: a record's common read
// (WireFastReader) is then one function whose cursor never leaves registers.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/utils/RecordValues.h"
#include "net/protocol/KeldMemoryStream.h"
#include "net/protocol/WireText.h"

namespace net {

// The memory a decoded record's texts live in: one heap block, sized from the
// body (no text can be longer) and kept across decodes into the same record,
// so a kept record allocates nothing for its texts once warmed. It is no part
// of the record's value: a copy starts without one (its texts own their
// bytes), a move takes the block along, and the block never moves, so the
// moved record's texts stay valid.
class TextMemory {
 public:
  TextMemory() noexcept = default;
  TextMemory(const TextMemory&) noexcept {}
  TextMemory& operator=(const TextMemory&) noexcept { return *this; }
  TextMemory(TextMemory&& o) noexcept
      : block_(std::exchange(o.block_, nullptr)), capacity_(std::exchange(o.capacity_, 0)) {}
  TextMemory& operator=(TextMemory&& o) noexcept {
    if (this != &o) {
      GiveBack(block_, capacity_);
      block_ = std::exchange(o.block_, nullptr);
      capacity_ = std::exchange(o.capacity_, 0);
    }
    return *this;
  }
  ~TextMemory() { GiveBack(block_, capacity_); }
  bool operator==(const TextMemory&) const noexcept { return true; }

  // At least n bytes; the block is replaced only when it is smaller. Texts
  // that borrowed the old block must be overwritten before they are read.
  char* Reserve(size_t n) {
    if (n > capacity_) {
      GiveBack(block_, capacity_);
      block_ = nullptr;
      capacity_ = 0;
      Spare& spare = ThreadSpare();
      if (spare.block && spare.capacity >= n) {
        block_ = std::exchange(spare.block, nullptr);
        capacity_ = std::exchange(spare.capacity, 0);
      } else {
        block_ = new char[n];
        capacity_ = n;
      }
    }
    return block_;
  }
  size_t Capacity() const noexcept { return capacity_; }

 private:
  // The last block a record let go of on this thread waits for the next
  // record decoded here: a record decoded, read and dropped, again and again
  // (the server's requests, the login's downloads), takes no allocation for
  // its texts. One block a thread, the bigger one kept, none over kSpareBytes.
  static constexpr size_t kSpareBytes = size_t{64} << 10;
  // Trivially destructible, so a record dropped while the thread's other
  // objects are destroyed still finds it; FreeAtExit frees what it holds.
  struct Spare {
    char* block;
    size_t capacity;
  };
  struct FreeAtExit {
    ~FreeAtExit() {
      delete[] ThreadSpare().block;
      ThreadSpare() = {nullptr, 0};
    }
  };
  static Spare& ThreadSpare() noexcept {
    thread_local Spare spare{nullptr, 0};
    return spare;
  }
  static void GiveBack(char* block, size_t capacity) noexcept {
    if (!block) return;
    Spare& spare = ThreadSpare();
    if (capacity > kSpareBytes || capacity <= spare.capacity) {
      delete[] block;
      return;
    }
    thread_local FreeAtExit freeAtExit;
    (void)freeAtExit;
    delete[] spare.block;
    spare = {block, capacity};
  }

  char* block_ = nullptr;
  size_t capacity_ = 0;
};

// Base of every type with a Fields list (message records and nested records).
struct WireTag {
  bool operator==(const WireTag&) const = default;
};

template <class T>
inline constexpr bool kIsWireRecord = std::is_base_of_v<WireTag, T>;

template <class T>
inline constexpr bool kIsWireScalar =
    std::is_same_v<T, int16_t> || std::is_same_v<T, uint16_t> || std::is_same_v<T, int32_t> ||
    std::is_same_v<T, uint32_t> || std::is_same_v<T, int64_t> || std::is_same_v<T, uint64_t>;

template <class T>
inline constexpr bool kIsWireText = std::is_same_v<T, std::string> || std::is_same_v<T, RecordText>;

template <class T>
struct IsPair : std::false_type {};
template <class K, class V>
struct IsPair<std::pair<K, V>> : std::true_type {};

// What the sizer and the writer share: both walk a record without changing
// it and differ only in what a scalar, a string and a list count do
// (Derived::Leaf and Derived::Count<N>).
template <class Derived>
class ConstWalk {
 public:
  template <class T>
  void operator()(const T& v) {
    if constexpr (kIsWireScalar<T> || kIsWireText<T>) {
      self().Leaf(v);
    } else if constexpr (IsPair<T>::value) {
      (*this)(v.first);
      (*this)(v.second);
    } else {
      static_assert(kIsWireRecord<T>, "not a wire type");
      T::Fields(v, self());
    }
  }

  template <class N, class C>
  void List(const C& items) {
    self().template Count<N>(items.size());
    for (const auto& e : items) (*this)(e);
  }
  template <class N, class M>
  void Map(const M& items) {
    self().template Count<N>(items.size());
    for (const auto& [k, v] : items) {
      (*this)(k);
      (*this)(v);
    }
  }
  // A list whose count the record also keeps in a field of its own; the count
  // that goes out is the list's own size.
  template <class N, class C>
  void CountedList(const N&, const C& items) {
    List<N>(items);
  }

 private:
  Derived& self() { return static_cast<Derived&>(*this); }
};

// Counts the encoded bytes; notes strings over 65535 bytes and lists too long
// for their count field, which cannot be encoded at all.
class WireSizer : public ConstWalk<WireSizer> {
 public:
  size_t size = 0;
  bool stringTooLong = false;
  bool countOverflow = false;

  bool ok() const { return !stringTooLong && !countOverflow; }

 private:
  friend class ConstWalk<WireSizer>;
  template <class T>
  void Leaf(const T& v) {
    if constexpr (kIsWireText<T>) {
      if (v.size() > KeldMemoryStream::kMaxStringBytes) stringTooLong = true;
      size += 2 + v.size();
    } else {
      size += sizeof(T);
    }
  }
  template <class N>
  void Count(size_t n) {
    if (n > static_cast<size_t>(std::numeric_limits<N>::max())) countOverflow = true;
    size += sizeof(N);
  }
};

// Fewest bytes one value of T takes on the wire (strings empty, lists empty).
template <class T>
size_t MinWireSize() {
  if constexpr (kIsWireScalar<T>) {
    return sizeof(T);
  } else if constexpr (kIsWireText<T>) {
    return 2;
  } else if constexpr (IsPair<T>::value) {
    return MinWireSize<typename T::first_type>() + MinWireSize<typename T::second_type>();
  } else {
    static const size_t n = [] {
      WireSizer s;
      s(T{});
      return s.size;
    }();
    return n;
  }
}

class WireWriter : public ConstWalk<WireWriter> {
 public:
  explicit WireWriter(KeldMemoryStream& s) : s_(s) {}

 private:
  friend class ConstWalk<WireWriter>;
  template <class T>
  void Leaf(const T& v) {
    if constexpr (std::is_same_v<T, int16_t>) s_.WriteShort(v);
    else if constexpr (std::is_same_v<T, uint16_t>) s_.WriteUShort(v);
    else if constexpr (std::is_same_v<T, int32_t>) s_.WriteInt(v);
    else if constexpr (std::is_same_v<T, uint32_t>) s_.WriteUInt(v);
    else if constexpr (std::is_same_v<T, int64_t>) s_.WriteLong(v);
    else if constexpr (std::is_same_v<T, uint64_t>) s_.WriteULong(v);
    else s_.WriteUTF8String(std::string_view(v));
  }
  template <class N>
  void Count(size_t n) {
    if (n > static_cast<size_t>(std::numeric_limits<N>::max()))
      throw std::length_error("list too long for its count field");
    Leaf(static_cast<N>(n));
  }
  KeldMemoryStream& s_;
};

// What a decode noticed about the body.
struct DecodeStatus {
  bool truncated = false;    // fields ran past the end and read as zero
  bool malformed = false;    // a list count or a string length did not fit the bytes present
  bool invalidText = false;  // a string was not UTF-8 (it reads repaired with U+FFFD)
  bool trailing = false;     // bytes were left after the last field
  // Exactly the bytes the record writes: nothing missing, nothing extra, and
  // no text that would alias another once repaired.
  bool ok() const { return !truncated && !malformed && !invalidText && !trailing; }
};

// The entries of a map, read by `io` (a WireReader or a WireFastReader).
// The old entries' nodes carry the new ones, so a kept record's map is read
// again without allocating.
template <class IO, class M>
[[gnu::always_inline]] inline void ReadMapEntries(IO& io, M& items, size_t count) {
  if (count == 0) {
    if (!items.empty()) items.clear();
    return;
  }
  M old;
  old.swap(items);
  for (size_t i = 0; i < count; ++i) {
    typename M::key_type k{};
    typename M::mapped_type v{};
    io(k);
    io(v);
    if (old.empty()) {
      items[k] = std::move(v);  // a repeated key keeps its last value
      continue;
    }
    auto node = old.extract(old.begin());
    node.key() = k;
    node.mapped() = std::move(v);
    auto put = items.insert(std::move(node));
    if (!put.inserted) put.position->second = std::move(put.node.mapped());
  }
}

// How many entries a list count admits: none for a count of zero or less, or
// one claiming more entries than `left` bytes could hold (then `refused`).
template <class E, class N>
size_t AdmitCount(N n, size_t left, bool& refused) {
  if (n <= 0) return 0;
  const size_t want = static_cast<size_t>(n);
  if (want > left / MinWireSize<E>()) {
    refused = true;
    return 0;
  }
  return want;
}

// One field read where it stands: false, with nothing read, when it does not
// fit in the bytes left or (a text) is not UTF-8. A text is copied into the
// record's memory at `text`, taken at the first text and sized from the rest
// of the body, so the texts still to come fit after it.
template <class U>
[[gnu::always_inline]] inline U LoadWire(const uint8_t* p) {
  U v;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&v, p, sizeof(U));
  } else {
    using W = std::make_unsigned_t<U>;
    W w = 0;
    for (size_t i = 0; i < sizeof(U); ++i) w |= static_cast<W>(static_cast<W>(p[i]) << (8 * i));
    v = static_cast<U>(w);
  }
  return v;
}
template <class U>
[[gnu::always_inline]] inline bool TakeScalar(const uint8_t*& p, const uint8_t* end, U& v) {
  if (static_cast<size_t>(end - p) >= sizeof(U)) [[likely]] {
    v = LoadWire<U>(p);
    p += sizeof(U);
    return true;
  }
  return false;
}
[[gnu::noinline]] inline char* TakeTextMemory(TextMemory& memory, size_t left) { return memory.Reserve(left); }
[[gnu::always_inline]] inline bool TakeText(const uint8_t*& p, const uint8_t* end, char*& text, TextMemory& memory,
                                            RecordText& v) {
  const size_t left = static_cast<size_t>(end - p);
  if (left >= 2) [[likely]] {
    const size_t n = static_cast<size_t>(p[0]) | (static_cast<size_t>(p[1]) << 8);
    if (n <= left - 2) [[likely]] {
      if (!text) [[unlikely]]
        text = TakeTextMemory(memory, left);
      if (text::CopyText(text, p + 2, n)) [[likely]] {
        v = RecordText::Borrow(text, n);
        text += n;
        p += 2 + n;
        return true;
      }
    }
  }
  return false;
}

// What the two readers share: the cursor and the text place, and the walk
// over pairs, records and lists. Derived reads a scalar (Scalar) and a text
// (Text) and admits a list count (Admit). Entries are read where they stand
// (the list sized once), so a record decoded again reuses its lists' and
// texts' storage.
template <class Derived>
class WireWalk {
 public:
  template <class T>
  [[gnu::always_inline]] void operator()(T& v) {
    if constexpr (kIsWireScalar<T>) {
      self().Scalar(v);
    } else if constexpr (std::is_same_v<T, RecordText>) {
      self().Text(v);
    } else if constexpr (IsPair<T>::value) {
      (*this)(v.first);
      (*this)(v.second);
    } else {
      static_assert(kIsWireRecord<T>, "not a wire type");
      T::Fields(v, self());
    }
  }
  template <class N, class C>
  [[gnu::always_inline]] void List(C& items) {
    N n{};
    (*this)(n);
    ReadEntries(items, n);
  }
  template <class N, class M>
  [[gnu::always_inline]] void Map(M& items) {
    N n{};
    (*this)(n);
    ReadMapEntries(self(), items,
                   self().template Admit<std::pair<typename M::key_type, typename M::mapped_type>>(n));
  }
  // Keeps the count as read, as the record's own field.
  template <class N, class C>
  [[gnu::always_inline]] void CountedList(N& count, C& items) {
    (*this)(count);
    ReadEntries(items, count);
  }

 protected:
  WireWalk(std::span<const uint8_t> body, TextMemory& texts)
      : p_(body.data()), end_(body.data() + body.size()), memory_(&texts) {}
  size_t Left() const { return static_cast<size_t>(end_ - p_); }

  const uint8_t* p_;
  const uint8_t* end_;
  TextMemory* memory_;
  // Where the next text goes in the record's memory (none until the first).
  char* text_ = nullptr;

 private:
  Derived& self() { return static_cast<Derived&>(*this); }
  template <class C, class N>
  [[gnu::always_inline]] void ReadEntries(C& items, N n) {
    using E = typename C::value_type;
    const size_t count = self().template Admit<E>(n);
    items.resize(count);
    for (E& e : items) (*this)(e);
  }
};

// Reads a body with the stream's zero-fill rule. A list count that claims
// more entries than the remaining bytes could hold is refused before anything
// is allocated: the list stays empty and the body is marked malformed.
//
// This is the exact read, for a body the common read gave up on: a field that
// fits is read where it stands, as there; one that does not, or text that
// needs repair, is read through a KeldMemoryStream over the rest of the body,
// so short and broken bodies read exactly as the stream reads them (a
// repaired text owns its bytes).
class WireReader : public WireWalk<WireReader> {
 public:
  WireReader(std::span<const uint8_t> body, TextMemory& texts) : WireWalk(body, texts) {}

  DecodeStatus Status() const {
    DecodeStatus st;
    st.truncated = truncated_;
    st.malformed = malformed_;
    st.invalidText = invalidText_;
    st.trailing = p_ != end_;
    return st;
  }

 private:
  friend class WireWalk<WireReader>;
  template <class T>
  [[gnu::always_inline]] void Scalar(T& v) {
    if (!TakeScalar(p_, end_, v)) [[unlikely]]
      v = Short<T>();
  }
  [[gnu::always_inline]] void Text(RecordText& v) {
    if (!TakeText(p_, end_, text_, *memory_, v)) [[unlikely]]
      ShortText(v);
  }
  template <class E, class N>
  size_t Admit(N n) {
    return AdmitCount<E>(n, Left(), malformed_);
  }

  template <class U>
  [[gnu::noinline]] U Short() {
    KeldMemoryStream rest(std::span<const uint8_t>(p_, end_));
    U v;
    if constexpr (std::is_same_v<U, int16_t>) v = rest.ReadShort();
    else if constexpr (std::is_same_v<U, uint16_t>) v = rest.ReadUShort();
    else if constexpr (std::is_same_v<U, int32_t>) v = rest.ReadInt();
    else if constexpr (std::is_same_v<U, uint32_t>) v = rest.ReadUInt();
    else if constexpr (std::is_same_v<U, int64_t>) v = rest.ReadLong();
    else v = rest.ReadULong();
    Absorb(rest);
    return v;
  }
  [[gnu::noinline]] void ShortText(RecordText& v) {
    std::string s;
    KeldMemoryStream rest(std::span<const uint8_t>(p_, end_));
    rest.ReadUTF8String(s);
    Absorb(rest);
    v = s;
  }
  // Takes over where a stream over the rest of the body stopped (it may count
  // bytes past the end; the cursor stops at the end).
  void Absorb(const KeldMemoryStream& rest) {
    p_ += rest.Position() < Left() ? rest.Position() : Left();
    truncated_ |= rest.Truncated();
    malformed_ |= rest.Malformed();
    invalidText_ |= rest.InvalidText();
  }

  bool truncated_ = false;
  bool malformed_ = false;
  bool invalidText_ = false;
};

// The common read: every field fits and every text is UTF-8. Every call in a
// record's read is inlined, so the reader never leaves the function and its
// cursor stays in registers across the texts' stores (a store through a char
// pointer could alias the members of a reader whose address escapes, and
// every field would reload them: a sixth of a kept record's decode). At the
// first field that does not fit it gives up, and the record is read again
// from the start by WireReader, which overwrites every field.
class WireFastReader : public WireWalk<WireFastReader> {
 public:
  // True when the whole record was read this way; `end` is then where the
  // fields ended.
  template <class R>
  [[gnu::always_inline]] static bool Read(R& rec, std::span<const uint8_t> body, TextMemory& texts,
                                          const uint8_t** end) {
    WireFastReader f(body, texts);
    R::Fields(rec, f);
    *end = f.p_;
    return f.ok_;
  }

 private:
  friend class WireWalk<WireFastReader>;
  WireFastReader(std::span<const uint8_t> body, TextMemory& texts) : WireWalk(body, texts) {}
  template <class T>
  [[gnu::always_inline]] void Scalar(T& v) {
    if (!TakeScalar(p_, end_, v)) [[unlikely]]
      ok_ = false;
  }
  [[gnu::always_inline]] void Text(RecordText& v) {
    if (!TakeText(p_, end_, text_, *memory_, v)) [[unlikely]]
      ok_ = false;
  }
  // No entries once a field has not fit (what the lists then hold is read
  // again anyway).
  template <class E, class N>
  [[gnu::always_inline]] size_t Admit(N n) {
    bool refused = false;
    const size_t count = ok_ ? AdmitCount<E>(n, Left(), refused) : 0;
    if (refused) [[unlikely]]
      ok_ = false;
    return count;
  }

  bool ok_ = true;
};

// Shorthands for the Fields lists (no `template` keyword needed there).
template <class IO, class C>
[[gnu::always_inline]] inline void List16(IO& io, C& items) {
  io.template List<int16_t>(items);
}
template <class IO, class C>
[[gnu::always_inline]] inline void List32(IO& io, C& items) {
  io.template List<int32_t>(items);
}
template <class IO, class M>
[[gnu::always_inline]] inline void Map16(IO& io, M& items) {
  io.template Map<int16_t>(items);
}

}  // namespace net
