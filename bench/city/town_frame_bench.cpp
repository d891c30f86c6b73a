// One headless frame of the shipped sample town 松果镇 (bench/city/TownScene.h).
// `list` 0 is a headless run that shows nothing (the draw list is not built); 1 reads the list every frame (a
// screenshot or a window would). The goal is under 100 µs a frame; it counts
// allocations in the steady frames. The main screen's panels are not part of it.
#include <benchmark/benchmark.h>

#include "bench/city/TownScene.h"
#include "bench/common/AllocationCount.h"
#include "engine/render/RenderSystem.h"

namespace {

void BM_TownFrame(benchmark::State& state) {
  bench::TownScene town;
  if (!town.error.empty()) {
    state.SkipWithError(town.error.c_str());
    return;
  }
  const bool readList = state.range(0) != 0;
  long long allocs = 0, frames = 0;
  std::size_t listed = 0;
  bench::TraceAllocations(true);
  for (auto _ : state) {
    const long long before = bench::Allocations();
    town.backend.Frame();
    if (readList) listed += engine::RenderSystem::LastFrame().ItemCount();
    allocs += bench::Allocations() - before;
    ++frames;
  }
  bench::TraceAllocations(false);
  state.counters["items"] = static_cast<double>(town.city->GetAllItems().size());
  state.counters["listed"] = static_cast<double>(listed) / static_cast<double>(frames);
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
}
BENCHMARK(BM_TownFrame)->ArgName("list")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
