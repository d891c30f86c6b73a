#pragma once
// Text forms for debug and display lines: colour tags, byte counts, clock
// times, hexadecimal, trailing-number ids and list joins. Numbers are worked
// out with integers, so results are exact.
#include <array>
#include <charconv>
#include <concepts>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/math/Color.h"

namespace Utils {

class StrUtils {
 public:
  // Unit of each power of 1024.
  static constexpr std::array<std::string_view, 8> Meter = {"", "K", "M", "G", "T", "P", "E", "B"};
  static constexpr std::array<char, 10> numChar = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'};

  // "<color=#rrggbb>str</color>", each channel clamped to 0..1, times 255,
  // truncated; alpha is not written.
  static std::string SetColor(std::string_view str, engine::Color color);
  // num in units of 1024 with exactly three decimals: 2048 gives "2.000K",
  // 5000000 "4.768M", 512 "512.000".
  static std::string ToNumString(std::int64_t num);
  // Seconds as "hh:mm:ss.mmm" (hours at least two digits), each part truncated:
  // 3723.5 gives "01:02:03.500".
  static std::string ToTimeString(float time);
  // The first two characters (the "0x") are skipped; of the rest, hex digits
  // count and anything else is skipped as if absent. Up to 16 digits give the
  // 64-bit pattern; a value past 64 bits logs an error and gives 0.
  static std::int64_t Hex(std::string_view hexstr);
  // The run of decimal digits ending the name ("item12" gives 12); 0 without
  // one. A run past the int range logs an error and gives 0.
  static int EndId(std::string_view name);

  // Each element's text form followed by ",", then every trailing comma cut.
  template <class List>
  static std::string ListElementToString(const List& list) {
    std::string out;
    for (const auto& e : list) {
      out += TextForm(e);
      out += ',';
    }
    while (!out.empty() && out.back() == ',') out.pop_back();
    return out;
  }

 private:
  template <class T>
  static std::string TextForm(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
      return value ? "True" : "False";
    } else if constexpr (std::is_integral_v<T>) {
      return std::to_string(value);
    } else if constexpr (std::is_floating_point_v<T>) {
      char buffer[64];
      auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
      return ec == std::errc() ? std::string(buffer, ptr) : std::string();
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
      return std::string(std::string_view(value));
    } else {
      std::ostringstream s;
      s << value;
      return s.str();
    }
  }
};

}  // namespace Utils
