#pragma once
// The texts and lists of table records. A record decoded from a table reads
// its texts where they stand in the table's bytes and keeps its lists (and
// any text that needed repair) in memory shared by every record decoded with
// it (an arena), so a row costs no allocation per value; a record copied, or
// filled in by hand, owns its values, so records stay plain values that
// outlive the read they were copied from.
#include <algorithm>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <mutex>
#include <new>
#include <ostream>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// Memory for the values of records decoded together; all of it is freed
// with the arena. Chunks may be taken from any thread.
class RecordArena {
 public:
  RecordArena() = default;
  ~RecordArena();
  RecordArena(const RecordArena&) = delete;
  RecordArena& operator=(const RecordArena&) = delete;

  // A fresh chunk of `bytes` (aligned for any value); throws std::bad_alloc.
  char* NewChunk(std::size_t bytes);

 private:
  struct Chunk {
    void* memory;
    std::size_t bytes;
  };
  std::mutex mutex_;
  Chunk first_{nullptr, 0};  // most arenas (a record decoded alone) need one
  std::vector<Chunk> more_;
};

class RecordText;
template <class T>
class RecordList;

// One thread's place in an arena: values are cut off its current chunk, and
// a chunk that runs out is followed by a new one at least as big.
class RecordArenaCursor {
 public:
  RecordArenaCursor(RecordArena& arena, std::size_t chunkBytes)
      : arena_(arena), chunkBytes_(std::max<std::size_t>(chunkBytes, 256)) {}
  RecordArenaCursor(const RecordArenaCursor&) = delete;
  RecordArenaCursor& operator=(const RecordArenaCursor&) = delete;

  // A copy of the text in the arena.
  class RecordText Keep(const char* text, std::size_t n);
  // A copy of the values in the arena.
  template <class T>
  class RecordList<T> Keep(std::span<const T> values);

  template <class U>
  U* Take(std::size_t n) {
    std::uintptr_t at = (next_ + alignof(U) - 1) & ~(std::uintptr_t{alignof(U)} - 1);
    if (n > (end_ - std::min(at, end_)) / sizeof(U)) {
      Refill(n * sizeof(U) + alignof(U));
      at = (next_ + alignof(U) - 1) & ~(std::uintptr_t{alignof(U)} - 1);
    }
    next_ = at + n * sizeof(U);
    return reinterpret_cast<U*>(at);
  }

 private:
  void Refill(std::size_t atLeast) {
    if (atLeast > (std::size_t{1} << 40)) throw std::bad_alloc();
    const std::size_t bytes = std::max(chunkBytes_, atLeast);
    char* chunk = arena_.NewChunk(bytes);
    next_ = reinterpret_cast<std::uintptr_t>(chunk);
    end_ = next_ + bytes;
  }

  RecordArena& arena_;
  std::size_t chunkBytes_;
  std::uintptr_t next_ = 0;
  std::uintptr_t end_ = 0;
};

// A record's text: read like a std::string (and turned into one wherever a
// std::string is wanted). Not NUL-terminated: there is no c_str(); a C
// interface gets str().c_str().
class RecordText {
 public:
  using size_type = std::size_t;
  using value_type = char;
  using const_iterator = const char*;
  using iterator = const char*;
  static constexpr size_type npos = std::string_view::npos;

  RecordText() noexcept = default;
  RecordText(const char* text) : RecordText(std::string_view(text)) {}
  // Explicit, so that `c ? record.text : someString` is a std::string.
  explicit RecordText(std::string_view text) { Own(text); }
  explicit RecordText(const std::string& text) : RecordText(std::string_view(text)) {}
  RecordText(const RecordText& other) { Own(other.view()); }
  RecordText(RecordText&& other) noexcept : data_(other.data_), size_(other.size_), owned_(other.owned_) {
    other.data_ = kEmpty;
    other.size_ = 0;
    other.owned_ = false;
  }
  RecordText& operator=(const RecordText& other) {
    if (this != &other) Replace(other.view());
    return *this;
  }
  RecordText& operator=(RecordText&& other) noexcept {
    if (this != &other) {
      Release();
      data_ = other.data_, size_ = other.size_, owned_ = other.owned_;
      other.data_ = kEmpty, other.size_ = 0, other.owned_ = false;
    }
    return *this;
  }
  RecordText& operator=(std::string_view text) {
    Replace(text);
    return *this;
  }
  RecordText& operator=(const std::string& text) { return *this = std::string_view(text); }
  RecordText& operator=(const char* text) { return *this = std::string_view(text); }
  ~RecordText() { Release(); }

  // A text whose bytes live elsewhere (the table's bytes, an arena) for as
  // long as it does.
  static RecordText Borrow(const char* data, std::size_t size) noexcept {
    RecordText t;
    t.data_ = data;
    t.size_ = static_cast<std::uint32_t>(size);
    return t;
  }

