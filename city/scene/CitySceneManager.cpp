/*
 * Runs the city map: it loads a map's saved items onto the grid, keeps the lookup tables of live
 * items, and tears them down again. DoInit installs listeners and hooks and then enters SetMap,
 * which prepares grid and camera before LoadScene turns saved records into pooled scene objects. A
 * later map change goes through ChangeMap, which waits behind a transition panel and calls the
 * same SetMap. AddItem and RemoveItem are the pair that keeps the tables, the per-id counts and
 * the grid cells in step, so a table filled in one has to be emptied in the other.
 */
#include "city/scene/CitySceneManager.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "assets/core/AssetManager.h"
#include "map/camera/CameraManager.h"
#include "map/ground/GroundManager.h"
#include "city/scene/SceneContainers.h"
#include "engine/core/ProjectSettings.h"
#include "engine/device/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/Transform.h"
#include "framework/core/EventDefine.h"
#include "framework/core/RoutineRunner.h"
#include "mapitems/builder/BuilderTables.h"
#include "mapitems/drag/BaseItemDrag.h"
#include "mapitems/render/MapItemPool.h"
#include "mapitems/render/BaseItemRendererScript.h"
#include "mapitems/render/RenderQuadScript.h"
#include "mapitems/overhead/UIScript.h"
#include "mapitems/selection/BaseItemSelectionUIScript.h"
#include "playerdata/models/RandomSpawns.h"
#include "playerdata/store/UserData.h"
#include "tables/CSVResource_info.h"
#include "tables/CSVBuild_info.h"
#include "tables/CSVExmap_info.h"
#include "tables/GlobalValues.h"
#include "ui/manager/EUIType.h"
#include "ui/manager/UIManager.h"
#include "ui/tween/UITapAnimation.h"

namespace {
constexpr int kMapItemAsset = 200002;

using Tables::GlobalFloat;

// Gives null both for a key that is absent and for an entry whose reference no longer yields an
// object, so callers need a single test.
template <class Map>
BaseItemScript* Lookup(const Map& m, int key) {
  auto it = m.find(key);
  return it == m.end() ? nullptr : it->second.Get();
}

// The world scene's grid (found in the scene on first use).
GroundManager* Ground() { return GroundManager::Instance(); }
}  // namespace

void CitySceneManager::Awake() { Instance = this; }

void CitySceneManager::OnDestroy() {
  tokens_.clear();
  spawnTimers_.reset();
  // Cleared only while it still points here, so a manager that has already taken over the static
  // keeps it.
  if (Instance == this) Instance = nullptr;
}

void CitySceneManager::StartSpawnTimers() {
  spawnTimers_ = std::make_shared<TimerManager>();
  spawnTimers_->Start();
  // The grid rebuilds its unlocked cells at each map load and area unlock:
  // the timers of the areas now open start there.
  if (GroundManager* g = Ground())
    tokens_.push_back(g->hooks.areaNodesRefreshed.Install([this] {
      if (spawnTimers_) spawnTimers_->InitTimerManager();
    }));
}

// Each number passes its present value as the fallback, so a field the scene does not set keeps
// its default. A container not given here is searched for in DoInit.
void CitySceneManager::ReadFields(const engine::FieldReader& fields) {
  if (engine::SceneObject* c = fields.GetNode("ItemsContainer")) ItemsContainer = engine::Ref<engine::SceneObject>(c);
  // The layout test's tuning, set on the scene object.
  rota_y = fields.GetFloat("rota_y", rota_y);
  center_x = fields.GetFloat("center_x", center_x);
  center_z = fields.GetFloat("center_z", center_z);
  op_dis = fields.GetFloat("op_dis", op_dis);
  angle = fields.GetFloat("angle", angle);
  x_plus = fields.GetFloat("x_plus", x_plus);
  z_plus = fields.GetFloat("z_plus", z_plus);
}

// ---------------------------------------------------------------- lifecycle

