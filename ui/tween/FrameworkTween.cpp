/*
 * Animates transforms and plain values with components added to the animated object. PlayTween
 * stores the timing and starts the routine Play, which goes through delay, passes and stay and
 * hands each step's progress to ChangeValue; TransformTweener writes a transform property from it,
 * ValueTweener calls OnValueChange. At the end come the callback and then Resume, which removes
 * the component. TweenManager creates and stops these components: its ChangeTransform starts at
 * once, while value tweeners wait for Open.
 */
#include "ui/tween/FrameworkTween.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace ZVK {

void BaseTweener::PlayTween(EN_TweenerPlayMode _mode_play, float _duration, float _start_delayTime, float _over_stayTime,
                            int _limitNumber, std::function<void()> _callback, bool _is_ignoreTimeScale) {
  mode_play = _mode_play;
  dur_time = _duration;
  startDelay_time = _start_delayTime;
  overStay_time = _over_stayTime;
  number_limit = _limitNumber;
  action_callback = std::move(_callback);
  is_ignore_timeScale = _is_ignoreTimeScale;
  is_plus = true;
  if (routine) StopRoutine(routine);  // one routine at most drives a tweener
  routine = StartRoutine(Play());
}

// A tween cut off by disabling still gets its ending through Resume, but its callback is not run.
void BaseTweener::OnDisable() {
  routine = {};
  if (!is_playing) return;
  is_playing = false;
  Resume();
}

// Clearing is_playing keeps a later OnDisable from calling Resume, and clearing the callback keeps
// it from running at all.
void BaseTweener::Halt() {
  is_playing = false;
  action_callback = nullptr;
  if (routine) StopRoutine(routine);
  routine = {};
}

void BaseTweener::Resume() { SetValueByType(type_change, target_value); }

void BaseTweener::SetValueByType(EN_TransformTweenerType type, engine::Vector3 v) {
  if (!tr_target) return;
  switch (type) {
    case EN_TransformTweenerType::LocalPosition: tr_target->SetLocalPosition(v); break;
    case EN_TransformTweenerType::Position: tr_target->SetPosition(v); break;
    case EN_TransformTweenerType::LocalRotation: tr_target->SetLocalRotation(engine::Quaternion::Euler(v)); break;
    case EN_TransformTweenerType::Rotation: tr_target->SetRotation(engine::Quaternion::Euler(v)); break;
    case EN_TransformTweenerType::Scale: tr_target->SetLocalScale(v); break;
    case EN_TransformTweenerType::None: break;
  }
}

engine::Vector3 BaseTweener::GetValueByType(EN_TransformTweenerType type) const {
  if (!tr_target) return {};
  switch (type) {
    case EN_TransformTweenerType::LocalPosition: return tr_target->localPosition();
    case EN_TransformTweenerType::Position: return tr_target->position();
    case EN_TransformTweenerType::LocalRotation: return tr_target->localRotation().EulerAngles();
    case EN_TransformTweenerType::Rotation: return tr_target->rotation().EulerAngles();
    case EN_TransformTweenerType::Scale: return tr_target->localScale();
    case EN_TransformTweenerType::None: break;
  }
  return {};
}