  const char* data() const noexcept { return data_; }
  size_type size() const noexcept { return size_; }
  size_type length() const noexcept { return size_; }
  bool empty() const noexcept { return size_ == 0; }
  const char* begin() const noexcept { return data_; }
  const char* end() const noexcept { return data_ + size_; }
  const char* cbegin() const noexcept { return begin(); }
  const char* cend() const noexcept { return end(); }
  char operator[](size_type i) const noexcept { return data_[i]; }
  char front() const noexcept { return data_[0]; }
  char back() const noexcept { return data_[size_ - 1]; }

  std::string_view view() const noexcept { return {data_, size_}; }
  std::string str() const { return std::string(data_, size_); }
  operator std::string_view() const noexcept { return view(); }
  operator std::string() const { return str(); }

  size_type find(std::string_view s, size_type pos = 0) const noexcept { return view().find(s, pos); }
  size_type find(char c, size_type pos = 0) const noexcept { return view().find(c, pos); }
  size_type rfind(std::string_view s, size_type pos = npos) const noexcept { return view().rfind(s, pos); }
  size_type rfind(char c, size_type pos = npos) const noexcept { return view().rfind(c, pos); }
  size_type find_first_of(std::string_view s, size_type pos = 0) const noexcept {
    return view().find_first_of(s, pos);
  }
  size_type find_last_of(std::string_view s, size_type pos = npos) const noexcept {
    return view().find_last_of(s, pos);
  }
  bool starts_with(std::string_view s) const noexcept { return view().starts_with(s); }
  bool ends_with(std::string_view s) const noexcept { return view().ends_with(s); }
  bool contains(std::string_view s) const noexcept { return view().find(s) != npos; }
  std::string substr(size_type pos = 0, size_type n = npos) const { return std::string(view().substr(pos, n)); }
  int compare(std::string_view s) const noexcept { return view().compare(s); }

  friend bool operator==(const RecordText& a, const RecordText& b) noexcept { return a.view() == b.view(); }
  friend bool operator==(const RecordText& a, std::string_view b) noexcept { return a.view() == b; }
  friend bool operator==(const RecordText& a, const std::string& b) noexcept { return a.view() == b; }
  friend bool operator==(const RecordText& a, const char* b) noexcept { return a.view() == b; }
  friend std::strong_ordering operator<=>(const RecordText& a, const RecordText& b) noexcept {
    return a.view() <=> b.view();
  }
  friend std::strong_ordering operator<=>(const RecordText& a, std::string_view b) noexcept {
    return a.view() <=> b;
  }
  friend std::string operator+(const RecordText& a, const RecordText& b) { return Join(a.view(), b.view()); }
  friend std::string operator+(const RecordText& a, std::string_view b) { return Join(a.view(), b); }
  friend std::string operator+(std::string_view a, const RecordText& b) { return Join(a, b.view()); }
  friend std::string operator+(const RecordText& a, const std::string& b) { return Join(a.view(), b); }
  friend std::string operator+(const std::string& a, const RecordText& b) { return Join(a, b.view()); }
  friend std::string operator+(const RecordText& a, const char* b) { return Join(a.view(), b); }
  friend std::string operator+(const char* a, const RecordText& b) { return Join(a, b.view()); }
  friend std::string operator+(const RecordText& a, char b) { return Join(a.view(), std::string_view(&b, 1)); }
  friend std::string operator+(char a, const RecordText& b) { return Join(std::string_view(&a, 1), b.view()); }
  friend std::string operator+(std::string&& a, const RecordText& b) { return std::move(a.append(b.view())); }
  friend std::ostream& operator<<(std::ostream& out, const RecordText& t) { return out << t.view(); }

 private:
  static constexpr const char* kEmpty = "";

  static std::string Join(std::string_view a, std::string_view b) {
    std::string s;
    s.reserve(a.size() + b.size());
    s.append(a).append(b);
    return s;
  }
  void Own(std::string_view text) {
    if (text.empty()) return;
    char* copy = new char[text.size()];
    std::memcpy(copy, text.data(), text.size());
    data_ = copy;
    size_ = static_cast<std::uint32_t>(text.size());
    owned_ = true;
  }
  void Replace(std::string_view text) {
    // The new text may be a part of the old one.
    RecordText next(text);
    *this = std::move(next);
  }
  void Release() noexcept {
    if (owned_) delete[] data_;
  }

  const char* data_ = kEmpty;
  std::uint32_t size_ = 0;
  bool owned_ = false;
};

namespace record_values_detail {
template <class T>
struct Plain {
  using type = T;
};
template <>
struct Plain<RecordText> {
  using type = std::string;
};
}  // namespace record_values_detail

// A record's list: read like a std::vector (and turned into one wherever a
// std::vector is wanted); a list of texts turns into one of std::string.
template <class T>
class RecordList {
 public:
  using value_type = T;
  using size_type = std::size_t;
  using const_iterator = const T*;
  using iterator = const T*;
  using const_reference = const T&;
  using reference = const T&;
  using PlainVector = std::vector<typename record_values_detail::Plain<T>::type>;