void CitySceneManager::ClearRegistries() {
  // Drops the references only; the items stay in the scene and on the grid. DoDisable therefore
  // runs ClearItem first, which recycles them one by one.
  _itemInstances.clear();
  _itemList.clear();
  _itemitdNum.clear();
  _itemitd.clear();
  _roleDic.clear();
  _animalDic.clear();
  _storehouseDic.clear();
}

void CitySceneManager::AddListener() {
  // A second call would register the event handlers twice and install each hook again, so it stops
  // here until RemoveListener has reset the flag.
  if (listening_) return;
  auto& events = ZVK::EventManager::Instance();
  events.AddEventListener(EventDefine::MapCardClick, ZVK::EventManager::EventDelegate(this, &CitySceneManager::MapUIClick));
  events.AddEventListener(EventDefine::ShopUseBuilding, ZVK::EventManager::EventDelegate(this, &CitySceneManager::BaseItemUIClick));
  events.AddEventListener(EventDefine::BlockBroadcast, ZVK::EventManager::EventDelegate(this, &CitySceneManager::BlockBroadcast));
  listening_ = true;
  // The hooks that need the manager hold this reference and resolve it at each call, so one that
  // fires without a manager returns an empty answer or does nothing.
  engine::Ref<CitySceneManager> self = SelfRef<CitySceneManager>();
  tokens_.push_back(BaseItemDrag::GetHooks().selection.Install([](BaseItemScript& item, bool show, bool placeable) {
    // Through the item's widget holder, which hides its point tip first.
    if (UIScript* ui = UIScript::Of(item)) ui->ShowSelectionUI(show);
    BaseItemSelectionUIScript::Show(item, show, placeable);
  }));
  tokens_.push_back(BaseItemScript::Scene().releaseCurSelectItem.Install([self](BaseItemScript& item) {
    if (CitySceneManager* m = self.Get()) m->ReleaseCurSelectItem(&item);
  }));
  // A selecting tap asks here; the selection is this manager's.
  tokens_.push_back(BaseItemScript::Scene().checkAndReplaceSelectItem.Install([self](BaseItemScript& item) {
    CitySceneManager* m = self.Get();
    return m && m->CheckAndReplaceSelectItem(&item, false);
  }));
  if (GroundManager* g = Ground()) {
    tokens_.push_back(g->hooks.sceneItems.Install([self] {
      std::vector<GroundItem*> out;
      if (CitySceneManager* m = self.Get())
        for (const ItemRef& r : m->_itemList)
          if (BaseItemScript* i = r.Get()) out.push_back(i);
      return out;
    }));
    tokens_.push_back(g->hooks.mapStartPoint.Install([self]() -> std::optional<Vec3i> {
      if (CitySceneManager* m = self.Get()) return m->GetMapStartPoint();
      return std::nullopt;
    }));
    tokens_.push_back(g->sceneHooks.findBgContainer.Install([](engine::SceneObject& ground) {
      auto* marker = ground.LocateInTree<SceneBgContainer>(true);
      return marker ? engine::Ref<engine::SceneObject>(&marker->GetSceneObject()) : engine::Ref<engine::SceneObject>();
    }));
    tokens_.push_back(g->sceneHooks.initBackground.Install([](engine::SceneObject& bg, const std::string& path) {
      if (auto* script = bg.Locate<BackGroundScript>()) script->InitBG(path);
    }));
    tokens_.push_back(g->sceneHooks.cameraForward.Install([]() -> std::optional<engine::Vector3> {
      CameraManager* cm = CameraManager::instance;
      engine::Camera* cam = cm ? cm->Cam() : nullptr;
      if (!cam) return std::nullopt;
      return cam->GetTransform().forward();
    }));
    // Rebuilt area cell lists re-initialise the random resources' timers.
    tokens_.push_back(g->hooks.areaNodesRefreshed.Install([] {
      if (TimerManager* timers = TimerManager::Instance) timers->InitTimerManager();
    }));
    // Items on the grid bounce through the panel manager's tap animation.
    tokens_.push_back(g->hooks.playTapBounce.Install([](GroundItem& cell, bool soft) {
      // The grid deals in GroundItem, and only the map items among them can play the tap; the cast
      // skips the others.
      if (auto* item = dynamic_cast<BaseItemScript*>(&cell)) item->PlayTapUp(soft);
    }));
    tokens_.push_back(g->sceneHooks.cameraUpdate.Install([] {
      if (CameraManager* cm = CameraManager::instance) cm->DoUpdate();
    }));
    tokens_.push_back(g->sceneHooks.cameraLateUpdate.Install([] {
      if (CameraManager* cm = CameraManager::instance) cm->DoLateUpdate();
    }));
  }
}

