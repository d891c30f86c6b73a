#pragma once
// Bit flags on an integer state, min/max/clamp, random numbers and tolerant
// text-to-number parsing.
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/math/Vector3.h"

namespace ZVK {

class DataUtil {
 public:
  // True when any of the flag's bits is set.
  static bool IsBit(int state, int flag) { return (state & flag) != 0; }
  static void SetBit(int& state, int flag, bool value) {
    if (value)
      state |= flag;
    else
      state &= ~flag;
  }
  static void SetBit(int& state, int flag) { state |= flag; }
  static void ClearBit(int& state, int flag) { state &= ~flag; }

  static int Max(int a, int b) { return a > b ? a : b; }
  static std::int64_t Max(std::int64_t a, std::int64_t b) { return a > b ? a : b; }
  static float Max(float a, float b) { return a > b ? a : b; }
  static int Max(int val0, int val1, int val2, int val3) { return Max(Max(val0, val1), Max(val2, val3)); }
  static int Min(int a, int b) { return a < b ? a : b; }

  // Raised to min first, then lowered to max: max wins when min > max.
  static int Bound(int value, int min, int max) {
    if (value < min) value = min;
    if (value > max) value = max;
    return value;
  }

  // Uniform in [min, max); min when max <= min.
  static int Random(int min, int max);
  // A uniform float in [0, 1] plus rate, truncated toward zero: 2.3 gives 3
  // with chance 0.3 and 2 otherwise.
  static int RandomInt(float rate);
  // Reseeds the generator behind Random and RandomInt (tests).
  static void SetSeed(std::uint32_t seed);

  // defaultValue for an empty text or one that does not parse.
  static float StrToFloat(std::optional<std::string_view> text, float defaultValue);
  static int StrToInt(std::optional<std::string_view> text, int defaultValue);
  // "x,y,z": text up to the first comma, between the first and second, and the
  // rest; each part parsed with default 0. Fewer than two commas: zero vector.
  static engine::Vector3 StrToVector3(std::optional<std::string_view> text);
};

}  // namespace ZVK
