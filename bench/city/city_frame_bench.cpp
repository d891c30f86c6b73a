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

constexpr int kWalkers = 30;

// Resources sit on every other cell of odd rows and columns, so a side of 2n+2 holds n*n.
int SideFor(int items) { return 2 * static_cast<int>(std::ceil(std::sqrt(static_cast<double>(items)))) + 2; }

std::string ReadFile(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return {};
  std::string out;
  char buf[65536];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  std::fclose(f);
  return out;
}

class Ticker final : public engine::Component {
 public:
  std::uint64_t ticks = 0;
  void Update() override { ++ticks; }
};

struct City {
  engine::HeadlessBackend backend;
  engine::HookToken spawn, recycle, text, images, terrain, areas, areaTypes;
  std::map<int, engine::ObjectTemplate> templates;
  CitySceneManager* city = nullptr;
  std::vector<BaseItemScript*> walkers;
  int side;

  explicit City(int items) : side(SideFor(items)) {
    engine::HeadlessConfig cfg;
    cfg.resourcesPath = std::string(GAME_PACKAGED_DIR) + "/Resources";
    backend.Init(cfg);
    RegisterMapItemComponents();
    RegisterCitySceneComponents();
    engine::ComponentRegistry::Register<GroundManager>("GroundManager");
    UserData::isHorizontal = true;
    spawn = MapItemPool::spawnHook.Install([this](int id, engine::Transform* parent) {
      static const std::map<int, std::string> names = {{200001, "BackGround"}, {200002, "BaseItem"},
                                                       {200003, "RenderQuad"}, {200013, "ModelQuad"},
                                                       {200014, "ModelCamera"}, {500101, "Role_10001"},
                                                       {500102, "Role_10002"}};
      auto it = names.find(id);
      if (it == names.end()) return engine::Ref<engine::SceneObject>();
      auto& t = templates[id];
      if (!t.IsValid()) t = engine::ObjectTemplate::FromFile(std::string(GAME_TEMPLATES_DIR) + "/" + it->second + ".prefab");
      return engine::Instantiate(t, parent);
    });
    recycle = MapItemPool::recycleHook.Install([](const engine::Ref<engine::SceneObject>& go) { engine::Destroy(*go); });
    text = Items::textLoader.Install([](const std::string& path) -> std::optional<std::string> {
      return ReadFile(std::string(GAME_PACKAGED_DIR) + "/Resources/" + path + ".json");
    });
    images = Sprites::imageLoader.Install(
        [](const std::string& name) { return engine::Resources::Load<engine::Sprite>("Builder/Buildings/" + name); });

    auto manager = engine::SceneObject::Create("CitySceneManager");
    engine::SceneObject::Create("ItemsContainer", &manager->GetTransform())->AddComponent<SceneItemsContainer>();
    city = manager->AddComponent<CitySceneManager>();
    auto groundGo = engine::SceneObject::Create("GroundManager");
    GroundManager* ground = groundGo->AddComponent<GroundManager>();
    terrain = ground->hooks.loadText.Install([this](const std::string&, const std::string&) -> std::optional<std::string> {
      std::vector<NodeInfo> cells;
      for (int x = 0; x < side; ++x)
        for (int z = 0; z < side; ++z) cells.emplace_back(x, z, 1);
      return NodeDataToJson(NodeData(30001, side, side, std::move(cells)));
    });
    // The whole map is one unlocked area.
    areas = ground->hooks.areaUnlocked.Install([](int) -> std::optional<bool> { return true; });
    areaTypes = ground->hooks.unlockedAreaTypes.Install([]() -> std::optional<std::vector<int>> { return std::vector<int>{1}; });
    auto bound = engine::SceneObject::Create("CameraBound");
    auto* boundScript = bound->AddComponent<CameraBoundScript>();
    auto rig = engine::SceneObject::Create("CameraRig");
    auto camGo = engine::SceneObject::Create("CameraManager", &rig->GetTransform());
    auto mainCam = engine::SceneObject::Create("MainCamera", &camGo->GetTransform());
    auto* cam = mainCam->AddComponent<engine::Camera>();
    cam->orthographic = true;
    cam->farClipPlane = 300;
    cam->cullingMask = ~((1 << 15) | (1 << 17) | (1 << 18));
    auto* cm = camGo->AddComponent<CameraManager>();
    cm->MainCamera = mainCam;
    cm->cameraBoundScript = boundScript;

    // Resources on every other cell of odd rows and columns; lanes between them stay free.
    ItemDict dict;
    int ind = 100001, placed = 0;
    for (int x = 1; x < side && placed < items; x += 2)
      for (int z = 1; z < side && placed < items; z += 2, ++placed) {
        const int itd = (placed % 3 == 0) ? 4207 : 4203;
        dict.Set(ind, std::make_shared<ItemData>(ind, itd, 1, 0, x, z, 10));
        ++ind;
      }
    for (int k = 0; k < kWalkers; ++k) {
      dict.Set(ind, std::make_shared<ItemData>(ind, k % 2 ? 10002 : 10001, 1, 3, (k * 2) % side, 0, 10));
      ++ind;
    }
    UserData::Instance().SceneDataDic.Set(30001, std::move(dict));
    UserData::Instance().SetCurStayMapId(30001);
    city->DoInit(false);
    for (BaseItemScript* i : city->GetAllItems())
      if (i->isRole() && i->Walker) walkers.push_back(i);
    for (int i = 0; i < 120; ++i) Frame();  // the opening show and first depth refreshes settle
  }

  void Frame() {
    city->DoUpdate();
    engine::Runtime::Step(1.0f / 60.0f);
    city->DoLateUpdate();
  }

  // Characters that stopped set off for a far lane cell (outside the timed frame).
  void RestartWalks() {
    for (BaseItemScript* w : walkers) {
      if (w->Walker->isWalking) continue;
      const int x = ZVK::GameRandom::Range(0, side / 2) * 2;
      const int z = ZVK::GameRandom::Range(0, side / 2) * 2;
      w->Walker->WalkToPosition({x, 0, z}, false);
    }
  }

  ~City() {
    city->DoDisable();
    backend.Shutdown();
  }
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
    c.Frame();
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
// renderer and the passes (the main camera and one per character model).
void BM_CityDrawList(benchmark::State& state) {
  City c(static_cast<int>(state.range(0)) - kWalkers);
  engine::RenderSystem::SetBuildEveryFrame(false);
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
  state.counters["per_item"] =
      benchmark::Counter(static_cast<double>(items), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}
BENCHMARK(BM_CityDrawList)->ArgName("items")->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Characters setting off on a stroll to a random free cell, as they do
// between tasks: the search for a cell, the path and the walk's start. The
// counter is the allocations one stroll start makes (the goal is none).
void BM_StrollStart(benchmark::State& state) {
  City c(1000 - kWalkers);
  engine::RenderSystem::SetBuildEveryFrame(false);
  long long allocs = 0, starts = 0, tries = 0;
  for (auto _ : state) {
    for (BaseItemScript* w : c.walkers) {
      state.PauseTiming();
      w->Walker->CancelWalk(false);
      w->DoWalkInit();
      state.ResumeTiming();
      const long long before = bench::Allocations();
      const bool started = w->WalkRandom();
      allocs += bench::Allocations() - before;
      starts += started ? 1 : 0;
      ++tries;
    }
  }
  state.counters["started"] = static_cast<double>(starts) / static_cast<double>(tries);
  state.counters["allocs_per_start"] = starts > 0 ? static_cast<double>(allocs) / static_cast<double>(starts) : -1;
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
