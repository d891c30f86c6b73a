/*
 * Turns a string into positioned, coloured glyph quads and writes them to a draw pass. WalkRich
 * splits markup into coloured pieces, Prepare turns those into characters with metrics from the
 * current glyph source, BreakLines groups them into lines, and LayoutText places each line in a
 * box. MeasureText runs the same layout and keeps only the size, so measured and drawn text agree.
 * SubmitText batches the quads by glyph page. The text component keeps its last layout and redoes
 * it only when an input or the glyph source has changed.
 */
#include "engine/render/Text.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Utf8.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/SceneObject.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(TextRenderer)

// ---- UTF-8 ----

std::u32string DecodeUtf8(std::string_view s) { return utf8::Decode(s); }

// ---- rich text ----

namespace {
struct NamedColor {
  const char* name;
  Color color;
};
// Names must match exactly, in lower case: `Red` is not found, so its tag stays in the text.
constexpr NamedColor kNamed[] = {
    {"red", {1, 0, 0, 1}},         {"green", {0, 0.5f, 0, 1}},      {"blue", {0, 0, 1, 1}},
    {"white", {1, 1, 1, 1}},       {"black", {0, 0, 0, 1}},         {"yellow", {1, 1, 0, 1}},
    {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"cyan", {0, 1, 1, 1}},
    {"magenta", {1, 0, 1, 1}},     {"orange", {1, 0.647f, 0, 1}},
};

// One pair of matching quotes is stripped first. After that a # value must have six or eight
// digits, so #F00 is refused.
bool ParseColorValue(std::string_view v, Color& out) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
  if (!v.empty() && v[0] == '#') {
    if (v.size() != 7 && v.size() != 9) return false;
    return Color::TryParseHtml(std::string(v).c_str(), out);
  }
  for (const auto& n : kNamed)
    if (v == n.name) {
      out = n.color;
      return true;
    }
  return false;
}

// None leaves the characters visible as ordinary text; Dropped removes the tag without any effect
// on the style.
enum class TagKind { None, ColorOpen, ColorClose, Dropped, NoParse };

constexpr std::string_view kNoParseOpen = "<noparse>";
constexpr std::string_view kNoParseClose = "</noparse>";

// Recognises a tag starting at text[i] == '<'; sets its length.
TagKind ReadTag(std::string_view text, std::size_t i, std::size_t& length, Color& color) {
  const std::size_t close = text.find('>', i);
  if (close == std::string_view::npos) return TagKind::None;
  const std::string_view tag = text.substr(i + 1, close - i - 1);
  length = close - i + 1;
  if (tag == "/color") return TagKind::ColorClose;
  if (tag == "noparse") return TagKind::NoParse;
  if (tag.substr(0, 6) == "color=") return ParseColorValue(tag.substr(6), color) ? TagKind::ColorOpen : TagKind::None;
  if (tag == "b" || tag == "/b" || tag == "i" || tag == "/i" || tag == "/size") return TagKind::Dropped;
  // The number is checked but not used, as a layout has a single font size. `<size=50%>` fails the
  // check and stays visible.
  if (tag.substr(0, 5) == "size=" && tag.size() > 5 &&
      std::all_of(tag.begin() + 5, tag.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.'; }))
    return TagKind::Dropped;
  return TagKind::None;
}

// Calls emit(text piece, colour) for every run, tags removed.
template <class F>
void WalkRich(std::string_view text, Color base, F&& emit) {
  // Holds the colours to return to, so nested colour tags restore the enclosing colour instead of
  // the base.
  std::vector<Color> stack;
  Color current = base;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '<') continue;
    std::size_t len = 0;
    Color c;
    const TagKind kind = ReadTag(text, i, len, c);
    if (kind == TagKind::None) continue;
    // Text before the tag goes out first, while `current` is still the colour that applied to it.
    if (i > start) emit(text.substr(start, i - start), current);
    if (kind == TagKind::NoParse) {
      // Literal up to the closer (or the end when there is none).
      const std::size_t from = i + len;
      const std::size_t close = text.find(kNoParseClose, from);
      const std::size_t end = close == std::string_view::npos ? text.size() : close;
      if (end > from) emit(text.substr(from, end - from), current);
      // Stops on the closer's last character because the loop's ++i steps past it. In
      // `a<noparse><b></noparse>c` the closer starts at 13, so i becomes 22 and start 23, the `c`.
      // Without a closer, start equals the text size and the final emit is skipped.
      i = close == std::string_view::npos ? text.size() - 1 : close + kNoParseClose.size() - 1;
      start = i + 1;
      continue;
    }
    // A `</color>` with nothing open is still removed from the text, but leaves the colour alone.
    if (kind == TagKind::ColorOpen) {
      stack.push_back(current);
      current = c;
    } else if (kind == TagKind::ColorClose && !stack.empty()) {
      current = stack.back();
      stack.pop_back();
    }
    i += len - 1;
    start = i + 1;
  }
  if (start < text.size()) emit(text.substr(start), current);
}
}  // namespace

