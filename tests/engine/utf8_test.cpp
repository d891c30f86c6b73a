// Every text step counts a text's characters alike: drawing (DecodeUtf8),
// measuring and the input field (engine::utf8), and the framework's check and
// repair (ZVK::Utf8). A malformed sequence is one U+FFFD per maximal
// ill-formed subpart; the expected counts are worked out by hand from that rule.
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>

#include "engine/core/Utf8.h"
#include "engine/render/Text.h"
#include "framework/utils/StringUtil.h"
#include "framework/utils/Utf8.h"
#include "framework/utils/XMLTool.h"

namespace {

struct Case {
  const char* name;
  std::string bytes;
  std::u32string codePoints;
};

const Case kCases[] = {
    {"ascii and CJK", "a\xE9\x87\x91", U"a\u91D1"},
    {"four-byte character", "\xF0\x9F\x98\x80", U"\U0001F600"},
    {"a three-byte character cut short is one bad sequence", "\xE9\x87", U"\uFFFD"},
    {"cut short before ascii", "\xE9\x87" "a", U"\uFFFDa"},
    {"CJK then a cut character", "\xE4\xBD\xA0\xE5\xA5", U"\u4F60\uFFFD"},
    {"two-byte overlong: a bad lead and a lone continuation", "\xC0\x80", U"\uFFFD\uFFFD"},
    {"four-byte overlong", "\xF0\x80\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
    // Two encoded surrogates: the decoders disagreed here (2 against 6).
    {"encoded surrogate pair", "\xED\xA0\x80\xED\xB0\x80", std::u32string(6, U'\uFFFD')},
    {"past U+10FFFF", "\xF4\x90\x80\x80", std::u32string(4, U'\uFFFD')},
    {"lone continuation bytes", "\x80\xBF", U"\uFFFD\uFFFD"},
    {"bytes that never lead", "\xF8\xFF" "b", U"\uFFFD\uFFFDb"},
};

TEST(Utf8, EveryTextStepCountsTheSameCharacters) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(engine::utf8::Decode(c.bytes), c.codePoints);
    EXPECT_EQ(engine::DecodeUtf8(c.bytes), c.codePoints);
    EXPECT_EQ(engine::utf8::Count(c.bytes), c.codePoints.size());
    EXPECT_EQ(engine::utf8::Offset(c.bytes, c.codePoints.size()), c.bytes.size());
    // The repair keeps the characters and puts one replacement per bad sequence.
    std::string repaired;
    for (char32_t cp : c.codePoints) engine::utf8::Append(repaired, cp);
    EXPECT_EQ(ZVK::Utf8::Sanitize(c.bytes), repaired);
    const bool wellFormed = c.codePoints.find(U'\uFFFD') == std::u32string::npos;
    EXPECT_EQ(ZVK::Utf8::IsValid(c.bytes), wellFormed);
  }
}

// Every reader drops one leading byte order mark and nothing else. The text
// utilities keep a text that is only the mark (their mark goes when more follows).
TEST(Utf8, EveryReaderDropsTheSameByteOrderMark) {
  struct BomCase {
    const char* name;
    std::string in, out;
  } cases[] = {
      {"no mark", "abc", "abc"},
      {"a mark before text", "\xEF\xBB\xBF" "abc", "abc"},
      {"a mark alone", "\xEF\xBB\xBF", ""},
      {"a cut mark stays", "\xEF\xBB", "\xEF\xBB"},
      {"only the first mark goes", "\xEF\xBB\xBF\xEF\xBB\xBF" "a", "\xEF\xBB\xBF" "a"},
      {"a mark after text stays", "a\xEF\xBB\xBF", "a\xEF\xBB\xBF"},
  };
  for (const BomCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(engine::utf8::StripBom(c.in), c.out);
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(c.in.data()), c.in.size());
    const std::string utilities = c.in == "\xEF\xBB\xBF" ? c.in : c.out;
    EXPECT_EQ(ZVK::StringUtil::GetStringWithoutBOM(bytes), utilities);
    EXPECT_EQ(ZVK::XMLTool::ToString(bytes), utilities);
  }
}

}  // namespace
