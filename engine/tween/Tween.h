#pragma once
// The tween library: values, moves, scales, rotations, fades and sequences,
// stepped once per frame in the update phase on scaled or unscaled time.
// A tween is held by shared handle (TweenRef); dropping the handle does not
// stop it. Tweens on a scene object do nothing, and end quietly, once the
// object is gone. Creating a tween allocates; a frame that only steps running
// tweens does not. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Ref.h"

namespace engine {

class SceneObject;
class CanvasGroup;
class ScrollRect;

enum class Ease : std::uint8_t {
  Linear,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InSine, OutSine, InOutSine,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
  InElastic, OutElastic, InOutElastic,
};
// The library's default ease.
inline constexpr Ease kDefaultEase = Ease::OutQuad;
float Evaluate(Ease ease, float t);

enum class LoopType : std::uint8_t { Restart, Yoyo };

class Tween;
class Sequence;
using TweenRef = std::shared_ptr<Tween>;
using SequenceRef = std::shared_ptr<Sequence>;

class alignas(64) Tween : public std::enable_shared_from_this<Tween> {
 public:
  enum class Kind : std::uint8_t {
    Value, Delay, Scale, ScaleAxis, LocalMove, LocalMoveAxis, Move, AnchorPos, LocalRotate,
    CanvasAlpha, NormalizedPos, Sequence,
  };
  virtual ~Tween() = default;

  Tween& SetEase(Ease e) { ease_ = e; return *this; }
  Tween& SetDelay(float seconds) { delay_ = seconds > 0 ? seconds : 0; return *this; }
  // true: runs on unscaled real time.
  Tween& SetUpdate(bool ignoreTimeScale) { unscaled_ = ignoreTimeScale; return *this; }
  // loops -1 runs for ever; Yoyo plays every second loop backwards.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart) { loops_ = loops; loopType_ = type; return *this; }
  Tween& OnComplete(std::function<void()> fn) { onComplete_ = std::move(fn); return *this; }
  Tween& OnUpdate(std::function<void()> fn) {
    hasOnUpdate_ = static_cast<bool>(fn);
    onUpdate_ = std::move(fn);
    return *this;
  }
  Tween& OnKill(std::function<void()> fn) { onKill_ = std::move(fn); return *this; }

  // Ends it. With complete, it jumps to its end first and its completion runs
  // (a sequence runs its callbacks still due, in time order).
  void Kill(bool complete = false);
  void Complete() { Kill(true); }
  void Pause() { paused_ = true; }
  void Play() { paused_ = false; }

  bool IsActive() const { return !killed_; }
  bool IsPlaying() const { return !killed_ && !paused_; }
  float Duration() const { return duration_; }
  // Time since the first loop began; an endless tween counts within its last two loops.
  float Elapsed() const { return position_; }
  Kind GetKind() const { return kind_; }
  Ease GetEase() const { return ease_; }
  SceneObject* Target() const { return target_.Get(); }
  bool InSequence() const { return owner_ != nullptr; }

  // Moves it on by dt seconds of its own time; true when it has ended.
  bool Advance(float dt);

 protected:
  friend class Sequence;
  friend class Tweens;
  Tween(Kind kind, float duration)
      : kind_(kind), duration_(duration > 0 ? duration : 0), invDuration_(duration > 0 ? 1 / duration : 0) {}

  virtual void Begin();          // reads the start value
  virtual void Apply(float t);   // t: the eased progress of this loop
  void ApplyTo(SceneObject* obj, float t);  // obj: the live target, if it has one
  virtual void JumpToEnd();
  void Finish(bool runComplete);
  bool TargetLost() const { return hasTarget_ && !target_; }
  float LoopProgress() const;

