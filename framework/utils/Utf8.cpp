#include "framework/utils/Utf8.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace ZVK::Utf8 {

bool IsValidNonAscii(std::string_view text) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
  const std::size_t n = text.size();
  const auto word = [&](std::size_t at) {
    std::uint64_t w;
    std::memcpy(&w, text.data() + at, 8);
    return w;
  };
  std::size_t i = 0;
  while (i < n) {
    // ASCII runs eight bytes at a time.
    while (i + 8 <= n) {
      const std::uint64_t high = word(i) & kHighBits;
      if (high != 0) {
        if constexpr (std::endian::native == std::endian::little) i += std::countr_zero(high) / 8;
        break;
      }
      i += 8;
    }
    while (i < n && static_cast<std::uint8_t>(text[i]) < 0x80) ++i;
    // Then the multi-byte sequences that follow, until ASCII again. Two- and
    // three-byte sequences whose lead byte allows any continuation (CJK text)
    // are checked inline; the rest go through Next.
    while (i < n && static_cast<std::uint8_t>(text[i]) >= 0x80) {
      const auto b0 = static_cast<std::uint8_t>(text[i]);
      const auto cont = [&](std::size_t k) { return (static_cast<std::uint8_t>(text[k]) & 0xC0) == 0x80; };
      if (b0 >= 0xE1 && b0 <= 0xEF && b0 != 0xED && i + 2 < n && cont(i + 1) && cont(i + 2)) {
        i += 3;
        continue;
      }
      if (b0 >= 0xC2 && b0 <= 0xDF && i + 1 < n && cont(i + 1)) {
        i += 2;
        continue;
      }
      const Sequence s = Next(text, i);
      if (!s.valid) return false;
      i += s.length;
    }
  }
  return true;
}

std::string Sanitize(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes && IsValid(text)) return std::string(text);
  std::string out;
  out.reserve(std::min(text.size() + 8, maxBytes));
  for (std::size_t i = 0; i < text.size();) {
    const Sequence s = Next(text, i);
    const std::string_view piece = s.valid ? text.substr(i, s.length) : kReplacementBytes;
    if (out.size() + piece.size() > maxBytes) break;
    out.append(piece);
    i += s.length;
  }
  return out;
}

std::optional<std::u32string> Decode(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const Sequence s = Next(text, i);
    if (!s.valid) return std::nullopt;
    out.push_back(s.codePoint);
    i += s.length;
  }
  return out;
}

}  // namespace ZVK::Utf8
