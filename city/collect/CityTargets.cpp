/*
 * Finds the map item that gives a product, or the one with a given instance id, and brings it to
 * the player's notice by camera, selection or pointing tip. Fill sorts the scene's items into
 * lists by how ready they are and points targetList at the best list that is not empty. The
 * searches order that list by distance and take the first item with a path to the map's start
 * point, or the front one if none has. SortNear and the loops after it need a non-null targetList,
 * so Fill has to run first.
 */
#include "city/collect/CityTargets.h"

#include <algorithm>

#include "map/camera/CameraManager.h"
#include "map/ground/GroundManager.h"
#include "city/scene/CitySceneManager.h"
#include "playerdata/models/ModelItem.h"
#include "playerdata/models/RoleData.h"
#include "tables/CSVData_info.h"
#include "tables/ItemDataType.h"
#include <cmath>
#include "tables/CSVGlobal.h"
#include "tables/CSVResource_info.h"
#include "tables/CSVRole_info.h"
#include "tables/CSVTips_info.h"
#include "engine/device/Log.h"
#include "framework/core/EventDefine.h"
#include "framework/core/EventManager.h"

namespace {
// An empty list on either side shares nothing, so a product without role types matches no
// character.
bool Shares(const std::vector<int>& a, const std::vector<int>& b) {
  for (int x : a)
    if (std::find(b.begin(), b.end(), x) != b.end()) return true;
  return false;
}
// Squared ground distance, leaving height out; the root is not needed to compare. From (1, 5) to
// (4, 9) it is 9 + 16 = 25.
int Sqr(Vec3i a, Vec3i b) { return (a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z); }
float Sqr(engine::Vector3 a, engine::Vector3 b) {
  engine::Vector3 d = a - b;
  return d.x * d.x + d.y * d.y + d.z * d.z;
}
// The same conditions CollectManager::Refresh puts on a character; keep the two in step, or a
// search may favour characters the queue would pass over.
bool Free(const RoleData* r) {
  return r && r->CSVRoleInfo && !r->isBusy && !r->isEating && r->CSVRoleInfo->task_lock <= 0 &&
         r->CSVRoleInfo->eat_lock <= 0;
}
}  // namespace

bool CityTargets::Reachable(BaseItemScript& item) const {
  GroundManager* grid = GroundManager::HasInstance() ? GroundManager::Instance() : nullptr;
  // Without a ground grid every item counts as reachable, so a search then simply takes the
  // nearest.
  return !grid || item.CheckReachMapStartPoint(*grid, true);
}

// The lists overlap: an active item that is the product itself and passes both CheckCost and
// CheckUnLock lands in three of them. With idAlwaysFirst, an active item with the product's id
// gets priority even if it fails those checks.
void CityTargets::Fill(int product_id, bool idAlwaysFirst) {
  tempNearStartPointList.clear();
  tempNearStartPointConsiderCostList.clear();
  tempNearStartPointConsiderCostUnLockList.clear();
  idPriorityItemList.clear();
  tempNearRolePointDisActiveFinishList.clear();
  targetList = nullptr;
  for (const auto& ref : manager_.GetItemInstancesList()) {
    BaseItemScript* item = ref.Get();
    if (!item) continue;
    const bool yields = item->CheckProductExist(product_id);
    // Inactive items, such as those waiting in the collect queue, go only into the last-choice
    // list, and only if they yield the product.
    if (!item->isActive) {
      if (yields) tempNearRolePointDisActiveFinishList.push_back(item);
      continue;
    }
    if (item->id() == product_id) {
      const bool cost = item->CheckCost(), unlock = item->CheckUnLock();
      if (idAlwaysFirst || (cost && unlock)) idPriorityItemList.push_back(item);
      if (cost) (unlock ? tempNearStartPointConsiderCostUnLockList : tempNearStartPointConsiderCostList).push_back(item);
      tempNearStartPointList.push_back(item);
    } else if (yields) {
      if (item->CheckCost())
        (item->CheckUnLock() ? tempNearStartPointConsiderCostUnLockList : tempNearStartPointConsiderCostList)
            .push_back(item);
      tempNearStartPointList.push_back(item);
    }
  }
  // The order here is the ranking. Only one list is chosen, so a distant item in an earlier list
  // beats a near one in a later list.
  for (auto* list : {&idPriorityItemList, &tempNearStartPointConsiderCostUnLockList, &tempNearStartPointConsiderCostList,
                     &tempNearStartPointList, &tempNearRolePointDisActiveFinishList})
    if (!list->empty()) {
      targetList = list;
      return;
    }
}

void CityTargets::SortNear(Vec3i point) {
  std::stable_sort(targetList->begin(), targetList->end(), [point](BaseItemScript* a, BaseItemScript* b) {
    return Sqr(a->GetPositionInt(), point) < Sqr(b->GetPositionInt(), point);
  });
}

BaseItemScript* CityTargets::GetTargetItemNearStartPoint(int product_id) {
  const Vec3i start = manager_.GetMapStartPoint();
  Fill(product_id, false);
  if (!targetList) return nullptr;
  SortNear(start);
  for (BaseItemScript* item : *targetList)
    if (Reachable(*item)) return item;
  // No item has a path, so the nearest is returned anyway and the caller still has something to
  // show.
  return targetList->front();
}

BaseItemScript* CityTargets::GetTargetProductor(int id) {
  BaseItemScript* item = GetTargetItemNearStartPoint(id);
  if (!item) ModelServices::Tip(1503);
  return item;
}

