#pragma once
// The text of a table string. Invalid UTF-8 sequences become U+FFFD and every
// backslash followed by 'n' becomes a line feed; the common text (valid, no
// backslash) is recognised in one pass and stored as it stands.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

std::string DecodeTableText(const std::uint8_t* data, std::size_t size);
// The same, replacing the content of `out`.
void DecodeTableTextTo(const std::uint8_t* data, std::size_t size, std::string& out);

// True when the text may be stored as it stands: well-formed UTF-8 with no
// backslash (a "\n" in a table text becomes a line feed). False sends the
// text to DecodeTableTextTo, which is exact; so a false here may be cautious.
inline bool IsPlainTableText(const std::uint8_t* s, std::size_t n) {
  constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  constexpr std::uint64_t kBackslashes = 0x5C5C5C5C5C5C5C5CULL;
  const auto cont = [s](std::size_t k) { return (s[k] & 0xC0) == 0x80; };
  const auto word = [s](std::size_t at) {
    std::uint64_t w;
    std::memcpy(&w, s + at, 8);
    return w;
  };
  std::size_t i = 0;
  while (i < n) {
    // ASCII eight bytes at a time; any byte equal to '\\' shows in `slash`.
    while (i + 8 <= n) {
      const std::uint64_t w = word(i);
      const std::uint64_t x = w ^ kBackslashes;
      const std::uint64_t slash = (x - kOnes) & ~x & kHigh;
      const std::uint64_t high = w & kHigh;
      if ((slash | high) == 0) {
        i += 8;
        continue;
      }
      if (slash != 0 && (high == 0 || std::countr_zero(slash) < std::countr_zero(high))) return false;
      i += static_cast<std::size_t>(std::countr_zero(high)) / 8;
      break;
    }
    // A short ASCII end: the last eight bytes as one word (the ones before
    // `i` in it are checked already).
    if (i < n && n - i < 8 && n >= 8) {
      const std::uint64_t w = word(n - 8);
      const std::uint64_t x = w ^ kBackslashes;
      if ((((x - kOnes) & ~x) | w) & kHigh) {
        // not plain ASCII all the way: byte by byte below
      } else {
        return true;
      }
    }
    for (; i < n && s[i] < 0x80; ++i) {
      if (s[i] == '\\') return false;
    }
    // Runs of three-byte characters (all of CJK), one word compare each: a
    // lead byte 1110xxxx other than E0 and ED takes any two continuations.
    while (i + 4 <= n) {
      std::uint32_t w;
      std::memcpy(&w, s + i, 4);
      if (std::endian::native == std::endian::big) w = __builtin_bswap32(w);
      if ((w & 0x00C0C0F0u) != 0x008080E0u || (w & 0xFF) == 0xE0 || (w & 0xFF) == 0xED) break;
      i += 3;
    }
    // The rest of a multi-byte run: two-byte characters, or three-byte ones
    // at the very end; anything rarer goes to the exact path.
    while (i < n && s[i] >= 0x80) {
      const std::uint8_t b0 = s[i];
      if (b0 >= 0xE1 && b0 <= 0xEF && b0 != 0xED && i + 2 < n && cont(i + 1) && cont(i + 2)) {
        i += 3;
      } else if (b0 >= 0xC2 && b0 <= 0xDF && i + 1 < n && cont(i + 1)) {
        i += 2;
      } else {
        return false;
      }
    }
  }
  return true;
}

// The text of a table string into `out`, reusing its storage when it is big
// enough and otherwise sizing it exactly.
inline void StoreTableText(const std::uint8_t* p, std::size_t n, std::string& out) {
  if (!IsPlainTableText(p, n)) {
    DecodeTableTextTo(p, n, out);
    return;
  }
  if (out.capacity() < n)
    out = std::string(reinterpret_cast<const char*>(p), n);
  else
    out.assign(reinterpret_cast<const char*>(p), n);
}

