// The camera's touch results as the city scene handles them: taps on items
// and on the ground, the long press that picks an item up and the drag of it.
#include <cmath>
#include <limits>
#include <type_traits>

#include "map/camera/CameraManager.h"
#include "framework/core/Tips.h"
#include "map/ground/GroundManager.h"
#include "city/scene/CitySceneManager.h"
#include "engine/device/Log.h"
#include "engine/scene/Transform.h"
#include "mapitems/drag/BaseItemDrag.h"
#include "mapitems/kinds/MapItemModelLink.h"
#include "mapitems/render/MapItemPool.h"
#include "mapitems/render/TimedObjects.h"
#include "mapitems/selection/BaseItemSpriteButton.h"
#include "platform/audio/WAudioManager.h"
#include "playerdata/models/ModelItem.h"
#include "playerdata/models/AnimalData.h"
#include "playerdata/models/RoleData.h"
#include "playerdata/store/UserData.h"
#include "tables/CSVData_info.h"
#include "tables/CSVEx_global.h"
#include "tables/CSVRole_info.h"

namespace {
constexpr int kGroundTapSound = 100024;
constexpr int kCannotGoTip = 1526;
constexpr int kNotBuildableTip = 1524;
constexpr int kTapMarkerAsset = 400004;

BaseItemScript* ItemOf(engine::SceneObject* go) { return go ? go->Locate<BaseItemScript>() : nullptr; }
}  // namespace


