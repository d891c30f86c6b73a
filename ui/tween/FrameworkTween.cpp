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
  if (routine) StopCoroutine(routine);  // one routine at most drives a tweener
  routine = StartCoroutine(Play());
}

void BaseTweener::OnDisable() {
  routine = {};
  if (!is_playing) return;
  is_playing = false;
  Resume();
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
      const float p = dur_time > 0 ? std::clamp(pass / dur_time, 0.0f, 1.0f) : 1.0f;
      ChangeValue(is_plus ? p : 1 - p);
      if (p >= 1) {
        switch (mode_play) {
          case EN_TweenerPlayMode::Once: phase = Phase::Stay; break;
          case EN_TweenerPlayMode::Loop: pass = 0; break;
          case EN_TweenerPlayMode::PingPong:
            is_plus = !is_plus;
            pass = 0;
            break;
          case EN_TweenerPlayMode::LimitNumberLoop:
          case EN_TweenerPlayMode::LimitNumberPingPong:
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
    co_await engine::WaitForEndOfFrame{};
  }
  routine = {};
  if (auto cb = std::move(action_callback)) {
    action_callback = nullptr;
    cb();
  }
  is_playing = false;
  Resume();
}

void TransformTweener::ChangeValue(float p) {
  if (type_change != EN_TransformTweenerType::None) SetValueByType(type_change, vct_start + vct_change * p);
}

void TransformTweener::Resume() {
  BaseTweener::Resume();
  engine::Destroy(*this);
}

void ValueTweener::ChangeValue(float p) {
  if (!OnValueChange) return;
  const float t = value_time * p;
  OnValueChange(t <= 0 ? value_start : value_start + t * (2 * value_speed + value_addSpeed * t) / 2);
}

void ValueTweener::Resume() { engine::Destroy(*this); }

void ValueTweener::Open() {
  if (value_time <= 0) return;
  PlayTween(play_mode, value_time, value_startDelay_time, value_overStay_time, limit_number, over_call_back,
            ignore_time_scale);
}

ValueTweener* TweenManager::CreateValueTweener(engine::Transform* tr, float from, float to, float duration,
                                               std::function<void(float)> onValue) {
  if (!tr || duration <= 0 || from == to) return nullptr;
  auto* t = tr->GetGameObject().AddComponent<ValueTweener>();
  t->tr_target = tr;
  t->value_start = from;
  t->value_speed = (to - from) / duration;
  t->value_time = duration;
  t->OnValueChange = std::move(onValue);
  return t;
}

void TweenManager::KillValueTweener(engine::Transform* tr) {
  if (!tr) return;
  for (ValueTweener* t : tr->GetGameObject().GetComponents<ValueTweener>()) engine::Destroy(*t);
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
