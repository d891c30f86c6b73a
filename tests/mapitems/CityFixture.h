/*
 * Starts the headless engine on the packaged resources and lets a test build, fill and tick a
 * world scene in it. SetUp prepares the backend, component registry and player store and installs
 * the hooks through which the map item code spawns objects and loads text and sprites. BuildWorld
 * then makes the bare scene, while LoadTown also saves records, starts the scene manager and runs
 * frames until the camera is released. Tables, player data, hooks and the scene manager are
 * reached through globals, so SetUp and TearDown both clear state that would otherwise reach the
 * next test.
 */
#pragma once
// A world scene without bundles: the map item templates from content, the
// packaged tables, terrain and builder data, the scene's manager, grid and
// camera rig built as the World scene builds them.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tables/CSVManager.h"
#include "map/camera/CameraManager.h"
#include "map/ground/GroundManager.h"
#include "city/scene/CitySceneManager.h"
#include "city/scene/SceneContainers.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/widgets/EventSystem.h"
#include "mapitems/Register.h"
#include "mapitems/builder/BuilderTables.h"
#include "mapitems/render/MapItemPool.h"
#include "playerdata/store/UserData.h"

namespace citytest {

// A file that cannot be opened gives an empty string, just as an empty file does; the loader hooks
// below turn both into nullopt.
inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A saved item: instance, type, cell, place (10 on the map), count, level.
inline ItemData Rec(int ind, int itd, int x, int z, int p = 10, int n = 1, int l = 0) {
  // The order changes here: Rec(7, 20, 3, 4) becomes ItemData(7, 20, 1, 0, 3, 4, 10), with count
  // and level ahead of the cell and the place last.
  return ItemData(ind, itd, n, l, x, z, p);
}

// Ticks the scene manager each frame, as the world state does in the game.
class WorldTicker : public engine::Component {
 public:
  void Update() override {
    if (CitySceneManager::Instance) CitySceneManager::Instance->DoUpdate();
  }
  void LateUpdate() override {
    if (CitySceneManager::Instance) CitySceneManager::Instance->DoLateUpdate();
  }
};

class CityFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::HeadlessConfig cfg;
    cfg.resourcesPath = std::string(GAME_PACKAGED_DIR) + "/Resources";
    cfg.screenWidth = 1920;
    cfg.screenHeight = 1080;
    backend.Init(cfg);
    CSVManager::Instance().UnLoadALLTable();
    RegisterMapItemComponents();
    RegisterCitySceneComponents();
    engine::ComponentRegistry::Register<GroundManager>("GroundManager");
    UserData::isHorizontal = true;
    // The player store is a singleton, so maps saved by an earlier test are dropped here, and no
    // map is current until LoadTown sets one.
    UserData::Instance().SceneDataDic = {};
    UserData::Instance().CurMapId = -1;
    spawn = MapItemPool::spawnHook.Install([this](int id, engine::Transform* parent) { return Spawn(id, parent); });
    // Recycled objects are destroyed, not kept for reuse, so the next spawn of the same id is a
    // new instance. The item check comes before the destruction because it still needs the
    // object's components.
    recycle = MapItemPool::recycleHook.Install([this](const engine::Ref<engine::SceneObject>& go) {
      ++recycled;
      if (go->Locate<BaseItemScript>()) ++recycledItems;
      engine::Destroy(*go);
      go->SetActive(false);
    });
    text = Items::textLoader.Install([](const std::string& path) -> std::optional<std::string> {
      std::string t = ReadFile(std::string(GAME_PACKAGED_DIR) + "/Resources/" + path + ".json");
      if (t.empty()) return std::nullopt;
      return t;
    });
    // Sprite names are relative to Builder/Buildings, so "a" loads "Builder/Buildings/a".
    images = Sprites::imageLoader.Install([](const std::string& name) {
      return engine::Resources::Load<engine::Sprite>("Builder/Buildings/" + name);
    });
  }
  void TearDown() override {
    // A test may have built the world without starting it, hence the initialized check. The
    // manager is disabled while the hooks and the backend are still up.
    if (CitySceneManager::Instance && CitySceneManager::Instance->initialized) CitySceneManager::Instance->DoDisable();
    townTerrain.Reset();
    townAreas.Reset();
    spawn.Reset();
    recycle.Reset();
    text.Reset();
    images.Reset();
    CSVManager::Instance().UnLoadALLTable();
    backend.Shutdown();
  }

  // An id outside the table gives an empty reference and is not counted. Each template is read
  // from its file on first use and kept for the rest of the test.
  engine::Ref<engine::SceneObject> Spawn(int id, engine::Transform* parent) {
    static const std::map<int, std::string> names = {
        {200001, "BackGround"}, {200002, "BaseItem"},   {200003, "RenderQuad"},  {200013, "ModelQuad"},
        {200014, "ModelCamera"}, {500101, "Role_10001"}, {500102, "Role_10002"}, {500103, "Role_10003"},
        {500104, "Role_10004"}, {500201, "Animal_4500"}};
    auto it = names.find(id);
    if (it == names.end()) return {};
    auto& tmpl = templates[id];
    if (!tmpl.IsValid())
      tmpl = engine::ObjectTemplate::FromFile(std::string(GAME_TEMPLATES_DIR) + "/" + it->second + ".prefab");
    ++spawned[id];
    return engine::Instantiate(tmpl, parent);
  }

  // The World scene's objects.
  void BuildWorld() {
    auto manager = engine::SceneObject::Create("CitySceneManager");
    // The items container is complete before the manager component is added to its parent, so it
    // is already there for anything the manager looks up from then on. The ground and its
    // background container follow the same order.
    auto items = engine::SceneObject::Create("ItemsContainer", &manager->GetTransform());
    items->AddComponent<SceneItemsContainer>();
    city = manager->AddComponent<CitySceneManager>();
    auto groundGo = engine::SceneObject::Create("GroundManager");
    engine::SceneObject::Create("BgContainer", &groundGo->GetTransform())->AddComponent<SceneBgContainer>();
    ground = groundGo->AddComponent<GroundManager>();
    auto bound = engine::SceneObject::Create("CameraBound");
    auto* boundScript = bound->AddComponent<CameraBoundScript>();
    auto rig = engine::SceneObject::Create("CameraRig");
    auto camGo = engine::SceneObject::Create("CameraManager", &rig->GetTransform());
    auto mainCam = engine::SceneObject::Create("MainCamera", &camGo->GetTransform());
    camera = mainCam->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 6;
    camera->farClipPlane = 200;
    cameraManager = camGo->AddComponent<CameraManager>();
    cameraManager->MainCamera = mainCam;
    cameraManager->cameraBoundScript = boundScript;
  }

  // A map's saved items, as the player data store holds them after login.
  void SaveMap(int map, const std::vector<ItemData>& records) {
    // Replaces whatever the map held. Records are keyed by instance, so give each its own ind;
    // each is copied, so play does not change the caller's vector.
    ItemDict dict;
    for (const ItemData& r : records) dict.Set(r.ind, std::make_shared<ItemData>(r));
    UserData::Instance().SceneDataDic.Set(map, std::move(dict));
  }

  // The town the player walks into: the World scene with an event system, the
  // map's terrain from the packaged resources (the asset manager is not up in
  // tests), every area open, `records` saved, the scene started and ticked until
  // the opening show lets the camera go. `beforeInit` runs just before the start.
  void LoadTown(const std::vector<ItemData>& records, int map = 30001, const std::function<void()>& beforeInit = {}) {
    engine::SceneObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    BuildWorld();
    // The suffix arrives separately and is appended as it is; no extension is added, unlike in the
    // text loader of SetUp.
    townTerrain = ground->hooks.loadText.Install([](const std::string& path, const std::string& suffix) -> std::optional<std::string> {
      std::string t = ReadFile(std::string(GAME_PACKAGED_DIR) + "/Resources/" + path + suffix);
      if (t.empty()) return std::nullopt;
      return t;
    });
    townAreas = ground->hooks.areaUnlocked.Install([](int) -> std::optional<bool> { return true; });
    SaveMap(map, records);
    UserData::Instance().SetCurStayMapId(map);
    if (beforeInit) beforeInit();
    // Terrain, open areas, saved records and the current map must all be in place by now, as the
    // start reads the scene from them. The ticker is created afterwards, so the manager is not
    // updated before it is initialized.
    city->DoInit(false);
    engine::SceneObject::Create("World")->AddComponent<WorldTicker>();
    // A failed assertion leaves only LoadTown, not the test that called it; a caller that must
    // stop has to check HasFatalFailure itself.
    ASSERT_TRUE(backend.RunUntil([&] { return !cameraManager->_isFreeze; }, 400));
    backend.RunFrames(2);
  }

  BaseItemScript* ItemAt(int ind) const { return city ? city->GetItem(ind) : nullptr; }
  // Needs BuildWorld to have run, whereas ItemAt answers null without a city.
  std::vector<BaseItemScript*> ItemsOf(int itd) const {
    std::vector<BaseItemScript*> out;
    for (BaseItemScript* i : city->GetAllItems())
      if (i->id() == itd) out.push_back(i);
    return out;
  }
  // How many items of a type the map's saved records hold.
  static int SavedCount(int itd, int map = 30001) {
    // Counts the stored records, not the live scene items that ItemsOf returns. A map with no
    // saved data counts as 0, and null records are skipped.
    ItemDict* dict = UserData::Instance().SceneDataDic.find(map);
    int n = 0;
    if (dict)
      for (const auto& [ind, rec] : *dict) n += rec && rec->itd == itd ? 1 : 0;
    return n;
  }
  engine::Vector2 ScreenOf(engine::Vector3 world) const {
    const engine::Vector3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  // Only queues the event, so run frames afterwards for the scene to react. A click takes separate
  // calls for press and release.
  static void Mouse(engine::InputEvent::Kind kind, engine::Vector2 pos) {
    engine::InputEvent e;
    e.kind = kind;
    e.position = pos;
    engine::Input::Queue(e);
  }

  engine::HeadlessBackend backend;
  // The spawn and recycle hooks capture this fixture, so their tokens must be released before it
  // goes away.
  engine::HookToken spawn, recycle, text, images, townTerrain, townAreas;
  std::map<int, engine::ObjectTemplate> templates;
  // Spawns per template id; recycledItems below is the part of recycled that carried a
  // BaseItemScript.
  std::map<int, int> spawned;
  int recycled = 0, recycledItems = 0;
  // Borrowed pointers into the scene, null until BuildWorld; the scene objects own the components.
  CitySceneManager* city = nullptr;
  GroundManager* ground = nullptr;
  CameraManager* cameraManager = nullptr;
  engine::Camera* camera = nullptr;
};

}  // namespace citytest