void CitySceneManager::HookCamera() {
  CameraManager* cm = CameraManager::instance;
  if (!cm) return;
  engine::Ref<CitySceneManager> self = SelfRef<CitySceneManager>();
  auto with = [self](auto fn) {
    return [self, fn](auto... args) {
      CitySceneManager* m = self.Get();
      using R = decltype(fn(m, args...));
      if constexpr (std::is_void_v<R>) {
        if (m) fn(m, args...);
      } else {
        if (!m) return R{};
        return fn(m, args...);
      }
    };
  };
  // Items are picked by their collider's object or any child of the item.
  tokens_.push_back(cm->pick.findMapItem.Install([](engine::SceneObject& hit) -> engine::SceneObject* {
    for (engine::Transform* t = &hit.GetTransform(); t; t = t->Parent())
      if (t->GetSceneObject().Locate<BaseItemScript>()) return &t->GetSceneObject();
    return nullptr;
  }));
  // Sprite buttons likewise, by the object carrying the button.
  tokens_.push_back(cm->pick.findSpriteButton.Install([](engine::SceneObject& hit) -> engine::SceneObject* {
    for (engine::Transform* t = &hit.GetTransform(); t; t = t->Parent())
      if (t->GetSceneObject().Locate<BaseItemSpriteButton>()) return &t->GetSceneObject();
    return nullptr;
  }));
  // While a tutorial step blocks the map, the item it waits for takes a tap
  // that also lands on a refused one.
  tokens_.push_back(cm->pick.tutorialTarget.Install([](const std::vector<engine::SceneObject*>& items) -> engine::SceneObject* {
    if (!UserData::Instance().CheckBlock()) return nullptr;
    for (engine::SceneObject* go : items)
      if (BaseItemScript* item = ItemOf(go); item && !item->CheckBlock()) return go;
    return nullptr;
  }));
  // The screen box of the pick box's bottom face: top, bottom, left, right, half width, half height.
  tokens_.push_back(cm->pick.itemScreenBox.Install([](engine::SceneObject& go) -> std::optional<std::array<float, 6>> {
    BaseItemScript* item = ItemOf(&go);
    CameraManager* cam = CameraManager::instance;
    engine::Camera* view = cam ? cam->Cam() : nullptr;
    if (!item || !item->boxCollider || !view) return std::nullopt;
    const engine::BoxCollider& box = *item->boxCollider;
    const engine::Transform& t = box.GetTransform();
    const engine::Vector3 h = box.size * 0.5f;
    auto screen = [&](float sx, float sz) {
      return view->WorldToScreenPoint(t.TransformPoint(box.center + engine::Vector3{sx * h.x, -h.y, sz * h.z}));
    };
    const engine::Vector3 c = view->WorldToScreenPoint(t.TransformPoint(box.center));
    const engine::Vector3 up = screen(1, 1), left = screen(-1, 1);
    const float height = std::fabs(c.y - std::fabs(up.y)), width = std::fabs(c.x - std::fabs(left.x));
    return std::array<float, 6>{up.y, c.y - height, left.x, c.x + width, width, height};
  }));
  tokens_.push_back(cm->OnItemLongTapStart.Install(
      with([](CitySceneManager* m, engine::SceneObject* go, bool force) { return m->OnItemLongTapStart(ItemOf(go), force); })));
  tokens_.push_back(cm->OnItemDragStart.Install(
      with([](CitySceneManager* m, engine::Vector3 p) { m->OnItemDragStart(p); })));
  tokens_.push_back(cm->OnItemDrag.Install(with([](CitySceneManager* m, engine::Vector3 p) { m->OnItemDrag(p); })));
  tokens_.push_back(cm->OnItemDragStop.Install(with([](CitySceneManager* m) { m->OnItemDragStop(); })));
  tokens_.push_back(
      cm->OnItemTapUp.Install(with([](CitySceneManager* m, engine::SceneObject* go) { m->OnItemTapUp(ItemOf(go)); })));
  tokens_.push_back(cm->OnTapUpGround.Install(with([](CitySceneManager* m, engine::Vector3 p, bool tapItem, bool longTap) {
    return m->OnTapUpGround(p, tapItem, longTap);
  })));
  BaseItemDrag::Hooks& drag = BaseItemDrag::GetHooks();
  tokens_.push_back(drag.findWalker.Install(with([](CitySceneManager* m, int ind) -> BaseItemScript* {
    if (BaseItemScript* r = m->TryGetRole(ind)) return r;
    return m->TryGetAnimal(ind);
  })));
  // A character or animal in the way leaves by its model's own step-aside, to a
  // cell outside the dragged item's footprint; a character locked in place stays.
  tokens_.push_back(drag.stepAside.Install([](BaseItemScript& other, BaseItemScript& item) {
    if (!item.modelLink) return;
    if (RoleData* role = other.CurRoleData.get()) {
      if (role->CSVRoleInfo && role->CSVRoleInfo->walk_lock > 0) return;
      role->CheckOutOfRange(*item.modelLink);
    } else if (AnimalData* animal = other.CurAnimalData.get()) {
      animal->CheckOutOfRange(*item.modelLink);
    }
  }));
  tokens_.push_back(cm->OnTapSprite.Install(
      with([](CitySceneManager* m, engine::SceneObject* b, bool longTap) { return m->OnTapSprite(b, longTap); })));
}

bool CitySceneManager::OnItemLongTapStart(BaseItemScript* item, bool isForceDrag) {
  if (!item || !item->isActive) return false;
  const bool canDrag = BaseItemDrag::Of(*item).CheckCanDrag();
  if (!canDrag || draggedItem) return false;
  draggedItem = item;
  // A held press keeps the camera still, so the item stays under the finger and
  // the same drag carries it; an item placed from the shop is brought into view.
  if (isForceDrag)
    if (CameraManager* cm = CameraManager::instance) cm->MoveScene2Tar(item->GetCenterPosition(true));
  BaseItemDrag::Of(*item).OnItemLongTapStartDrag(isForceDrag);
  return true;
}

void CitySceneManager::OnItemDragStart(engine::Vector3) {
  if (draggedItem) BaseItemDrag::Of(*draggedItem).OnItemDragStart();
}

void CitySceneManager::OnItemDrag(engine::Vector3 offset) {
  if (draggedItem) BaseItemDrag::Of(*draggedItem).OnItemDrag(offset);
}

void CitySceneManager::OnItemDragStop() {
  // The item's drag stop does nothing.
}

void CitySceneManager::OnItemTapUp(BaseItemScript* item) {
  if (item && !draggedItem) item->OnItemTapUp();
}

