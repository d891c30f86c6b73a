/*
 * SequenceAt judges one sequence and reports its length or how many bytes to skip. IsValidUtf8
 * stops at the first bad one, while SanitizeUtf8 replaces it and carries on.
 */
#include "net/protocol/Utf8.h"

#include <algorithm>
#include <cstdint>

namespace net {
namespace {

// Length of the well-formed sequence starting at i, or 0 with `bad` set to the
// number of bytes that form the maximal ill-formed subpart.
size_t SequenceAt(std::string_view s, size_t i, size_t& bad) {
  const auto b0 = static_cast<uint8_t>(s[i]);
  bad = 1;
  if (b0 < 0x80) return 1;
  size_t need;
  // Only the second byte's range narrows: the raised lows shut out overlongs, ED's lower high
  // surrogates, and F4's anything past U+10FFFF.
  uint8_t lo = 0x80, hi = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 1;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    need = 2;
    if (b0 == 0xE0) lo = 0xA0;
    if (b0 == 0xED) hi = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 3;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  for (size_t k = 1; k <= need; ++k) {
    if (i + k >= s.size()) {
      bad = k;
      return 0;
    }
    const auto b = static_cast<uint8_t>(s[i + k]);
    const uint8_t l = (k == 1) ? lo : 0x80;
    const uint8_t h = (k == 1) ? hi : 0xBF;
    if (b < l || b > h) {
      // E2 82 41 fails at k = 2, so E2 82 is one bad run and 41 is read afresh.
      bad = k;
      return 0;
    }
  }
  return need + 1;
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
  size_t i = 0;
  while (i < bytes.size()) {
    if (static_cast<uint8_t>(bytes[i]) < 0x80) {
      ++i;
      continue;
    }
    size_t bad = 0;
    const size_t n = SequenceAt(bytes, i, bad);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

std::string SanitizeUtf8(std::string_view bytes, size_t maxBytes) {
  if (bytes.size() <= maxBytes && IsValidUtf8(bytes)) return std::string(bytes);
  std::string out;
  out.reserve(std::min(bytes.size() + 8, maxBytes));
  size_t i = 0;
  while (i < bytes.size()) {
    size_t bad = 0;
    const size_t n = SequenceAt(bytes, i, bad);
    const std::string_view piece = n > 0 ? bytes.substr(i, n) : std::string_view("\xEF\xBF\xBD");
    // Tested before appending, so a character goes in whole or not at all: with maxBytes 4, "abc"
    // and a two-byte character yield "abc".
    if (out.size() + piece.size() > maxBytes) break;
    out.append(piece);
    i += n > 0 ? n : bad;
  }
  return out;
}

}  // namespace net
