/*
 * Builds a headless city whose frames a benchmark can time. The constructor starts the engine,
 * installs hooks that answer spawning, text, sprite, terrain and area requests, creates the
 * manager, ground and camera objects, then puts the items into the process-wide UserData before
 * DoInit. It steps 120 frames itself, so the caller starts from a settled city. After that the
 * caller runs Frame for each frame and RestartWalks between frames to keep the characters moving.
 */
#pragma once
// A city for the benchmarks: placed map items on every other cell of odd rows and
// columns of a map sized to hold them, 30 walking characters (each with its model
// camera and picture), the scene manager and a camera rig, headless.
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tables/CSVManager.h"
#include "city/scene/CitySceneManager.h"
#include "city/scene/SceneContainers.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Template.h"
#include "framework/core/GameRandom.h"
#include "map/camera/CameraManager.h"
#include "map/ground/GroundManager.h"
#include "map/ground/NodeData.h"
#include "map/ground/WalkerScript.h"
#include "mapitems/Register.h"
#include "mapitems/builder/BuilderTables.h"
#include "mapitems/render/MapItemPool.h"
#include "playerdata/store/UserData.h"

namespace bench {

constexpr int kWalkers = 30;

// Resources sit on every other cell of odd rows and columns, so a side of 2n+2 holds n*n.
inline int SideFor(int items) { return 2 * static_cast<int>(std::ceil(std::sqrt(static_cast<double>(items)))) + 2; }

// A file that can't be opened gives an empty string, the same result as an empty file.
inline std::string ReadFile(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return {};
  std::string out;
  char buf[65536];
  // A short read doesn't end the loop, only a read of zero bytes does: 100,000 bytes arrive as
  // 65,536, then 34,464, then 0.
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  std::fclose(f);
  return out;
}

struct CityScene {
  engine::HeadlessBackend backend;
  // The spawn and terrain hooks capture this and use templates and side when they are called, so
  // the scene must stay at the address it was built at.
  engine::HookToken spawn, recycle, text, images, terrain, areas, areaTypes;
  std::map<int, engine::ObjectTemplate> templates;
  CitySceneManager* city = nullptr;
  // Raw pointers collected once after DoInit; characters added later are not picked up.
  std::vector<BaseItemScript*> walkers;
  int side;

  // afterInit runs once the engine is up, before anything loads (a window opens there).
  explicit CityScene(int items, const std::function<void()>& afterInit = {}) : side(SideFor(items)) {
    engine::HeadlessConfig cfg;
    cfg.resourcesPath = std::string(GAME_PACKAGED_DIR) + "/Resources";
    backend.Init(cfg);
    // An empty std::function tests false, so the default argument skips this step.
    if (afterInit) afterInit();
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
      // An id outside the table yields an empty reference and touches neither the cache nor the
      // disk.
      if (it == names.end()) return engine::Ref<engine::SceneObject>();
      // operator[] adds an empty template on the first request for an id; the prefab is then read
      // once and later spawns of that id instantiate the cached one.
      auto& t = templates[id];
      if (!t.IsValid()) t = engine::ObjectTemplate::FromFile(std::string(GAME_TEMPLATES_DIR) + "/" + it->second + ".prefab");
      return engine::Instantiate(t, parent);
    });
    recycle = MapItemPool::recycleHook.Install([](const engine::Ref<engine::SceneObject>& go) { engine::Destroy(*go); });
    text = Items::textLoader.Install([](const std::string& path) -> std::optional<std::string> {
      // A missing file comes back as an engaged optional holding empty text, never as nullopt.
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
      // The map is generated at its full size, side * side cells: 100 items give a side of 22 and
      // 484 cells.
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
    // Every mask bit is set except 15, 17 and 18.
    cam->cullingMask = ~((1 << 15) | (1 << 17) | (1 << 18));
    auto* cm = camGo->AddComponent<CameraManager>();
    cm->MainCamera = mainCam;
    cm->cameraBoundScript = boundScript;

    // Resources on every other cell of odd rows and columns; lanes between them stay free.
    ItemDict dict;
    // ind runs on through the items and the walkers, so no two entries share a key.
    int ind = 100001, placed = 0;
    // Both loops test placed, so filling stops at exactly the requested count. With 100 items and
    // side 22, each x has 11 odd z cells: nine full columns hold 99 and the tenth holds one.
    for (int x = 1; x < side && placed < items; x += 2)
      for (int z = 1; z < side && placed < items; z += 2, ++placed) {
        // Every third item, starting with the first, is 4207: 34 of 100, the other 66 being 4203.
        const int itd = (placed % 3 == 0) ? 4207 : 4203;
        dict.Set(ind, std::make_shared<ItemData>(ind, itd, 1, 0, x, z, 10));
        ++ind;
      }
    for (int k = 0; k < kWalkers; ++k) {
      // Walkers start on row z = 0 at even x, which the items at odd cells never occupy. The
      // modulo wraps on small maps, so with side 22 walker 11 starts at x = 0 again, sharing
      // walker 0's cell.
      dict.Set(ind, std::make_shared<ItemData>(ind, k % 2 ? 10002 : 10001, 1, 3, (k * 2) % side, 0, 10));
      ++ind;
    }
    // The dictionary is moved in under 30001, the id the terrain hook also gives its map, and must
    // be there before that map is made current and DoInit runs.
    UserData::Instance().SceneDataDic.Set(30001, std::move(dict));
    UserData::Instance().SetCurStayMapId(30001);
    city->DoInit(false);
    for (BaseItemScript* i : city->GetAllItems())
      if (i->isRole() && i->Walker) walkers.push_back(i);
    // 120 steps of 1/60 s are two seconds of game time.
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
      // Doubling keeps both coordinates even, so the target is never a cell holding a placed item.
      const int x = ZVK::GameRandom::Range(0, side / 2) * 2;
      const int z = ZVK::GameRandom::Range(0, side / 2) * 2;
      w->Walker->WalkToPosition({x, 0, z}, false);
    }
  }

  // The city is disabled while the backend still runs. Members go after this body in reverse
  // order, so the templates and hook tokens are destroyed after Shutdown, and backend last.
  ~CityScene() {
    city->DoDisable();
    backend.Shutdown();
  }
};

}  // namespace bench
