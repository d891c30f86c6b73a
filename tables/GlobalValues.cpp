/*
 * Fetches a CSVGlobal row's text by id and converts it, with GlobalFloat and GlobalInt both
 * reading through GlobalText.
 */
#include "tables/GlobalValues.h"

#include <charconv>
#include <cstdlib>

#include "tables/CSVGlobal.h"

namespace Tables {

std::string GlobalText(int id) {
  auto row = CSVGlobal::GetGlobal(id);
  return row ? row->value : std::string();
}

float GlobalFloat(int id, float fallback) {
  const std::string text = GlobalText(id);
  if (text.empty()) return fallback;
  char* end = nullptr;
  const float v = std::strtof(text.c_str(), &end);
  return end == text.c_str() ? fallback : v;
}

int GlobalInt(int id, int fallback) {
  const std::string text = GlobalText(id);
  int v = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // Text after the digits is accepted, so "12abc" gives 12; a number past the int range gives the
  // fallback.
  return ec == std::errc() && ptr != text.data() ? v : fallback;
}

}  // namespace Tables
