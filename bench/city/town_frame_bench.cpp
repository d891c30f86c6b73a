// One headless frame of the shipped sample town 松果镇 (map 30001): the asset
// manager on the packaged bundles, a first login's player data (the town's
// starting layout), the World scene file loaded as the game loads it, every
// area open, the scene manager ticked each frame as the world state ticks it. `list` 0 is a headless run that shows
// nothing (the draw list is not built); 1 reads the list every frame (a
// screenshot or a window would). The goal is under 100 µs a frame; it counts
// allocations in the steady frames. The main screen's panels are not part of it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <optional>
#include <string>

#include <unistd.h>

#include <filesystem>

#include "assets/core/AssetInfo.h"
#include "assets/core/AssetManager.h"
#include "assets/core/AssetManagerSetup.h"
#include "bench/common/AllocationCount.h"
#include "city/scene/CitySceneManager.h"
#include "city/scene/SceneContainers.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/resources/Resources.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneManager.h"
#include "map/camera/CameraManager.h"
#include "map/ground/GroundManager.h"
#include "mapitems/Register.h"
#include "net/client/NetManager.h"
#include "playerdata/store/UserData.h"

namespace {

constexpr int kMap = 30001;

// What the world state does for the scene manager every frame.
class WorldTicker final : public engine::Component {
 public:
  void Update() override {
    if (CitySceneManager::Instance) CitySceneManager::Instance->DoUpdate();
  }
  void LateUpdate() override {
    if (CitySceneManager::Instance) CitySceneManager::Instance->DoLateUpdate();
  }
};

struct Town {
  engine::HeadlessBackend backend;
  std::filesystem::path persistent;
  engine::HookToken areas;
  CitySceneManager* city = nullptr;
  std::string error;

  Town() {
    // The folders and screen of a headless game run.
    persistent = std::filesystem::temp_directory_path() / ("town_frame_bench." + std::to_string(::getpid()));
    std::filesystem::create_directories(persistent);
    engine::HeadlessConfig cfg;
    cfg.persistentFolder = persistent;
    cfg.packagedFolder = std::string(GAME_PACKAGED_DIR) + "/StreamingAssets";
    cfg.resourcesPath = std::string(GAME_PACKAGED_DIR) + "/Resources";
    cfg.sceneFolder = std::string(GAME_PACKAGED_DIR) + "/Scenes";
    cfg.screenWidth = 1280;
    cfg.screenHeight = 720;
    backend.Init(cfg);
    RegisterMapItemComponents();
    RegisterCitySceneComponents();
    if (!engine::ComponentRegistry::IsRegistered("GroundManager"))
      engine::ComponentRegistry::Register<GroundManager>("GroundManager");
    if (!engine::ComponentRegistry::IsRegistered("CameraManager"))
      engine::ComponentRegistry::Register<CameraManager>("CameraManager");
    UserData::isHorizontal = true;
    engine::RenderSystem::SetBuildEveryFrame(false);

    // Tables, templates, builder data and art from the packaged bundles, as the game has them.
    ZVK::AssetManager::Instance().Register();
    AssetManagerSetup::Setup();
    ZVK::AssetInfo::Load(false);
    // A first login's player: the starting values, areas and the town's starting layout.
    NetManager::Instance().isFirstLogin = true;
    UserData::Instance().InitData();
    UserData::Instance().DoInit();
    const ItemDict* layout = UserData::Instance().SceneDataDic.find(kMap);
    if (!layout || layout->size() == 0) {
      error = "no starting layout for the sample town";
      return;
    }

    engine::SceneManager::SetSceneFolder(cfg.sceneFolder);
    engine::SceneManager::SetBuildScenes({"World"});
    engine::SceneManager::LoadScene("World");
    backend.Frame();
    city = CitySceneManager::Instance;
    auto* ground = engine::FindInScenes<GroundManager>();
    if (!city || !ground) {
      error = "the World scene did not load";
      return;
    }
    // Every area open, so the whole island is in play.
    areas = ground->hooks.areaUnlocked.Install([](int) -> std::optional<bool> { return true; });
    UserData::Instance().SetCurStayMapId(kMap);
    city->DoInit(false);
    engine::SceneObject::Create("World")->AddComponent<WorldTicker>();
    // The opening show, the first depth refreshes and the characters' first strolls settle.
    backend.RunFrames(600);
  }

  ~Town() {
    if (city && city->initialized) city->DoDisable();
    backend.Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(persistent, ec);
  }
};

void BM_TownFrame(benchmark::State& state) {
  Town town;
  if (!town.error.empty()) {
    state.SkipWithError(town.error.c_str());
    return;
  }
  const bool readList = state.range(0) != 0;
  long long allocs = 0, frames = 0;
  std::size_t listed = 0;
  for (auto _ : state) {
    const long long before = bench::Allocations();
    town.backend.Frame();
    if (readList) listed += engine::RenderSystem::LastFrame().ItemCount();
    allocs += bench::Allocations() - before;
    ++frames;
  }
  state.counters["items"] = static_cast<double>(town.city->GetAllItems().size());
  state.counters["listed"] = static_cast<double>(listed) / static_cast<double>(frames);
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
}
BENCHMARK(BM_TownFrame)->ArgName("list")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
