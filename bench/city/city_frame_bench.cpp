// One headless frame of the city: 1,000, 3,000 and 10,000 placed map items with
// 30 walking characters on a map sized to hold them (item updates, walkers, the
// scene manager's ticks, and the draw list when `list` is 1; 0 is a headless
// run that shows nothing), beside the runtime's plain loop over as many
// components for scale. per_item should stay flat as the city grows; counts
// allocations in the steady frames.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <map>
#include <new>

#include "tables/CSVManager.h"
#include "bench/city/CityScene.h"
#include "bench/common/AllocationCount.h"
#include "map/camera/CameraManager.h"
#include "map/ground/GroundManager.h"
#include "map/ground/NodeData.h"
#include "map/ground/WalkerScript.h"
#include "city/scene/CitySceneManager.h"
#include "city/scene/SceneContainers.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Template.h"
#include "framework/core/GameRandom.h"
#include "mapitems/Register.h"
#include "mapitems/builder/BuilderTables.h"
#include "mapitems/render/MapItemPool.h"
#include "playerdata/store/UserData.h"



namespace {

using bench::kWalkers;
using City = bench::CityScene;

class Ticker final : public engine::Component {
 public:
  std::uint64_t ticks = 0;
  void Update() override { ++ticks; }
};

void BM_CityFrame(benchmark::State& state) {
  City c(static_cast<int>(state.range(0)) - kWalkers);
  engine::RenderSystem::SetBuildEveryFrame(state.range(1) != 0);
  if (c.walkers.size() != static_cast<std::size_t>(kWalkers)) {
    state.SkipWithError("characters did not get walkers");
    return;
  }
  const std::size_t items = c.city->GetItemInstancesList().size();
  long long allocs = 0, frames = 0, walking = 0;
  for (auto _ : state) {
    state.PauseTiming();
    c.RestartWalks();
    state.ResumeTiming();
    const long long before = bench::Allocations();
    bench::TraceAllocations(true);
    c.Frame();
    bench::TraceAllocations(false);
    allocs += bench::Allocations() - before;
    ++frames;
    for (BaseItemScript* w : c.walkers) walking += w->Walker->isWalking ? 1 : 0;
  }
  state.counters["items"] = static_cast<double>(items);
  state.counters["renderers"] = static_cast<double>(engine::Renderer::Enabled().size());
  if (state.range(1) != 0) state.counters["listed"] = static_cast<double>(engine::RenderSystem::LastFrame().ItemCount());
  state.counters["walking"] = static_cast<double>(walking) / static_cast<double>(frames);
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
  state.counters["per_item"] =
      benchmark::Counter(static_cast<double>(items), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}
BENCHMARK(BM_CityFrame)
    ->ArgsProduct({{1000, 3000, 10000}, {1, 0}})
    ->ArgNames({"items", "list"})
    ->Unit(benchmark::kMicrosecond);

// The draw list alone, on the same cities between frames: the sweep over every
// renderer and the passes (the main camera and one per character model in
// view; with unseen:1 one per character model, seen or not, as it was).
void BM_CityDrawList(benchmark::State& state) {
  City c(static_cast<int>(state.range(0)) - kWalkers);
  engine::RenderSystem::SetBuildEveryFrame(false);
  engine::RenderSystem::SetDrawUnseenTargets(state.range(1) != 0);
  const std::size_t items = c.city->GetItemInstancesList().size();
  long long allocs = 0, builds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    c.RestartWalks();
    c.Frame();
    state.ResumeTiming();
    const long long before = bench::Allocations();
    engine::RenderSystem::BuildFrame();
    allocs += bench::Allocations() - before;
    ++builds;
  }
  state.counters["listed"] = static_cast<double>(engine::RenderSystem::LastFrame().ItemCount());
  state.counters["passes"] = static_cast<double>(engine::RenderSystem::LastFrame().passes().size());
  state.counters["allocs_per_build"] = static_cast<double>(allocs) / static_cast<double>(builds);
  engine::RenderSystem::SetDrawUnseenTargets(false);
  state.counters["per_item"] =
      benchmark::Counter(static_cast<double>(items), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}
BENCHMARK(BM_CityDrawList)
    ->ArgsProduct({{1000, 3000, 10000}, {1, 0}})
    ->ArgNames({"items", "unseen"})
    ->Unit(benchmark::kMicrosecond);

// Characters setting off on a stroll to a random free cell, as they do
// between tasks: the search for a cell, the path and the walk's start. The
// counters are the allocations per try, per try that started a walk and per
// try that found none (the goal is none).
void BM_StrollStart(benchmark::State& state) {
  City c(1000 - kWalkers);
  engine::RenderSystem::SetBuildEveryFrame(false);
  long long startedAllocs = 0, failedAllocs = 0, starts = 0, tries = 0;
  for (auto _ : state) {
    for (BaseItemScript* w : c.walkers) {
      state.PauseTiming();
      w->Walker->CancelWalk(false);
      w->DoWalkInit();
      state.ResumeTiming();
      const long long before = bench::Allocations();
      bench::TraceAllocations(true);
      const bool started = w->WalkRandom();
      bench::TraceAllocations(false);
      (started ? startedAllocs : failedAllocs) += bench::Allocations() - before;
      starts += started ? 1 : 0;
      ++tries;
    }
  }
  auto per = [](long long n, long long d) { return d > 0 ? static_cast<double>(n) / static_cast<double>(d) : -1.0; };
  state.counters["started"] = per(starts, tries);
  state.counters["allocs_per_try"] = per(startedAllocs + failedAllocs, tries);
  state.counters["allocs_per_start"] = per(startedAllocs, starts);
  state.counters["allocs_per_miss"] = per(failedAllocs, tries - starts);
}
BENCHMARK(BM_StrollStart)->Unit(benchmark::kMicrosecond);

// For scale: the runtime's frame over as many plain components.
void BM_PlainComponentFrame(benchmark::State& state) {
  engine::Runtime::Reset();
  std::vector<engine::Ref<engine::SceneObject>> objects;
  for (int i = 0; i < state.range(0); ++i) {
    auto go = engine::SceneObject::Create("ticker");
    go->AddComponent<Ticker>();
    objects.push_back(go);
  }
  for (int i = 0; i < 3; ++i) engine::Runtime::Step(1.0f / 60.0f);
  for (auto _ : state) {
    engine::Runtime::Step(1.0f / 60.0f);
    benchmark::ClobberMemory();
  }
  engine::Runtime::Reset();
}
BENCHMARK(BM_PlainComponentFrame)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