bool CitySceneManager::OnTapUpGround(engine::Vector3 position, bool isTapItem, bool isLongTap) {
  if (draggedItem) {
    if (isLongTap) return false;
    bool banned = false;
    if (BaseItemDrag::Of(*draggedItem).OnDragTapUpGround(banned)) {
      EndDrag();
      return true;
    }
    if (banned) return false;
  }
  if (!isTapItem) {
    // The tutorial's ring lies on the ground at its target's foot, outside
    // the picture a tap hits: a tap on the ring is a tap on the target.
    if (BaseItemScript* target = TutorialTargetUnder(position)) {
      target->OnItemTapUp();
      return false;
    }
    MoveRolePos(position);
  }
  return false;
}

BaseItemScript* CitySceneManager::TutorialTargetUnder(engine::Vector3 groundPoint) const {
  if (!UserData::Instance().CheckBlock()) return nullptr;
  CameraManager* cm = CameraManager::instance;
  engine::Camera* view = cm ? cm->Cam() : nullptr;
  if (!view) return nullptr;
  const engine::Vector3 tap = view->WorldToScreenPoint(groundPoint);
  for (BaseItemScript* item : GetAllItems()) {
    if (!item->isActive || item->CheckBlock()) continue;
    // Where the ring is drawn: the item's own place, projected.
    const engine::Vector3 foot = view->WorldToScreenPoint(item->GetSceneObject().GetTransform().position());
    const float dx = foot.x - tap.x, dy = foot.y - tap.y;
    if (dx * dx + dy * dy <= kTutorialRingRadius * kTutorialRingRadius) return item;
  }
  return nullptr;
}

bool CitySceneManager::OnTapSprite(engine::SceneObject* button, bool isLongTap) {
  if (!button || !button->ActiveInHierarchy() || isLongTap) return false;
  BaseItemSpriteButton* b = button->Locate<BaseItemSpriteButton>();
  if (!b || !b->isActive) return false;
  if (b->Type == BaseItemSpriteButton::Action) {
    // A widget's own button: the item it hangs over handles it by its kind.
    BaseItemScript* item = GetItem(b->InstanceId);
    if (!item) return false;
    item->OnSelectItemSpriteClick(*b);
    return true;
  }
  // True only when the drag ended: a refused confirm keeps the camera's hold on the item.
  return OnDragButton(b->Type, b->ban_sprite_true, b->ban_sprite_false, b->ban_sprite_function);
}

bool CitySceneManager::OnDragButton(int type, bool ban_true, bool ban_false, bool ban_function) {
  if (!draggedItem || (type != 0 && type != 1 && type != 3)) return false;
  const int progressBefore = draggedItem->progress;
  if (!BaseItemDrag::Of(*draggedItem).OnDragItemSpriteClick(type, ban_true, ban_false, ban_function)) return false;
  EndDrag();
  if (type == 0) {
    // The next item is offered at the frame's end, once the confirm has settled the placed one.
    StopRoutine(nextShopItemCor);
    nextShopItemCor = StartRoutine([](CitySceneManager* self, int progress) -> engine::Routine {
      co_await engine::WaitFrameEnd();
      self->nextShopItemCor = {};
      self->CheckandPostNextShopItem(self->last_draggedItem_id, progress);
    }(this, progressBefore));
  }
  return true;
}

void CitySceneManager::BlockBroadcast(const ZVK::EventArgs& args) {
  if (args.empty() || !draggedItem) return;
  const bool* on = std::any_cast<bool>(&args[0]);
  if (!on || !*on || !UserData::Instance().CheckBlock()) return;
  bool banned = false;
  if (BaseItemDrag::Of(*draggedItem).OnDragTapUpGround(banned)) EndDrag();
}

std::pair<int, int> CitySceneManager::FirstFootprint(const std::string& grid) {
  const std::string first = grid.substr(0, grid.find_first_of("~;|"));
  const size_t sep = first.find('_');
  if (sep == std::string::npos) return {1, 1};
  try {
    const int x = std::stoi(first.substr(0, sep)), z = std::stoi(first.substr(sep + 1));
    if (x > 0 && z > 0) return {x, z};
  } catch (...) {
  }
  return {1, 1};
}

