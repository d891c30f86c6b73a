#pragma once
// Hand-made table bytes for the tests: hex text, and a small builder that
// spells out every tag itself (never the table compiler's writer).
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace testbytes {

inline std::vector<std::uint8_t> Hex(std::string_view text) {
  std::vector<std::uint8_t> out;
  int hi = -1;
  for (char c : text) {
    int v;
    if (c >= '0' && c <= '9') v = c - '0';
    else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
    else continue;
    if (hi < 0) {
      hi = v;
    } else {
      out.push_back(static_cast<std::uint8_t>(hi * 16 + v));
      hi = -1;
    }
  }
  return out;
}

class Bytes {
 public:
  Bytes& U8(std::uint8_t v) { b_.push_back(v); return *this; }
  Bytes& I32(std::int32_t v) { return Le(static_cast<std::uint32_t>(v), 4); }
  Bytes& U64(std::uint64_t v) { return Le(v, 8); }
  // INT values always with the 4-byte tag.
  Bytes& Int(std::int32_t v) { U8(4); return Le(static_cast<std::uint32_t>(v), 4); }
  Bytes& Float(float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, 4);
    return Le(bits, 4);
  }
  Bytes& Str(std::string_view s) {
    I32(static_cast<std::int32_t>(s.size()));
    b_.insert(b_.end(), s.begin(), s.end());
    return *this;
  }
  Bytes& IntList(std::initializer_list<int> v) {
    I32(static_cast<std::int32_t>(v.size()));
    for (int x : v) Int(x);
    return *this;
  }
  Bytes& Append(const std::vector<std::uint8_t>& more) {
    b_.insert(b_.end(), more.begin(), more.end());
    return *this;
  }
  // A row record: key, byte count, value bytes.
  Bytes& Row(std::uint64_t key, const Bytes& values) {
    U64(key);
    I32(static_cast<std::int32_t>(values.b_.size()));
    return Append(values.b_);
  }
  // A descriptor: isBase, isList, define, fieldType.
  Bytes& Field(bool isList, std::uint8_t define, std::uint8_t type) {
    U8(1).U8(isList ? 1 : 0).U8(define).U8(type);
    return *this;
  }
  const std::vector<std::uint8_t>& bytes() const { return b_; }
  operator std::vector<std::uint8_t>() const { return b_; }

 private:
  Bytes& Le(std::uint64_t v, int width) {
    for (int i = 0; i < width; ++i) b_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    return *this;
  }
  std::vector<std::uint8_t> b_;
};

// Type codes of the descriptors.
constexpr std::uint8_t kInt = 3, kFloat = 4, kString = 6;

}  // namespace testbytes
