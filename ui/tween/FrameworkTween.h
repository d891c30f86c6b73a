#pragma once
// The framework's own small tween engine: a tweener is a component on the
// object it animates and drives a number (handed to a callback) or one
// transform property over passes in one of five play modes. It removes itself
// when it completes or is disabled while playing.
#include <functional>

#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace engine {
class Transform;
class SceneObject;
}  // namespace engine

namespace ZVK {

enum class EN_TweenerPlayMode { Once = 0, Loop = 1, PingPong = 2, LimitNumberLoop = 3, LimitNumberPingPong = 4 };
enum class EN_TransformTweenerType { None = 0, LocalPosition = 1, Position = 2, LocalRotation = 3, Rotation = 4, Scale = 5 };

class BaseTweener : public engine::Component {
 public:
  EN_TweenerPlayMode mode_play = EN_TweenerPlayMode::Once;
  bool is_plus = true;
  float dur_time = 0;
  float startDelay_time = 0;
  float overStay_time = 0;
  std::function<void()> action_callback;
  bool is_playing = false;
  bool is_ignore_timeScale = false;
  int number_limit = 0;
  engine::Vector3 target_value;
  engine::Transform* tr_target = nullptr;
  EN_TransformTweenerType type_change = EN_TransformTweenerType::None;

  void PlayTween(EN_TweenerPlayMode _mode_play, float _duration, float _start_delayTime, float _over_stayTime,
                 int _limitNumber, std::function<void()> _callback, bool _is_ignoreTimeScale);
  virtual void Init() {}
  virtual void ChangeValue(float /*progress*/) {}
  virtual void Resume();
  void SetValueByType(EN_TransformTweenerType type, engine::Vector3 value);
  engine::Vector3 GetValueByType(EN_TransformTweenerType type) const;

  void OnEnable() override { Init(); }
  void OnDisable() override;

 private:
  engine::Routine Play();
  engine::RoutineHandle routine{};
};

class TransformTweener : public BaseTweener {
 public:
  engine::Vector3 vct_start, vct_change;
  void ChangeValue(float progress) override;
  void Resume() override;
};

class ValueTweener : public BaseTweener {
 public:
  float value_start = 0, value_speed = 0, value_addSpeed = 0, value_time = 0;
  float value_startDelay_time = 0, value_overStay_time = 0;
  EN_TweenerPlayMode play_mode = EN_TweenerPlayMode::Once;
  int limit_number = 0;
  std::function<void()> over_call_back;
  bool ignore_time_scale = false;
  std::function<void(float)> OnValueChange;

  ValueTweener* SetPlayMode(EN_TweenerPlayMode mode) { play_mode = mode; return this; }
  ValueTweener* SetLimitNumber(int n) { limit_number = n; return this; }
  ValueTweener* SetStartDelay(float t) { value_startDelay_time = t; return this; }
  ValueTweener* SetOverStay(float t) { value_overStay_time = t; return this; }
  ValueTweener* SetCallBack(std::function<void()> f) { over_call_back = std::move(f); return this; }
  ValueTweener* SetIgnoreTimeScale(bool b) { ignore_time_scale = b; return this; }
  // Starts playing with the settings above; nothing without a positive duration.
  void Open();

  void ChangeValue(float progress) override;
  void Resume() override;
};

class TweenManager {
 public:
  // A value tweener from `from` to `to` over the duration; none without a
  // transform, with a duration of 0 or less, or with equal ends. Unopened.
  static ValueTweener* CreateValueTweener(engine::Transform* tr, float from, float to, float duration,
                                          std::function<void(float)> onValue);
  static ValueTweener* CreateValueTweener(engine::Transform* tr, float duration, std::function<void(float)> onValue) {
    return CreateValueTweener(tr, 0, 1, duration, std::move(onValue));
  }
  static void KillValueTweener(engine::Transform* tr);
  // The local scale from start to over; none without a positive duration. Unopened.
  static ValueTweener* ChangeScale(engine::Transform* tr, engine::Vector3 start, engine::Vector3 over, float duration,
                                   float startDelay, float overStay);
};

}  // namespace ZVK
