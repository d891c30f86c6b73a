// One headless frame of the shipped sample town 松果镇 (map 30001): the World
// scene file loaded as the game loads it, the map's starting layout and terrain
// from the packaged resources, every area open, the scene manager ticked each
// frame as the world state ticks it. `list` 0 is a headless run that shows
// nothing (the draw list is not built); 1 reads the list every frame (a
// screenshot or a window would). The goal is under 100 µs a frame; it counts
// allocations in the steady frames. The main screen's panels are not part of it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <optional>
#include <string>

#include "bench/common/AllocationCount.h"
#include "city/scene/CitySceneManager.h"
#include "city/scene/SceneContainers.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/resources/Resources.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "map/camera/CameraManager.h"
#include "map/ground/GroundManager.h"
#include "mapitems/Register.h"
#include "mapitems/builder/BuilderTables.h"
#include "mapitems/render/MapItemPool.h"
#include "playerdata/store/UserData.h"

namespace {

constexpr int kMap = 30001;

std::optional<std::string> ReadPackaged(const std::string& path) {
  FILE* f = std::fopen((std::string(GAME_PACKAGED_DIR) + "/Resources/" + path).c_str(), "rb");
  if (!f) return std::nullopt;
  std::string out;
  char buf[65536];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  std::fclose(f);
  return out;
}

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
  engine::HookToken spawn, recycle, text, images, layout, terrain, areas, areaTypes;
  std::map<int, engine::ObjectTemplate> templates;
  CitySceneManager* city = nullptr;
  std::string error;

  Town() {
    engine::HeadlessConfig cfg;
    cfg.resourcesPath = std::string(GAME_PACKAGED_DIR) + "/Resources";
    cfg.screenWidth = 1280;  // the game's headless screen
    cfg.screenHeight = 720;
    backend.Init(cfg);
    RegisterMapItemComponents();
    RegisterCitySceneComponents();
    if (!engine::ComponentRegistry::IsRegistered("GroundManager"))
      engine::ComponentRegistry::Register<GroundManager>("GroundManager");
    if (!engine::ComponentRegistry::IsRegistered("CameraManager"))
      engine::ComponentRegistry::Register<CameraManager>("CameraManager");
    UserData::isHorizontal = true;
    spawn = MapItemPool::spawnHook.Install([this](int id, engine::Transform* parent) {
      static const std::map<int, std::string> names = {
          {200001, "BackGround"}, {200002, "BaseItem"},    {200003, "RenderQuad"},  {200013, "ModelQuad"},
          {200014, "ModelCamera"}, {500101, "Role_10001"}, {500102, "Role_10002"}, {500103, "Role_10003"},
          {500104, "Role_10004"}, {500201, "Animal_4500"}};
      auto it = names.find(id);
      if (it == names.end()) return engine::Ref<engine::SceneObject>();
      auto& t = templates[id];
      if (!t.IsValid()) t = engine::ObjectTemplate::FromFile(std::string(GAME_TEMPLATES_DIR) + "/" + it->second + ".prefab");
      return engine::Instantiate(t, parent);
    });
    recycle = MapItemPool::recycleHook.Install([](const engine::Ref<engine::SceneObject>& go) { engine::Destroy(*go); });
    text = Items::textLoader.Install([](const std::string& path) { return ReadPackaged(path + ".json"); });
    images = Sprites::imageLoader.Install(
        [](const std::string& name) { return engine::Resources::Load<engine::Sprite>("Builder/Buildings/" + name); });
    layout = UserData::loadText.Install(
        [](const std::string& path, const std::string& suffix) { return ReadPackaged(path + suffix); });

    engine::SceneManager::SetSceneFolder(std::string(GAME_PACKAGED_DIR) + "/Scenes");
    engine::SceneManager::SetBuildScenes({"World"});
    engine::SceneManager::LoadScene("World");
    backend.Frame();
    city = CitySceneManager::Instance;
    auto* ground = engine::FindObjectOfType<GroundManager>();
    if (!city || !ground) {
      error = "the World scene did not load";
      return;
    }
    terrain = ground->hooks.loadText.Install(
        [](const std::string& path, const std::string& suffix) { return ReadPackaged(path + suffix); });
    areas = ground->hooks.areaUnlocked.Install([](int) -> std::optional<bool> { return true; });
    areaTypes = ground->hooks.unlockedAreaTypes.Install(
        []() -> std::optional<std::vector<int>> { return std::vector<int>{1, 2, 3, 4}; });

    // The starting layout, as a first login saves it.
    ItemDict dict;
    for (const ItemDataPtr& item : UserData::Instance().LoadOriginMapEditor(kMap)) dict.Set(item->ind, item);
    if (dict.size() == 0) {
      error = "no starting layout for the sample town";
      return;
    }
    UserData::Instance().SceneDataDic.Set(kMap, std::move(dict));
    UserData::Instance().SetCurStayMapId(kMap);
    city->DoInit(false);
    engine::SceneObject::Create("World")->AddComponent<WorldTicker>();
    // The opening show, the first depth refreshes and the characters' first strolls settle.
    backend.RunFrames(600);
  }

  ~Town() {
    if (city && city->initialized) city->DoDisable();
    backend.Shutdown();
  }
};

void BM_TownFrame(benchmark::State& state) {
  Town town;
  if (!town.error.empty()) {
    state.SkipWithError(town.error.c_str());
    return;
  }
  const bool readList = state.range(0) != 0;
  engine::RenderSystem::SetBuildEveryFrame(false);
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