  RecordList() noexcept = default;
  RecordList(std::initializer_list<T> values) { Own(values.begin(), values.size()); }
  template <class U>
    requires std::is_constructible_v<T, const U&>
  explicit RecordList(const std::vector<U>& values) {
    Own(values.data(), values.size());
  }
  RecordList(const RecordList& other) { Own(other.data_, other.size_); }
  RecordList(RecordList&& other) noexcept : data_(other.data_), size_(other.size_), owned_(other.owned_) {
    other.data_ = nullptr, other.size_ = 0, other.owned_ = false;
  }
  RecordList& operator=(const RecordList& other) {
    if (this != &other) {
      RecordList next(other);
      *this = std::move(next);
    }
    return *this;
  }
  RecordList& operator=(RecordList&& other) noexcept {
    if (this != &other) {
      Release();
      data_ = other.data_, size_ = other.size_, owned_ = other.owned_;
      other.data_ = nullptr, other.size_ = 0, other.owned_ = false;
    }
    return *this;
  }
  template <class U>
    requires std::is_constructible_v<T, const U&>
  RecordList& operator=(const std::vector<U>& values) {
    RecordList next(values);
    return *this = std::move(next);
  }
  RecordList& operator=(std::initializer_list<T> values) {
    RecordList next(values);
    return *this = std::move(next);
  }
  ~RecordList() { Release(); }

  // A list whose elements live in an arena for as long as it does.
  static RecordList Borrow(const T* data, std::size_t size) noexcept {
    RecordList l;
    l.data_ = data;
    l.size_ = static_cast<std::uint32_t>(size);
    return l;
  }

  const T* data() const noexcept { return data_; }
  size_type size() const noexcept { return size_; }
  bool empty() const noexcept { return size_ == 0; }
  const T* begin() const noexcept { return data_; }
  const T* end() const noexcept { return data_ + size_; }
  const T* cbegin() const noexcept { return begin(); }
  const T* cend() const noexcept { return end(); }
  const T& operator[](size_type i) const noexcept { return data_[i]; }
  const T& at(size_type i) const {
    if (i >= size_) throw std::out_of_range("RecordList::at");
    return data_[i];
  }
  const T& front() const noexcept { return data_[0]; }
  const T& back() const noexcept { return data_[size_ - 1]; }

  std::span<const T> span() const noexcept { return {data_, size_}; }
  operator std::span<const T>() const noexcept { return span(); }
  PlainVector vec() const { return PlainVector(begin(), end()); }
  operator PlainVector() const { return vec(); }

  friend bool operator==(const RecordList& a, const RecordList& b) noexcept {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }
  template <class U>
  friend bool operator==(const RecordList& a, const std::vector<U>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }

 private:
  template <class U>
  void Own(const U* values, std::size_t n) {
    if (n == 0) return;
    T* copy = static_cast<T*>(::operator new(n * sizeof(T), std::align_val_t{alignof(T)}));
    std::size_t made = 0;
    try {
      for (; made < n; ++made) ::new (static_cast<void*>(copy + made)) T(values[made]);
    } catch (...) {
      Destroy(copy, made);
      throw;
    }
    data_ = copy;
    size_ = static_cast<std::uint32_t>(n);
    owned_ = true;
  }
  static void Destroy(T* values, std::size_t n) noexcept {
    for (std::size_t i = 0; i < n; ++i) values[i].~T();
    ::operator delete(static_cast<void*>(values), std::align_val_t{alignof(T)});
  }
  void Release() noexcept {
    if (owned_) Destroy(const_cast<T*>(data_), size_);
  }

  const T* data_ = nullptr;
  std::uint32_t size_ = 0;
  bool owned_ = false;
};

// Texts are short: copied inline, in overlapping words, rather than by a
// call per text.
inline RecordText RecordArenaCursor::Keep(const char* text, std::size_t n) {
  if (n == 0) return {};
  char* at = Take<char>(n);
  const auto copy = [](char* to, const char* from, auto word) {
    std::memcpy(&word, from, sizeof word);
    std::memcpy(to, &word, sizeof word);
  };
  if (n >= 16) {
    struct Block {
      std::uint64_t a, b;
    };
    for (std::size_t i = 0; i + 16 < n; i += 16) copy(at + i, text + i, Block{});
    copy(at + n - 16, text + n - 16, Block{});
  } else if (n >= 8) {
    copy(at, text, std::uint64_t{});
    copy(at + n - 8, text + n - 8, std::uint64_t{});
  } else if (n >= 4) {
    copy(at, text, std::uint32_t{});
    copy(at + n - 4, text + n - 4, std::uint32_t{});
  } else {
    for (std::size_t i = 0; i < n; ++i) at[i] = text[i];
  }
  return RecordText::Borrow(at, n);
}

template <class T>
RecordList<T> RecordArenaCursor::Keep(std::span<const T> values) {
  static_assert(std::is_trivially_copyable_v<T>);
  if (values.empty()) return {};
  T* at = Take<T>(values.size());
  std::memcpy(at, values.data(), values.size_bytes());
  return RecordList<T>::Borrow(at, values.size());
}
