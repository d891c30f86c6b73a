/*
 * Measures text through the render module's layout and maps between caret index and x position.
 * Measure is the base: CaretX measures the text before an index, and IndexAtX adds up code points
 * one at a time. The tag helpers work on raw bytes.
 */
#include "engine/widgets/TextMetrics.h"

#include <algorithm>

#include "engine/render/Text.h"

namespace engine {

namespace utf8 {

namespace {
bool IsTagAt(std::string_view s, std::size_t pos, std::size_t& end) {
  static constexpr std::string_view kTags[] = {"color", "/color", "b", "/b", "i", "/i", "size", "/size"};
  // The caller must pass pos inside s. Names must match exactly: "<size=20>" is cut at '=' to
  // "size" and accepted, while "<B>" stays text.
  if (s[pos] != '<') return false;
  const std::size_t close = s.find('>', pos);
  if (close == std::string_view::npos) return false;
  std::string_view inner = s.substr(pos + 1, close - pos - 1);
  const std::size_t eq = inner.find('=');
  std::string_view name = inner.substr(0, eq);
  for (std::string_view t : kTags)
    if (name == t) {
      end = close + 1;
      return true;
    }
  return false;
}
}  // namespace

std::string StripTags(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t pos = 0; pos < s.size();) {
    std::size_t end = 0;
    if (IsTagAt(s, pos, end)) {
      pos = end;
      continue;
    }
    out += s[pos++];
  }
  return out;
}

}  // namespace utf8

TextSize TextMetrics::Measure(std::string_view text, const TextStyle& style, float wrapWidth) {
  TextSettings settings;
  settings.fontSize = static_cast<float>(style.fontSize);
  settings.lineSpacing = style.lineSpacing;
  settings.richText = style.richText;
  const Vector2 size = MeasureText(text, settings, wrapWidth);
  TextSize out;
  out.width = size.x;
  out.height = size.y;
  const float line = Fonts::Current().LineHeight(settings.fontSize) * style.lineSpacing;
  // Adding 0.5 rounds to the nearest line: 84 / 28 gives 3 even if float error lands just below.
  out.lines = line > 0 ? static_cast<int>(size.y / line + 0.5f) : 0;
  return out;
}

float TextMetrics::CaretX(std::string_view text, const TextStyle& style, int index) {
  const std::size_t end = utf8::Offset(text, static_cast<std::size_t>(std::max(0, index)));
  // Rich text is off, so tag characters take up width like the rest.
  return Measure(text.substr(0, end), TextStyle{style.fontSize, style.lineSpacing, false}).width;
}

int TextMetrics::IndexAtX(std::string_view text, const TextStyle& style, float x) {
  float left = 0;
  int index = 0;
  for (std::size_t pos = 0; pos < text.size(); ++index) {
    const std::size_t start = pos;
    utf8::Next(text, pos);
    const float a = Measure(text.substr(start, pos - start), TextStyle{style.fontSize, style.lineSpacing, false}).width;
    // The middle of a glyph decides: with advances of 14, x = 6 gives index 0 and x = 8 gives 1.
    if (x < left + a * 0.5f) return index;
    left += a;
  }
  return index;
}

}  // namespace engine
