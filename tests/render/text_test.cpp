/*
 * Checks text handling from bytes to placed glyphs: colour tags are split into runs, text is
 * measured and laid out in a box, and UTF-8 is decoded. Expected values follow a fixed-advance
 * model, so widths and positions can be worked out by hand from the font size. The layout tests
 * pass one result object through several LayoutText calls, so a call has to replace what the
 * previous one left.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Text.h"

using namespace engine;

namespace {
const Color kWhite = Color::white();

TEST(RichText, ParsesColourSpans) {
  struct Case {
    const char* name;
    const char* text;
    std::vector<TextRun> runs;
  };
  const Color red{1, 0, 0, 1};
  // The fourth hex pair is alpha: 80 is 128 of 255.
  const Color halfGreen{0, 1, 0, 128 / 255.0f};
  // A colour tag with a bad value stays as text, yet its closing tag is still dropped like a stray
  // one; an unknown tag keeps both ends.
  const Case cases[] = {
      {"plain", "金币不足", {{"金币不足", kWhite}}},
      {"rgb", "获得<color=#FF0000>100</color>金币", {{"获得", kWhite}, {"100", red}, {"金币", kWhite}}},
      {"rgba", "<color=#00FF0080>绿</color>", {{"绿", halfGreen}}},
      {"nested", "<color=#FF0000>a<color=#00FF0080>b</color>c</color>",
       {{"a", red}, {"b", halfGreen}, {"c", red}}},
      {"named", "<color=red>x</color>", {{"x", red}}},
      {"unclosed colour runs to the end", "<color=#FF0000>abc", {{"abc", red}}},
      {"stray close is dropped", "a</color>b", {{"ab", kWhite}}},
      {"bad hex stays literal", "<color=#FF00>x</color>", {{"<color=#FF00>x", kWhite}}},
      {"unknown tag stays literal", "<u>x</u>", {{"<u>x</u>", kWhite}}},
      {"lone bracket", "1 < 2", {{"1 < 2", kWhite}}},
      {"bold and size are dropped", "<b>粗</b><size=40>大</size>", {{"粗大", kWhite}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ParseRichText(c.text, kWhite), c.runs);
  }
  EXPECT_EQ(StripRichText("<color=#FF0000>1</color>/<color=#00FF00FF>2</color>"), "1/2");
}

TEST(TextLayout, FixedAdvanceModelIsExact) {
  TextSettings s;
  s.fontSize = 20;
  // CJK advance by the size, ASCII by half of it; lines are one size high.
  EXPECT_EQ(MeasureText("金币", s), Vector2(40, 20));
  EXPECT_EQ(MeasureText("ab金", s), Vector2(40, 20));
  // The width is that of the widest line, 4 x 10 against 20, and two lines of 20 give the height.
  EXPECT_EQ(MeasureText("abcd\n金", s), Vector2(40, 40));
  EXPECT_EQ(MeasureText("<color=#FF0000>金币</color>", s), Vector2(40, 20));
  // With rich text off the tag's three characters are measured as text, 10 each.
  s.richText = false;
  EXPECT_EQ(MeasureText("<b>", s), Vector2(30, 20));
}

TEST(TextLayout, WrapsWordsAndCjkAndAligns) {
  TextSettings s;
  s.fontSize = 10;
  TextLayoutResult r;
  // Width 50: "hello" (25) + " " + "world" (25) does not fit; it wraps before the word.
  LayoutText("hello world", s, {0, 0, 50, 100}, r);
  // The space at the break adds no width: the first line is 25, not 30.
  EXPECT_EQ(r.lineWidths, (std::vector<float>{25, 25}));
  // CJK breaks between any two characters.
  LayoutText("一二三四五六七", s, {0, 0, 50, 100}, r);
  EXPECT_EQ(r.lineWidths, (std::vector<float>{50, 20}));
  // A word longer than the line is cut.
  LayoutText("abcdefghijkl", s, {0, 0, 50, 100}, r);
  EXPECT_EQ(r.lineWidths, (std::vector<float>{50, 10}));

  s.alignment = TextAnchor::MiddleCenter;
  LayoutText("金", s, {0, 0, 100, 100}, r);
  ASSERT_EQ(r.glyphs.size(), 1u);
  // A glyph 10 wide centred in 100 starts at (100 - 10) / 2 = 45.
  EXPECT_FLOAT_EQ(r.glyphs[0].rect.x, 45);
  EXPECT_FLOAT_EQ(r.glyphs[0].rect.y, 45);
  s.alignment = TextAnchor::LowerRight;
  LayoutText("金", s, {0, 0, 100, 100}, r);
  EXPECT_FLOAT_EQ(r.glyphs[0].rect.x, 90);
  // y counts up from the bottom of the box, so the lowest line sits at 0.
  EXPECT_FLOAT_EQ(r.glyphs[0].rect.y, 0);
}

TEST(TextLayout, ClosingPunctuationNeverStartsALine) {
  TextSettings s;
  s.fontSize = 10;
  TextLayoutResult r;
  struct Case {
    const char* text;
    std::vector<float> widths;
  } cases[] = {
      {"一二三四五。", {40, 20}},        // the last character goes down with its "。"
      {"一二三四。五", {50, 10}},        // "。" fits at the end of the line
      {"一二三四五」。", {40, 30}},      // a run of closers stays together
      {"一二三四五，六七", {40, 40}},
      {"一二三四五六", {50, 10}},        // no punctuation: unchanged
      {"。。。。。。", {50, 10}},        // nothing to carry: the run is cut
  };
  for (const Case& c : cases) {
    LayoutText(c.text, s, {0, 0, 50, 100}, r);
    EXPECT_EQ(r.lineWidths, c.widths) << c.text;
  }
}

TEST(TextLayout, TruncateKeepsWholeLinesAndSpansKeepTheirColours) {
  TextSettings s;
  s.fontSize = 10;
  s.verticalOverflow = VerticalWrap::Truncate;
  TextLayoutResult r;
  // Two lines fill 20 of the 25 units; a third would need 30, so it is left out whole.
  LayoutText("一\n二\n三", s, {0, 0, 100, 25}, r);
  EXPECT_EQ(r.lineWidths.size(), 2u);
  LayoutText("a<color=#0000FF>b</color>", s, {0, 0, 100, 100}, r);
  ASSERT_EQ(r.glyphs.size(), 2u);
  EXPECT_EQ(r.glyphs[0].color, kWhite);
  EXPECT_EQ(r.glyphs[1].color, Color(0, 0, 1, 1));
}

TEST(Utf8, MalformedBytesBecomeReplacementCharacters) {
  EXPECT_EQ(DecodeUtf8("a\xe9\x87\x91"), U"a金");
  EXPECT_EQ(DecodeUtf8("\xe9\x87"), U"\uFFFD");  // one cut-short sequence
  // Each byte of the overlong pair gets its own replacement, while the cut-short sequence above
  // gets one for both bytes.
  EXPECT_EQ(DecodeUtf8("\xc0\x80"), U"\uFFFD\uFFFD");  // overlong
}

}  // namespace