engine::Routine BaseTweener::Play() {
  is_playing = true;
  float stamp = engine::Time::unscaledTime();
  // The three phase tests follow one another instead of excluding each other, so one step can end
  // the delay and begin the pass. With a delay of 0.1 and frames of 0.06, wait reaches 0.12 in the
  // second step, and that step already gives the pass 0.06.
  enum class Phase { Delay, Pass, Stay } phase = Phase::Delay;
  float wait = 0, pass = 0;
  for (;;) {
    float dt = engine::Time::deltaTime();
    if (is_ignore_timeScale) {
      const float now = engine::Time::unscaledTime();
      dt = now - stamp;
      stamp = now;
    }
    // A phase counts the frame time of the step it begins in.
    if (phase == Phase::Delay) {
      wait += dt;
      if (wait >= startDelay_time) {
        phase = Phase::Pass;
        pass = 0;
      }
    }
    if (phase == Phase::Pass) {
      pass += dt;
      // A duration of 0 or less counts as a pass finished in its first step, and avoids the
      // division.
      const float p = dur_time > 0 ? std::clamp(pass / dur_time, 0.0f, 1.0f) : 1.0f;
      ChangeValue(is_plus ? p : 1 - p);
      if (p >= 1) {
        switch (mode_play) {
          case EN_TweenerPlayMode::Once: phase = Phase::Stay; break;
          // Loop and PingPong do not reach the stay, so they run until stopped and their callback
          // is not called. Time beyond the end of a pass is dropped.
          case EN_TweenerPlayMode::Loop: pass = 0; break;
          case EN_TweenerPlayMode::PingPong:
            is_plus = !is_plus;
            pass = 0;
            break;
          case EN_TweenerPlayMode::LimitNumberLoop:
          case EN_TweenerPlayMode::LimitNumberPingPong:
            // The old count is tested, then lowered: a limit of 1 goes on after the first pass and
            // stops after the second, which is there and back for a ping-pong.
            if (number_limit-- < 1) {
              phase = Phase::Stay;
            } else {
              is_plus = !is_plus;
              pass = 0;
            }
            break;
        }
        if (phase == Phase::Stay) {
          wait = 0;
          dt = 0;  // the stay starts with the next step's time
        }
      }
    }
    if (phase == Phase::Stay) {
      wait += dt;
      if (wait >= overStay_time) break;
    }
    co_await engine::WaitFrameEnd{};
  }
  // Cleared before the callback, so that a Halt made from it does not try to stop the routine it
  // is running in.
  routine = {};
  if (auto cb = std::move(action_callback)) {
    // A moved-from std::function is in an unspecified state, hence the explicit null.
    action_callback = nullptr;
    cb();
  }
  // Must precede Resume: that removes the component, and an OnDisable on the way out would
  // otherwise call Resume a second time.
  is_playing = false;
  Resume();
}

void TransformTweener::ChangeValue(float p) {
  if (type_change != EN_TransformTweenerType::None) SetValueByType(type_change, vct_start + vct_change * p);
}

void TransformTweener::SetProperty(EN_TransformTweenerType _type, engine::Transform* _tr, engine::Vector3 _target_value,
                                   engine::Vector3 _change_value) {
  target_value = _target_value;
  tr_target = _tr;
  type_change = _type;
  vct_start = GetValueByType(_type);
  // A zero change means go to the target: from 2 to 10 the change is 8, and half way gives 6.
  // Another change moves by that amount instead, and Resume still writes target_value at the end.
  vct_change = _change_value == engine::Vector3{} ? _target_value - vct_start : _change_value;
}

void TransformTweener::ChangeTransform(EN_TransformTweenerType _type, EN_TweenerPlayMode _play_mode, engine::Transform* _tr,
                                       engine::Vector3 _target_value, float _duration, float _start_delayTime,
                                       float _over_stayTime, int _limitNumber, std::function<void()> _callBack,
                                       bool _is_ignoreTimeScale, engine::Vector3 _change_value) {
  SetProperty(_type, _tr, _target_value, _change_value);
  PlayTween(_play_mode, _duration, _start_delayTime, _over_stayTime, _limitNumber, std::move(_callBack),
            _is_ignoreTimeScale);
}

void TransformTweener::Destroy(bool _isResumeStartInfo, EN_TransformTweenerType _type) {
  // A tweener of another type on the same object is left running, so a move and a scale can go on
  // together.
  if (_type != type_change) return;
  // Stopped first: being taken down must not snap the property to the target.
  Halt();
  if (_isResumeStartInfo) SetValueByType(type_change, vct_start);
  engine::Destroy(static_cast<engine::Component&>(*this));
}

void TransformTweener::Resume() {
  BaseTweener::Resume();
  engine::Destroy(*this);
}

