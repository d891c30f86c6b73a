#include "ui/tween/Tweener.h"

#include <cmath>
#include <exception>

#include "engine/core/Time.h"
#include "engine/device/Log.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/SceneObject.h"

namespace TweenAni {

Tweener* Tweener::current = nullptr;

void FinishEvent::Add(const void* key, Listener fn) {
  Remove(key);
  listeners_.push_back({key, std::move(fn)});
}

void FinishEvent::Remove(const void* key) {
  std::erase_if(listeners_, [key](const Entry& e) { return e.key == key; });
}

void FinishEvent::Invoke(Tweener* t) {
  // A copy: a listener may add or remove listeners of this very event.
  std::vector<Entry> calling = listeners_;
  for (auto& e : calling) e.fn(t);
}

void LogAddFailure(const char* typeName, const engine::SceneObject& obj) {
  engine::Debug::LogError(std::string("Unable to add ") + typeName + " to " + obj.Name());
}

engine::AnimationCurve Tweener::DefaultCurve() {
  return engine::AnimationCurve({{0, 0, 0, 1}, {1, 1, 1, 0}});
}

float Tweener::Now() const {
  return ignoreTimeScale ? engine::Time::realtimeSinceStartup() : engine::Time::time();
}

float Tweener::AmountPerDelta() {
  if (duration != mDuration) {
    mDuration = duration;
    const float sign = mAmountPerDelta < 0 ? -1.0f : 1.0f;
    mAmountPerDelta = (duration > 0 ? std::fabs(1.0f / duration) : 1000.0f) * sign;
  }
  return mAmountPerDelta;
}

void Tweener::Play(bool forward) {
  OnBeforePlay();
  mAmountPerDelta = std::fabs(AmountPerDelta());
  if (!forward) mAmountPerDelta = -mAmountPerDelta;
  SetEnabled(true);
  FirstUpdate();
}

void Tweener::Toggle() {
  mAmountPerDelta = mFactor > 0 ? -AmountPerDelta() : std::fabs(AmountPerDelta());
  SetEnabled(true);
}

void Tweener::ResetToBeginning() {
  OnBeforeResetToBegin();
  mStarted = false;
  mFactor = AmountPerDelta() < 0 ? 1.0f : 0.0f;
  Sample(mFactor, false);
}

void Tweener::ResetToBeginning(bool forward) {
  OnBeforeResetToBegin();
  mStarted = false;
  mFactor = forward ? 0.0f : 1.0f;
  Sample(mFactor, false);
}

void Tweener::Sample(float factor, bool isFinished) {
  const float f = factor < 0 ? 0 : (factor > 1 ? 1 : factor);
  const float eased = method != EaseType::none ? Ease::EasingFromType(0, 1, f, method) : animationCurve.Evaluate(f);
  OnUpdate(eased, isFinished);
  if (onUpdate) onUpdate();
}

void Tweener::FirstUpdate() {
  Atom_Update(Now(), 0);
}

void Tweener::Update() {
  Atom_Update(Now(), ignoreTimeScale ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime());
}

void Tweener::Atom_Update(float curent_time, float delta_time) {
  if (!mStarted) {
    mStarted = true;
    mStartTime = curent_time + delay;
  }
  if (curent_time < mStartTime) return;
  mFactor += AmountPerDelta() * delta_time;
  if (style == Style::Loop) {
    if (mFactor > 1) mFactor -= std::floor(mFactor);
  } else if (style == Style::PingPong) {
    if (mFactor > 1) {
      mFactor = 1 - (mFactor - std::floor(mFactor));
      mAmountPerDelta = -mAmountPerDelta;
    } else if (mFactor < 0) {
      mFactor = -mFactor;
      mFactor -= std::floor(mFactor);
      mAmountPerDelta = -mAmountPerDelta;
    }
  }
  if (style != Style::Once) {
    Sample(mFactor, false);
    return;
  }
  if (duration != 0 && mFactor >= 0 && mFactor <= 1) {
    Sample(mFactor, false);
    return;
  }
  Complete();
}

void Tweener::Complete() {
  mFactor = mFactor < 0 ? 0 : (mFactor > 1 ? 1 : mFactor);
  Sample(mFactor, true);
  SetEnabled(false);
  RaiseFinished(false);
}

void Tweener::RaiseFinished(bool catchErrors) {
  if (current == this) return;
  // Restored however the listeners end: a `current` left on this tween would
  // swallow its every later finish.
  struct Restore {
    Tweener* saved;
    ~Restore() { Tweener::current = saved; }
  } restore{current};
  current = this;
  if (!onFinished) return;
  if (!catchErrors) {
    onFinished->Invoke(this);
    return;
  }
  try {
    onFinished->Invoke(this);
  } catch (const std::exception& e) {
    engine::Debug::LogError(e.what());
  } catch (...) {
    engine::Debug::LogError("finish listener failed");
  }
}

void Tweener::TryKill() {
  if (mFactor >= 1) return;
  mFactor = 1;
  Sample(1, true);
  SetEnabled(false);
  if (current == this) return;
  RaiseFinished(true);
  onFinished.reset();
}

void Tweener::AddOnFinished(const void* key, FinishEvent::Listener fn) {
  if (onFinished) onFinished->Add(key, std::move(fn));
}
void Tweener::RemoveOnFinished(const void* key) {
  if (onFinished) onFinished->Remove(key);
}
void Tweener::RemoveAllOnFinished() {
  if (onFinished) onFinished->RemoveAll();
}

void Tweener::RecycleInit() {
  switch (do_when_recycle_init) {
    case DoWhenRecycleInit::ResetAndPlay:
      ResetToBeginning();
      Play(true);
      break;
    case DoWhenRecycleInit::ResetOnly:
      ResetToBeginning();
      break;
    case DoWhenRecycleInit::Nothing:
      break;
  }
}

void Tweener::PrepareBegin(float d) {
  mFactor = 0;
  duration = d;
  mStarted = false;
  mAmountPerDelta = std::fabs(AmountPerDelta());
  style = Style::Once;
  animationCurve = DefaultCurve();
  SetEnabled(true);
  if (duration <= 0) {
    Sample(1, true);
    SetEnabled(false);
  }
}

void Tweener::ReadFields(const engine::FieldReader& f) {
  method = static_cast<EaseType>(f.GetInt("method", static_cast<int>(method)));
  style = static_cast<Style>(f.GetInt("style", static_cast<int>(style)));
  ignoreTimeScale = f.GetBool("ignoreTimeScale", ignoreTimeScale);
  delay = f.GetFloat("delay", delay);
  duration = f.GetFloat("duration", duration);
  tweenGroup = f.GetInt("tweenGroup", tweenGroup);
  do_when_recycle_init = static_cast<DoWhenRecycleInit>(f.GetInt("do_when_recycle_init", 0));
}

}  // namespace TweenAni
