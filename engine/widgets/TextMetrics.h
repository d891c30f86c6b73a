#pragma once
// How big a text is, by the text layout of engine/render: headless its fixed
// advance model (a CJK or full-width code point advances one font size, any
// other half of it, a line is one font size times the line spacing), in the
// window the installed font's metrics.
#include <string>
#include <string_view>

#include "engine/core/Utf8.h"

namespace engine {

struct TextSize {
  float width = 0;
  float height = 0;
  int lines = 0;
};

struct TextStyle {
  int fontSize = 28;
  float lineSpacing = 1.0f;
  bool richText = true;
};

class TextMetrics {
 public:
  // wrapWidth <= 0: no wrapping.
  static TextSize Measure(std::string_view text, const TextStyle& style, float wrapWidth = 0);
  // Advance of the code points before `index` on a single line.
  static float CaretX(std::string_view text, const TextStyle& style, int index);
  // The code point index whose cell holds x (0..count) on a single line.
  static int IndexAtX(std::string_view text, const TextStyle& style, float x);
};

// Text helpers shared by text and the input field (decoding: engine/core/Utf8.h).
namespace utf8 {
// The text without rich tags (<color=..>, </color>, <b>, <i>, <size=..>).
std::string StripTags(std::string_view s);
}  // namespace utf8

}  // namespace engine