void ValueTweener::ChangeValue(float p) {
  if (!OnValueChange) return;
  const float t = value_time * p;
  // Start plus speed times t plus half of value_addSpeed times t squared. From 0 with speed 2,
  // added speed 4 and half of 1 second: 0.5 * (4 + 2) / 2 = 1.5.
  OnValueChange(t <= 0 ? value_start : value_start + t * (2 * value_speed + value_addSpeed * t) / 2);
}

// There is no target to snap to: the last value handed to OnValueChange stands.
void ValueTweener::Resume() { engine::Destroy(*this); }

ValueTweener* ValueTweener::SetValue(engine::Transform*, float _value_start, float _value_speed, float _value_addSpeed,
                                     float _duration, std::function<void(float)> _eventValueChange) {
  return SetProperty(_value_start, _value_speed, _value_addSpeed, _duration, std::move(_eventValueChange));
}

ValueTweener* ValueTweener::SetProperty(float _value_start, float _value_speed, float _value_addSpeed, float _duration,
                                        std::function<void(float)> _eventValueChange) {
  value_start = _value_start;
  value_speed = _value_speed;
  value_addSpeed = _value_addSpeed;
  value_time = _duration;
  OnValueChange = std::move(_eventValueChange);
  return this;
}

// The same motion as in ChangeValue, for a time instead of a progress: from 0, speed 2 and
// acceleration 4 over 1 second give 4.
float ValueTweener::GetTargetPos(float _s0, float _v0, float _a, float _t) {
  if (_t <= 0) return _s0;
  return _s0 + (_a * _t + 2 * _v0) * 0.5f * _t;
}

int ValueTweener::ClampAngle0360(int angle) {
  // The remainder keeps the sign of angle: -90 stays -90 and then becomes 270, while 720 gives 0.
  const int r = angle % 360;
  return r < 0 ? r + 360 : r;
}

// The timing settings are handed over here, so they have to be complete before this call.
void ValueTweener::Open() {
  if (value_time <= 0) return;
  PlayTween(play_mode, value_time, value_startDelay_time, value_overStay_time, limit_number, over_call_back,
            ignore_time_scale);
}

ValueTweener* TweenManager::CreateValueTweener(engine::Transform* tr, float from, float to, float duration,
                                               std::function<void(float)> onValue) {
  if (!tr || duration <= 0 || from == to) return nullptr;
  auto* t = tr->GetSceneObject().AddComponent<ValueTweener>();
  t->tr_target = tr;
  t->value_start = from;
  t->value_speed = (to - from) / duration;
  t->value_time = duration;
  t->OnValueChange = std::move(onValue);
  return t;
}

ValueTweener* TweenManager::CreateValueTweener(engine::Transform* tr, float start, float speed, float addSpeed,
                                               float duration, std::function<void(float)> onValue) {
  if (!tr || duration <= 0) return nullptr;
  auto* t = tr->GetSceneObject().AddComponent<ValueTweener>();
  if (!t) return nullptr;
  t->tr_target = tr;
  t->SetProperty(start, speed, addSpeed, duration, std::move(onValue));
  return t;
}

void TweenManager::KillValueTweener(engine::Transform* tr) {
  if (!tr) return;
  for (ValueTweener* t : tr->GetSceneObject().LocateAll<ValueTweener>()) {
    // Silenced now, gone at the frame's end: a replacement started this frame drives alone.
    t->Halt();
    t->Kill();
  }
}

void TweenManager::KillValueTweener(engine::Component* anyOnTheObject) {
  if (anyOnTheObject) KillValueTweener(&anyOnTheObject->GetTransform());
}

// The tweener is returned unopened, so nothing moves until it is opened; ChangeScale does the
// same.
ValueTweener* TweenManager::ClipScale(engine::Transform* tr, float duration, float startDelay, float overStay) {
  engine::Transform* target = tr;
  ValueTweener* t = CreateValueTweener(tr, duration, [target](float x) {
    // The height closes and opens again: x of 0 gives 1, 0.25 gives 0.5, 0.5 gives 0 and 1 gives
    // 1.
    const float y = x <= 0.5f ? 1 - std::clamp(2 * x, 0.0f, 1.0f) : std::clamp((x - 0.5f) * 2, 0.0f, 1.0f);
    target->SetLocalScale({1, y, 1});
  });
  if (t) t->SetStartDelay(startDelay)->SetOverStay(overStay);
  return t;
}