void CitySceneManager::RemoveListener() {
  if (listening_) {
    // The delegate is built anew from the same object and method as in AddListener, since that
    // pair is what identifies the registration to remove.
    ZVK::EventManager::Instance().RemoveEventListener(
        EventDefine::MapCardClick, ZVK::EventManager::EventDelegate(this, &CitySceneManager::MapUIClick));
    ZVK::EventManager::Instance().RemoveEventListener(
        EventDefine::ShopUseBuilding, ZVK::EventManager::EventDelegate(this, &CitySceneManager::BaseItemUIClick));
    ZVK::EventManager::Instance().RemoveEventListener(
        EventDefine::BlockBroadcast, ZVK::EventManager::EventDelegate(this, &CitySceneManager::BlockBroadcast));
  }
  listening_ = false;
  // This also drops the camera hooks that HookCamera stored in the same list. They come back only
  // through SetMap with first set, which is how DoInit calls it.
  tokens_.clear();
}

// The order matters. Listeners and timers are in place before SetMap, because loading the map
// makes the grid fire the hook that starts the timers. The item container and the item and sprite
// tables also have to be ready by then, since SetMap already spawns the saved items.
void CitySceneManager::DoInit(bool testLoad) {
  isTestLoad = testLoad;
  draggedItem = last_draggedItem_id = nullptr;
  curSelectItem = nullptr;
  ClearRegistries();
  initialized = isInit = true;
  AddListener();
  StartSpawnTimers();
  if (!ItemsContainer)
    if (auto* marker = GetSceneObject().LocateInTree<SceneItemsContainer>(true))
      ItemsContainer = engine::Ref<engine::SceneObject>(&marker->GetSceneObject());
  Items::LoadItems();
  Sprites::LoadSprites();
  SetMap(UserData::Instance().GetCurStayMapId(), true);
}

void CitySceneManager::DoUpdate() {
  // Nothing runs before DoInit or after DoDisable, when the grid and the timers are not set up for
  // a map.
  if (!initialized) return;
  ++updates;
  if (GroundManager* g = Ground()) g->DoUpdate();
  if (spawnTimers_) spawnTimers_->Update();
}

void CitySceneManager::DoLateUpdate() {
  if (!initialized) return;
  if (GroundManager* g = Ground()) g->DoLateUpdate();
}

// Items go first, while the grid can still release their cells and the hooks are still installed.
// Stopping both transitions keeps a delayed map switch from loading a map into a scene that has
// been shut down.
void CitySceneManager::DoDisable() {
  clearCollectQueue();
  ClearItem();
  if (GroundManager* g = Ground()) g->DoDisable();
  RemoveListener();
  spawnTimers_.reset();
  StopTransition(transitionCor);
  StopTransition(beforeTransitionCor);
  draggedItem = last_draggedItem_id = nullptr;
  curSelectItem = nullptr;
  ClearRegistries();
  initialized = isInit = false;
  if (CameraManager* cm = CameraManager::instance) cm->DoDisable();
}

void CitySceneManager::StopTransition(engine::RoutineHandle& handle) {
  StopRoutine(handle);
  // The handle is emptied so that a later stop does not act on a routine that is already gone.
  handle = {};
}

