// The one UTF-8 decoder: validation, repair and strict decoding agree.
#include "framework/utils/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

namespace {

// The decoder's own verdict, one sequence at a time: the reference for the
// block check.
bool DecodesStrictly(const std::string& text) { return ZVK::Utf8::Decode(text).has_value(); }

}  // namespace

// Every pair of first two bytes, followed by two continuation bytes, at
// offsets on both sides of a sixteen-byte block edge, and cut short at the
// end of texts of many lengths: the check agrees with the decoder.
TEST(Utf8, BlockCheckAgreesWithTheDecoderOnEveryLeadPair) {
  const std::size_t offsets[] = {0, 13, 14, 15, 16, 31};
  // Every second byte that is not ASCII, and three that are.
  std::vector<int> secondBytes{0x00, 0x41, 0x7F};
  for (int b = 0x80; b <= 0xFF; ++b) secondBytes.push_back(b);
  for (int b0 = 0x80; b0 <= 0xFF; ++b0) {
    for (int b1 : secondBytes) {
      const std::string seq{static_cast<char>(b0), static_cast<char>(b1), '\x80', '\x80'};
      for (std::size_t at : offsets) {
        std::string text(36, 'a');
        text.replace(at, seq.size(), seq);
        ASSERT_EQ(ZVK::Utf8::IsValid(text), DecodesStrictly(text)) << std::hex << b0 << ' ' << b1 << " at " << at;
      }
      // Cut after 1..4 bytes, ending short texts and texts whose last block
      // holds 10 to 16 bytes.
      for (std::size_t before : {0, 3, 12, 13, 14, 28}) {
        for (std::size_t keep = 1; keep <= seq.size(); ++keep) {
          const std::string text = std::string(before, 'a') + seq.substr(0, keep);
          ASSERT_EQ(ZVK::Utf8::IsValid(text), DecodesStrictly(text))
              << std::hex << b0 << ' ' << b1 << " cut " << keep << " after " << before;
        }
      }
    }
  }
}

// Texts built at random from well-formed and broken pieces, 1 to 200 bytes.
TEST(Utf8, BlockCheckAgreesWithTheDecoderOnMixedTexts) {
  const std::string pieces[] = {"a", "z{", "\xC2\xA9", "\xE6\x9D\xBE", "\xEF\xBC\x8C", "\xF0\x9F\x8C\xB2",
                                "\xF4\x8F\xBF\xBF", "\xE4\xB8", "\x80", "\xED\xA0\x80", "\xC1\xBF", "\xF8"};
  uint32_t seed = 12345;
  auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  int invalid = 0;
  for (int round = 0; round < 20000; ++round) {
    const std::size_t want = 1 + next() % 200;
    const bool clean = next() % 2 == 0;  // half of them with well-formed pieces only
    std::string text;
    while (text.size() < want) text += pieces[next() % (clean ? 7 : std::size(pieces))];
    const bool valid = DecodesStrictly(text);
    invalid += !valid;
    ASSERT_EQ(ZVK::Utf8::IsValid(text), valid) << round;
  }
  EXPECT_GT(invalid, 5000);
}
