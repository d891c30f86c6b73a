// One frame of the runtime with 10,000 updating components, beside a plain loop
// making the same 10,000 virtual calls. Allocations are counted by
// bench/common's counting operator new.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "bench/common/AllocationCount.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"


namespace {

constexpr int kCount = 10000;

// The plain loop's object: one virtual Update, the same work as the component's.
struct PlainBase {
  virtual ~PlainBase() = default;
  virtual void Update() = 0;
};
struct Plain final : PlainBase {
  std::uint64_t ticks = 0;
  void Update() override { ++ticks; }
};
// The same work on an object as big as the benchmark's component (56 bytes).
struct PlainPadded final : PlainBase {
  char pad[40];
  std::uint64_t ticks = 0;
  void Update() override { ++ticks; }
};

class Ticker final : public engine::Component {
 public:
  std::uint64_t ticks = 0;
  void Update() override { ++ticks; }
};

template <class T>
void BM_PlainVirtualLoop(benchmark::State& state) {
  std::vector<std::unique_ptr<PlainBase>> owned;
  std::vector<PlainBase*> list;
  for (int i = 0; i < kCount; ++i) {
    owned.push_back(std::make_unique<T>());
    list.push_back(owned.back().get());
  }
  const std::size_t before = bench::Allocations();
  for (auto _ : state) {
    for (PlainBase* p : list) p->Update();
    benchmark::ClobberMemory();
  }
  const double frames = static_cast<double>(state.iterations());
  state.counters["allocs_per_frame"] = static_cast<double>(bench::Allocations() - before) / frames;
  state.counters["per_call"] =
      benchmark::Counter(kCount, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlainVirtualLoop<Plain>)->Name("BM_PlainVirtualLoop/16B");
BENCHMARK(BM_PlainVirtualLoop<PlainPadded>)->Name("BM_PlainVirtualLoop/56B");

// The plain loop over the very components the runtime updates (same memory).
void BM_PlainLoopOverComponents(benchmark::State& state) {
  engine::Runtime::Reset();
  std::vector<engine::Ref<engine::SceneObject>> objects;
  std::vector<engine::Component*> list;
  for (int i = 0; i < kCount; ++i) {
    auto go = engine::SceneObject::Create("ticker");
    list.push_back(go->AddComponent<Ticker>());
    objects.push_back(go);
  }
  const std::size_t before = bench::Allocations();
  for (auto _ : state) {
    for (engine::Component* c : list) c->Update();
    benchmark::ClobberMemory();
  }
  const double frames = static_cast<double>(state.iterations());
  state.counters["allocs_per_frame"] = static_cast<double>(bench::Allocations() - before) / frames;
  state.counters["per_call"] =
      benchmark::Counter(kCount, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  engine::Runtime::Reset();
}
BENCHMARK(BM_PlainLoopOverComponents);

void BM_RuntimeFrame(benchmark::State& state) {
  engine::Runtime::Reset();
  std::vector<engine::Ref<engine::SceneObject>> objects;
  for (int i = 0; i < kCount; ++i) {
    auto go = engine::SceneObject::Create("ticker");
    go->AddComponent<Ticker>();
    objects.push_back(go);
  }
  // Warm up: Start runs, lists settle, fixed steps and routines are in their steady state.
  for (int i = 0; i < 3; ++i) engine::Runtime::Step(1.0f / 60.0f);
  const std::size_t before = bench::Allocations();
  for (auto _ : state) {
    engine::Runtime::Step(1.0f / 60.0f);
    benchmark::ClobberMemory();
  }
  const double frames = static_cast<double>(state.iterations());
  state.counters["allocs_per_frame"] = static_cast<double>(bench::Allocations() - before) / frames;
  state.counters["per_call"] =
      benchmark::Counter(kCount, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  if (objects.front()->Locate<Ticker>()->ticks == 0) state.SkipWithError("components did not update");
  engine::Runtime::Reset();
}
BENCHMARK(BM_RuntimeFrame);

// What a frame costs with nothing in it.
void BM_EmptyFrame(benchmark::State& state) {
  engine::Runtime::Reset();
  for (int i = 0; i < 3; ++i) engine::Runtime::Step(1.0f / 60.0f);
  const std::size_t before = bench::Allocations();
  for (auto _ : state) engine::Runtime::Step(1.0f / 60.0f);
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::Allocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_EmptyFrame);

}  // namespace

BENCHMARK_MAIN();