// Taps on the ground are picked by this one flat box under the whole grid.
void CitySceneManager::PlaceGroundCollider() {
  GroundManager* g = Ground();
  if (!g) return;
  // The box is created once and only resized on later maps, so map changes do not pile up
  // colliders.
  if (!groundCollider_) {
    auto go = engine::SceneObject::Create("GroundCollider", &GetTransform());
    go->SetLayer(engine::LayerMask::NameToLayer("GroundCollider"));
    go->AddComponent<engine::BoxCollider>();
    groundCollider_ = go;
  }
  auto* box = groundCollider_->Locate<engine::BoxCollider>();
  // A side of at least 1 keeps the box from collapsing when the grid reports a size of 0.
  const float w = static_cast<float>(std::max(1, g->nodeWidth())), h = static_cast<float>(std::max(1, g->nodeHeight()));
  groundCollider_->GetTransform().SetPosition(engine::Vector3::zero());
  groundCollider_->GetTransform().SetRotation(engine::Quaternion::identity());
  // The box starts at the grid's origin corner and its top face lies exactly at height 0. A grid
  // of 40 by 30 gives the centre (20, -0.005, 15) and the size (40, 0.01, 30), so it covers x 0 to
  // 40 and z 0 to 30.
  box->center = {w / 2, -0.005f, h / 2};
  box->size = {w, 0.01f, h};
}

Vec3i CitySceneManager::GetMapStartPoint() const {
  auto row = CSVExmap_info::GetExmap_info(UserData::Instance().CurMapId);
  // A map without a row, or with fewer than two numbers in it, starts at cell (0, 0). A row
  // holding 12 and 7 gives x 12 and z 7.
  if (!row || row->tutorial_point.size() < 2) return {0, 0, 0};
  return {row->tutorial_point[0], 0, row->tutorial_point[1]};
}

// The grid comes first, because its rectangle sets up the camera, its size shapes the ground box
// and its cells receive the items in LoadScene. Without a grid the rectangle stays all zero. The
// camera hooks are installed on the first map only, as they stay valid across map changes.
void CitySceneManager::SetMap(int mapid, bool first) {
  clearCollectQueue();
  std::array<float, 4> rect{0, 0, 0, 0};
  if (GroundManager* g = Ground()) {
    g->DoInit(mapid);
    rect = g->RefreshData();
  }
  CameraManager* cm = CameraManager::instance;
  if (cm && first) HookCamera();
  PlaceGroundCollider();
  if (cm)
    cm->DoInit(static_cast<int>(rect[0]), static_cast<int>(rect[1]), static_cast<int>(rect[2]),
               static_cast<int>(rect[3]));
  LoadScene(mapid);
  engine::Vector2 saved = UserData::Instance().GetCameraLastPos(mapid);
  // A saved position within 0.00001 of the origin counts as not saved, and the map's own start is
  // used instead. So (0, 0) with a table start of 30 and 20 opens the camera at (30, 20), while
  // without a table row it stays at the origin.
  if (saved.x * saved.x + saved.y * saved.y < 1e-10f) {
    if (auto row = CSVExmap_info::GetExmap_info(mapid); row && row->cam_start_xy.size() >= 2)
      saved = {static_cast<float>(row->cam_start_xy[0]), static_cast<float>(row->cam_start_xy[1])};
  }
  const engine::Vector3 position(saved.x, saved.y, 0);
  auto& events = ZVK::EventManager::Instance();
  if (first) {
    if (cm) cm->OpenShowScreen(true, position, nullptr);
    if (UIManager* ui = UIManager::HasInstance() ? UIManager::Instance() : nullptr) ui->CloseUI(EUIType::Loading);
  } else {
    // A delay left from an earlier change is stopped first; otherwise its callback would show the
    // screen at the old map's position and close the panel too soon.
    StopTransition(transitionCor);
    if (cm) cm->OpenResetScreenPos(position);
    events.Notify(EventDefine::LoadingProgress, 100);
    transitionCor = ZVK::BehaviourExtensions::Delay(this, GlobalFloat(75, 0), [this, position] {
      ZVK::EventManager::Instance().Notify(EventDefine::MapIsChanging, false);
      if (CameraManager* c = CameraManager::instance) c->OpenShowScreen(false, position, nullptr);
      if (UIManager* ui = UIManager::HasInstance() ? UIManager::Instance() : nullptr) ui->CloseUI(EUIType::UITransition);
      transitionCor = {};
    });
  }
  events.Notify(EventDefine::RerfreshTask);
}

