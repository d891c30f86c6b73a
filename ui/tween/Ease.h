#pragma once
// The tween components' easing table. The numbers are stored in object
// templates, so they never change; every id outside 1..32 (and 22, 33)
// evaluates as linear with t limited to 0..1.
#include <cstdint>

namespace TweenAni {

enum class EaseType : std::int32_t {
  none = 0,
  easeInQuad, easeOutQuad, easeInOutQuad,
  easeInCubic, easeOutCubic, easeInOutCubic,
  easeInQuart, easeOutQuart, easeInOutQuart,
  easeInQuint, easeOutQuint, easeInOutQuint,
  easeInSine, easeOutSine, easeInOutSine,
  easeInExpo, easeOutExpo, easeInOutExpo,
  easeInCirc, easeOutCirc, easeInOutCirc,
  linear,        // 22
  spring,        // 23
  easeInBounce, easeOutBounce, easeInOutBounce,
  easeInBack, easeOutBack, easeInOutBack,
  easeInElastic, easeOutElastic, easeInOutElastic,
  punch,         // 33
};

class Ease {
 public:
  static float EasingFromType(float start, float end, float t, EaseType type);
  // The curve alone: f(t), so that EasingFromType = start + (end - start) * f(t).
  static float Curve(EaseType type, float t);

  static float linear(float start, float end, float value);
  static float spring(float start, float end, float value);
  static float easeInQuad(float start, float end, float value);
  static float easeOutQuad(float start, float end, float value);
  static float easeInOutQuad(float start, float end, float value);
  static float easeOutBack(float start, float end, float value);
  static float easeOutBounce(float start, float end, float value);
  static float easeInElastic(float start, float end, float value);
  static float easeOutElastic(float start, float end, float value);
  static float easeInOutElastic(float start, float end, float value);
  // Angles in degrees along the shorter way round.
  static float clerp(float start, float end, float value);
  static float punch(float amplitude, float value);
};

}  // namespace TweenAni
