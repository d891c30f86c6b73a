/*
 * Free functions in the math namespace for scalar work, used by the vector types for clamping,
 * component-wise minima and maxima, and angle conversion. They keep no state, and the larger ones
 * are composed from the smaller: angle blending goes through DeltaAngle, which relies on Repeat,
 * which relies on Floor and Clamp. Everything is inline, so the header can be included from many
 * source files.
 */
#pragma once
// Scalar helpers: clamps, lerps, rounding and angles on floats.
#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace math {
  inline constexpr float PI = 3.14159265358979323846f;
  inline constexpr float Deg2Rad = PI / 180.0f;
  inline constexpr float Rad2Deg = 180.0f / PI;
  inline constexpr float Epsilon = std::numeric_limits<float>::epsilon();
  inline constexpr float Infinity = std::numeric_limits<float>::infinity();

  inline float Abs(float v) { return std::fabs(v); }
  inline float Min(float a, float b) { return a < b ? a : b; }
  inline float Max(float a, float b) { return a > b ? a : b; }
  inline int Min(int a, int b) { return a < b ? a : b; }
  inline int Max(int a, int b) { return a > b ? a : b; }
  inline float Sqrt(float v) { return std::sqrt(v); }
  inline float Sin(float r) { return std::sin(r); }
  inline float Cos(float r) { return std::cos(r); }
  inline float Tan(float r) { return std::tan(r); }
  inline float Atan2(float y, float x) { return std::atan2(y, x); }
  inline float Pow(float b, float e) { return std::pow(b, e); }
  inline float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
  inline float Floor(float v) { return std::floor(v); }
  inline float Ceil(float v) { return std::ceil(v); }
  inline float Round(float v) { return std::nearbyint(v); }  // halves to even, as the engine does
  inline int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
  inline int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
  // With the default rounding mode 2.5 gives 2 and 3.5 gives 4. The value must fit in an int,
  // since the cast is undefined otherwise.
  inline int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }

  // Expects lo <= hi. The lower bound is tested first, so it wins for a low v if the bounds are
  // swapped.
  inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
  inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
  inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
  inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
  inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
  inline float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
  inline float MoveTowards(float cur, float target, float maxDelta) {
    if (Abs(target - cur) <= maxDelta) return target;
    return cur + Sign(target - cur) * maxDelta;
  }
  // The outer Clamp absorbs float rounding that would put the result slightly below 0 or above
  // length. The length must not be zero.
  inline float Repeat(float t, float length) { return Clamp(t - Floor(t / length) * length, 0.0f, length); }
  inline float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - Abs(t - length);
  }
  // Shortest difference between two angles in degrees, in [-180, 180].
  inline float DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.0f);
    // Folds the upper half turn to negative: 10 to 350 wraps to 340 and becomes -20, while 350 to
    // 10 wraps to 20. Exactly 180 stays positive.
    if (d > 180.0f) d -= 360.0f;
    return d;
  }
  // The result is not wrapped: from 350 to 10 at t = 0.5 it is 360, not 0.
  inline float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
  inline float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    // The cubic 3t^2 - 2t^3 is flat at both ends: t = 0.25 becomes 0.1875 - 0.03125 = 0.15625.
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
  }
  inline bool Approximately(float a, float b) {
    return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
  }
}  // namespace math

}  // namespace engine