void CitySceneManager::BaseItemUIClick(const ZVK::EventArgs& args) {
  if (args.size() < 2) return;
  const int* idp = std::any_cast<int>(&args[0]);
  const int* progressp = std::any_cast<int>(&args[1]);
  if (!idp || !progressp) {
    engine::Debug::LogError("city: shop placement with arguments that are not two ints");
    return;
  }
  const int id = *idp;
  auto row = CSVData_info::GetData_info(id);
  if (!UserData::Instance().CheckCurMapBuildAble() && row) {
    auto ex = CSVEx_global::GetEx_global(0);
    bool anywhere = false;
    if (ex)
      for (int t : row->data_type)
        for (int e : ex->build_evenrywhere_item_type) anywhere |= t == e;
    if (!anywhere) {
      ZVK::Tips::Show(kNotBuildableTip);
      return;
    }
  }
  const auto [sx, sz] = row ? FirstFootprint(row->grid) : std::pair<int, int>{1, 1};
  CameraManager* cm = CameraManager::instance;
  const Vec3i cell = cm ? cm->GetCameraGroundHitScreenCenterPos(true, sx, sz) : GetMapStartPointInt();
  BaseItemScript* item = AddItem(id, 0, 0, cell.x, cell.z, *progressp);
  if (!item) {
    engine::Debug::LogError("city: shop item " + std::to_string(id) + " could not be placed");
    return;
  }
  if (cm) cm->ForceDragState(&item->GetSceneObject());
}

void CitySceneManager::EndDrag() {
  last_draggedItem_id = draggedItem;
  draggedItem = nullptr;
}

BaseItemScript* CitySceneManager::GetRoleByMinDistance(engine::Vector3 position, bool check_busying,
                                                       bool consider_toolman, bool consider_eat_lock) const {
  BaseItemScript* best = nullptr;
  float bestDistance = 0;
  for (const auto& [ind, ref] : _roleDic) {
    BaseItemScript* role = ref.Get();
    if (!role || !role->CurRoleData) continue;
    const RoleData& r = *role->CurRoleData;
    if (check_busying && (r.isBusy || r.isEating)) continue;
    if (consider_toolman && r.CSVRoleInfo && r.CSVRoleInfo->task_lock > 0) continue;
    if (consider_eat_lock && r.CSVRoleInfo && r.CSVRoleInfo->eat_lock > 0) continue;
    const engine::Vector3 d = role->GetWorldPosition() - position;
    const float distance = d.x * d.x + d.y * d.y + d.z * d.z;
    if (!best || distance <= bestDistance) {
      best = role;
      bestDistance = distance;
    }
  }
  return best;
}

void CitySceneManager::MoveRolePos(engine::Vector3 position) {
  // The nearest character that is free: not busy, not eating, not locked to tasks or meals.
  BaseItemScript* best = GetRoleByMinDistance(position, true, true, true);
  if (!best) return;
  const Vec3i cell{static_cast<int>(std::floor(position.x)), 0, static_cast<int>(std::floor(position.z))};
  if (best->CurRoleData->Move(SpawnCell{cell.x, cell.z})) {
    if (!ShowTapMarker(cell)) return;
  } else {
    ZVK::Tips::Show(kCannotGoTip);
  }
  WAudioManager::Instance().PostEvent(true, kGroundTapSound, false);
}

bool CitySceneManager::ShowTapMarker(Vec3i cell) {
  engine::Ref<engine::SceneObject> marker = MapItemPool::Spawn(kTapMarkerAsset, &GetTransform());
  if (!marker) return false;
  engine::Transform& t = marker->GetTransform();
  t.SetPosition({static_cast<float>(cell.x), 0, static_cast<float>(cell.z)});
  t.SetRotation(engine::Quaternion::Euler(90, 0, 0));
  if (auto* recycle = marker->Locate<AutoRecycleOBJ>()) recycle->ActiveAutoRecycle(nullptr);
  return true;
}
