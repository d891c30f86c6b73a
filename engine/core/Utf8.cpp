/*
 * Walks UTF-8 text one sequence at a time through At, which judges the bytes; Count, Offset and
 * Decode loop over it, so they agree on where each character ends. Append goes the other way and
 * encodes one code point.
 */
#include "engine/core/Utf8.h"

#include <cstdint>

namespace engine::utf8 {

Sequence At(std::string_view text, std::size_t i) {
  const auto at = [&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
  const std::uint8_t b0 = at(i);
  if (b0 < 0x80) return {b0, 1, true};
  std::size_t need;
  char32_t cp;
  std::uint8_t lo = 0x80, hi = 0xBF;  // allowed range of the second byte
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 1, cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    need = 2, cp = b0 & 0x0F;
    if (b0 == 0xE0) lo = 0xA0;  // overlong
    if (b0 == 0xED) hi = 0x9F;  // surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 3, cp = b0 & 0x07;
    if (b0 == 0xF0) lo = 0x90;  // overlong
    if (b0 == 0xF4) hi = 0x8F;  // past U+10FFFF
  } else {
    return {kReplacement, 1, false};
  }
  for (std::size_t k = 1; k <= need; ++k) {
    if (i + k >= text.size()) return {kReplacement, k, false};
    const std::uint8_t b = at(i + k);
    // The length covers only the bytes accepted so far. E2 82 41 fails at k = 2 and returns 2, so
    // the 41 is read next as its own letter.
    if (b < (k == 1 ? lo : 0x80) || b > (k == 1 ? hi : 0xBF)) return {kReplacement, k, false};
    // Each later byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    cp = (cp << 6) | (b & 0x3F);
  }
  return {cp, need + 1, true};
}

std::size_t Count(std::string_view s) {
  std::size_t n = 0;
  // At returns a length of at least 1, even for a bad byte, so the loop always ends.
  for (std::size_t pos = 0; pos < s.size(); ++n) pos += At(s, pos).length;
  return n;
}

std::size_t Offset(std::string_view s, std::size_t index) {
  std::size_t pos = 0;
  for (std::size_t i = 0; i < index && pos < s.size(); ++i) pos += At(s, pos).length;
  return pos;
}

std::u32string Decode(std::string_view s) {
  std::u32string out;
  // Each code point takes at least one byte, so the byte count is enough room.
  out.reserve(s.size());
  for (std::size_t pos = 0; pos < s.size();) out.push_back(Next(s, pos));
  return out;
}

void Append(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace engine::utf8
