#include "engine/widgets/TextMetrics.h"

#include <algorithm>

#include "engine/render/Text.h"

namespace engine {

namespace utf8 {

char32_t Next(std::string_view s, std::size_t& pos) {
  const auto b = static_cast<unsigned char>(s[pos]);
  int extra = 0;
  char32_t cp = 0;
  if (b < 0x80) {
    ++pos;
    return b;
  } else if ((b & 0xE0) == 0xC0) {
    extra = 1;
    cp = b & 0x1F;
  } else if ((b & 0xF0) == 0xE0) {
    extra = 2;
    cp = b & 0x0F;
  } else if ((b & 0xF8) == 0xF0) {
    extra = 3;
    cp = b & 0x07;
  } else {
    ++pos;
    return 0xFFFD;
  }
  if (pos + extra >= s.size()) {
    pos = s.size();
    return 0xFFFD;
  }
  for (int i = 1; i <= extra; ++i) {
    const auto c = static_cast<unsigned char>(s[pos + i]);
    if ((c & 0xC0) != 0x80) {
      pos += i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (c & 0x3F);
  }
  pos += extra + 1;
  return cp;
}

std::size_t Count(std::string_view s) {
  std::size_t n = 0;
  for (std::size_t pos = 0; pos < s.size(); ++n) Next(s, pos);
  return n;
}

std::size_t Offset(std::string_view s, std::size_t index) {
  std::size_t pos = 0;
  for (std::size_t i = 0; i < index && pos < s.size(); ++i) Next(s, pos);
  return pos;
}

void Append(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

namespace {
bool IsTagAt(std::string_view s, std::size_t pos, std::size_t& end) {
  static constexpr std::string_view kTags[] = {"color", "/color", "b", "/b", "i", "/i", "size", "/size"};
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
  out.lines = line > 0 ? static_cast<int>(size.y / line + 0.5f) : 0;
  return out;
}

float TextMetrics::CaretX(std::string_view text, const TextStyle& style, int index) {
  const std::size_t end = utf8::Offset(text, static_cast<std::size_t>(std::max(0, index)));
  return Measure(text.substr(0, end), TextStyle{style.fontSize, style.lineSpacing, false}).width;
}

int TextMetrics::IndexAtX(std::string_view text, const TextStyle& style, float x) {
  float left = 0;
  int index = 0;
  for (std::size_t pos = 0; pos < text.size(); ++index) {
    const std::size_t start = pos;
    utf8::Next(text, pos);
    const float a = Measure(text.substr(start, pos - start), TextStyle{style.fontSize, style.lineSpacing, false}).width;
    if (x < left + a * 0.5f) return index;
    left += a;
  }
  return index;
}

}  // namespace engine
