#pragma once
// UTF-8 checks for text that arrives from the network.
#include <string>
#include <string_view>

namespace net {

// True when the bytes are well-formed UTF-8 (no overlongs, no surrogates, at most U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

// The bytes with every malformed sequence replaced by U+FFFD (one per maximal
// ill-formed subpart, as decoders commonly do). Well-formed text is returned
// unchanged. Replacements make text longer; the result is cut at a character
// boundary so that it never exceeds maxBytes.
std::string SanitizeUtf8(std::string_view bytes, size_t maxBytes = static_cast<size_t>(-1));

}  // namespace net
