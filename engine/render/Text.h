#pragma once
// Text: rich colour spans, layout into glyph quads, and a world-space text
// component. Glyphs come from the installed GlyphSource: the window backend's
// atlas (SDL2_ttf, WenQuanYi Micro Hei), or headless the fixed advance model
// (CJK and other wide characters advance by the size, ASCII by half of it,
// lines are one size high) so that layout tests are exact.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"

namespace engine {

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

// One run of text in one colour, tags removed.
struct TextRun {
  std::string text;
  Color color;
  friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Splits rich text into colour runs. Understood: <color=#RRGGBB>, <color=#RRGGBBAA>,
// <color=name> (red, green, blue, white, black, yellow, grey/gray, cyan, magenta,
// orange), </color> (nested), and <b> <i> <size=N> with their closers, which are
// dropped; between <noparse> and </noparse> everything is literal. Anything
// else, a malformed tag included, stays as literal text.
std::vector<TextRun> ParseRichText(std::string_view text, Color base);
// The text with the understood tags removed.
std::string StripRichText(std::string_view text);
// Text from outside (players' names and lines) made safe for a rich-text
// widget: every '<' is wrapped in <noparse></noparse>, so no tag of its own
// is read and it shows exactly as typed.
std::string EscapeRichText(std::string_view text);

struct GlyphMetrics {
  float advance = 0;                 // pixels at the asked size
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // ink box from the pen on the baseline, y up
  Vector2 uv0, uv1;                  // atlas corners (bottom left, top right)
  int page = -1;                     // atlas page, -1: no ink to draw
};

class GlyphSource {
 public:
  virtual ~GlyphSource() = default;
  // False when the character has no glyph (the layout then draws a box).
  virtual bool Glyph(char32_t c, float pixelSize, GlyphMetrics& out) = 0;
  virtual float Ascent(float pixelSize) const = 0;
  virtual float LineHeight(float pixelSize) const = 0;
  // Changes when earlier glyph metrics are no longer valid (an atlas refilled).
  virtual unsigned generation() const { return 0; }
};

// The fixed advance model of headless runs.
class FixedAdvanceGlyphs final : public GlyphSource {
 public:
  static bool IsWide(char32_t c);
  bool Glyph(char32_t c, float pixelSize, GlyphMetrics& out) override;
  float Ascent(float pixelSize) const override { return pixelSize * 0.8f; }
  float LineHeight(float pixelSize) const override { return pixelSize; }
};

class Fonts {
 public:
  // The installed source (the fixed model until a backend installs another).
  static GlyphSource& Current();
  // Installed by the window backend; null goes back to the fixed model.
  static void Install(GlyphSource* source);
};

enum class HorizontalWrap { Wrap, Overflow };
enum class VerticalWrap { Truncate, Overflow };

struct TextSettings {
  float fontSize = 14;       // pixels of layout space
  Color color = Color::white();
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool richText = true;
  float lineSpacing = 1.0f;  // times the line height
  HorizontalWrap horizontalOverflow = HorizontalWrap::Wrap;
  VerticalWrap verticalOverflow = VerticalWrap::Overflow;
};

struct GlyphQuad {
  Rect rect;  // in the layout box's space, y up
  Vector2 uv0, uv1;
  Color color;
  int page = -1;  // -1 with missing = true: a placeholder box
  bool missing = false;
  char32_t character = 0;
  int line = 0;
};

struct TextLayoutResult {
  std::vector<GlyphQuad> glyphs;  // visible glyphs only (no spaces, no line breaks)
  std::vector<float> lineWidths;
  Vector2 size;  // extent of the laid-out text
  void Clear() { glyphs.clear(); lineWidths.clear(); size = {}; }
};

// Lays out text inside box (x, y = bottom left). A wrap width of box.width applies with
// HorizontalWrap::Wrap; lines are aligned inside the box by settings.alignment.
void LayoutText(std::string_view text, const TextSettings& settings, Rect box, TextLayoutResult& out);
// The size the text wants: unwrapped when maxWidth <= 0, else wrapped at maxWidth.
Vector2 MeasureText(std::string_view text, const TextSettings& settings, float maxWidth = 0);

// Submits laid-out glyphs: each rect point p becomes transform * (p * scale) in world space.
// With `solid`, every glyph takes that colour (its alpha times the glyph's), as
// an outline drawn under the text does.
void SubmitText(DrawPass& pass, const TextLayoutResult& layout, const Matrix4x4& transform, float scale,
                const DrawState& state, const Color* solid = nullptr);

// UTF-8 decoding by engine/core/Utf8.h; each malformed sequence gives one U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

// Text drawn in the scene (like a text mesh): laid out around the object's origin by
// alignment, characterSize world units per layout pixel.
class TextRenderer : public Renderer {
 public:
  std::string text;
  Color color = Color::white();
  float fontSize = 32;
  float characterSize = 0.01f;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool richText = true;

  void ReadFields(const FieldReader& fields) override;
  void Submit(DrawPass& pass) override;
  Bounds bounds() const override;

 private:
  // Laid out again only when what it depends on changes.
  TextLayoutResult layout_;
  std::string laidText_;
  float laidSize_ = -1;
  Color laidColor_;
  TextAnchor laidAlignment_ = TextAnchor::MiddleCenter;
  bool laidRich_ = true;
  const GlyphSource* laidSource_ = nullptr;
  unsigned laidGeneration_ = 0;
};

}  // namespace engine
