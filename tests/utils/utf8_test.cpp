// The one UTF-8 decoder: validation, repair and strict decoding agree.
#include "framework/utils/Utf8.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/utils/Utf.h"

namespace {

using namespace std::string_literals;
const std::string R = "\xEF\xBF\xBD";  // U+FFFD

TEST(Utf8, ValidationRepairAndDecodingAgree) {
  struct Case {
    const char* name;
    std::string bytes;
    bool valid;
    std::string repaired;
  } cases[] = {
      {"empty", "", true, ""},
      {"ascii", "abc", true, "abc"},
      {"two to four bytes", "\xC2\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80", true, "\xC2\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80"},
      {"largest code point", "\xF4\x8F\xBF\xBF", true, "\xF4\x8F\xBF\xBF"},
      {"nul inside", "a\0b"s, true, "a\0b"s},
      {"lone continuation", "a\x80" "b", false, "a" + R + "b"},
      {"bad lead bytes", "\xC0\xC1\xF5\xFF", false, R + R + R + R},
      {"overlong three bytes", "\xE0\x80\x80", false, R + R + R},
      {"surrogate", "\xED\xA0\x80", false, R + R + R},
      {"past U+10FFFF", "\xF4\x90\x80\x80", false, R + R + R + R},
      {"cut three-byte sequence", "\xE4\xB8", false, R},
      {"cut then ascii", "\xE4\xB8z", false, R + "z"},
      {"cut four-byte sequence", "\xF0\x9F\x98!", false, R + "!"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ZVK::Utf8::IsValid(c.bytes), c.valid) << c.name;
    EXPECT_EQ(ZVK::Utf8::Sanitize(c.bytes), c.repaired) << c.name;
    EXPECT_EQ(ZVK::Utf8::Decode(c.bytes).has_value(), c.valid) << c.name;
    // The UTF-16 conversion repairs the same way.
    EXPECT_EQ(ZVK::Utf::FromUtf16(ZVK::Utf::ToUtf16(c.bytes)), c.repaired) << c.name;
  }
  EXPECT_EQ(*ZVK::Utf8::Decode("a\xE4\xB8\xAD\xF0\x9F\x98\x80"), U"a\u4E2D\U0001F600");
}

// The word-at-a-time path: a fault at any offset of a long text is found, and
// a well-formed character at any offset is accepted.
TEST(Utf8, EveryOffsetOfALongTextIsChecked) {
  for (std::size_t at = 0; at < 40; ++at) {
    std::string text(40, 'a');
    text[at] = '\xFF';
    EXPECT_FALSE(ZVK::Utf8::IsValid(text)) << at;
    text = std::string(40, 'a');
    text.insert(at, "\xE4\xB8\xAD");
    EXPECT_TRUE(ZVK::Utf8::IsValid(text)) << at;
    text.resize(at + 2);  // cut inside the character
    EXPECT_FALSE(ZVK::Utf8::IsValid(text)) << at;
  }
}

TEST(Utf8, RepairIsCutAtACharacterBoundary) {
  EXPECT_EQ(ZVK::Utf8::Sanitize("\xFF\xFF\xFF", 7), R + R);
  EXPECT_EQ(ZVK::Utf8::Sanitize("ab\xE4\xB8\xAD", 4), "ab");
  EXPECT_EQ(ZVK::Utf8::Sanitize("abc", 2), "ab");
}

}  // namespace
