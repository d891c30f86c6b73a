#include "ui/core/UISequence.h"

#include <algorithm>
#include <optional>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"

namespace {
struct Runner {
  std::vector<UISequenceRef> live;
  std::vector<std::pair<int, std::function<void()>>> tickers;
  int nextTicker = 0;
  bool installed = false;
};
Runner& R() {
  static Runner r;
  return r;
}
void InstallRunner() {
  auto& r = R();
  if (r.installed) return;
  r.installed = true;
  engine::Runtime::AddPhaseHook(engine::FramePhase::Update, [] { UISequence::TickAll(engine::Time::deltaTime()); }, 100);
  engine::Runtime::AddResetHook([] {
    R().live.clear();
    R().tickers.clear();
  });
}
}  // namespace

UISequenceRef UISequence::Create() {
  InstallRunner();
  auto s = std::shared_ptr<UISequence>(new UISequence());
  R().live.push_back(s);
  return s;
}

UISequence& UISequence::Append(float duration, Step step) {
  Insert(appendAt_, duration, std::move(step));
  appendAt_ += std::max(0.0f, duration);
  return *this;
}

UISequence& UISequence::Insert(float at, float duration, Step step) {
  items_.push_back({at, std::max(0.0f, duration), std::move(step), nullptr, false});
  duration_ = std::max(duration_, at + std::max(0.0f, duration));
  return *this;
}

UISequence& UISequence::AppendCallback(std::function<void()> fn) { return InsertCallback(appendAt_, std::move(fn)); }

UISequence& UISequence::InsertCallback(float at, std::function<void()> fn) {
  items_.push_back({at, 0, nullptr, std::move(fn), false});
  duration_ = std::max(duration_, at);
  return *this;
}

void UISequence::Run(float until, bool complete) {
  auto self = shared_from_this();  // a callback may drop the last owner
  // Steps first (in order added), then due callbacks by time.
  for (std::size_t i = 0; i < items_.size(); ++i) {
    Item& it = items_[i];
    if (it.done || !it.step || (!complete && until < it.at)) continue;
    const float t = complete || it.duration <= 0 ? 1.0f : std::min(1.0f, (until - it.at) / it.duration);
    it.step(Ease(t));
    if (t >= 1.0f) it.done = true;
  }
  while (true) {
    Item* next = nullptr;
    for (Item& it : items_)
      if (!it.done && it.callback && (complete || it.at <= until) && (!next || it.at < next->at)) next = &it;
    if (!next) break;
    next->done = true;
    auto fn = next->callback;
    fn();
    if (killed_ && !complete) return;
  }
}

void UISequence::Advance(float dt) {
  if (!IsActive() || running_) return;
  running_ = true;
  elapsed_ += dt;
  Run(elapsed_, false);
  running_ = false;
  if (!killed_ && elapsed_ >= duration_) {
    bool all = true;
    for (auto& it : items_) all = all && it.done;
    if (all) finished_ = true;
  }
}

void UISequence::Kill(bool complete) {
  if (!IsActive()) return;
  killed_ = true;
  if (complete) Run(duration_, true);
}

int UISequence::AddTicker(std::function<void()> fn) {
  InstallRunner();
  R().tickers.emplace_back(++R().nextTicker, std::move(fn));
  return R().nextTicker;
}

void UISequence::RemoveTicker(int id) {
  for (auto& [tid, fn] : R().tickers)
    if (tid == id) fn = nullptr;
}

void UISequence::TickAll(float dt) {
  auto& tickers = R().tickers;
  for (std::size_t i = 0; i < tickers.size(); ++i)
    if (tickers[i].second) {
      auto fn = tickers[i].second;
      fn();
    }
  std::erase_if(tickers, [](const auto& t) { return !t.second; });
  auto& live = R().live;
  const std::size_t n = live.size();
  for (std::size_t i = 0; i < n && i < live.size(); ++i) {
    UISequenceRef s = live[i];
    s->Advance(dt);
  }
  std::erase_if(live, [](const UISequenceRef& s) { return !s->IsActive(); });
}

std::size_t UISequence::LiveCount() { return R().live.size(); }
void UISequence::KillAllForTests() { R().live.clear(); }

UISequence::Step UISequence::ScaleTo(engine::Ref<engine::SceneObject> obj, engine::Vector3 to) {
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