void TweenManager::ChangeRectTransformPos(engine::Transform* rect, engine::Vector2 start, engine::Vector2 end, float time,
                                          float startDelay, std::function<void()> callBack) {
  if (!rect) return;
  // Two value tweeners would both write the position, so earlier ones are stopped first.
  KillValueTweener(rect);
  engine::Ref<engine::SceneObject> obj(&rect->GetSceneObject());
  ValueTweener* t = CreateValueTweener(rect, time, [obj, start, end](float x) {
    if (engine::SceneObject* o = obj.Get())
      if (engine::RectTransform* r = o->GetTransform().AsRect()) r->SetAnchoredPosition(start + (end - start) * x);
  });
  if (!t) return;
  t->SetPlayMode(EN_TweenerPlayMode::Once)->SetCallBack(std::move(callBack))->SetStartDelay(startDelay);
  t->Open();
}

void TweenManager::ResetTransTweener(bool _isClear, bool _isResumeStartInfo, EN_TransformTweenerType _type,
                                     engine::Transform* _tr) {
  if (!_isClear || !_tr) return;
  for (TransformTweener* t : _tr->GetSceneObject().LocateAll<TransformTweener>()) t->Destroy(_isResumeStartInfo, _type);
}

void TweenManager::ChangeTransform(EN_TransformTweenerType _type, EN_TweenerPlayMode _play_mode, engine::Transform* _tr,
                                   engine::Vector3 _target_pos, float _duration, std::function<void()> _callBack,
                                   int _limitNumber, float _start_delayTime, float _over_stayTime,
                                   bool _is_ignoreTimeScale, bool _isClearSameTypeTweener, bool _isResumeStartInfo,
                                   engine::Vector3 _change_value) {
  // Returning here also means that _callBack is not run.
  if (_duration <= 0 || !_tr) return;
  // Has to come before the new tweener reads its start value. With an old tween from 0 to 10 now
  // at 6, _isResumeStartInfo puts back 0 and the new one starts there; without it, the new one
  // starts at 6.
  ResetTransTweener(_isClearSameTypeTweener, _isResumeStartInfo, _type, _tr);
  auto* t = _tr->GetSceneObject().AddComponent<TransformTweener>();
  if (!t) return;
  t->ChangeTransform(_type, _play_mode, _tr, _target_pos, _duration, _start_delayTime, _over_stayTime, _limitNumber,
                     std::move(_callBack), _is_ignoreTimeScale, _change_value);
}

void TweenManager::ChangeTransform(EN_TransformTweenerType _type, engine::Transform* _tr, engine::Vector3 _target_pos,
                                   float _duration, float _start_delayTime, float _over_stayTime,
                                   std::function<void()> _callBack) {
  // Value tweeners are stopped too, since one may be driving the same property. The flags passed
  // below replace a tween of the same type and put its start value back first; the limit of 1 is
  // not read in Once mode.
  KillValueTweener(_tr);
  ChangeTransform(_type, EN_TweenerPlayMode::Once, _tr, _target_pos, _duration, std::move(_callBack), 1,
                  _start_delayTime, _over_stayTime, false, true, true, engine::Vector3{});
}

ValueTweener* TweenManager::ChangeScale(engine::Transform* tr, engine::Vector3 start, engine::Vector3 over, float duration,
                                        float startDelay, float overStay) {
  if (duration <= 0) return nullptr;
  engine::Transform* target = tr;
  ValueTweener* t = CreateValueTweener(tr, duration, [target, start, over](float x) {
    target->SetLocalScale(start + (over - start) * x);
  });
  if (t) t->SetStartDelay(startDelay)->SetOverStay(overStay);
  return t;
}

}  // namespace ZVK
