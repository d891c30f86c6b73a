// The idle frame as the launcher runs it (an empty runtime step, then the
// step printer removed and added again so it stays the last-added listener),
// and what adding k listeners costs. Allocations are counted by
// bench/common's counting operator new.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#include "bench/common/AllocationCount.h"
#include "engine/core/Runtime.h"
#include "framework/core/ApplicationUtils.h"
#include "framework/core/EventManager.h"


namespace {

using ZVK::EventArgs;
using ZVK::EventManager;
using Delegate = EventManager::EventDelegate;

constexpr int kId = 50;
int g_sink = 0;

Delegate Listener(int* target, std::uintptr_t key) {
  return Delegate::Keyed(target, key, [](const EventArgs&) { ++g_sink; });
}

// An idle frame of the headless launcher: the step of an empty runtime, then
// the printer taken out and put back on a bus that holds `k` other listeners
// of the same id.
void BM_IdleFrame(benchmark::State& state) {
  ZVK::ApplicationUtils::IsPlaying = true;
  engine::Runtime::Reset();
  EventManager bus;
  static int others;
  for (int i = 0; i < state.range(0); ++i) bus.AddEventListener(kId, Listener(&others, static_cast<std::uintptr_t>(i)));
  static int launcher;
  const Delegate printer = Listener(&launcher, 1);
  bus.AddEventListener(kId, printer);
  for (int i = 0; i < 3; ++i) {
    engine::Runtime::Step(1.0f / 60.0f);
    bus.RemoveEventListener(kId, printer);
    bus.AddEventListener(kId, printer);
  }
  const std::size_t before = bench::Allocations();
  for (auto _ : state) {
    engine::Runtime::Step(1.0f / 60.0f);
    bus.RemoveEventListener(kId, printer);
    bus.AddEventListener(kId, printer);
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::Allocations() - before) / static_cast<double>(state.iterations());
  if (bus.ListenerCount(kId) != static_cast<std::size_t>(state.range(0)) + 1) state.SkipWithError("lost a listener");
  engine::Runtime::Reset();
}
BENCHMARK(BM_IdleFrame)->Arg(0)->Arg(16)->Arg(1000);

// k distinct listeners added to one id, then every one added again (each a
// duplicate, refused). Per-add time should not grow with k.
void BM_AddListeners(benchmark::State& state) {
  static int target;
  const auto k = static_cast<std::uintptr_t>(state.range(0));
  std::vector<Delegate> ds;
  for (std::uintptr_t i = 0; i < k; ++i) ds.push_back(Listener(&target, i));
  for (auto _ : state) {
    EventManager bus;
    for (const Delegate& d : ds) bus.AddEventListener(kId, d);
    for (const Delegate& d : ds) bus.AddEventListener(kId, d);
    benchmark::DoNotOptimize(bus.ListenerCount(kId));
  }
  state.counters["per_add"] = benchmark::Counter(static_cast<double>(2 * k),
                                                 benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AddListeners)->Arg(100)->Arg(1000)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
