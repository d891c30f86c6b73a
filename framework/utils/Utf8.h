#pragma once
// UTF-8 decoding, written once: validation (a word at a time over ASCII),
// one-sequence steps, repair with U+FFFD and strict decoding to code points.
// Well-formed means no overlongs, no surrogates and nothing past U+10FFFF.
// Pure functions; any thread.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace ZVK::Utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;
inline constexpr std::string_view kReplacementBytes = "\xEF\xBF\xBD";

// The sequence starting at text[i] (i < text.size()). A well-formed one gives
// its code point and byte length; a malformed one gives U+FFFD and the length
// of its maximal ill-formed subpart (at least 1), as common decoders count it.
struct Sequence {
  char32_t codePoint = 0;
  std::size_t length = 0;
  bool valid = false;
};
Sequence Next(std::string_view text, std::size_t i);

// True when the whole text is well-formed. ASCII text is checked inline, a
// word at a time (the last word overlaps the one before it); text with other
// bytes goes on to the full check.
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
