#pragma once
// Field lists of the message records. A record lists its fields once,
//
//   template <class S, class IO> static void Fields(S& self, IO& io) { io(self.a); io.List<int16_t>(self.b); }
//
// and that one list writes, reads and measures it, so a reader can never
// drift from its writer.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "net/protocol/KeldMemoryStream.h"

namespace net {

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
    if constexpr (kIsWireScalar<T> || std::is_same_v<T, std::string>) {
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
    if constexpr (std::is_same_v<T, std::string>) {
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
  } else if constexpr (std::is_same_v<T, std::string>) {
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
    else s_.WriteUTF8String(v);
  }
  template <class N>
  void Count(size_t n) {
    if (n > static_cast<size_t>(std::numeric_limits<N>::max()))
      throw std::length_error("list too long for its count field");
    Leaf(static_cast<N>(n));
  }
  KeldMemoryStream& s_;
};

// Reads with the stream's zero-fill rule. A list count that claims more
// entries than the remaining bytes could hold is refused before anything is
// allocated: the list stays empty and the stream is marked malformed.
class WireReader {
 public:
  explicit WireReader(KeldMemoryStream& s) : s_(s) {}

  template <class T>
  void operator()(T& v) {
    if constexpr (std::is_same_v<T, int16_t>) v = s_.ReadShort();
    else if constexpr (std::is_same_v<T, uint16_t>) v = s_.ReadUShort();
    else if constexpr (std::is_same_v<T, int32_t>) v = s_.ReadInt();
    else if constexpr (std::is_same_v<T, uint32_t>) v = s_.ReadUInt();
    else if constexpr (std::is_same_v<T, int64_t>) v = s_.ReadLong();
    else if constexpr (std::is_same_v<T, uint64_t>) v = s_.ReadULong();
    else if constexpr (std::is_same_v<T, std::string>) s_.ReadUTF8String(v);
    else if constexpr (IsPair<T>::value) {
      (*this)(v.first);
      (*this)(v.second);
    } else {
      static_assert(kIsWireRecord<T>, "not a wire type");
      T::Fields(v, *this);
    }
  }

  template <class N, class C>
  void List(C& items) {
    N n{};
    (*this)(n);
    ReadEntries(items, n);
  }
  template <class N, class M>
  void Map(M& items) {
    N n{};
    (*this)(n);
    items.clear();
    const size_t count = Admit<std::pair<typename M::key_type, typename M::mapped_type>>(n);
    for (size_t i = 0; i < count; ++i) {
      typename M::key_type k{};
      typename M::mapped_type v{};
      (*this)(k);
      (*this)(v);
      items[k] = std::move(v);  // a repeated key keeps its last value
    }
  }
  // Keeps the count as read, as the record's own field.
  template <class N, class C>
  void CountedList(N& count, C& items) {
    (*this)(count);
    ReadEntries(items, count);
  }

 private:
  template <class E, class N>
  size_t Admit(N n) {
    if (n <= 0) return 0;
    const size_t want = static_cast<size_t>(n);
    if (want > s_.Remaining() / MinWireSize<E>()) {
      s_.MarkMalformed();
      return 0;
    }
    return want;
  }
  // Entries are read where they stand, so a record decoded again reuses its
  // lists' and strings' storage.
  template <class C, class N>
  void ReadEntries(C& items, N n) {
    using E = typename C::value_type;
    const size_t count = Admit<E>(n);
    items.resize(count);
    for (E& e : items) (*this)(e);
  }
  KeldMemoryStream& s_;
};

// Shorthands for the Fields lists (no `template` keyword needed there).
template <class IO, class C>
void List16(IO& io, C& items) {
  io.template List<int16_t>(items);
}
template <class IO, class C>
void List32(IO& io, C& items) {
  io.template List<int32_t>(items);
}
template <class IO, class M>
void Map16(IO& io, M& items) {
  io.template Map<int16_t>(items);
}

}  // namespace net
