#pragma once
// Tween components: each animates one property from `from` to `to` while it
// is enabled, stepped by its own Update on unscaled real time or game time.
// Once tweens raise onFinished when they complete; Loop and PingPong run
// until disabled. Main thread only; a running tween allocates nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/widgets/Animator.h"
#include "ui/tween/Ease.h"

namespace TweenAni {

class Tweener;

// Listeners are keyed so that the same owner is never added twice.
class FinishEvent {
 public:
  using Listener = std::function<void(Tweener*)>;
  void Add(const void* key, Listener fn);
  void Remove(const void* key);
  void RemoveAll() { listeners_.clear(); }
  std::size_t Count() const { return listeners_.size(); }
  void Invoke(Tweener* t);

 private:
  struct Entry {
    const void* key;
    Listener fn;
  };
  std::vector<Entry> listeners_;
};

class Tweener : public engine::Component {
 public:
  enum class Style : std::int32_t { Once = 0, Loop = 1, PingPong = 2 };
  enum class Direction : std::int32_t { Reverse = -1, Toggle = 0, Forward = 1 };
  enum class DoWhenRecycleInit : std::int32_t { ResetAndPlay = 0, ResetOnly = 1, Nothing = 2 };

  static Tweener* current;

  EaseType method = EaseType::linear;
  Style style = Style::Once;
  engine::AnimationCurve animationCurve = DefaultCurve();
  bool ignoreTimeScale = true;
  float delay = 0;
  float duration = 1;
  int tweenGroup = 0;
  DoWhenRecycleInit do_when_recycle_init = DoWhenRecycleInit::ResetAndPlay;
  std::unique_ptr<FinishEvent> onFinished = std::make_unique<FinishEvent>();
  std::function<void()> onUpdate;

  void PlayForward() { Play(true); }
  void PlayReverse() { Play(false); }
  void Play(bool forward);
  void PlayAbsolute(bool forward) { Play(forward); }
  void Toggle();
  void ResetToBeginning();
  void ResetToBeginning(bool forward);
  void Sample(float factor, bool isFinished);
  void TryKill();
  void AddOnFinished(const void* key, FinishEvent::Listener fn);
  void RemoveOnFinished(const void* key);
  void RemoveAllOnFinished();

  float AmountPerDelta();
  float TweenFactor() const { return mFactor; }
  void SetTweenFactor(float f) { mFactor = f < 0 ? 0 : (f > 1 ? 1 : f); }
  Direction direction() { return AmountPerDelta() < 0 ? Direction::Reverse : Direction::Forward; }
  bool IsComplete() const { return mFactor >= 1; }
  bool Started() const { return mStarted; }

  void FirstUpdate();
  void Atom_Update(float curent_time, float delta_time);

  // The pool's recycle interface.
  void RecycleInit();
  void Recycled() {}

  virtual void SetStartToCurrentValue() {}
  virtual void SetEndToCurrentValue() {}
  virtual void SetCurrentValueToStart() {}
  virtual void SetCurrentValueToEnd() {}

  // Finds or adds a T on obj and prepares it to play once (nullptr when it cannot be added).
  template <class T>
  static T* Begin(engine::SceneObject& obj, float duration);

  static engine::AnimationCurve DefaultCurve();

  void Start() override { FirstUpdate(); }
  void Update() override;
  void OnDisable() override { mStarted = false; }
  void ReadFields(const engine::FieldReader& fields) override;

 protected:
  virtual void OnUpdate(float factor, bool isFinished) = 0;
  virtual void OnBeforePlay() {}
  virtual void OnBeforeResetToBegin() {}
  void PrepareBegin(float duration);
  void Complete();

  bool mStarted = false;
  float mStartTime = 0;
  float mDuration = 0;
  float mAmountPerDelta = 1000;
  float mFactor = 0;

 private:
  float Now() const;
  void RaiseFinished(bool catchErrors);
};

template <class V>
class Tween : public Tweener {
 public:
  V from{};
  V to{};

  virtual V value() { return value_; }
  virtual void SetValue(V v) { value_ = v; }

  void SetStartToCurrentValue() override { from = value(); }
  void SetEndToCurrentValue() override { to = value(); }
  void SetCurrentValueToStart() override { SetValue(from); }
  void SetCurrentValueToEnd() override { SetValue(to); }

 protected:
  V value_{};
};

void LogAddFailure(const char* typeName, const engine::SceneObject& obj);

template <class T>
T* Tweener::Begin(engine::SceneObject& obj, float duration) {
  T* comp = obj.Locate<T>();
  if (comp && comp->tweenGroup != 0) {
    comp = nullptr;
    for (T* c : obj.LocateAll<T>())
      if (c->tweenGroup == 0) {
        comp = c;
        break;
      }
  }
  if (!comp) comp = obj.AddComponent<T>();
  if (!comp) {
    LogAddFailure(T::kTypeName, obj);
    return nullptr;
  }
  comp->PrepareBegin(duration);
  return comp;
}

}  // namespace TweenAni
