#pragma once
// Insertion-ordered hash map for integer keys. Table rows, record caches and
// the coded-text dictionaries enumerate in the order entries were added; the
// game builds its lists from that order. Entries are never removed one by one,
// only all at once, so a dense vector plus an open-addressing index is enough.
// A map built in bulk whose keys came in rising order with few gaps (a
// table's ids mostly do) needs no index at all: a key's place is known to
// within the gaps, and a few halvings there find it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

// One index slot. The key sits in its slot, so a probe touches one place in
// memory.
template <class K>
struct OrderedMapSlot {
  K key{};
  std::uint32_t index = 0;  // 0 empty, else entry index + 1
};

template <class K, class V>
class OrderedMap {
  static_assert(std::is_integral_v<K>, "OrderedMap keys are integers");

 public:
  using value_type = std::pair<K, V>;
  using iterator = typename std::vector<value_type>::iterator;
  using const_iterator = typename std::vector<value_type>::const_iterator;

  OrderedMap() = default;

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

  void clear() {
    entries_.clear();
    slots_.clear();
    sorted_ = false;
    appendedInOrder_ = true;
  }

  void reserve(std::size_t n) {
    entries_.reserve(n);
    std::size_t want = 16;
    while (want < n * 2) want <<= 1;
    if (want > slots_.size()) Rehash(want);
  }

  V* find(K key) {
    std::uint32_t at = Lookup(key);
    return at ? &entries_[at - 1].second : nullptr;
  }
  const V* find(K key) const {
    std::uint32_t at = Lookup(key);
    return at ? &entries_[at - 1].second : nullptr;
  }
  bool contains(K key) const { return Lookup(key) != 0; }

  // Adds the entry when the key is new; an existing entry is left as it is.
  bool insert(K key, V value) {
    if (sorted_) {
      if (!entries_.empty() && key > entries_.back().first) {
        const std::uint64_t span = Distance(entries_.front().first, key);
        if (span - entries_.size() <= kMaxGaps) {
          entries_.emplace_back(key, std::move(value));
          gaps_ = span - (entries_.size() - 1);
          return true;
        }
      }
      if (Lookup(key)) return false;
      Rehash(SlotsFor(entries_.size() + 1));
    }
    if (slots_.empty() || (entries_.size() + 1) * 2 > slots_.size()) Rehash(slots_.empty() ? 16 : slots_.size() * 2);
    std::size_t mask = slots_.size() - 1;
    std::size_t i = Hash(key) & mask;
    while (slots_[i].index != 0) {
      if (slots_[i].key == key) return false;
      i = (i + 1) & mask;
    }
    entries_.emplace_back(key, std::move(value));
    slots_[i] = Slot{key, static_cast<std::uint32_t>(entries_.size())};
    return true;
  }