// Neighbouring pieces of equal colour are merged, so a dropped tag does not split a run:
// `a<b>b</b>c` gives one run, `abc`.
std::vector<TextRun> ParseRichText(std::string_view text, Color base) {
  std::vector<TextRun> runs;
  WalkRich(text, base, [&](std::string_view piece, Color c) {
    if (!runs.empty() && runs.back().color == c)
      runs.back().text += piece;
    else
      runs.push_back({std::string(piece), c});
  });
  return runs;
}

std::string StripRichText(std::string_view text) {
  std::string out;
  WalkRich(text, Color::white(), [&](std::string_view piece, Color) { out += piece; });
  return out;
}

// Each `<` is wrapped on its own rather than the whole text once. A `</noparse>` inside the input
// thus cannot end the wrapping early, and stripping the result gives the input back.
std::string EscapeRichText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '<') {
      out += kNoParseOpen;
      out += '<';
      out += kNoParseClose;
    } else {
      out += c;
    }
  }
  return out;
}

// ---- glyph sources ----

bool FixedAdvanceGlyphs::IsWide(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
         (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

// At size 20 an `A` advances 10 and a wide character 20, both spanning -4 to 16 around the
// baseline. Page -1 marks blanks that move the pen but draw nothing.
bool FixedAdvanceGlyphs::Glyph(char32_t c, float size, GlyphMetrics& out) {
  out = {};
  out.advance = IsWide(c) ? size : size * 0.5f;
  out.x0 = 0;
  out.x1 = out.advance;
  out.y0 = -size * 0.2f;
  out.y1 = size * 0.8f;
  out.page = (c == U' ' || c == U'\t' || c == 0x3000) ? -1 : 0;
  return true;
}

namespace {
// Not owned: an installed source must stay alive until it is replaced. Null selects the
// fixed-advance fallback.
GlyphSource* g_installed = nullptr;
}

GlyphSource& Fonts::Current() {
  static FixedAdvanceGlyphs fixed;
  return g_installed ? *g_installed : fixed;
}

void Fonts::Install(GlyphSource* source) { g_installed = source; }

// ---- layout ----

namespace {
struct LaidChar {
  char32_t c;
  Color color;
  GlyphMetrics g;
  bool found;
};

// Covers ASCII digits and punctuation as well as letters, so `can't` or `a,b` wraps as one word.
// Characters outside ASCII are units of their own.
bool IsWordChar(char32_t c) { return c > U' ' && c < 0x80; }

// Punctuation that closes what stands before it: a line never starts with it.
bool IsClosingPunct(char32_t c) {
  switch (c) {
    case U'。': case U'，': case U'、': case U'！': case U'？': case U'；': case U'：': case U'．':
    case U'）': case U'」': case U'』': case U'】': case U'》': case U'〉': case U'〕': case U'”': case U'’':
    case U'…': case U'～': case U'·':
      return true;
    default:
      return false;
  }
}

struct Line {
  std::size_t begin, end;  // [begin, end) into chars
  // Trailing spaces are left out, so centred and right-aligned lines are placed by their visible
  // part.
  float width;
};

// Fills lines greedily, unit by unit. At least one line always results: empty text gives one empty
// line, and `a\n` gives two.
void BreakLines(const std::vector<LaidChar>& chars, float maxWidth, bool wrap, std::vector<Line>& lines) {
  std::size_t lineStart = 0;
  float width = 0;         // of the line so far, trailing spaces included
  float inkWidth = 0;      // without trailing spaces
  std::size_t i = 0;
  auto finish = [&](std::size_t end) {
    lines.push_back({lineStart, end, inkWidth});
    lineStart = end;
    width = inkWidth = 0;
  };
  while (i < chars.size()) {
    const char32_t c = chars[i].c;
    if (c == U'\n') {
      finish(i);
      // The newline is skipped here, so it lies in neither line's range.
      lineStart = ++i;
      continue;
    }
    // The next unit: a word of ASCII letters, or one character.
    std::size_t j = i + 1;
    if (IsWordChar(c))
      while (j < chars.size() && IsWordChar(chars[j].c)) ++j;
    // Closing punctuation travels with the character before it.
    while (j < chars.size() && IsClosingPunct(chars[j].c)) ++j;
    float unit = 0;
    for (std::size_t k = i; k < j; ++k) unit += chars[k].g.advance;
    const bool space = c == U' ' || c == U'\t';
    // A space never causes a break; it hangs past the edge. With advances of 10 and maxWidth 50,
    // `aaaa bbb` breaks before the `b`, and the first line has width 40.
    if (wrap && !space && width + unit > maxWidth + 1e-3f) {
      if (i > lineStart) {
        finish(i);
        // i has not moved, but it now equals lineStart, so the next pass either places the unit or
        // splits it and the loop cannot stall.
        continue;  // the unit starts the new line
      }
      // A unit wider than the whole line: as many characters as fit (at least one).
      std::size_t k = i;
      // With advances of 10 and maxWidth 35, an eight-letter word is split 3, 3, 2. Taking one
      // character regardless of width guarantees progress in a box narrower than a glyph.
      float w = 0;
      while (k < j && (k == i || w + chars[k].g.advance <= maxWidth + 1e-3f)) w += chars[k++].g.advance;
      width += w;
      inkWidth = width;
      finish(k);
      i = k;
      continue;
    }
    if (space && width == 0 && i == lineStart && !lines.empty() && wrap) {
      // A wrapped line does not start with the space that broke it.
      lineStart = ++i;
      continue;
    }
    width += unit;
    // Inner spaces are counted once ink follows them: with advances of 10, `ab cd ` ends with
    // width 60 and inkWidth 50.
    if (!space) inkWidth = width;
    i = j;
  }
  finish(chars.size());
}

void Prepare(std::string_view text, const TextSettings& s, std::vector<LaidChar>& chars) {
  GlyphSource& src = Fonts::Current();
  auto add = [&](std::string_view piece, Color color) {
    for (char32_t c : DecodeUtf8(piece)) {
      // Dropping the carriage return makes `\r\n` act as a single newline.
      if (c == U'\r') continue;
      LaidChar lc{c, color, {}, true};
      if (c != U'\n') {
        lc.found = src.Glyph(c, s.fontSize, lc.g);
        if (!lc.found) {
          // Clears whatever the failed lookup may have written, so only the half-size advance
          // remains.
          lc.g = {};
          lc.g.advance = s.fontSize * 0.5f;
        }
      }
      chars.push_back(lc);
    }
  };
  if (s.richText)
    WalkRich(text, s.color, add);
  else
    add(text, s.color);
}
}  // namespace

void LayoutText(std::string_view text, const TextSettings& s, Rect box, TextLayoutResult& out) {
  out.Clear();
  std::vector<LaidChar> chars;
  Prepare(text, s, chars);
  std::vector<Line> lines;
  // A box without width turns wrapping off instead of putting every character on its own line.
  const bool wrap = s.horizontalOverflow == HorizontalWrap::Wrap && box.width > 0;
  BreakLines(chars, box.width, wrap, lines);

  GlyphSource& src = Fonts::Current();
  const float lineHeight = src.LineHeight(s.fontSize) * s.lineSpacing;
  const float ascent = src.Ascent(s.fontSize);
  std::size_t shown = lines.size();
  if (s.verticalOverflow == VerticalWrap::Truncate && box.height > 0) {
    // Only whole lines are shown: a height of 60 with lines of 24 keeps 2. A box lower than one
    // line shows none.
    const float fit = std::floor((box.height + 1e-3f) / lineHeight);
    shown = std::min(shown, static_cast<std::size_t>(std::max(0.0f, fit)));
  }
  const float total = shown * lineHeight;
  // The anchor is read as a 3x3 grid: 5 gives row 1, column 2, which is MiddleRight.
  const int a = static_cast<int>(s.alignment);
  const int row = a / 3, col = a % 3;
  // y grows upwards, so `top` is the upper edge of the text block and baselines step down from it.
  // In a zero-sized box this places the text around a single point.
  float top = row == 0 ? box.yMax() : row == 1 ? box.center().y + total * 0.5f : box.y + total;

  float maxWidth = 0;
  for (std::size_t li = 0; li < shown; ++li) {
    const Line& line = lines[li];
    maxWidth = std::max(maxWidth, line.width);
    out.lineWidths.push_back(line.width);
    float pen = col == 0 ? box.x : col == 1 ? box.center().x - line.width * 0.5f : box.xMax() - line.width;
    const float baseline = top - ascent - li * lineHeight;
    for (std::size_t k = line.begin; k < line.end; ++k) {
      const LaidChar& lc = chars[k];
      if (lc.c == U'\n') continue;
      if (!lc.found) {
        // A box where the font has no glyph, so a gap in a string is seen, not hidden.
        GlyphQuad q;
        q.rect = {pen + lc.g.advance * 0.1f, baseline, lc.g.advance * 0.8f, s.fontSize * 0.7f};
        q.color = lc.color;
        q.missing = true;
        q.character = lc.c;
        q.line = static_cast<int>(li);
        out.glyphs.push_back(q);
      } else if (lc.g.page >= 0) {
        GlyphQuad q;
        q.rect = {pen + lc.g.x0, baseline + lc.g.y0, lc.g.x1 - lc.g.x0, lc.g.y1 - lc.g.y0};
        q.uv0 = lc.g.uv0;
        q.uv1 = lc.g.uv1;
        q.color = lc.color;
        q.page = lc.g.page;
        q.character = lc.c;
        q.line = static_cast<int>(li);
        out.glyphs.push_back(q);
      }
      // Blanks advance the pen too, although they add no quad.
      pen += lc.g.advance;
    }
  }
  out.size = {maxWidth, total};
}

// Overflow makes the hidden-line cut irrelevant, so every line counts. A maxWidth of zero or less
// measures without wrapping, and empty text still has the height of one line.
Vector2 MeasureText(std::string_view text, const TextSettings& settings, float maxWidth) {
  TextSettings s = settings;
  s.verticalOverflow = VerticalWrap::Overflow;
  s.alignment = TextAnchor::UpperLeft;
  if (maxWidth <= 0) s.horizontalOverflow = HorizontalWrap::Overflow;
  TextLayoutResult r;
  LayoutText(text, s, {0, 0, maxWidth > 0 ? maxWidth : 0, 0}, r);
  return r.size;
}

// Only consecutive glyphs with the same page and missing flag share a batch, so glyphs keep their
// layout order even when pages alternate.
void SubmitText(DrawPass& pass, const TextLayoutResult& layout, const Matrix4x4& m, float scale,
                const DrawState& base, const Color* solid) {
  const auto& g = layout.glyphs;
  std::size_t i = 0;
  while (i < g.size()) {
    std::size_t j = i + 1;
    while (j < g.size() && g[j].page == g[i].page && g[j].missing == g[i].missing) ++j;
    DrawState state = base;
    state.texture = {};
    state.texture.glyphPage = g[i].missing ? -1 : g[i].page;
    state.texture.missing = g[i].missing;
    const auto n = static_cast<std::uint32_t>(j - i);
    DrawVertex* v;
    std::uint32_t* idx;
    pass.Reserve(4 * n, 6 * n, state, &v, &idx);
    for (std::uint32_t k = 0; k < n; ++k) {
      const GlyphQuad& q = g[i + k];
      // `solid` replaces the colour but multiplies the alpha: 0.5 over a glyph at 0.5 gives 0.25,
      // so faded glyphs stay faded.
      const std::uint32_t c =
          PackColor(solid ? Color{solid->r, solid->g, solid->b, solid->a * q.color.a} : q.color);
      const float x0 = q.rect.x * scale, y0 = q.rect.y * scale;
      const float x1 = q.rect.xMax() * scale, y1 = q.rect.yMax() * scale;
      v[4 * k + 0] = {m.MultiplyPoint3x4({x0, y0, 0}), {q.uv0.x, q.uv0.y}, c};
      v[4 * k + 1] = {m.MultiplyPoint3x4({x0, y1, 0}), {q.uv0.x, q.uv1.y}, c};
      v[4 * k + 2] = {m.MultiplyPoint3x4({x1, y1, 0}), {q.uv1.x, q.uv1.y}, c};
      v[4 * k + 3] = {m.MultiplyPoint3x4({x1, y0, 0}), {q.uv1.x, q.uv0.y}, c};
      // Indices count from the start of the reserved block, not of the pass: the third glyph uses
      // vertices 8 to 11.
      const std::uint32_t b = 4 * k;
      const std::uint32_t quad[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
      std::memcpy(idx + 6 * k, quad, sizeof quad);
    }
    i = j;
  }
}

// ---- the component ----

void TextRenderer::ReadFields(const FieldReader& fields) {
  Renderer::ReadFields(fields);
  text = fields.GetString("text", text);
  color = fields.GetColor("color", color);
  fontSize = fields.GetFloat("fontSize", fontSize);
  characterSize = fields.GetFloat("characterSize", characterSize);
  richText = fields.GetBool("richText", richText);
  const std::string a = fields.GetString("alignment");
  static constexpr const char* kNames[] = {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                                           "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};
  // The index is cast to TextAnchor, so the table must keep the enum's order. An unknown name
  // leaves the alignment as it was.
  for (int i = 0; i < 9; ++i)
    if (a == kNames[i]) alignment = static_cast<TextAnchor>(i);
}

Bounds TextRenderer::bounds() const {
  TextSettings s;
  s.fontSize = fontSize;
  s.richText = richText;
  const Vector2 size = MeasureText(text, s) * characterSize;
  const int col = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
  // The anchor lies at the origin, so the centre shifts away from it: UpperLeft text of 4x2 has
  // its centre at (2, -1).
  const Vector3 c{col == 0 ? size.x * 0.5f : col == 1 ? 0 : -size.x * 0.5f,
                  row == 0 ? -size.y * 0.5f : row == 1 ? 0 : size.y * 0.5f, 0};
  return Bounds::Transformed(GetTransform().localToWorldMatrix(), c, {size.x * 0.5f, size.y * 0.5f, 0});
}

void TextRenderer::Submit(DrawPass& pass) {
  if (text.empty()) return;
  const Color tinted = color * ResolveTint();
  const GlyphSource& source = Fonts::Current();
  // Every input stored in the layout must be compared here and copied below, or stale glyphs are
  // drawn. The tint counts because colours are baked into the quads; characterSize and the
  // transform do not, as SubmitText applies them on each draw. The generation catches a source
  // that changed while its address stayed the same.
  if (text != laidText_ || fontSize != laidSize_ || tinted != laidColor_ || alignment != laidAlignment_ ||
      richText != laidRich_ || &source != laidSource_ || source.generation() != laidGeneration_) {
    TextSettings s;
    s.fontSize = fontSize;
    s.color = tinted;
    s.alignment = alignment;
    s.richText = richText;
    s.horizontalOverflow = HorizontalWrap::Overflow;
    LayoutText(text, s, {0, 0, 0, 0}, layout_);
    laidText_ = text;
    laidSize_ = fontSize;
    laidColor_ = tinted;
    laidAlignment_ = alignment;
    laidRich_ = richText;
    laidSource_ = &source;
    laidGeneration_ = source.generation();
  }
  SubmitText(pass, layout_, GetTransform().localToWorldMatrix(), characterSize,
             BaseState(pass, GetTransform().position()));
}

}  // namespace engine
