/*
 * Turns linear progress into eased progress, with one stateless inline function for each curve.
 * Linear is the one curve that clamps its input; the others evaluate t as given, so callers keep
 * it in range. Most in-out curves work on u = 2t and switch formula at u = 1, the middle of the
 * tween. InBounce and InOutBounce reuse OutBounce by mirroring it instead of having arcs of their
 * own.
 */
#pragma once
// Robert Penner's easing curves as closed single-precision formulas of t in
// 0..1 (f(0) = 0, f(1) = 1; back, elastic and spring overshoot in between).
// Pure and allocation-free: tweens of every kind evaluate them each frame.
#include <cmath>

namespace engine::easing {

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kBack = 1.70158f;          // back overshoot
inline constexpr float kBackInOut = 2.5949094f;   // kBack * 1.525
inline constexpr float kElasticPeriod = 0.3f;
// A quarter period puts the sine at -1 where the exponential is 1, so InElastic meets 1 and
// OutElastic meets 0.
inline constexpr float kElasticPhase = 0.075f;    // period / 4

inline float Clamp01(float t) { return t < 0 ? 0 : (t > 1 ? 1 : t); }
inline float Linear(float t) { return Clamp01(t); }

inline float InQuad(float t) { return t * t; }
inline float OutQuad(float t) { return -t * (t - 2); }
inline float InOutQuad(float t) {
  const float u = 2 * t;
  return u < 1 ? u * u / 2 : -((u - 1) * (u - 3) - 1) / 2;
}
inline float InCubic(float t) { return t * t * t; }
inline float OutCubic(float t) { const float v = t - 1; return v * v * v + 1; }
inline float InOutCubic(float t) {
  const float u = 2 * t;
  if (u < 1) return u * u * u / 2;
  // v runs from -1 to 0 over the second half: at t = 0.75, v is -0.5 and the result is (-0.125 +
  // 2) / 2 = 0.9375.
  const float v = u - 2;
  return (v * v * v + 2) / 2;
}
inline float InQuart(float t) { return t * t * t * t; }
inline float OutQuart(float t) { const float v = t - 1; return -(v * v * v * v - 1); }
inline float InOutQuart(float t) {
  const float u = 2 * t;
  if (u < 1) return u * u * u * u / 2;
  const float v = u - 2;
  return -(v * v * v * v - 2) / 2;
}
inline float InQuint(float t) { return t * t * t * t * t; }
inline float OutQuint(float t) { const float v = t - 1; return v * v * v * v * v + 1; }
inline float InOutQuint(float t) {
  const float u = 2 * t;
  if (u < 1) return u * u * u * u * u / 2;
  const float v = u - 2;
  return (v * v * v * v * v + 2) / 2;
}
inline float InSine(float t) { return 1 - std::cos(t * (kPi / 2)); }
inline float OutSine(float t) { return std::sin(t * (kPi / 2)); }
inline float InOutSine(float t) { return -(std::cos(kPi * t) - 1) / 2; }
inline float InExpo(float t) { return std::exp2(10 * (t - 1)); }
inline float OutExpo(float t) { return 1 - std::exp2(-10 * t); }
inline float InOutExpo(float t) {
  const float u = 2 * t;
  return u < 1 ? std::exp2(10 * (u - 1)) / 2 : (2 - std::exp2(-10 * (u - 1))) / 2;
}
// The root needs t within -1..1; outside that the result is NaN.
inline float InCirc(float t) { return -(std::sqrt(1 - t * t) - 1); }
inline float OutCirc(float t) { const float v = t - 1; return std::sqrt(1 - v * v); }
inline float InOutCirc(float t) {
  const float u = 2 * t;
  if (u < 1) return -(std::sqrt(1 - u * u) - 1) / 2;
  const float v = u - 2;
  return (std::sqrt(1 - v * v) + 1) / 2;
}
inline float OutBounce(float t) {
  // k is d squared, so the first arc reaches 1 at t = 1/d. The later arcs are the same parabola,
  // recentred and lifted to end at 1 too: at t = 2/d, v is 0.5/d and 0.25 + 0.75 = 1.
  constexpr float k = 7.5625f, d = 2.75f;
  if (t < 1 / d) return k * t * t;
  if (t < 2 / d) { const float v = t - 1.5f / d; return k * v * v + 0.75f; }
  if (t < 2.5f / d) { const float v = t - 2.25f / d; return k * v * v + 0.9375f; }
  const float v = t - 2.625f / d;
  return k * v * v + 0.984375f;
}
inline float InBounce(float t) { return 1 - OutBounce(1 - t); }
inline float InOutBounce(float t) {
  return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : OutBounce(2 * t - 1) / 2 + 0.5f;
}
// Negative while t is below kBack / (kBack + 1), about 0.63: t = 0.5 gives about -0.088.
inline float InBack(float t) { return t * t * ((kBack + 1) * t - kBack); }
inline float OutBack(float t) { const float v = t - 1; return v * v * ((kBack + 1) * v + kBack) + 1; }
inline float InOutBack(float t) {
  const float u = 2 * t;
  if (u < 1) return u * u * ((kBackInOut + 1) * u - kBackInOut) / 2;
  const float v = u - 2;
  return (v * v * ((kBackInOut + 1) * v + kBackInOut) + 2) / 2;
}
inline float InElastic(float t) {
  // The exponential is still 2^-10 at this end, so the exact endpoint is returned directly.
  if (t == 0) return 0;
  if (t == 1) return 1;
  return -std::exp2(10 * (t - 1)) * std::sin((t - 1 - kElasticPhase) * (2 * kPi) / kElasticPeriod);
}
inline float OutElastic(float t) {
  if (t == 0) return 0;
  if (t == 1) return 1;
  return std::exp2(-10 * t) * std::sin((t - kElasticPhase) * (2 * kPi) / kElasticPeriod) + 1;
}
inline float InOutElastic(float t) {
  if (t == 0) return 0;
  if (t == 1) return 1;
  const float v = 2 * t - 1;
  const float s = std::sin((v - kElasticPhase) * (2 * kPi) / kElasticPeriod);
  return 2 * t < 1 ? -std::exp2(10 * v) * s / 2 : std::exp2(-10 * v) * s / 2 + 1;
}

}  // namespace engine::easing