// Only map resources and storable wares get role types; for other products the list stays empty,
// no character matches and the result is null.
BaseItemScript* CityTargets::GetTargetProductorNearRole(int product_id) {
  std::vector<int> types;
  if (HasDataType(product_id, ItemDataType::MapResource)) {
    if (auto row = CSVResource_info::GetResource_info(product_id)) types = row->role_types;
  } else if (HasDataType(product_id, ItemDataType::StorableWare)) {
    if (auto g = CSVGlobal::GetGlobal(55))
      if (auto list = CSVManager::GetList(g->value)) types = *list;
  }
  tempRolesPos.clear();
  for (BaseItemScript* item : manager_.GetAllItems()) {
    if (!item || !item->isRole()) continue;
    const RoleData* r = item->CurRoleData.get();
    if (Free(r) && Shares(r->CSVRoleInfo->role_type, types)) tempRolesPos.push_back(item->GetWorldPosition());
  }
  // Ends before Fill: without a free, fitting character nothing is found, even if the map holds a
  // matching item.
  if (tempRolesPos.empty()) return nullptr;
  Fill(product_id, true);
  if (!targetList) return nullptr;
  // Stays at the origin when there is no camera.
  engine::Vector3 centre{};
  if (CameraManager* cam = CameraManager::instance) {
    Vec3i c = cam->GetCameraGroundHitScreenCenterPos();
    centre = {static_cast<float>(c.x), 0, static_cast<float>(c.z)};
  }
  std::stable_sort(tempRolesPos.begin(), tempRolesPos.end(),
                   [centre](engine::Vector3 a, engine::Vector3 b) { return Sqr(a, centre) < Sqr(b, centre); });
  for (engine::Vector3 p : tempRolesPos) {
    // The casts cut the character's position to a whole cell, 7.9 to 7. The character only sets
    // the order of the items; Reachable asks for a path to the map's start point, not to the
    // character.
    SortNear(Vec3i{static_cast<int>(p.x), 0, static_cast<int>(p.z)});
    for (BaseItemScript* item : *targetList)
      if (Reachable(*item)) return item;
  }
  // Here the list is still sorted for the last character tried, the one farthest from the screen
  // centre, so the front item is the nearest to that one.
  return targetList->front();
}

namespace {
constexpr int kLocateSound = 100031;

void MoveCamera(BaseItemScript& item) {
  if (CameraManager* camera = CameraManager::instance) camera->MoveScene2Tar(item.GetCenterPosition(true));
}
std::string NotFoundText() {
  auto row = CSVTips_info::GetTips_info(1503);
  return row ? row->msg : std::string();
}
// A resource or box is selected as a tap would; anything else gets the camera (and its pointing tip).
void Present(BaseItemScript& item) {
  if (item.isResource || item.isBox) {
    item.OnSelectTapUp(true, true, true);
    if (!item.CheckBaseItemInViewPort()) MoveCamera(item);
  } else {
    MoveCamera(item);
    item.ShowPointTipSprite();
  }
}
}  // namespace

void CityTargets::ClickMoveToTargetItem(const std::vector<std::any>& args) {
  if (args.size() < 2) return;
  const bool* byProduct = ZVK::EventArg<bool>(args, 0);
  const int* id = ZVK::EventArg<int>(args, 1);
  if (!byProduct || !id) {
    engine::Log(engine::LogLevel::Error, "MoveToTargetItem: bad arguments");
    return;
  }
  // The return flag counts only with exactly four arguments: {true, 12, 1} searches for product 12
  // by way 1 and sends no return event.
  const bool back = args.size() == 4 && ZVK::EventArgOr<bool>(args, 3, false);
  if (*byProduct) {
    engine::Log(engine::LogLevel::Info, "<color=#FFC100>要搜索的物体id：" + std::to_string(*id) + "</color>");
    // A missing way becomes -1, which matches neither search and ends in the not-found tip.
    ClickMoveToTargetItem(*id, ZVK::EventArgOr<int>(args, 2, -1), back);
  } else {
    ClickMoveToTargetItem(*id, back);
  }
}

void CityTargets::ClickMoveToTargetItem(int product_id, int find_product_way, bool isNeedReturnTarget) {
  BaseItemScript* item = nullptr;
  if (find_product_way == 0) item = GetTargetProductorNearRole(product_id);
  else if (find_product_way == 1) item = GetTargetItemNearStartPoint(product_id);
  if (!item) {
    ModelServices::Tip(1503, NotFoundText() + " " + std::to_string(product_id));
    return;
  }
  // Listeners are given the item itself as a pointer, before it is selected or the camera moves.
  if (isNeedReturnTarget) ZVK::EventManager::Instance().Notify(EventDefine::ReturnMoveToTargetItem, item);
  ModelServices::Sound(true, kLocateSound);
  Present(*item);
}

void CityTargets::ClickMoveToTargetItem(int instance_id, bool isNeedReturnTarget) {
  BaseItemScript* item = manager_.GetItem(instance_id);
  if (!item) {
    ModelServices::Tip(1503);
    return;
  }
  if (isNeedReturnTarget) ZVK::EventManager::Instance().Notify(EventDefine::ReturnMoveToTargetItem, item);
  // The camera moves here whatever the item is, while the product search leaves it still for a
  // resource or box already in view.
  MoveCamera(*item);
  Present(*item);
}
