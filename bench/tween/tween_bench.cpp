// One frame of 1,000 running tweens of mixed kinds and eases, beside a plain
// loop doing the same work (the same eases and yoyo legs written into the same
// kinds of target), also timed in one loop as a ratio; and a reward fly-out of
// ten icons from start to end. Counters: allocations per frame (the goal is
// none in a steady frame) and the frame's cost against the plain loop.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <new>
#include <vector>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/widgets/Canvas.h"
#include "ui/tween/UITweens.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "engine/widgets/Widgets.h"
#include "framework/core/EventDefine.h"
#include "framework/core/EventManager.h"
#include "ui/feedback/UIEffectSystem.h"
#include "ui/feedback/UIRewardTool.h"
#include "ui/manager/UIBase.h"

namespace {
// Only the operator new below adds to this and nothing subtracts, so it counts allocations made,
// not memory in use. The difference between two readings is what a step allocated, on whatever
// thread.
std::atomic<long long> g_allocs{0};
}

// Replaces the global new for the whole program; the default array form forwards here, so arrays
// count too. malloc(0) may return null, which would look like a failure, so an empty request takes
// one byte.
void* operator new(std::size_t n) {
  g_allocs.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// Memory from the new above comes from malloc, so both forms of delete must hand it to free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using engine::Ease;
using engine::Tweens;

constexpr int kTweens = 1000;
constexpr int kEaseCount = static_cast<int>(Ease::InOutElastic) + 1;
constexpr float kFrame = 1.0f / 60.0f;

// Scene and PlainWork both take their ease from here, so item i runs the same curve on both sides.
// Changing the formula in one place only would spoil the ratio.
Ease EaseOf(int i) { return static_cast<Ease>((i * 7) % kEaseCount); }

// The value setters capture this, so a Scene must stay where it was built and not be copied or
// moved.
struct Scene {
  engine::HeadlessBackend backend;
  std::vector<engine::Ref<engine::SceneObject>> objects;
  std::vector<engine::TweenRef> tweens;
  std::vector<float> values;

  Scene() {
    backend.Init();
    // Sized before any tween exists, because the setters write by index and don't grow the vector.
    values.assign(kTweens, 0);
    objects.reserve(kTweens);
    for (int i = 0; i < kTweens; ++i) {
      auto go = engine::SceneObject::CreateRect("T" + std::to_string(i));
      // All objects get a group, not just the fading quarter, and PlainWork does likewise, so the
      // two sides hold like objects.
      go->AddComponent<engine::CanvasGroup>();
      objects.push_back(go);
      engine::TweenRef t;
      // A quarter each: values, scales, moves and fades; durations spread so they are out of step.
      const float d = 0.5f + 0.01f * static_cast<float>(i % 50);
      // For example, i = 7 fades to 0 over 0.57 seconds, and i = 50 moves over 0.5 seconds.
      switch (i % 4) {
        case 0: t = Tweens::Value(0, 100, d, [this, i](float v) { values[i] = v; }); break;
        case 1: t = Tweens::Scale(go, 1.2f, d); break;
        case 2: t = Tweens::LocalMove(go, {50, 20, 0}, d); break;
        case 3: t = Tweens::Fade(engine::Ref<engine::CanvasGroup>(go->Locate<engine::CanvasGroup>()), 0, d); break;
      }
      // Endless yoyo keeps the load level however many iterations the library runs; a tween that
      // ended would make later frames cheaper.
      t->SetEase(EaseOf(i)).SetLoops(-1, engine::LoopType::Yoyo);
      tweens.push_back(t);
    }
    // Taken before the timed loop, so the one-off cost of starting isn't counted as a steady
    // frame.
    Tweens::Step(kFrame, kFrame);  // the first step takes them in and reads start values
  }
  ~Scene() {
    tweens.clear();
    backend.Shutdown();
  }
};

void BM_TweenFrame1000(benchmark::State& state) {
  Scene scene;
  long long allocs = 0, frames = 0;
  for (auto _ : state) {
    const long long before = g_allocs.load();
    Tweens::Step(kFrame, kFrame);
    allocs += g_allocs.load() - before;
    ++frames;
  }
  // An average over all timed frames: a single allocation in 1,000 frames shows as 0.001, so a
  // rare one still appears.
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
  state.counters["running"] = static_cast<double>(Tweens::RunningCount());
}
BENCHMARK(BM_TweenFrame1000);

// The same work by hand: the same eases, durations and yoyo legs, each value
// written into the same kind of target the tween writes (a float through a
// callback, a transform's scale or position, a group's alpha).
struct PlainWork {
  std::vector<float> values, elapsed, dur;
  std::vector<std::function<void(float)>> setters;
  std::vector<engine::Ref<engine::SceneObject>> objects;
  // Raw pointers looked up once, so Step pays for no component search; they are good only while
  // the objects above exist.
  std::vector<engine::Transform*> transforms;
  std::vector<engine::CanvasGroup*> groups;
  std::vector<engine::Vector3> from;

  PlainWork()
      : values(kTweens, 0), elapsed(kTweens, 0), dur(kTweens), setters(kTweens), transforms(kTweens),
        groups(kTweens), from(kTweens) {
    objects.reserve(kTweens);
    for (int i = 0; i < kTweens; ++i) {
      auto go = engine::SceneObject::CreateRect("P" + std::to_string(i));
      groups[i] = go->AddComponent<engine::CanvasGroup>();
      transforms[i] = &go->GetTransform();
      // Scales start from the scale and moves from the position. The other two kinds also store a
      // position, but Step doesn't use it for them.
      from[i] = i % 4 == 1 ? transforms[i]->localScale() : transforms[i]->localPosition();
      setters[i] = [this, i](float v) { values[i] = v; };
      objects.push_back(go);
      dur[i] = 0.5f + 0.01f * static_cast<float>(i % 50);
    }
  }

  // Works out each value from total elapsed time and keeps no direction flag: the whole part of
  // elapsed / dur is the leg, the fraction is the place in it.
  void Step() {
    const engine::Vector3 moveTo{50, 20, 0};
    for (int i = 0; i < kTweens; ++i) {
      elapsed[i] += kFrame;
      const float loops = elapsed[i] / dur[i];
      const int loop = static_cast<int>(loops);
      float t = loops - static_cast<float>(loop);
      // Odd legs run backwards. With dur 0.5 and elapsed 0.6, loops is 1.2, so loop is 1 and t
      // turns from 0.2 into 0.8. The flip comes before the ease, so the way back retraces the same
      // curve.
      if (loop & 1) t = 1 - t;
      const float e = engine::Evaluate(EaseOf(i), t);
      const engine::Vector3 f = from[i];
      switch (i % 4) {
        case 0: setters[i](100.0f * e); break;
        case 1: {
          // Only x of the start scale is read, so the start must be uniform. From 1 with e = 0.5,
          // k is 1 + 0.2 * 0.5 = 1.1.
          const float k = f.x + (1.2f - f.x) * e;
          transforms[i]->SetLocalScale({k, k, k});
          break;
        }
        case 2:
          transforms[i]->SetLocalPosition(
              {f.x + (moveTo.x - f.x) * e, f.y + (moveTo.y - f.y) * e, f.z + (moveTo.z - f.z) * e});
          break;
        // The start alpha is taken as 1 and not read from the group.
        case 3: groups[i]->alpha = 1 - e; break;
      }
    }
    // Lets the pointer escape, then makes the compiler assume memory is observed; without the pair
    // it could drop the stores to values.
    benchmark::DoNotOptimize(values.data());
    benchmark::ClobberMemory();
  }
};

void BM_PlainEaseLoop1000(benchmark::State& state) {
  engine::HeadlessBackend backend;
  backend.Init();
  {
    // The inner block destroys plain and its object refs before Shutdown runs.
    PlainWork plain;
    for (auto _ : state) plain.Step();
  }
  backend.Shutdown();
}
BENCHMARK(BM_PlainEaseLoop1000);

// Both in one loop, so the machine's noise falls on both alike; the goal is
// tween_over_plain under 2.
void BM_TweenOverPlainLoop1000(benchmark::State& state) {
  // Order matters: Scene brings up the backend before plain makes its objects, and plain, declared
  // later, is destroyed before Scene shuts the backend down.
  Scene scene;
  PlainWork plain;
  using Clock = std::chrono::steady_clock;
  Clock::duration spent[2] = {};
  for (auto _ : state) {
    for (int k = 0; k < 2; ++k) {
      const auto t0 = Clock::now();
      // Eight frames share one pair of clock reads, so the clock's own cost weighs little. The 8.0
      // in the per-frame counters must match this number.
      for (int f = 0; f < 8; ++f) {
        if (k == 0)
          Tweens::Step(kFrame, kFrame);
        else
          plain.Step();
      }
      spent[k] += Clock::now() - t0;
    }
  }
  const double tween = std::chrono::duration<double>(spent[0]).count();
  const double byHand = std::chrono::duration<double>(spent[1]).count();
  state.counters["tween_over_plain"] = byHand > 0 ? tween / byHand : 0;
  // For example, 0.0024 seconds over 100 iterations is 2,400 microseconds over 800 frames, or 3
  // per frame.
  state.counters["tween_us_per_frame"] = tween * 1e6 / (8.0 * static_cast<double>(state.iterations()));
  state.counters["plain_us_per_frame"] = byHand * 1e6 / (8.0 * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_TweenOverPlainLoop1000)->Unit(benchmark::kMicrosecond);

// 1,000 tween components of the panels' kinds, stepped by the frame.
void BM_TweenComponentsFrame1000(benchmark::State& state) {
  engine::HeadlessBackend backend;
  backend.Init();
  {
    std::vector<engine::Ref<engine::SceneObject>> keep;
    for (int i = 0; i < kTweens; ++i) {
      auto go = engine::SceneObject::CreateRect("C" + std::to_string(i));
      keep.push_back(go);
      TweenAni::Tweener* t = nullptr;
      if (i % 2 == 0)
        t = TweenAni::TweenUIScale::Begin(*go, {1, 1, 1}, {1.1f, 1.1f, 1}, 0, 0.8f, 0);
      else
        t = TweenAni::TweenUIPosition::Begin(*go, {0, 0, 0}, {0, 30, 0}, 0, 0.6f, 0);
      t->style = TweenAni::Tweener::Style::PingPong;
      // Gives values 1 to 32. As i % 2 also picks the kind, scales get the odd values and moves
      // the even ones.
      t->method = static_cast<TweenAni::EaseType>(1 + i % 32);
    }
    engine::Runtime::Step(kFrame);
    long long allocs = 0, frames = 0;
    for (auto _ : state) {
      const long long before = g_allocs.load();
      // A whole runtime frame, not just the tween step, so the counter takes in whatever else the
      // frame allocates.
      engine::Runtime::Step(kFrame);
      allocs += g_allocs.load() - before;
      ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
  }
  backend.Shutdown();
}
BENCHMARK(BM_TweenComponentsFrame1000);

// Ten icons pop out, wait by turns and fly to a counter: made, run to the end, gone.
void BM_RewardFlyOut10(benchmark::State& state) {
  engine::HeadlessBackend backend;
  backend.Init();
  {
    std::vector<engine::Ref<engine::SceneObject>> icons;
    for (int i = 0; i < 10; ++i) icons.push_back(engine::SceneObject::CreateRect("Icon" + std::to_string(i)));
    // The callbacks hold this by reference. Each iteration waits for all ten before going on, so
    // none is left pending when the function returns.
    int arrived = 0;
    for (auto _ : state) {
      arrived = 0;
      for (int i = 0; i < 10; ++i) {
        auto& go = icons[i];
        // The icons are reused, and the last flight left them at the counter with scale 0.6, so
        // both values are put back first.
        go->GetTransform().SetLocalScale({0, 0, 0});
        go->GetTransform().SetLocalPosition({0, 0, 0});
        auto seq = Tweens::NewSequence();
        seq->Append(Tweens::Scale(go, 1.0f, 0.2f));
        seq->Join(Tweens::LocalMove(go, {static_cast<float>(i * 20 - 100), 80, 0}, 0.2f));
        seq->AppendInterval(0.05f * static_cast<float>(i));
        seq->Append(Tweens::Move(go, {800, 500, 0}, 0.5f));
        // Insert places the shrink at a fixed time without pushing later steps back. For i = 9 the
        // flight runs from 0.65 to 1.15 seconds and the shrink from 0.85 to 1.15, so both end
        // together, as they do for every i.
        seq->Insert(0.4f + 0.05f * static_cast<float>(i), Tweens::Scale(go, 0.6f, 0.3f));
        seq->AppendCallback([&arrived] { ++arrived; });
      }
      while (arrived < 10) Tweens::Step(kFrame, kFrame);
    }
    state.counters["icons"] = arrived;
  }
  backend.Shutdown();
}
BENCHMARK(BM_RewardFlyOut10);

// The same ten icons through the real fly-out: made from the icon template,
// burst, drift, fly to the counter, land and go back to the pool.
void BM_RewardToolFlyOut10(benchmark::State& state) {
  engine::HeadlessBackend backend;
  backend.Init();
  {
    // The types must be registered before the templates below that name them are instantiated.
    engine::RegisterWidgetTypes();
    engine::ComponentRegistry::Register<UIWidgetBinds>("UIWidgetBinds");
    RegisterRewardIconComponents();
    auto panel = engine::Instantiate(engine::ObjectTemplate::FromJsonText(
        R"({"name":"fx","rect":{},"components":[{"type":"UIWidgetBinds","widgets":[{"name":"Root","kind":"Transform","path":"Root"}]}],
            "children":[{"name":"Root","rect":{}}]})",
        "fx"));
    UIEffectSystem::Instance().DoStart(panel->Locate<UIWidgetBinds>());
    // Parsed once outside the timed loop, so a new icon costs an instantiation but no JSON
    // parsing.
    const engine::ObjectTemplate icon = engine::ObjectTemplate::FromJsonText(
        R"({"name":"UIFlyIcon","rect":{},"components":[{"type":"IconFlyTypeOne"}],
            "children":[{"name":"img","rect":{},"components":[{"type":"Image"}]}]})",
        "icon");
    std::vector<engine::Ref<engine::SceneObject>> pool;
    // Declared after pool and icon, which the hooks capture by reference, so the tokens are
    // destroyed before them.
    std::vector<engine::HookToken> tokens;
    tokens.push_back(UIRewardTool::hooks.takeIcon.Install([&](int, engine::Vector3 pos, engine::Transform* parent) {
      engine::Ref<engine::SceneObject> go;
      if (!pool.empty()) {
        go = pool.back();
        pool.pop_back();
        go->SetActive(true);
      } else {
        go = engine::Instantiate(icon, parent);
      }
      // Set for pooled icons as well, since those still stand where their last flight ended.
      go->GetTransform().SetPosition(pos);
      return go;
    }));
    tokens.push_back(UIRewardTool::hooks.returnIcon.Install([&](engine::Ref<engine::SceneObject> go) {
      go->SetActive(false);
      pool.push_back(go);
    }));
    tokens.push_back(UIRewardTool::hooks.iconPath.Install([](int) -> std::optional<std::string> { return "Items/1001"; }));
    tokens.push_back(UIRewardTool::hooks.playSound.Install([](int) {}));
    auto counter = engine::SceneObject::CreateRect("Item");
    counter->GetTransform().SetPosition({800, 500, 0});
    // Answers the request for a target by sending a second event that carries the counter object.
    ZVK::EventManager::Instance().AddEventListener(
        EventDefine::RewardGetFlyIconTargetPos,
        ZVK::EventManager::EventDelegate::Keyed(&counter, 1, [&counter](const ZVK::EventArgs&) {
          ZVK::EventManager::Instance().Notify(EventDefine::MenuFlyIconTargetPos, counter);
        }));
    UIRewardTool* tool = UIRewardTool::Instance();
    engine::Runtime::Step(kFrame);
    int landed = 0;
    for (auto _ : state) {
      tool->FlyRewardIcon(false, {0, 0, 0}, 1001, 10, false);
      landed = 0;
      while (tool->IconsInScene > 0) engine::Runtime::Step(kFrame);
      landed = 10;
    }
    state.counters["icons"] = landed;
    // The listener refers to the local counter, so it must go before counter does. This drops
    // every listener of the event, not just this one.
    ZVK::EventManager::Instance().RemoveAllEventListener(EventDefine::RewardGetFlyIconTargetPos);
  }
  backend.Shutdown();
}
BENCHMARK(BM_RewardToolFlyOut10);

}  // namespace

BENCHMARK_MAIN();
