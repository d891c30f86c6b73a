#pragma once
// The one UTF-8 decoder of the game: every text step (drawing, measuring, the
// input field, the framework's validation and repair) walks text with it.
// Well-formed means no overlongs, no surrogates and nothing past U+10FFFF; a
// malformed sequence is one U+FFFD per maximal ill-formed subpart, as common
// decoders count it, so every caller agrees on how many characters a text has.
// Pure functions; any thread.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine::utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

// The sequence starting at text[i] (i < text.size()): its code point and byte
// length when well-formed, else U+FFFD and the length of its maximal
// ill-formed subpart (at least 1).
struct Sequence {
  char32_t codePoint = 0;
  std::size_t length = 0;
  bool valid = false;
};
Sequence At(std::string_view text, std::size_t i);

// Decodes the code point at `pos`, advancing it; U+FFFD on a bad sequence.
inline char32_t Next(std::string_view s, std::size_t& pos) {
  const Sequence q = At(s, pos);
  pos += q.length;
  return q.codePoint;
}
// Code points of the text, a bad sequence counting as one.
std::size_t Count(std::string_view s);
// Byte offset of code point `index` (clamped to the end).
std::size_t Offset(std::string_view s, std::size_t index);
// The code points, bad sequences as U+FFFD.
std::u32string Decode(std::string_view s);
void Append(std::string& out, char32_t cp);

// The text after its leading byte order mark, if it has one.
inline constexpr std::string_view kBom = "\xEF\xBB\xBF";
inline std::string_view StripBom(std::string_view text) {
  return text.substr(0, kBom.size()) == kBom ? text.substr(kBom.size()) : text;
}

}  // namespace engine::utf8
