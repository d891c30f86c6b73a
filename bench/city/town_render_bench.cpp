// The sample town's window frame under the machine's GL (Mesa's llvmpipe where
// there is no GPU; run with SDL_VIDEODRIVER=offscreen, or under Xvfb), in one run:
//  - TownWindowFrame: a whole frame as the game runs it (the game's frame, its
//    draw list drawn by our renderer into its framebuffer, blitted to the window);
//    unseen:1 draws every camera into a texture whether or not anything shows it
//    (as the renderer did), unseen:0 only those whose texture is shown;
//  - TownReplay/ours: one frame's draw list, held still, drawn again by our renderer
//    (vertex upload, batching, every pass, the blit);
//  - TownReplay/raw: the same list through the minimal raw GL loop of RawReplay:
//    the same decoded textures, the same quads in the same order and passes, into
//    a framebuffer of the same size blitted to the window.
//  - CityWindowFrame: a city of 1,000 items and 30 walking characters, each with
//    its model camera, in a window: unseen:1 films every model, unseen:0 only
//    those whose picture is in view.
// Each ends with glFinish. The raw row's ours_over_raw and frame_over_raw are the
// ours row's and the whole frame's time over its own, in this run.
#include <benchmark/benchmark.h>
#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/city/CityScene.h"
#include "bench/city/TownScene.h"
#include "bench/common/AllocationCount.h"
#include "engine/backend/sdl/GlRenderer.h"
#include "engine/backend/sdl/RawReplay.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/device/Screen.h"

namespace {
using namespace engine;

struct WindowTown {
  SdlWindow window;
  std::unique_ptr<bench::TownScene> town;
  std::string error;
  WindowTown() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    town = std::make_unique<bench::TownScene>([this] {
      if (!window.Open({.title = "town", .width = 1280, .height = 720, .vsync = false, .hidden = true}))
        error = "no window: " + window.error();
    });
    if (error.empty()) error = town->error;
  }
};

WindowTown& Town() {
  static WindowTown t;
  return t;
}

double gFrameSeconds = 0, gOursSeconds = 0, gRawSeconds = 0;

void BM_TownWindowFrame(benchmark::State& state) {
  WindowTown& t = Town();
  if (!t.error.empty()) {
    state.SkipWithError(t.error.c_str());
    return;
  }
  RenderSystem::SetDrawUnseenTargets(state.range(0) != 0);
  for (int i = 0; i < 10; ++i) t.town->backend.Frame();
  glFinish();
  long long allocs = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    const long long before = bench::Allocations();
    t.town->backend.Frame();
    t.window.Present();
    glFinish();
    allocs += bench::Allocations() - before;
  }
  if (state.range(0) == 0)
    gFrameSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                    static_cast<double>(state.iterations());
  RenderSystem::SetDrawUnseenTargets(false);
  const DrawList& list = RenderSystem::LastFrame();
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["passes"] = static_cast<double>(list.passes().size());
  state.counters["items"] = static_cast<double>(list.ItemCount());
  state.counters["draw_calls"] = t.window.drawCalls();
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TownWindowFrame)->ArgName("unseen")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

void BM_TownReplayOurs(benchmark::State& state) {
  WindowTown& t = Town();
  if (!t.error.empty()) {
    state.SkipWithError(t.error.c_str());
    return;
  }
  const DrawList& list = RenderSystem::LastFrame();
  GlRenderer& gl = t.window.renderer();
  const int w = t.window.drawableWidth(), h = t.window.drawableHeight();
  for (int i = 0; i < 3; ++i) {
    gl.Draw(list, w, h, Screen::width(), Screen::height());
    gl.PresentTo(w, h);
  }
  glFinish();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    gl.Draw(list, w, h, Screen::width(), Screen::height());
    gl.PresentTo(w, h);
    t.window.Present();
    glFinish();
  }
  gOursSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                 static_cast<double>(state.iterations());
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["draw_calls"] = gl.drawCalls();
}
BENCHMARK(BM_TownReplayOurs)->Name("TownReplay/ours")->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

void BM_TownReplayRaw(benchmark::State& state) {
  WindowTown& t = Town();
  if (!t.error.empty()) {
    state.SkipWithError(t.error.c_str());
    return;
  }
  RawReplay raw;
  if (!raw.Prepare(RenderSystem::LastFrame(), t.window.fonts(), t.window.drawableWidth(), t.window.drawableHeight())) {
    state.SkipWithError("the raw loop's shader does not build");
    return;
  }
  for (int i = 0; i < 3; ++i) raw.Draw();
  glFinish();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    raw.Draw();
    t.window.Present();
    glFinish();
  }
  gRawSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                static_cast<double>(state.iterations());
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["draw_calls"] = static_cast<double>(raw.DrawCalls());
  if (gOursSeconds > 0) state.counters["ours_over_raw"] = gOursSeconds / gRawSeconds;
  if (gFrameSeconds > 0) state.counters["frame_over_raw"] = gFrameSeconds / gRawSeconds;
}
BENCHMARK(BM_TownReplayRaw)->Name("TownReplay/raw")->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

void BM_CityWindowFrame(benchmark::State& state) {
  // After the town's rows: one window at a time.
  Town().town.reset();
  Town().window.Close();
  SdlWindow window;
  std::string error;
  bench::CityScene city(1000 - bench::kWalkers, [&] {
    if (!window.Open({.title = "city", .width = 1280, .height = 720, .vsync = false, .hidden = true}))
      error = "no window: " + window.error();
  });
  if (!error.empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  RenderSystem::SetDrawUnseenTargets(state.range(0) != 0);
  for (int i = 0; i < 10; ++i) city.Frame();
  glFinish();
  for (auto _ : state) {
    state.PauseTiming();
    city.RestartWalks();
    state.ResumeTiming();
    city.Frame();
    window.Present();
    glFinish();
  }
  RenderSystem::SetDrawUnseenTargets(false);
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["passes"] = static_cast<double>(RenderSystem::LastFrame().passes().size());
  state.counters["draw_calls"] = window.drawCalls();
}
BENCHMARK(BM_CityWindowFrame)->ArgName("unseen")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

}  // namespace

BENCHMARK_MAIN();