// The old map's items leave before the grid nodes are updated and the current scene data is
// switched, so that their removal does not touch the new map's state. If the new map has no item
// dictionary the method ends there, with an empty map.
void CitySceneManager::LoadScene(int curMapId) {
  ZVK::EventManager::Instance().Notify(EventDefine::ClearCurMap);
  ClearItem();
  GroundManager* g = Ground();
  if (g) g->UpdateAllNodes();
  if (ZVK::AssetManager::Instance().IsRegistered()) ZVK::AssetManager::Instance().UnloadUnusedAssets();
  UserData& user = UserData::Instance();
  ItemDict* items = user.SetCurSceneData(curMapId);
  if (!items) return;
  // The record pointers are copied out first, so neither loop walks the user's dictionary while
  // adding and removing items may change it.
  std::vector<ItemDataPtr> records;
  records.reserve(items->size());
  for (auto& entry : *items) records.push_back(entry.second);
  setAside_.clear();
  for (const ItemDataPtr& data : records) {
    if (!data) continue;
    if (data->p == 10)
      AddItem(data, true);
    else
      setAside_.push_back(data);
  }
  // Items left new, bought, taken out, moving or exploding do not survive a
  // load. The login counted every saved record as placed, so the count goes
  // too: a purchase left lifted when the game closed is no second copy.
  for (auto it = setAside_.rbegin(); it != setAside_.rend(); ++it) user.RemoveItemData(true, false, *it);
  setAside_.clear();
  user.RefreshCurVolume();
  // Runs after the placed items have claimed their cells and the leftover records are gone, so the
  // area lists are built from the final state of the grid.
  if (g) g->InitAreaNodes();
  RefreshCreateRole();
}

void CitySceneManager::ClearItem() {
  // RemoveItem takes the item out of this list, which is what ends the loop; a reference without
  // an object has to be popped here, as there is nothing to remove. Passing true keeps the user's
  // saved records, so leaving a map loses no item.
  while (!_itemList.empty()) {
    BaseItemScript* item = _itemList.back().Get();
    if (!item) {
      _itemList.pop_back();
      continue;
    }
    RemoveItem(item, true);
  }
}

void CitySceneManager::ChangeMap(int id) {
  if (UIManager* ui = UIManager::HasInstance() ? UIManager::Instance() : nullptr) ui->OpenUI(EUIType::UITransition);
  ZVK::EventManager::Instance().Notify(EventDefine::MapIsChanging, true);
  // Asking for another map during the wait replaces the pending one, so only the last request is
  // loaded. The panel opened above hides the swap, and the second delay in SetMap closes it and
  // reports the change as finished.
  StopTransition(beforeTransitionCor);
  beforeTransitionCor = ZVK::BehaviourExtensions::Delay(this, GlobalFloat(76, 0), [this, id] {
    beforeTransitionCor = {};
    SetMap(id, false);
  });
}

void CitySceneManager::MapUIClick(const ZVK::EventArgs& args) {
  const int* id = ZVK::EventArg<int>(args, 0);
  if (!id) return;
  // Choosing the map already shown does nothing, which spares a full unload and reload.
  if (*id != UserData::Instance().CurMapId) ChangeMap(*id);
}

// ---------------------------------------------------------------- registries

bool CitySceneManager::IsStoreHouse(const BaseItemScript& item) {
  if (!item.isBuild) return false;
  auto row = CSVBuild_info::GetBuild_info(item.id(), 10);
  return row && row->propertyType == 4;
}

