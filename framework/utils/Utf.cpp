/*
 * Converts text between UTF-8 and UTF-16 one code point at a time. ToUtf16 decodes with
 * NextCodePoint; FromUtf16 joins surrogate pairs and encodes with AppendUtf8. FromUtf16Bytes
 * builds units from byte pairs and hands them to FromUtf16, so surrogates are judged in one place.
 */
#include "framework/utils/Utf.h"

#include "framework/utils/Utf8.h"

namespace ZVK::Utf {
namespace {
constexpr char32_t kReplacement = Utf8::kReplacement;

// Decodes one code point at text[i], advancing i; a malformed sequence gives
// U+FFFD for its maximal ill-formed subpart.
char32_t NextCodePoint(std::string_view text, std::size_t& i) {
  const Utf8::Sequence s = Utf8::Next(text, i);
  i += s.length;
  return s.codePoint;
}

}  // namespace

void AppendUtf8(std::string& out, char32_t cp) { engine::utf8::Append(out, cp); }

std::u16string ToUtf16(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const char32_t cp = NextCodePoint(utf8, i);
    // U+1F600 gives v = 0xF600, so the units are 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 =
    // 0xDE00.
    if (cp >= 0x10000) {
      const char32_t v = cp - 0x10000;
      out += static_cast<char16_t>(0xD800 + (v >> 10));
      out += static_cast<char16_t>(0xDC00 + (v & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

std::string FromUtf16(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    const char16_t unit = utf16[i];
    // The pair test comes first and checks i + 1 before reading it. A high surrogate without a low
    // one falls to the next branch, and the unit after it is judged on its own.
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
        utf16[i + 1] <= 0xDFFF) {
      const char32_t cp = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
      AppendUtf8(out, cp);
      ++i;
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      AppendUtf8(out, kReplacement);
    } else {
      AppendUtf8(out, unit);
    }
  }
  return out;
}

std::string FromUtf16Bytes(std::string_view bytes, bool bigEndian) {
  std::u16string units;
  units.reserve(bytes.size() / 2);
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto b0 = static_cast<unsigned char>(bytes[i]);
    const auto b1 = static_cast<unsigned char>(bytes[i + 1]);
    units += static_cast<char16_t>(bigEndian ? (b0 << 8) | b1 : (b1 << 8) | b0);
  }
  std::string out = FromUtf16(units);
  if (bytes.size() % 2 != 0) AppendUtf8(out, kReplacement);
  return out;
}

}  // namespace ZVK::Utf
