#pragma once
// UTF-8 / UTF-16 conversions for the text utilities. Malformed input never
// fails: each bad sequence becomes U+FFFD, as a text decoder would give it.
#include <cstdint>
#include <string>
#include <string_view>

namespace ZVK::Utf {

// The UTF-16 code units of a UTF-8 text (characters past U+FFFF as surrogate pairs).
std::u16string ToUtf16(std::string_view utf8);

// UTF-8 from UTF-16 code units; a lone surrogate becomes U+FFFD.
std::string FromUtf16(std::u16string_view utf16);

// UTF-8 from UTF-16 bytes in the given byte order; an odd last byte becomes U+FFFD.
std::string FromUtf16Bytes(std::string_view bytes, bool bigEndian);

void AppendUtf8(std::string& out, char32_t codePoint);

}  // namespace ZVK::Utf