  // What the frame step reads comes first and the whole tween starts on a
  // cache line: with a thousand tweens running, the lines each one touches,
  // not the arithmetic, set the cost of a frame.
  Kind kind_;
  Ease ease_ = kDefaultEase;
  LoopType loopType_ = LoopType::Restart;
  std::uint8_t axis_ = 0;
  bool unscaled_ = false;
  bool paused_ = false;
  bool killed_ = false;
  bool begun_ = false;
  bool hasTarget_ = false;
  bool hasOnUpdate_ = false;
  bool inSequence_ = false;  // owner_ is set
  int loops_ = 1;
  float duration_ = 0;
  float invDuration_ = 0;
  float delay_ = 0;
  float delayed_ = 0;   // delay time spent so far
  float position_ = 0;  // time since the first loop began (endless ones: within two loops)
  Vector3 from_, to_;
  Sequence* owner_ = nullptr;
  Ref<SceneObject> target_;
  Ref<CanvasGroup> group_;
  Ref<ScrollRect> scroll_;
  std::function<void(float)> setter_;
  std::function<float()> getter_;
  std::function<void()> onComplete_, onUpdate_, onKill_;
};

// A timeline of tweens and callbacks. Appended tweens start where the
// sequence ends so far; inserted ones at their own time. A tween put into a
// sequence is driven by it alone.
class Sequence final : public Tween {
 public:
  Sequence& Append(const TweenRef& t);
  Sequence& Insert(float at, const TweenRef& t);
  // Starts with the tween appended last.
  Sequence& Join(const TweenRef& t) { return Insert(lastAppendAt_, t); }
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> fn);
  Sequence& InsertCallback(float at, std::function<void()> fn);

 private:
  friend class Tweens;
  friend class Tween;
  Sequence() : Tween(Kind::Sequence, 0) {}
  void Begin() override {}
  void Apply(float t) override;
  void JumpToEnd() override;
  void RunTo(float time, bool complete);
  struct Entry {
    float at = 0;
    TweenRef tween;
    std::function<void()> callback;
    bool fired = false;
  };
  void Place(Entry e);
  std::vector<Entry> entries_;  // by start time, then by insertion
  float appendAt_ = 0;
  float lastAppendAt_ = 0;
  float lastTime_ = -1;
};

// Makers and the frame step. Every maker returns a tween that is already
// playing and begins with the next step; start values are read when it begins.
class Tweens {
 public:
  static TweenRef Value(float from, float to, float duration, std::function<void(float)> onValue);
  // Runs fn after seconds (scaled unless SetUpdate(true)).
  static TweenRef DelayedCall(float seconds, std::function<void()> fn);
  static TweenRef Scale(Ref<SceneObject> obj, Vector3 to, float duration);
  static TweenRef Scale(Ref<SceneObject> obj, float to, float duration) { return Scale(obj, Vector3{to, to, to}, duration); }
  // axis 0 x, 1 y, 2 z.
  static TweenRef ScaleAxis(Ref<SceneObject> obj, int axis, float to, float duration);
  static TweenRef LocalMove(Ref<SceneObject> obj, Vector3 to, float duration);
  static TweenRef LocalMoveAxis(Ref<SceneObject> obj, int axis, float to, float duration);
  static TweenRef Move(Ref<SceneObject> obj, Vector3 to, float duration);  // world position
  static TweenRef AnchorPos(Ref<SceneObject> obj, Vector2 to, float duration);
  static TweenRef LocalRotate(Ref<SceneObject> obj, Vector3 eulerTo, float duration);
  static TweenRef Fade(Ref<CanvasGroup> group, float to, float duration);
  static TweenRef NormalizedPos(Ref<ScrollRect> scroll, Vector2 to, float duration);
  static SequenceRef NewSequence();

  // Ends every tween on obj (not those inside sequences); returns how many.
  static int Kill(SceneObject* obj, bool complete = false);
  static void KillAll(bool complete = false);
  // One step of every running tween; the runtime's update phase calls it.
  static void Step(float scaledDt, float unscaledDt);
  static std::size_t RunningCount();
  // Of those, the ones moving something for a while yet: not delayed calls,
  // not endless loops, not paused (a scenario's "until still" waits on none).
  static std::size_t MovingCount();

 private:
  static void Register(const TweenRef& t);
  static TweenRef Make(Tween::Kind kind, float duration);
  static TweenRef OnObject(Tween::Kind kind, const Ref<SceneObject>& obj, Vector3 to, float duration, int axis = 0);
};

}  // namespace engine
