/*
 * Scalar math on floats and ints, held as static members of a struct, so no instance or state is
 * involved. The blends share one rule: Lerp, LerpAngle and SmoothStep pass their factor through
 * Clamp01, while LerpUnclamped extrapolates. Repeat does the wrapping that PingPong and DeltaAngle
 * build on. Sin, Cos and Tan take radians, but DeltaAngle and LerpAngle work in degrees.
 */
#pragma once
// Scalar helpers with the engine's usual names.
#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

struct Mathf {
  static constexpr float PI = 3.14159265358979323846f;
  static constexpr float Deg2Rad = PI / 180.0f;
  static constexpr float Rad2Deg = 180.0f / PI;
  // The gap between 1.0f and the next float, about 1.19e-7, not the smallest positive float.
  static constexpr float Epsilon = std::numeric_limits<float>::epsilon();
  static constexpr float Infinity = std::numeric_limits<float>::infinity();

  static float Abs(float v) { return std::fabs(v); }
  static float Min(float a, float b) { return a < b ? a : b; }
  static float Max(float a, float b) { return a > b ? a : b; }
  static int Min(int a, int b) { return a < b ? a : b; }
  static int Max(int a, int b) { return a > b ? a : b; }
  static float Sqrt(float v) { return std::sqrt(v); }
  static float Sin(float r) { return std::sin(r); }
  static float Cos(float r) { return std::cos(r); }
  static float Tan(float r) { return std::tan(r); }
  static float Atan2(float y, float x) { return std::atan2(y, x); }
  static float Pow(float b, float e) { return std::pow(b, e); }
  // Zero counts as positive, so the result is 1 or -1 and never 0.
  static float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
  static float Floor(float v) { return std::floor(v); }
  static float Ceil(float v) { return std::ceil(v); }
  static float Round(float v) { return std::nearbyint(v); }  // halves to even, as the engine does
  static int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
  static int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
  static int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }

  static float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
  static int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
  static float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
  static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
  static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
  // Equal ends give 0 instead of a division by zero. Reversed ends work too: (20, 10, 15) gives -5
  // / -10 = 0.5.
  static float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
  static float MoveTowards(float cur, float target, float maxDelta) {
    // Landing on the target here prevents overshoot: from 0 to 10 in steps of 3 gives 3, 6, 9, 10.
    if (Abs(target - cur) <= maxDelta) return target;
    return cur + Sign(target - cur) * maxDelta;
  }
  // Floor, unlike truncation, wraps negatives upward: t = -30 with length 360 gives -30 + 360 =
  // 330.
  static float Repeat(float t, float length) { return Clamp(t - Floor(t / length) * length, 0.0f, length); }
  static float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    // For length 3, t = 4 stays 4 after wrapping at 6, then folds back to 3 - 1 = 2.
    return length - Abs(t - length);
  }
  // Shortest difference between two angles in degrees, in [-180, 180].
  static float DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
  }
  static float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
  static float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
  }
  static bool Approximately(float a, float b) {
    // The tolerance grows with the larger operand, about 0.001 at 1000, and has a floor of 8
    // epsilons for values near zero.
    return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
  }
};

}  // namespace engine
