#pragma once
// UTF-8 for the game's data: validation (a word at a time over ASCII), repair
// with U+FFFD and strict decoding to code points, on the engine's one decoder
// (engine/core/Utf8.h), so both count a text's characters alike.
// Pure functions; any thread.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Utf8.h"

namespace ZVK::Utf8 {

inline constexpr char32_t kReplacement = engine::utf8::kReplacement;
inline constexpr std::string_view kReplacementBytes = "\xEF\xBF\xBD";

// The sequence starting at text[i] (i < text.size()).
using Sequence = engine::utf8::Sequence;
inline Sequence Next(std::string_view text, std::size_t i) { return engine::utf8::At(text, i); }

// True when the whole text is well-formed. ASCII text is checked inline, a
// word at a time (the last word overlaps the one before it); text with other
// bytes goes on to the full check (sixteen bytes at a time with SSE2).
bool IsValidNonAscii(std::string_view text);
inline bool IsValid(std::string_view text) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
  const std::size_t n = text.size();
  std::uint64_t any = 0;
  if (n >= 8) {
    std::memcpy(&any, text.data() + n - 8, 8);
    for (std::size_t at = 0; at + 8 <= n; at += 8) {
      std::uint64_t w;
      std::memcpy(&w, text.data() + at, 8);
      any |= w;
    }
  } else {
    for (char c : text) any |= static_cast<std::uint8_t>(c);
  }
  return (any & kHighBits) == 0 || IsValidNonAscii(text);
}

// The text with every maximal ill-formed subpart replaced by U+FFFD. The
// result is cut at a character boundary so that it never exceeds maxBytes.
std::string Sanitize(std::string_view text, std::size_t maxBytes = std::string::npos);

// The code points of the text; nothing when it is not well-formed.
std::optional<std::u32string> Decode(std::string_view text);

}  // namespace ZVK::Utf8
