// Scenario files and rich text come from outside: any bytes must parse or be refused, never crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/backend/headless/Scenario.h"
#include "engine/render/Text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  (void)engine::Scenario::Parse(text, "fuzz", &error);
  (void)engine::ParseRichText(text, engine::Color::white());
  engine::TextSettings s;
  s.fontSize = 12;
  engine::TextLayoutResult r;
  engine::LayoutText(text, s, {0, 0, 60, 40}, r);
  return 0;
}
