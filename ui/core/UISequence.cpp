/*
 * Builds timed UI motions on the engine's tweens and runs per-frame functions. Append and Insert
 * wrap a step in a value tween and return the sequence for chaining, while the step factories
 * return closures that turn the tween's value into a scale or position. Tickers are independent of
 * sequences: they sit in one static list, run by a hook that the first AddTicker installs.
 */
#include "ui/core/UISequence.h"

#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/scene/SceneObject.h"

namespace {
struct Tickers {
  std::vector<std::pair<int, std::function<void()>>> list;
  int next = 0;
  bool installed = false;
};
Tickers& T() {
  static Tickers t;
  return t;
}
void Tick() {
  auto& list = T().list;
  // The size is read again each round, so a ticker added by another one runs in the same pass.
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].second) {
      // Called through a copy: the function may remove itself or grow the list, which would
      // destroy or move the stored one.
      auto fn = list[i].second;
      fn();
    }
  std::erase_if(list, [](const auto& t) { return !t.second; });
}
}  // namespace

UISequenceRef UISequence::Create() { return UISequenceRef(new UISequence()); }

UISequence& UISequence::Append(float duration, Step step) {
  seq_->Append(engine::Tweens::Value(0, 1, duration, std::move(step)));
  return *this;
}

UISequence& UISequence::Insert(float at, float duration, Step step) {
  seq_->Insert(at, engine::Tweens::Value(0, 1, duration, std::move(step)));
  return *this;
}

UISequence& UISequence::AppendCallback(std::function<void()> fn) {
  seq_->AppendCallback(std::move(fn));
  return *this;
}

UISequence& UISequence::InsertCallback(float at, std::function<void()> fn) {
  seq_->InsertCallback(at, std::move(fn));
  return *this;
}

int UISequence::AddTicker(std::function<void()> fn) {
  auto& t = T();
  if (!t.installed) {
    t.installed = true;
    engine::Runtime::AddPhaseHook(engine::FramePhase::Update, [] { Tick(); }, 101);
    // The flag and the counter survive a reset, so the hooks are not installed twice and ids are
    // not reused.
    engine::Runtime::AddResetHook([] { T().list.clear(); });
  }
  t.list.emplace_back(++t.next, std::move(fn));
  return t.next;
}

void UISequence::RemoveTicker(int id) {
  // Only emptied here, because Tick may be walking the list; Tick erases it after its pass.
  for (auto& [tid, fn] : T().list)
    if (tid == id) fn = nullptr;
}

UISequence::Step UISequence::ScaleTo(engine::Ref<engine::SceneObject> obj, engine::Vector3 to) {
  // Shared, so that copies of the step keep one start value.
  auto from = std::make_shared<std::optional<engine::Vector3>>();
  return [obj, to, from](float t) {
    engine::SceneObject* o = obj.Get();
    if (!o) return;
    auto& tr = o->GetTransform();
    if (!*from) *from = tr.localScale();
    const engine::Vector3 a = **from;
    tr.SetLocalScale({a.x + (to.x - a.x) * t, a.y + (to.y - a.y) * t, a.z + (to.z - a.z) * t});
  };
}

namespace {
UISequence::Step MoveAxis(engine::Ref<engine::SceneObject> obj, int axis, float to) {
  auto from = std::make_shared<std::optional<float>>();
  return [obj, axis, to, from](float t) {
    engine::SceneObject* o = obj.Get();
    if (!o) return;
    auto& tr = o->GetTransform();
    // Read afresh on each call, so an X and a Y step can run on one object together.
    engine::Vector3 p = tr.localPosition();
    float& v = axis == 0 ? p.x : p.y;
    if (!*from) *from = v;
    v = **from + (to - **from) * t;
    tr.SetLocalPosition(p);
  };
}
}  // namespace

UISequence::Step UISequence::LocalMoveY(engine::Ref<engine::SceneObject> obj, float to) { return MoveAxis(obj, 1, to); }
UISequence::Step UISequence::LocalMoveX(engine::Ref<engine::SceneObject> obj, float to) { return MoveAxis(obj, 0, to); }