// Binds a pooled object to a record and enters it in every table that applies. Null comes back
// when there is no record, the template cannot be spawned or the binding fails, and in those cases
// no table keeps an entry for it.
BaseItemScript* CitySceneManager::AddItem(const ItemDataPtr& data, bool load_scene) {
  if (!data) return nullptr;
  engine::SceneObject* container = ItemsContainer.Get();
  auto go = MapItemPool::Spawn(kMapItemAsset, container ? &container->GetTransform() : nullptr);
  BaseItemScript* item = go ? go->Locate<BaseItemScript>() : nullptr;
  if (!item) {
    engine::Debug::LogError("Map item template 200002 is missing; item " + std::to_string(data->ind) + " not placed");
    if (go) MapItemPool::Recycle(go);
    return nullptr;
  }
  item->instanceId = data->ind;
  // The instance id is entered before the binding, which is why the failure path below has to
  // erase it again.
  _itemInstances[data->ind] = ItemRef(item);
  item->Init();
  auto count = _itemitdNum.find(data->itd);
  // The item's number among those with the same id, counted from 1: the first gets 1, and with two
  // present the next gets 3. The count itself rises only after the binding has succeeded.
  const int index = count == _itemitdNum.end() ? 1 : count->second + 1;
  if (!item->SetItemData(data, index)) {
    // A half-bound object would be listed and claim cells while nothing can draw or tap it.
    engine::Debug::LogError("Map item " + std::to_string(data->ind) + " of item " + std::to_string(data->itd) +
                            " could not be bound; not placed");
    _itemInstances.erase(data->ind);
    item->RemoveItemData(true);
    MapItemPool::Recycle(go);
    return nullptr;
  }
  const ItemRef ref(item);
  if (std::find(_itemList.begin(), _itemList.end(), ref) == _itemList.end()) _itemList.push_back(ref);
  ++_itemitdNum[data->itd];
  // The first item of an id stays the one GetTarItemById returns; a later one takes the entry only
  // when it is empty.
  if (!_itemitd.count(data->itd) || !_itemitd[data->itd]) _itemitd[data->itd] = ref;
  if (item->isRole() && UserData::Instance().GetValue(data->itd) >= 1) _roleDic[data->ind] = ref;
  if (item->isAnimal()) _animalDic[data->ind] = ref;
  if (IsStoreHouse(*item)) _storehouseDic[data->itd] = ref;
  // Only an item with progress 10 claims cells. One placed from the shop but still being dragged
  // is listed without blocking the ground beneath it.
  if (data->p == 10)
    if (GroundManager* g = Ground()) g->UpdateBaseItemNodes(*item, GroundGrid::Action::ADD, !load_scene, false);
  return item;
}

BaseItemScript* CitySceneManager::AddItem(int itemId, int num, int layer, int posX, int posZ, int progress) {
  const bool placed = progress == 10;
  ItemDataPtr record = UserData::Instance().AddOrUpdateItemData(placed, placed, itemId, -1, num, layer, posX, posZ,
                                                                progress, true);
  // Without a record there is no instance id to register under, so nothing is spawned.
  if (!record) return nullptr;
  return AddItem(record, false);
}

// Counts the items of this id plus every item whose resource row lists the id among its division
// items, and compares the sum with the map's original number. Two of its own and three that divide
// into it make 5; against an original 7 the result is 2. The sign is dropped, so a surplus of 2
// gives the same answer.
int CitySceneManager::GetItemNumOffsetCompareToOrigalData(int itd) const {
  const auto own = _itemitdNum.find(itd);
  int count = own == _itemitdNum.end() ? 0 : own->second;
  for (const auto& [id, n] : _itemitdNum) {
    // RemoveItem leaves an id whose last item is gone in the map with count 0; such entries add
    // nothing and need no table lookup.
    if (n < 1) continue;
    if (const auto row = CSVResource_info::GetResource_info(id);
        row && std::find(row->divisionItems.begin(), row->divisionItems.end(), itd) != row->divisionItems.end())
      count += n;
  }
  const UserData& user = UserData::Instance();
  return std::abs(count - user.GetOriginalItemDataNum(user.CurMapId, itd));
}

