/*
 * Turns a position in a tween into an eased value. Curve maps a type id and t to a progress
 * factor, through engine::easing except for spring, and EasingFromType stretches that factor
 * between a start and an end; the named easing functions are that call with the type fixed. clerp
 * and punch stand apart, with arithmetic of their own. Nothing is stored, so a result depends on
 * the arguments alone.
 */
#include "ui/tween/Ease.h"

#include <cmath>

#include "engine/tween/Easing.h"

namespace TweenAni {

namespace e = engine::easing;

float Ease::Curve(EaseType type, float t) {
  switch (type) {
    case EaseType::easeInQuad: return e::InQuad(t);
    case EaseType::easeOutQuad: return e::OutQuad(t);
    case EaseType::easeInOutQuad: return e::InOutQuad(t);
    case EaseType::easeInCubic: return e::InCubic(t);
    case EaseType::easeOutCubic: return e::OutCubic(t);
    case EaseType::easeInOutCubic: return e::InOutCubic(t);
    case EaseType::easeInQuart: return e::InQuart(t);
    case EaseType::easeOutQuart: return e::OutQuart(t);
    case EaseType::easeInOutQuart: return e::InOutQuart(t);
    case EaseType::easeInQuint: return e::InQuint(t);
    case EaseType::easeOutQuint: return e::OutQuint(t);
    case EaseType::easeInOutQuint: return e::InOutQuint(t);
    case EaseType::easeInSine: return e::InSine(t);
    case EaseType::easeOutSine: return e::OutSine(t);
    case EaseType::easeInOutSine: return e::InOutSine(t);
    case EaseType::easeInExpo: return e::InExpo(t);
    case EaseType::easeOutExpo: return e::OutExpo(t);
    case EaseType::easeInOutExpo: return e::InOutExpo(t);
    case EaseType::easeInCirc: return e::InCirc(t);
    case EaseType::easeOutCirc: return e::OutCirc(t);
    case EaseType::easeInOutCirc: return e::InOutCirc(t);
    case EaseType::spring: {
      // Above 1 the base 1 - c would turn negative, and pow with the power 2.2 gives NaN there.
      // The factor starts at 0 and ends at 1 but passes the end on the way: t = 0.5 gives about
      // 1.05.
      const float c = e::Clamp01(t);
      return (std::sin(c * e::kPi * (0.2f + 2.5f * c * c * c)) * std::pow(1 - c, 2.2f) + c) * (1 + 1.2f * (1 - c));
    }
    case EaseType::easeInBounce: return e::InBounce(t);
    case EaseType::easeOutBounce: return e::OutBounce(t);
    case EaseType::easeInOutBounce: return e::InOutBounce(t);
    case EaseType::easeInBack: return e::InBack(t);
    case EaseType::easeOutBack: return e::OutBack(t);
    case EaseType::easeInOutBack: return e::InOutBack(t);
    case EaseType::easeInElastic: return e::InElastic(t);
    case EaseType::easeOutElastic: return e::OutElastic(t);
    case EaseType::easeInOutElastic: return e::InOutElastic(t);
    default: return e::Linear(t);  // none, linear, punch and unknown ids
  }
}

float Ease::EasingFromType(float start, float end, float t, EaseType type) {
  // The factor is not limited here, so 10, 20 and a factor of 1.05 give 20.5, past the end.
  return start + (end - start) * Curve(type, t);
}

float Ease::linear(float s, float en, float v) { return EasingFromType(s, en, v, EaseType::linear); }
float Ease::spring(float s, float en, float v) { return EasingFromType(s, en, v, EaseType::spring); }
float Ease::easeInQuad(float s, float en, float v) { return EasingFromType(s, en, v, EaseType::easeInQuad); }
float Ease::easeOutQuad(float s, float en, float v) { return EasingFromType(s, en, v, EaseType::easeOutQuad); }
float Ease::easeInOutQuad(float s, float en, float v) { return EasingFromType(s, en, v, EaseType::easeInOutQuad); }
float Ease::easeOutBack(float s, float en, float v) { return EasingFromType(s, en, v, EaseType::easeOutBack); }
float Ease::easeOutBounce(float s, float en, float v) { return EasingFromType(s, en, v, EaseType::easeOutBounce); }
float Ease::easeInElastic(float s, float en, float v) { return EasingFromType(s, en, v, EaseType::easeInElastic); }
float Ease::easeOutElastic(float s, float en, float v) { return EasingFromType(s, en, v, EaseType::easeOutElastic); }
float Ease::easeInOutElastic(float s, float en, float v) { return EasingFromType(s, en, v, EaseType::easeInOutElastic); }

float Ease::clerp(float start, float end, float value) {
  const float d = end - start;
  // From 350 to 10, d is -340, so the way is 360 - 350 + 10 = 20 degrees up, and value 0.5 gives
  // 360. Results are not wrapped: value 1 gives 370.
  if (d < -180.0f) return start + (360.0f - start + end) * value;
  if (d > 180.0f) return start - (360.0f - end + start) * value;
  return start + d * value;
}

float Ease::punch(float amplitude, float value) {
  // The wave has a period of 0.3 and its height halves every 0.1, so at 1 it is still not quite 0;
  // this test makes it end at rest.
  if (value == 0 || value == 1) return 0;
  return amplitude * std::exp2(-10 * value) * std::sin(value * (2 * e::kPi) / 0.3f);
}

}  // namespace TweenAni
