// The same 1,200 sheet-animated quads over two sheets, interleaved in depth,
// drawn batched (a DynamicBatchNode on each: one mesh per sheet) and unbatched
// (each its own renderer and material copy), one frame per iteration: updates,
// the batch rebuild, the draw list and, when an offscreen window opens, the GL
// draw up to a finished frame (glFinish: without it the GPU's work is left out).
// BM_BatchedOverUnbatched times both in one loop and reports the ratio.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <vector>
#include <random>

#include "bench/common/AllocationCount.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/SceneObject.h"
#include "mapitems/effects/DynamicBatching.h"
#include "mapitems/effects/MoskSpriteAnimations.h"

namespace {
using namespace engine;

constexpr int kW = 1280, kH = 720, kQuads = 1200;

struct Scene {
  HeadlessBackend backend;
  SdlWindow window;
  bool windowed = false;
  Ref<SceneObject> batched, unbatched;
  std::shared_ptr<Material> sheets[2];

  Scene() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // Two sheets of their own, so the two materials sample different textures.
    const auto dir = std::filesystem::temp_directory_path() / "batching-bench";
    std::filesystem::create_directories(dir);
    for (int t = 0; t < 2; ++t) {
      std::vector<std::uint8_t> rgba(256 * 128 * 4);
      for (std::size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = static_cast<std::uint8_t>(t ? 200 : 40);
        rgba[i + 1] = static_cast<std::uint8_t>(i / 4 % 256);
        rgba[i + 2] = 160;
        rgba[i + 3] = 255;
      }
      SdlWindow::WritePng(dir / ("sheet" + std::to_string(t) + ".png"), rgba.data(), 256, 128);
    }
    backend.Init({.resourcesPath = dir, .screenWidth = kW, .screenHeight = kH});
    windowed = window.Open({.title = "bench", .width = kW, .height = kH, .vsync = false, .hidden = true});
    for (int t = 0; t < 2; ++t) {
      sheets[t] = std::make_shared<Material>(t ? "smoke" : "sparkle", Shader::Find("Sprites/Default"));
      sheets[t]->SetTexture("_MainTex", "sheet" + std::to_string(t));
    }
    auto cam = SceneObject::Create("Main Camera");
    cam->GetTransform().SetPosition({0, 20, 0});
    cam->GetTransform().SetEulerAngles({90, 0, 0});
    auto* c = cam->AddComponent<Camera>();
    c->orthographic = true;
    c->orthographicSize = 8;
    batched = Build(true);
    unbatched = Build(false);
    Show(false);
  }

  Ref<SceneObject> Build(bool batch) {
    auto root = SceneObject::Create(batch ? "batched" : "unbatched");
    root->SetActive(false);
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> x(-14, 14), z(-8, 8), h(0, 2);
    for (int i = 0; i < kQuads; ++i) {
      auto go = SceneObject::Create("quad", &root->GetTransform());
      go->GetTransform().SetPosition({x(rng), h(rng), z(rng)});
      go->GetTransform().SetEulerAngles({90, 0, 0});  // lying on the ground, as the batch lays them
      auto& mesh = go->AddComponent<MeshFilter>()->EnsureMesh();
      mesh.SetVertices({{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}});
      mesh.SetUV({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
      mesh.SetTriangles({0, 1, 2, 0, 2, 3});
      auto* r = go->AddComponent<MeshRenderer>();
      r->SetSharedMaterial(sheets[i % 2]);
      Mosk_SpriteAnimations* a = batch ? go->AddComponent<Mosk_QuadSpriteAnimations>() : go->AddComponent<Mosk_SpriteAnimations>();
      a->_FramesX = 4;
      a->_FramesY = 2;
      Mosk_SpriteAnimations::FrameClipData clip;
      clip._Frames = {0, 1, 2, 3, 4, 5, 6, 7};
      clip._FrameTime = 0.05f + 0.01f * static_cast<float>(i % 5);
      a->_Clips = {clip};
      if (auto* q = dynamic_cast<Mosk_QuadSpriteAnimations*>(a)) q->GenerateQuad();
      if (batch) go->AddComponent<DynamicBatchNode>();
    }
    return root;
  }

  void Show(bool batch) {
    unbatched->SetActive(!batch);
    batched->SetActive(batch);
    for (int i = 0; i < 5; ++i) Frame();  // started, storage grown
  }

  // One frame, finished on the GPU when a window draws it.
  void Frame() {
    backend.Frame(16);
    if (windowed) glFinish();
  }

  std::size_t Items() const {
    std::size_t n = 0;
    for (const auto& p : RenderSystem::LastFrame().passes()) n += p.size();
    return n;
  }
};

Scene& TheScene() {
  static Scene s;
  return s;
}

void Run(benchmark::State& state, bool batch) {
  Scene& s = TheScene();
  s.Show(batch);
  long long allocs = 0;
  for (auto _ : state) {
    const long long before = bench::Allocations();
    s.Frame();
    allocs += bench::Allocations() - before;
  }
  state.counters["draw_items"] = static_cast<double>(s.Items());
  state.counters["draw_calls"] = s.windowed ? s.window.drawCalls() : -1;
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
  state.counters["quads"] = kQuads;
}

void BM_Batched(benchmark::State& state) { Run(state, true); }
void BM_Unbatched(benchmark::State& state) { Run(state, false); }
BENCHMARK(BM_Batched)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_Unbatched)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Both in one loop, so the machine's noise falls on both alike.
void BM_BatchedOverUnbatched(benchmark::State& state) {
  Scene& s = TheScene();
  using Clock = std::chrono::steady_clock;
  Clock::duration spent[2] = {};
  for (auto _ : state) {
    for (int batch = 0; batch < 2; ++batch) {
      state.PauseTiming();
      s.unbatched->SetActive(batch == 0);
      s.batched->SetActive(batch == 1);
      s.Frame();  // the switch's own frame is not counted
      state.ResumeTiming();
      const auto t0 = Clock::now();
      for (int f = 0; f < 4; ++f) s.Frame();
      spent[batch] += Clock::now() - t0;
    }
  }
  const double unbatched = std::chrono::duration<double>(spent[0]).count();
  const double batched = std::chrono::duration<double>(spent[1]).count();
  state.counters["unbatched_over_batched"] = batched > 0 ? unbatched / batched : 0;
  state.counters["batched_ms_per_frame"] = batched * 1000 / (4.0 * static_cast<double>(state.iterations()));
  state.counters["unbatched_ms_per_frame"] = unbatched * 1000 / (4.0 * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_BatchedOverUnbatched)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(30);

}  // namespace

BENCHMARK_MAIN();