// Undoes AddItem and returns the object to the pool. With clear_all set the map is only being
// unloaded, so the user's record stays and no task hears of it; otherwise the item is really gone
// and its record goes too. The grid is told first, while the item still has the data that says
// which cells it covers.
void CitySceneManager::RemoveItem(BaseItemScript* item, bool clear_all) {
  if (!item) return;
  if (GroundManager* g = Ground()) g->UpdateBaseItemNodes(*item, GroundGrid::Action::REMOVE, !clear_all, false);
  item->RemoveItemData(clear_all);
  // The record and both ids are kept in locals, because the table updates and notices below need
  // them after the user data has let go of the item.
  const ItemDataPtr data = item->itemData;
  const int itd = item->id();
  const int ind = item->instanceId;
  if (!clear_all && data) {
    const bool placed = item->progress == 10 || item->progress == 11;
    UserData::Instance().RemoveItemData(placed, placed && !item->HasDataType(16), data);
  }
  const ItemRef ref(item);
  if (auto it = std::find(_itemList.begin(), _itemList.end(), ref); it != _itemList.end()) _itemList.erase(it);
  if (auto it = _itemitdNum.find(itd); it != _itemitdNum.end()) {
    // With three items of an id where the first is held and removed, the count falls to 2 and the
    // entry moves to the earliest one left in the list. The removed item is already out of that
    // list, so the search cannot find it again.
    --it->second;
    if (it->second <= 0) {
      _itemitd.erase(itd);
    } else if (auto held = _itemitd.find(itd); held != _itemitd.end() && held->second == ref) {
      // The held item goes back to the pool and may be bound to another item: hold a remaining one.
      held->second = {};
      for (const ItemRef& r : _itemList)
        if (BaseItemScript* other = r.Get(); other && other->id() == itd) {
          held->second = r;
          break;
        }
    }
  }
  _roleDic.erase(ind);
  _animalDic.erase(ind);
  if (auto held = _storehouseDic.find(itd); held != _storehouseDic.end() && held->second == ref) {
    // Another storehouse of that id keeps the entry.
    _storehouseDic.erase(held);
    // Searched from the back, so the latest storehouse takes over, in line with AddItem, where a
    // newer one overwrites the entry.
    for (auto it = _itemList.rbegin(); it != _itemList.rend(); ++it)
      if (BaseItemScript* other = it->Get(); other && other->id() == itd && IsStoreHouse(*other)) {
        _storehouseDic[itd] = *it;
        break;
      }
  }
  _itemInstances.erase(ind);
  if (!clear_all && (item->isBox || item->isResource || item->isAnimal())) {
    auto& events = ZVK::EventManager::Instance();
    // The removed item's record: the tasks and missions count the item it was.
    if (data) events.Notify(EventDefine::CheckTask, 3, ItemData(*data));
    // Uses the table row's id when the item has one and falls back to the id read above.
    events.Notify(EventDefine::CheckProcess, 3, item->CSVDataInfo ? item->CSVDataInfo->id : itd, ind);
  }
  // These must not go on pointing at the item: once recycled, the object can be bound to another
  // record, and a tap or drag would then act on the wrong item.
  if (curSelectItem == item) curSelectItem = nullptr;
  if (draggedItem == item) draggedItem = nullptr;
  if (last_draggedItem_id == item) last_draggedItem_id = nullptr;
  MapItemPool::Recycle(engine::Ref<engine::SceneObject>(&item->GetSceneObject()));
}

BaseItemScript* CitySceneManager::GetItem(int instanceId) const { return Lookup(_itemInstances, instanceId); }
BaseItemScript* CitySceneManager::GetTarItemById(int id) const { return Lookup(_itemitd, id); }
BaseItemScript* CitySceneManager::TryGetRole(int ind) const { return Lookup(_roleDic, ind); }
BaseItemScript* CitySceneManager::TryGetAnimal(int ind) const { return Lookup(_animalDic, ind); }
BaseItemScript* CitySceneManager::GetStoreHouseItem(int id) const { return Lookup(_storehouseDic, id); }