  // Bulk building: Append adds entries without indexing them; BuildIndex
  // then indexes them all. When a key repeats, the entries from the first
  // repeat on are dropped and its position is given (npos: none repeated).
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);
  void ReserveEntries(std::size_t n) { entries_.reserve(n); }
  void Append(K key, V value) {
    if (!entries_.empty() && key <= entries_.back().first) appendedInOrder_ = false;
    sorted_ = false;  // until BuildIndex
    entries_.emplace_back(key, std::move(value));
  }
  std::size_t BuildIndex(K* repeatedKey = nullptr) {
    if (appendedInOrder_ && slots_.empty() && !entries_.empty()) {
      // Rising keys repeat none; with few gaps they are found by search.
      const std::uint64_t gaps = Distance(entries_.front().first, entries_.back().first) - (entries_.size() - 1);
      if (gaps <= kMaxGaps) {
        sorted_ = true;
        gaps_ = gaps;
        return npos;
      }
    }
    sorted_ = false;
    appendedInOrder_ = true;
    const std::size_t capacity = SlotsFor(entries_.size());
    slots_.assign(capacity, Slot{});
    const std::size_t mask = capacity - 1;
    constexpr std::size_t kAhead = 16;  // probes are cache misses: fetch ahead
    for (std::size_t e = 0; e < entries_.size(); ++e) {
      if (e + kAhead < entries_.size()) __builtin_prefetch(&slots_[Hash(entries_[e + kAhead].first) & mask], 1);
      K key = entries_[e].first;
      std::size_t i = Hash(key) & mask;
      while (slots_[i].index != 0) {
        if (slots_[i].key == key) {
          if (repeatedKey) *repeatedKey = key;
          TruncateTo(e);
          return e;
        }
        i = (i + 1) & mask;
      }
      slots_[i] = Slot{key, static_cast<std::uint32_t>(e + 1)};
    }
    return npos;
  }

  V& operator[](K key) {
    if (V* v = find(key)) return *v;
    insert(key, V{});
    return entries_.back().second;
  }

  iterator begin() { return entries_.begin(); }
  iterator end() { return entries_.end(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }

  // Entry by position in insertion order.
  const value_type& at_index(std::size_t i) const { return entries_[i]; }

  friend bool operator==(const OrderedMap& a, const OrderedMap& b) { return a.entries_ == b.entries_; }

  // A map of the same keys in the same order as `other`, each value made by
  // make(key, otherValue). The index is copied, not rebuilt.
  template <class V2, class F>
  static OrderedMap MapFrom(OrderedMap<K, V2>& other, F make) {
    OrderedMap out;
    out.slots_ = other.slots_;
    out.sorted_ = other.sorted_;
    out.gaps_ = other.gaps_;
    out.entries_.reserve(other.size());
    for (auto& entry : other) out.entries_.emplace_back(entry.first, make(entry.first, entry.second));
    return out;
  }

 private:
  template <class, class>
  friend class OrderedMap;

  static std::size_t Hash(K key) {
    // splitmix64 finaliser: table keys pack small ints into both halves.
    std::uint64_t x = static_cast<std::uint64_t>(key);
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ULL;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebULL;
    x ^= x >> 31;
    return static_cast<std::size_t>(x);
  }

  static std::size_t SlotsFor(std::size_t entries) {
    std::size_t capacity = 16;
    while (capacity < entries * 2) capacity <<= 1;
    return capacity;
  }

  // Keys missing between the first and the last of a searched map: the
  // window a key's entry can be in. Six halvings at most.
  static constexpr std::uint64_t kMaxGaps = 63;

  // b - a for a <= b, in the keys' own order, without overflow.
  static std::uint64_t Distance(K a, K b) { return static_cast<std::uint64_t>(b) - static_cast<std::uint64_t>(a); }

  // Entry index + 1 of `key` in rising entries, 0 when absent. The entry of
  // a key d past the first is at d at most, and at d - gaps_ at least.
  // Out of line, so the hashed lookup stays small enough to inline.
  [[gnu::noinline]] std::uint32_t SearchSorted(K key) const {
    const std::size_t n = entries_.size();
    if (n == 0 || key < entries_.front().first) return 0;
    const std::uint64_t d = Distance(entries_.front().first, key);
    if (d > n - 1 + gaps_) return 0;
    const std::size_t hi = static_cast<std::size_t>(std::min<std::uint64_t>(d, n - 1));
    const std::size_t lo = static_cast<std::size_t>(d > gaps_ ? d - gaps_ : 0);
    // The last entry of the window not above the key, without branches.
    const value_type* at = entries_.data() + lo;
    for (std::size_t len = hi - lo + 1; len > 1;) {
      const std::size_t half = len / 2;
      at = at[half].first <= key ? at + half : at;
      len -= half;
    }
    return at->first == key ? static_cast<std::uint32_t>(at - entries_.data() + 1) : 0;
  }

  std::uint32_t Lookup(K key) const {
    if (slots_.empty()) return sorted_ ? SearchSorted(key) : 0;
    std::size_t mask = slots_.size() - 1;
    std::size_t i = Hash(key) & mask;
    while (slots_[i].index != 0) {
      if (slots_[i].key == key) return slots_[i].index;
      i = (i + 1) & mask;
    }
    return 0;
  }

  void TruncateTo(std::size_t n) {
    entries_.resize(n);
    Rehash(slots_.size());
  }

  void Rehash(std::size_t capacity) {
    sorted_ = false;
    slots_.assign(capacity, Slot{});
    std::size_t mask = capacity - 1;
    for (std::size_t e = 0; e < entries_.size(); ++e) {
      std::size_t i = Hash(entries_[e].first) & mask;
      while (slots_[i].index != 0) i = (i + 1) & mask;
      slots_[i] = Slot{entries_[e].first, static_cast<std::uint32_t>(e + 1)};
    }
  }

  using Slot = OrderedMapSlot<K>;

  std::vector<value_type> entries_;
  std::vector<Slot> slots_;
  std::uint64_t gaps_ = 0;        // while sorted_
  bool sorted_ = false;           // entries in rising key order, no slots
  bool appendedInOrder_ = true;   // every Append so far had a greater key
};
