/*
 * Creates tweens and moves them once per frame. Makers queue each new tween in a shared registry,
 * and Tweens::Step, hooked into the Update phase, takes the queue over, advances the running
 * tweens and drops the ended ones. Advance uses up the delay, reads the start value, moves the
 * clock and writes the eased value to the target. A sequence has no value of its own: its clock
 * drives its entries, and a tween placed in one leaves the registry's care. Normal endings and
 * kills both go through Finish, which runs the end callbacks.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Easing.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/ScrollRect.h"

namespace engine {

float Evaluate(Ease ease, float t) {
  using namespace easing;
  switch (ease) {
    case Ease::Linear: return Linear(t);
    case Ease::InQuad: return InQuad(t);
    case Ease::OutQuad: return OutQuad(t);
    case Ease::InOutQuad: return InOutQuad(t);
    case Ease::InCubic: return InCubic(t);
    case Ease::OutCubic: return OutCubic(t);
    case Ease::InOutCubic: return InOutCubic(t);
    case Ease::InQuart: return InQuart(t);
    case Ease::OutQuart: return OutQuart(t);
    case Ease::InOutQuart: return InOutQuart(t);
    case Ease::InQuint: return InQuint(t);
    case Ease::OutQuint: return OutQuint(t);
    case Ease::InOutQuint: return InOutQuint(t);
    case Ease::InSine: return InSine(t);
    case Ease::OutSine: return OutSine(t);
    case Ease::InOutSine: return InOutSine(t);
    case Ease::InExpo: return InExpo(t);
    case Ease::OutExpo: return OutExpo(t);
    case Ease::InOutExpo: return InOutExpo(t);
    case Ease::InCirc: return InCirc(t);
    case Ease::OutCirc: return OutCirc(t);
    case Ease::InOutCirc: return InOutCirc(t);
    case Ease::InBack: return InBack(t);
    case Ease::OutBack: return OutBack(t);
    case Ease::InOutBack: return InOutBack(t);
    case Ease::InBounce: return InBounce(t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return InOutBounce(t);
    case Ease::InElastic: return InElastic(t);
    case Ease::OutElastic: return OutElastic(t);
    case Ease::InOutElastic: return InOutElastic(t);
  }
  // Reached only by a value outside the listed enumerators.
  return Linear(t);
}

namespace {

struct Registry {
  std::vector<TweenRef> running;
  std::vector<TweenRef> added;  // made since the last step began
  // True while Step walks `running` by index; it blocks a nested Step and stops KillAll from
  // clearing that list.
  bool stepping = false;
  bool hooked = false;
};

Registry& R() {
  static Registry r;
  return r;
}

void EnsureHooked() {
  auto& r = R();
  if (r.hooked) return;
  // Stays set after a reset, which empties the lists but leaves the hooks installed, so they are
  // never added twice.
  r.hooked = true;
  r.running.reserve(2048);
  r.added.reserve(256);
  // After the components' updates, so a tween started in Update moves this frame.
  Runtime::AddPhaseHook(FramePhase::Update, [] { Tweens::Step(Time::deltaTime(), Time::unscaledDeltaTime()); }, 100);
  // A reset drops the references without calling Finish, so no onComplete_ or onKill_ runs from
  // here.
  Runtime::AddResetHook([] {
    auto& reg = R();
    reg.running.clear();
    reg.added.clear();
  }, 50);
}

Transform* TransformOf(const Ref<SceneObject>& o) {
  SceneObject* obj = o.Get();
  return obj ? &obj->GetTransform() : nullptr;
}

// t is not clamped: back and elastic curves pass values outside 0..1 and need the overshoot.
float Lerp(float a, float b, float t) { return a + (b - a) * t; }
Vector3 Lerp3(Vector3 a, Vector3 b, float t) { return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t)}; }

float& Axis(Vector3& v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }
// `v` with its one axis run from `from`'s to `to`'s.
Vector3 LerpAxis(Vector3 v, int axis, Vector3 from, Vector3 to, float t) {
  Axis(v, axis) = Lerp(Axis(from, axis), Axis(to, axis), t);
  return v;
}

}  // namespace

// ---- Tween ----

[[gnu::always_inline]] inline float Tween::LoopProgress() const {
  if (duration_ <= 0) return 1;
  // Whole part is the loop number, fraction the place within it. With position_ 3.5 and
  // invDuration_ 0.5, loops is 1.75: loop 1 is odd, so a yoyo runs backwards and returns 0.25
  // instead of 0.75.
  const float loops = position_ * invDuration_;
  const long long loop = static_cast<long long>(loops);  // position is never negative
  float frac = loops - static_cast<float>(loop);
  if (loopType_ == LoopType::Yoyo && (loop & 1)) frac = 1 - frac;
  return frac;
}

// Inlined into the frame step: it runs for every tween every frame.
[[gnu::always_inline]] inline void Tween::ApplyTo(SceneObject* obj, float t) {
  // Value tweens need no scene object, so they are served before the null check on the transform.
  if (kind_ == Kind::Value) {
    if (setter_) setter_(from_.x + (to_.x - from_.x) * t);
    return;
  }
  if (kind_ == Kind::Sequence) return;
  Transform* tr = obj ? &obj->GetTransform() : nullptr;
  if (!tr) return;
  switch (kind_) {
    case Kind::Scale:
      tr->SetLocalScale(Lerp3(from_, to_, t));
      break;
    case Kind::ScaleAxis:
      // Starts from the current scale each frame and replaces one axis, so other code or another
      // axis tween can drive the remaining two.
      tr->SetLocalScale(LerpAxis(tr->localScale(), axis_, from_, to_, t));
      break;
    case Kind::LocalMove:
      tr->SetLocalPosition(Lerp3(from_, to_, t));
      break;
    case Kind::LocalMoveAxis:
      tr->SetLocalPosition(LerpAxis(tr->localPosition(), axis_, from_, to_, t));
      break;
    case Kind::Move:
      tr->SetPosition(Lerp3(from_, to_, t));
      break;
    case Kind::AnchorPos:
      if (RectTransform* rt = tr->AsRect()) rt->SetAnchoredPosition({Lerp(from_.x, to_.x, t), Lerp(from_.y, to_.y, t)});
      break;
    case Kind::LocalRotate:
      // Angles are blended as plain numbers, not along the shortest turn: from 350 to 10 passes
      // through 180.
      tr->SetLocalEulerAngles(Lerp3(from_, to_, t));
      break;
    case Kind::CanvasAlpha:
      // The group has its own handle and can be gone while the object still lives; then nothing is
      // written.
      if (CanvasGroup* g = group_.Get()) g->alpha = Lerp(from_.x, to_.x, t);
      break;
    case Kind::NormalizedPos:
      if (ScrollRect* s = scroll_.Get()) s->SetNormalizedPosition(Vector2{Lerp(from_.x, to_.x, t), Lerp(from_.y, to_.y, t)});
      break;
    case Kind::Value:
    case Kind::Delay:
    case Kind::Sequence:
      break;
  }
}

// Returns true once the tween has ended, which tells Step to drop it. User callbacks can run
// inside, so killed_ may change during the call.
bool Tween::Advance(float dt) {
  if (killed_) return true;
  if (paused_) return false;
  SceneObject* obj = nullptr;
  if (hasTarget_) {
    obj = target_.Get();
    if (!obj) {
      // A lost target ends the tween without onComplete_; onKill_ still runs.
      Finish(false);
      return true;
    }
  }
  if (!begun_ || delayed_ < delay_) [[unlikely]] {
    if (delayed_ < delay_) {
      delayed_ += dt;
      if (delayed_ < delay_) return false;
      // Time beyond the delay goes to the movement: with delay_ 0.5, delayed_ 0.4 and dt 0.25, the
      // clock starts with 0.15. Setting delayed_ to delay_ then keeps this branch from running
      // again.
      dt = delayed_ - delay_;
      delayed_ = delay_;
    }
    if (!begun_) {
      begun_ = true;
      // The start value is read when the delay is over, not at creation, so changes made to the
      // target meanwhile are respected.
      Begin();
    }
  }
  position_ += dt;
  if (loops_ >= 0) {
    // A count of 0 plays once and a negative count is endless. A duration of 0 gives a total of 0,
    // so such a tween ends on its first step after the delay.
    const float total = duration_ * static_cast<float>(loops_ < 1 ? 1 : loops_);
    if (position_ >= total) {
      position_ = total;
      // LoopProgress cannot give the last value: at exactly three loops its fraction is 0, which
      // is the start of a loop.
      JumpToEnd();
      if (hasOnUpdate_) onUpdate_();
      // If onUpdate_ killed the tween, Finish returns at once and onComplete_ does not run.
      Finish(true);
      return true;
    }
  } else if (duration_ > 0 && kind_ != Kind::Sequence) {
    // Endless: keep the clock within two loops, so a tween that runs for
    // hours keeps its precision (two, so a yoyo stays on its leg). A
    // sequence's clock only runs forwards: its entries fire by time.
    const float period = 2 * duration_;
    // With duration_ 1, position 7.3 becomes 1.3: loop 7 and loop 1 are both odd, so a yoyo keeps
    // its direction.
    if (position_ >= period) position_ -= period * std::floor(position_ / period);
  }
  if (kind_ == Kind::Sequence) [[unlikely]] {
    // The cast relies on Kind::Sequence being used for Sequence objects only.
    static_cast<Sequence*>(this)->RunTo(position_, false);
  } else {
    ApplyTo(obj, Evaluate(ease_, LoopProgress()));
  }
  if (hasOnUpdate_) onUpdate_();
  // Not simply false: a setter or callback may have killed the tween during this very step.
  return killed_;
}

void Tween::Kill(bool complete) {
  if (killed_) return;
  if (complete && !TargetLost()) {
    // Completing early skips any remaining delay, but the start value must still be read, because
    // an even yoyo ends on it.
    if (!begun_) {
      begun_ = true;
      Begin();
    }
    JumpToEnd();
    if (hasOnUpdate_) onUpdate_();
    Finish(true);
  } else {
    Finish(false);
  }
}

// killed_ is set before the callbacks, so a callback that kills this tween again returns at once
// and neither callback runs twice. onKill_ follows onComplete_ and runs for cancelled tweens too.
void Tween::Finish(bool runComplete) {
  if (killed_) return;
  killed_ = true;
  if (runComplete && onComplete_) onComplete_();
  if (onKill_) onKill_();
}

void Tween::JumpToEnd() {
  // Two yoyo loops go out and back, so the end value is the start; three end at the target value.
  const bool endsBackwards = loopType_ == LoopType::Yoyo && loops_ > 0 && loops_ % 2 == 0;
  Apply(Evaluate(ease_, endsBackwards ? 0.0f : 1.0f));
}

// Stores the current value as from_. If the target, group or scroll handle is empty, from_ keeps
// what it had.
void Tween::Begin() {
  Transform* tr = TransformOf(target_);
  switch (kind_) {
    case Kind::Value:
      // Without a getter, the start given to Tweens::Value stands.
      if (getter_) from_.x = getter_();
      break;
    case Kind::Scale:
    case Kind::ScaleAxis:
      if (tr) from_ = tr->localScale();
      break;
    case Kind::LocalMove:
    case Kind::LocalMoveAxis:
      if (tr) from_ = tr->localPosition();
      break;
    case Kind::Move:
      if (tr) from_ = tr->position();
      break;
    case Kind::AnchorPos:
      if (tr && tr->AsRect()) {
        const Vector2 a = tr->AsRect()->anchoredPosition();
        from_ = {a.x, a.y, 0};
      }
      break;
    case Kind::LocalRotate:
      if (tr) from_ = tr->localEulerAngles();
      break;
    case Kind::CanvasAlpha:
      if (CanvasGroup* g = group_.Get()) from_.x = g->alpha;
      break;
    case Kind::NormalizedPos:
      if (ScrollRect* s = scroll_.Get()) {
        const Vector2 n = s->normalizedPosition();
        from_ = {n.x, n.y, 0};
      }
      break;
    case Kind::Delay:
    case Kind::Sequence:
      break;
  }
}

void Tween::Apply(float t) {
  SceneObject* obj = nullptr;
  // Looks the target up afresh, since JumpToEnd is also reached from Kill, where no object has
  // been resolved. Tweens without a target go on with null, which Value accepts.
  if (hasTarget_) {
    obj = target_.Get();
    if (!obj) return;
  }
  ApplyTo(obj, t);
}

// ---- Sequence ----

void Sequence::Place(Entry e) {
  // upper_bound places the entry after those with an equal time, so entries at the same time run
  // in the order they were added.
  auto it = std::upper_bound(entries_.begin(), entries_.end(), e.at,
                             [](float at, const Entry& other) { return at < other.at; });
  float end = e.at;
  if (e.tween) {
    // owner_ stops the tween from joining a second sequence, and inSequence_ makes Step drop it
    // from the registry; the entry's reference keeps it alive.
    e.tween->owner_ = this;
    e.tween->inSequence_ = true;
    // An endless tween counts as one loop here, so the sequence keeps a finite length.
    const int loops = e.tween->loops_ < 1 ? 1 : e.tween->loops_;
    end += e.tween->delay_ + e.tween->duration_ * static_cast<float>(loops);
  }
  duration_ = std::max(duration_, end);
  entries_.insert(it, std::move(e));
}

Sequence& Sequence::Append(const TweenRef& t) {
  // Null, the sequence itself and a tween that already has an owner are ignored silently.
  if (!t || t.get() == this || t->owner_) return *this;
  const float at = appendAt_;
  lastAppendAt_ = at;
  const int loops = t->loops_ < 1 ? 1 : t->loops_;
  // The next append starts after the delay and all loops: from 2, a tween with delay 0.5, duration
  // 1 and 2 loops moves appendAt_ to 4.5.
  appendAt_ += t->delay_ + t->duration_ * static_cast<float>(loops);
  Place({at, t, nullptr, false});
  return *this;
}

Sequence& Sequence::Insert(float at, const TweenRef& t) {
  if (!t || t.get() == this || t->owner_) return *this;
  // appendAt_ is left alone, so a later Append may overlap this tween. Negative times become 0.
  Place({std::max(0.0f, at), t, nullptr, false});
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  appendAt_ += std::max(0.0f, seconds);
  // An interval makes no entry, so the length is raised here; otherwise a pause at the end would
  // be lost.
  duration_ = std::max(duration_, appendAt_);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  // Callbacks take no time: a tween appended next starts at the same moment, but comes after the
  // callback in the list.
  Place({appendAt_, nullptr, std::move(fn), false});
  return *this;
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> fn) {
  Place({std::max(0.0f, at), nullptr, std::move(fn), false});
  return *this;
}

void Sequence::RunTo(float time, bool complete) {
  const float last = lastTime_;
  lastTime_ = time;
  // Index access: a callback may kill this sequence but never adds entries to it.
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    // A callback can kill the sequence midway; the remaining entries are then skipped, unless it
    // is being completed.
    if (killed_ && !complete) return;
    if (e.callback) {
      if (!e.fired && (e.at <= time || complete)) {
        // Marked before the call, so a callback that leads back into this sequence does not fire
        // twice.
        e.fired = true;
        e.callback();
      }
      continue;
    }
    Tween* t = e.tween.get();
    if (!t || t->killed_) continue;
    if (complete) {
      t->Kill(true);
    } else if (time >= e.at) {
      // Hands the child only its share of the step. For an entry at 1.0, moving from 0.9 to 1.2
      // advances it by 0.2, and moving on to 1.5 by 0.3. The child follows the sequence's clock,
      // whatever its own unscaled_ says.
      const float localBefore = last > e.at ? last - e.at : 0.0f;
      t->Advance(time - e.at - localBefore);
    }
  }
}

void Sequence::Apply(float) {}

// Fires callbacks that have not run yet and completes unfinished tweens, in entry order.
void Sequence::JumpToEnd() { RunTo(duration_, true); }

// ---- makers ----

void Tweens::Register(const TweenRef& t) {
  EnsureHooked();
  // New tweens wait in `added` even outside a step, so `running` never grows while Step loops over
  // it.
  R().added.push_back(t);
}

namespace {
// Gives make_shared a public constructor to call and adds no state.
struct Maker final : Tween {
  Maker(Kind k, float d) : Tween(k, d) {}
};
}  // namespace

TweenRef Tweens::Make(Tween::Kind kind, float duration) { return std::make_shared<Maker>(kind, duration); }

TweenRef Tweens::OnObject(Tween::Kind kind, const Ref<SceneObject>& obj, Vector3 to, float duration, int axis) {
  TweenRef t = Make(kind, duration);
  t->target_ = obj;
  t->hasTarget_ = true;
  t->to_ = to;
  t->axis_ = static_cast<std::uint8_t>(std::clamp(axis, 0, 2));
  // Nothing is applied at creation, so the caller can still set options on the returned tween
  // before the next step.
  Register(t);
  return t;
}

TweenRef Tweens::Value(float from, float to, float duration, std::function<void(float)> onValue) {
  TweenRef t = Make(Tween::Kind::Value, duration);
  t->from_.x = from;
  t->to_.x = to;
  t->setter_ = std::move(onValue);
  Register(t);
  return t;
}

TweenRef Tweens::DelayedCall(float seconds, std::function<void()> fn) {
  TweenRef t = Make(Tween::Kind::Delay, seconds);
  t->ease_ = Ease::Linear;
  // The wait is the duration and the call is the completion callback, so Kill(true) runs it early
  // and Kill(false) drops it.
  t->onComplete_ = std::move(fn);
  Register(t);
  return t;
}

TweenRef Tweens::Scale(Ref<SceneObject> obj, Vector3 to, float duration) {
  return OnObject(Tween::Kind::Scale, obj, to, duration);
}
TweenRef Tweens::ScaleAxis(Ref<SceneObject> obj, int axis, float to, float duration) {
  // The value is copied to all three components because Axis later picks one by index.
  return OnObject(Tween::Kind::ScaleAxis, obj, Vector3{to, to, to}, duration, axis);
}
TweenRef Tweens::LocalMove(Ref<SceneObject> obj, Vector3 to, float duration) {
  return OnObject(Tween::Kind::LocalMove, obj, to, duration);
}
TweenRef Tweens::LocalMoveAxis(Ref<SceneObject> obj, int axis, float to, float duration) {
  return OnObject(Tween::Kind::LocalMoveAxis, obj, Vector3{to, to, to}, duration, axis);
}
TweenRef Tweens::Move(Ref<SceneObject> obj, Vector3 to, float duration) {
  return OnObject(Tween::Kind::Move, obj, to, duration);
}
TweenRef Tweens::AnchorPos(Ref<SceneObject> obj, Vector2 to, float duration) {
  return OnObject(Tween::Kind::AnchorPos, obj, Vector3{to.x, to.y, 0}, duration);
}
TweenRef Tweens::LocalRotate(Ref<SceneObject> obj, Vector3 eulerTo, float duration) {
  return OnObject(Tween::Kind::LocalRotate, obj, eulerTo, duration);
}

TweenRef Tweens::Fade(Ref<CanvasGroup> group, float to, float duration) {
  // Without a group the tween has a lost target and ends quietly on its first step.
  Ref<SceneObject> owner = group ? Ref<SceneObject>(&group->GetSceneObject()) : Ref<SceneObject>();
  TweenRef t = OnObject(Tween::Kind::CanvasAlpha, owner, Vector3{to, to, to}, duration);
  t->group_ = group;
  return t;
}

TweenRef Tweens::NormalizedPos(Ref<ScrollRect> scroll, Vector2 to, float duration) {
  // An empty scroll handle gives an empty target, so this tween too ends on its first step without
  // completing.
  Ref<SceneObject> owner = scroll ? Ref<SceneObject>(&scroll->GetSceneObject()) : Ref<SceneObject>();
  TweenRef t = OnObject(Tween::Kind::NormalizedPos, owner, Vector3{to.x, to.y, 0}, duration);
  t->scroll_ = scroll;
  return t;
}

SequenceRef Tweens::NewSequence() {
  SequenceRef s(new Sequence());
  // Registered while still empty, so entries should be added before the next step: a sequence
  // whose duration is still 0 ends there.
  Register(s);
  return s;
}

// ---- the step ----

void Tweens::Step(float scaledDt, float unscaledDt) {
  auto& r = R();
  if (r.stepping) return;
  r.stepping = true;
  if (!r.added.empty()) {
    for (auto& t : r.added) r.running.push_back(std::move(t));
    r.added.clear();
  }
  const std::size_t n = r.running.size();
  std::size_t keep = 0;
  // The tweens lie apart in memory; fetch a few ahead while this one runs
  // (the step reads the first two lines of each).
  constexpr std::size_t kAhead = 4;
  for (std::size_t i = 0; i < n; ++i) {
    if (i + kAhead < n) {
      const char* p = reinterpret_cast<const char*>(r.running[i + kAhead].get());
      __builtin_prefetch(p);
      __builtin_prefetch(p + 64);
    }
    Tween* t = r.running[i].get();
    // Tweens that joined a sequence are dropped here, since their owner advances them; advancing
    // them here as well would move them twice per frame.
    bool ended = t->killed_ || t->inSequence_;
    if (!ended) ended = t->Advance(t->unscaled_ ? unscaledDt : scaledDt);
    if (!ended) {
      // Survivors slide down in order: if the second of three ends, the third moves to slot 1 and
      // the erase cuts the last slot.
      if (keep != i) r.running[keep] = std::move(r.running[i]);
      ++keep;
    }
  }
  r.running.erase(r.running.begin() + static_cast<std::ptrdiff_t>(keep), r.running.end());
  r.stepping = false;
}

int Tweens::Kill(SceneObject* obj, bool complete) {
  if (!obj) return 0;
  auto& r = R();
  int count = 0;
  auto killIn = [&](std::vector<TweenRef>& list) {
    // Index access: a completion may start new tweens (they go to `added`).
    for (std::size_t i = 0; i < list.size(); ++i) {
      // The copy keeps the tween alive and stays valid if a callback makes the list reallocate.
      TweenRef t = list[i];
      // Tweens inside a sequence are left to it. Killed ones stay listed until the next step
      // removes them.
      if (t->killed_ || t->owner_ || t->target_.Get() != obj) continue;
      t->Kill(complete);
      ++count;
    }
  };
  killIn(r.running);
  if (!r.stepping) killIn(r.added);
  return count;
}

void Tweens::KillAll(bool complete) {
  auto& r = R();
  // Works on a copy, because callbacks run by Kill may change the registry's lists.
  std::vector<TweenRef> all;
  all.reserve(r.running.size() + r.added.size());
  for (auto& t : r.running) all.push_back(t);
  for (auto& t : r.added) all.push_back(t);
  for (auto& t : all)
    if (!t->owner_) t->Kill(complete);
  if (!r.stepping) r.running.clear();
  r.added.clear();
}

// Counts paused and waiting tweens too; a sequence counts once, without its children.
std::size_t Tweens::RunningCount() {
  auto& r = R();
  std::size_t n = 0;
  for (auto& t : r.running)
    if (!t->killed_ && !t->owner_) ++n;
  for (auto& t : r.added)
    if (!t->killed_ && !t->owner_) ++n;
  return n;
}

std::size_t Tweens::MovingCount() {
  auto& r = R();
  std::size_t n = 0;
  auto moving = [](const TweenRef& t) {
    // Leaves out paused, endless and pure delay tweens, but a tween still waiting out its own
    // delay_ counts as moving.
    return !t->killed_ && !t->owner_ && !t->paused_ && t->loops_ >= 0 && t->kind_ != Tween::Kind::Delay;
  };
  for (auto& t : r.running) n += moving(t);
  for (auto& t : r.added) n += moving(t);
  return n;
}

}  // namespace engine
