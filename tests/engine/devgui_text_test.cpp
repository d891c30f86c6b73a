// The developer window's font takes the characters its texts name; only
// well-formed ones count, so an overlong form never smuggles in a glyph.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "engine/devgui/DevGui.h"

namespace {

TEST(DevGuiText, OnlyWellFormedCharactersPastAsciiBecomeGlyphs) {
  struct Case {
    const char* name;
    std::string text;
    std::u32string added;
  };
  const Case cases[] = {
      {"ASCII needs nothing", "abc", U""},
      {"two CJK characters", "\xE5\x9C\xB0\xE5\x9B\xBE", U"\u56FE\u5730"},  // in code point order
      {"overlong two-byte slash", "\xC0\xAF", U""},
      {"overlong three-byte e-acute", "\xE0\x83\xA9", U""},
      {"the same e-acute well formed", "\xC3\xA9", U"\u00E9"},
      {"a surrogate", "\xED\xA0\x80", U""},
      {"cut short, then a character", "\xE5\x9C" "\xE5\x86\x9C", U"\u519C"},
      {"past the font's range", "\xF0\x9F\x8C\xBE", U""},
  };
  for (const Case& c : cases) {
    const std::u32string before = engine::DevGui::Glyphs();
    engine::DevGui::UseText(c.text);
    const std::u32string after = engine::DevGui::Glyphs();
    std::u32string added;
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(added));
    EXPECT_EQ(added, c.added) << c.name;
  }
}

}  // namespace
