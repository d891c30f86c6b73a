/*
 * Plays short squash bounces by running one coroutine that steps a container's scale through timed
 * stages. The tap overload puts the routine in a free slot, while the select overload keeps a
 * single routine together with its target, resting scale and callback. Both mark their handle with
 * kStarting before Run and store the real handle only if that mark is still there. Resetting the
 * selected item stops its routine and restores the scale it had.
 */
#include "ui/tween/UITapAnimation.h"

#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "framework/core/RoutineRunner.h"

namespace {
// Held by a slot while its routine starts, so a routine that ends at once
// frees it and the handle is not stored afterwards.
constexpr engine::RoutineHandle kStarting{~0ull};

void ScaleXY(const engine::Ref<engine::SceneObject>& c, float x, float y, float t) {
  if (!c) return;
  engine::Tweens::ScaleAxis(c, 0, x, t);
  engine::Tweens::ScaleAxis(c, 1, y, t);
}
}  // namespace

UITapAnimation& UITapAnimation::Instance() {
  static UITapAnimation instance;
  return instance;
}

int UITapAnimation::BusySlots() const {
  int n = 0;
  for (auto h : TapUpRoutines) n += h ? 1 : 0;
  return n;
}

// The slot is emptied before Stop, and the kStarting mark is not passed on because it stands for
// no real routine.
void UITapAnimation::FreeSlot(int slot) {
  engine::RoutineHandle h = TapUpRoutines[slot];
  TapUpRoutines[slot] = {};
  if (h && h != kStarting) ZVK::RoutineRunner::Stop(h);
}

void UITapAnimation::PlayTweenTapUp(const Target& item, bool softAni, bool YAxisAni) {
  if (selectBaseItem.item && selectBaseItem.item == item.item) return;
  tapBaseItem = item.item;
  for (int slot = 0; slot < kSlots; ++slot) {
    if (TapUpRoutines[slot]) continue;
    TapUpRoutines[slot] = kStarting;
    auto h = ZVK::RoutineRunner::Run(TapUpAnimation(item, softAni, YAxisAni, [this, slot] {
      FreeSlot(slot);
      tapBaseItem = nullptr;
    }));
    if (TapUpRoutines[slot] == kStarting) TapUpRoutines[slot] = h;
    return;
  }
}

bool UITapAnimation::PlayTweenTapUp(bool isShowAnimation, const Target& item, std::function<void()> callback) {
  // An earlier select bounce is stopped first, without running its callback. selectRest is then
  // read before the new bounce changes the scale.
  RecycleTapUpCallbackCor();
  selectBaseItem = item;
  if (engine::SceneObject* c = item.container.Get()) selectRest = item.rest ? *item.rest : c->GetTransform().localScale();
  selectCallBack = callback;
  if (!isShowAnimation) {
    if (callback) callback();
    ResetTweenTapUp(selectBaseItem.item);
    return true;
  }
  selectCallBack = [this, callback] {
    if (callback) callback();
    TapUpCallbackRoutine = {};  // the routine is ending by itself
  };
  TapUpCallbackRoutine = kStarting;
  auto h = ZVK::RoutineRunner::Run(TapUpAnimation(item, false, false, [this] {
    // The function is copied before the call, since the callback may reach ResetTweenTapUp, which
    // clears selectCallBack while it would still be running.
    if (auto done = selectCallBack) done();
  }));
  if (TapUpCallbackRoutine == kStarting) TapUpCallbackRoutine = h;
  return true;
}

void UITapAnimation::RecycleTapUpCallbackCor() {
  engine::RoutineHandle h = TapUpCallbackRoutine;
  TapUpCallbackRoutine = {};
  if (h && h != kStarting) ZVK::RoutineRunner::Stop(h);
}

void UITapAnimation::ResetTweenTapUp(const void* item) {
  RecycleTapUpCallbackCor();
  if (tapBaseItem == item) tapBaseItem = nullptr;
  if (selectBaseItem.item != item) return;
  selectCallBack = nullptr;
  if (engine::SceneObject* c = selectBaseItem.container.Get()) {
    // Tweens are killed before the scale is written, or one still running could overwrite the
    // restored size.
    engine::Tweens::Kill(c);
    c->GetTransform().SetLocalScale(selectRest);
  }
  selectBaseItem = {};
}

// The parameters are taken by value because the coroutine outlives the call that started it.
engine::Routine UITapAnimation::TapUpAnimation(Target item, bool softAni, bool YAxisAni, std::function<void()> done) {
  engine::Ref<engine::SceneObject> c = item.container;
  const engine::Vector3 o = item.rest ? *item.rest : c ? c->GetTransform().localScale() : engine::Vector3{1, 1, 1};
  struct Step {
    float x, y, t;
    // Relative steps are multiplied by the resting scale: at rest 2, 0.9 gives 1.8, while an
    // absolute 0.8 is written as it stands.
    bool relative;
    int move;  // 0 none, 1 up to 0.13, 2 down to 0
  };
  std::vector<Step> steps;
  if (!softAni) {
    if (c && !(c->GetTransform().localPosition() == engine::Vector3{0, 0, 0})) c->GetTransform().SetLocalPosition({0, 0, 0});
    steps = {{0.9f, 0.9f, 0.1f, true, 0}, {1.05f, 1.05f, 0.05f, true, 0}, {1, 1, 0.05f, true, 0}};
  } else if (!c || c->GetTransform().position().y <= 0) {
    steps = {{0.85f, 0.85f, 0.18f, true, 0}, {0.8f, 1.2f, 0.16f, false, YAxisAni ? 1 : 0}, {1.1f, 0.9f, 0.14f, false, 0},
             {0.97f, 1.02f, 0.12f, false, 0}, {1, 1, 0.1f, true, 0}};
  } else {
    steps = {{0.9f, 1.2f, 0.16f, false, YAxisAni ? 2 : 0}, {1.2f, 0.8f, 0.14f, false, 0}, {0.95f, 1.1f, 0.12f, false, 0},
             {1, 1, 0.1f, true, 0}};
  }
  for (const Step& s : steps) {
    if (c && s.move) engine::Tweens::LocalMoveAxis(c, 1, s.move == 1 ? 0.13f : 0.0f, s.t);
    ScaleXY(c, s.relative ? s.x * o.x : s.x, s.relative ? s.y * o.y : s.y, s.t);
    co_await engine::WaitSeconds{s.t};
  }
  if (engine::SceneObject* obj = c.Get()) {
    engine::Tweens::Kill(obj, true);
    obj->GetTransform().SetLocalScale(o);
  }
  if (done) done();
}
