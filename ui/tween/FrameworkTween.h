#pragma once
// The framework's own small tween engine: a tweener is a component on the
// object it animates and drives a number (handed to a callback) or one
// transform property over passes in one of five play modes. It removes itself
// when it completes or is disabled while playing.
#include <functional>

#include "engine/math/Vector2.h"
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

  // Stops the play routine without completing: no callback, no Resume.
  void Halt();

  void OnEnable() override { Init(); }
  void OnDisable() override;

 private:
  engine::Routine Play();
  engine::RoutineHandle routine{};
};

class TransformTweener : public BaseTweener {
 public:
  engine::Vector3 vct_start, vct_change;
  // The change is target - start when _change_value is zero.
  void SetProperty(EN_TransformTweenerType _type, engine::Transform* _tr, engine::Vector3 _target_value,
                   engine::Vector3 _change_value);
  void ChangeTransform(EN_TransformTweenerType _type, EN_TweenerPlayMode _play_mode, engine::Transform* _tr,
                       engine::Vector3 _target_value, float _duration, float _start_delayTime, float _over_stayTime,
                       int _limitNumber, std::function<void()> _callBack, bool _is_ignoreTimeScale,
                       engine::Vector3 _change_value);
  // Only a tweener of this property: back to where it started when asked, then gone.
  void Destroy(bool _isResumeStartInfo, EN_TransformTweenerType _type);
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
  ValueTweener* SetOverCallBack(std::function<void()> f) { return SetCallBack(std::move(f)); }
  ValueTweener* SetTweenerPlayMode(EN_TweenerPlayMode mode) { return SetPlayMode(mode); }
  ValueTweener* SetStartDelayTime(float t) { return SetStartDelay(t); }
  ValueTweener* SetOverDelayTime(float t) { return SetOverStay(t); }
  // The transform is not kept: a value tweener drives only its callback.
  ValueTweener* SetValue(engine::Transform* _tr, float _value_start, float _value_speed, float _value_addSpeed,
                         float _duration, std::function<void(float)> _eventValueChange);
  ValueTweener* SetProperty(float _value_start, float _value_speed, float _value_addSpeed, float _duration,
                            std::function<void(float)> _eventValueChange);
  // Starts playing with the settings above; nothing without a positive duration.
  void Open();
  void Kill() { Resume(); }

  // Start, speed and acceleration after _t seconds.
  static float GetTargetPos(float _s0, float _v0, float _a, float _t);
  static int ClampAngle0360(int angle);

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
  // Start, speed and acceleration as given; none without a transform or a positive duration. Unopened.
  static ValueTweener* CreateValueTweener(engine::Transform* tr, float start, float speed, float addSpeed, float duration,
                                          std::function<void(float)> onValue);
  static void KillValueTweener(engine::Transform* tr);
  static void KillValueTweener(engine::Component* anyOnTheObject);
  // The local scale from start to over; none without a positive duration. Unopened.
  static ValueTweener* ChangeScale(engine::Transform* tr, engine::Vector3 start, engine::Vector3 over, float duration,
                                   float startDelay, float overStay);
  // Folds the object flat vertically and opens it again. Unopened.
  static ValueTweener* ClipScale(engine::Transform* tr, float duration, float startDelay, float overStay);
  // The anchored position from start to end, played once at once.
  static void ChangeRectTransformPos(engine::Transform* rect, engine::Vector2 start, engine::Vector2 end, float time,
                                     float startDelay, std::function<void()> callBack);
  // Drives one transform property; nothing without a transform or a positive duration.
  static void ChangeTransform(EN_TransformTweenerType _type, EN_TweenerPlayMode _play_mode, engine::Transform* _tr,
                              engine::Vector3 _target_pos, float _duration, std::function<void()> _callBack,
                              int _limitNumber, float _start_delayTime, float _over_stayTime, bool _is_ignoreTimeScale,
                              bool _isClearSameTypeTweener, bool _isResumeStartInfo, engine::Vector3 _change_value);
  // Once, in game time, replacing (and first undoing) a tween of the same property and the value tweeners.
  static void ChangeTransform(EN_TransformTweenerType _type, engine::Transform* _tr, engine::Vector3 _target_pos,
                              float _duration, float _start_delayTime, float _over_stayTime,
                              std::function<void()> _callBack);
  static void ResetTransTweener(bool _isClear, bool _isResumeStartInfo, EN_TransformTweenerType _type,
                                engine::Transform* _tr);
};

}  // namespace ZVK