int CitySceneManager::ItemCountOf(int itd) const {
  auto it = _itemitdNum.find(itd);
  return it == _itemitdNum.end() ? 0 : it->second;
}

// The roles come in ascending order of instance id, the map's key order, and entries without an
// object are left out.
std::vector<BaseItemScript*> CitySceneManager::GetAllRoles() const {
  std::vector<BaseItemScript*> out;
  out.reserve(_roleDic.size());
  for (const auto& [ind, r] : _roleDic)
    if (BaseItemScript* i = r.Get()) out.push_back(i);
  return out;
}

std::vector<BaseItemScript*> CitySceneManager::GetAllItems() const {
  // The result is a copy taken now, so items added or removed later do not show up in it.
  std::vector<BaseItemScript*> out;
  out.reserve(_itemInstances.size());
  for (const auto& [ind, r] : _itemInstances)
    if (BaseItemScript* i = r.Get()) out.push_back(i);
  return out;
}

// False has two meanings. Without force, a selected building refuses the change and stays
// selected. With force, the new item is selected, but false still reports that a building was
// deselected for it. Any other case returns true, and a null item then just clears the selection.
bool CitySceneManager::CheckAndReplaceSelectItem(BaseItemScript* item, bool is_force) {
  bool deselectedBuilding = false;
  if (curSelectItem) {
    if (curSelectItem->isBuild && !is_force) return false;
    deselectedBuilding = curSelectItem->isBuild;
    curSelectItem->ResetSelect(true);
    curSelectItem = nullptr;
  }
  curSelectItem = item;
  if (item) item->Select();
  return !deselectedBuilding;
}

void CitySceneManager::ReleaseCurSelectItem(BaseItemScript* item) {
  // A release from an item that is not the selected one is ignored, so a late call cannot clear a
  // newer selection.
  if (!item || item != curSelectItem) return;
  item->ResetSelect(true);
  curSelectItem = nullptr;
}

// Writes the live state as JSON text: the items in list order with their sorting orders, then the
// tables. Entries whose reference yields no object are skipped.
std::string CitySceneManager::DumpRegistries() const {
  using nlohmann::json;
  json items = json::array();
  for (const ItemRef& r : _itemList) {
    BaseItemScript* i = r.Get();
    if (!i) continue;
    json quads = json::array();
    if (i->renderer) {
      for (const RenderQuadScript* q : i->renderer->GetRenderQuads())
        if (q->spriteRenderer) quads.push_back(q->spriteRenderer->sortingOrder);
      if (i->renderer->_renderMesh) quads.push_back(i->renderer->_renderMesh->sortingOrder);
    }
    items.push_back({{"ind", i->instanceId}, {"itd", i->id()}, {"x", i->CellPos.x}, {"z", i->CellPos.z},
                     {"layer", i->GetLayer()}, {"progress", i->progress}, {"state", i->state},
                     {"direction", static_cast<int>(i->direction)}, {"sortingOrders", quads}});
  }
  auto ids = [](const std::map<int, ItemRef>& m) {
    json out = json::object();
    for (const auto& [k, r] : m)
      if (BaseItemScript* i = r.Get()) out[std::to_string(k)] = i->instanceId;
    return out;
  };
  json counts = json::object();
  for (const auto& [k, n] : _itemitdNum) counts[std::to_string(k)] = n;
  // Stays null in the output when there is no camera manager or it has no camera.
  json camera = nullptr;
  if (CameraManager* cm = CameraManager::instance)
    if (engine::Camera* cam = cm->Cam()) {
      const engine::Vector3 p = cam->GetTransform().localPosition();
      camera = {{"x", p.x}, {"y", p.y}, {"size", cam->orthographicSize}};
    }
  json out = {{"map", UserData::Instance().CurMapId},
              {"camera", camera},
              {"items", items},
              {"counts", counts},
              {"firstOfId", ids(_itemitd)},
              {"roles", ids(_roleDic)},
              {"animals", ids(_animalDic)},
              {"storehouses", ids(_storehouseDic)}};
  return out.dump(1);
}
