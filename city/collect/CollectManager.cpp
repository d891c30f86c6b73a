/*
 * Hands queued items to characters, one item per step. AddQueue appends an item and sets
 * refreshDelay; the next DoUpdate runs Refresh, which pops the head and offers it to the
 * characters until StartTask accepts. A started task leaves refreshDelay clear, so the queue rests
 * until EndTask or a newly added item sets it again. An item may leave the map while it waits, so
 * entries are Refs and OnMap is asked before an item's active flag is restored.
 */
#include "city/collect/CollectManager.h"

#include "framework/core/EventDefine.h"

#include <algorithm>

#include "map/ground/GroundManager.h"
#include "mapitems/kinds/MapItemModelLink.h"
#include "playerdata/models/ModelTools.h"
#include "playerdata/models/ResourceData.h"
#include "playerdata/models/RoleData.h"
#include "playerdata/store/UserData.h"
#include "tables/CSVGlobal.h"
#include "tables/CSVResource_info.h"
#include "tables/CSVRole_info.h"

namespace {
bool Shares(const std::vector<int>& a, const std::vector<int>& b) {
  for (int x : a)
    if (std::find(b.begin(), b.end(), x) != b.end()) return true;
  return false;
}

float SqrDistance(const BaseItemScript& a, const BaseItemScript& b) {
  engine::Vector3 d = a.GetWorldPosition() - b.GetWorldPosition();
  return d.x * d.x + d.y * d.y + d.z * d.z;
}
}  // namespace

CollectManager::Hooks& CollectManager::GetHooks() {
  static Hooks hooks;
  return hooks;
}

void CollectManager::Awake() { instance = this; }

void CollectManager::OnDestroy() {
  // The listener is bound to this object and has to go before the object does. The check below
  // leaves instance alone if another manager has already taken it.
  TaskDoDestory();
  if (instance == this) instance = nullptr;
}

bool CollectManager::OnMap(BaseItemScript* item) const {
  if (!item || !item->itemData) return false;
  Hooks& h = GetHooks();
  // While no scene answers the hook, an item that has its itemData counts as placed.
  return h.isOnMap.IsSet() ? h.isOnMap(*item) : true;
}

bool CollectManager::AddQueue(BaseItemScript* target) {
  if (!target) return false;
  if (GroundManager* grid = (GroundManager::HasInstance() ? GroundManager::Instance() : nullptr); grid && !target->CheckReachMapStartPoint(*grid, true)) {
    ModelServices::Tip(1501);
    return false;
  }
  ModelServices::Sound(true, 100028);
  // An item already queued reports success without a second entry, so it is not handed out twice;
  // the sound has played by then.
  for (const auto& queued : queue)
    if (queued.Get() == target) return true;
  queue.emplace_back(target);
  refreshDelay = true;
  return true;
}

std::vector<BaseItemScript*> CollectManager::SortByDistance(std::vector<BaseItemScript*> roles,
                                                            const BaseItemScript& target) {
  // Stable: characters at equal distances keep their list order, so the
  // same map always sends the same character.
  std::stable_sort(roles.begin(), roles.end(), [&target](BaseItemScript* a, BaseItemScript* b) {
    return SqrDistance(*a, target) < SqrDistance(*b, target);
  });
  return roles;
}

void CollectManager::Refresh() {
  refreshDelay = false;
  if (queue.empty()) return;
  BaseItemScript* item = queue.front().Get();
  queue.pop_front();
  if (!OnMap(item)) {
    // The head is gone from the map, so it is dropped without EndTask and the next entry gets its
    // turn in the next update.
    refreshDelay = true;
    return;
  }
  std::vector<int> roleTypes;
  if (item->isResource) {
    auto row = CSVResource_info::GetResource_info(item->id());
    // Failures from here on mostly end in EndTask(false), which makes the item active again and
    // moves the queue on.
    if (!row) return EndTask(false, item);
    std::optional<IntDict> cost;
    if (item->CurResourceData) cost = item->CurResourceData->cost;
    int short_id = -1;
    if (!playerdata::models::CheckCostValue(cost, short_id)) {
      ModelServices::Tip(short_id == 102 ? 1001 : 1007);
      return EndTask(false, item);
    }
    roleTypes = row->role_types;
  } else if (item->isBox) {
    if (item->GetNum() < 1 || UserData::Instance().CheckVolumeIsFull(item->id(), item->GetNum())) {
      ModelServices::Tip(1502);
      return EndTask(false, item);
    }
    if (auto g = CSVGlobal::GetGlobal(55))
      if (auto list = CSVManager::GetList(g->value)) roleTypes = *list;
  }
  // Also catches an item that is neither resource nor box, as nothing has filled the list for it.
  if (roleTypes.empty()) return EndTask(false, item);
  std::vector<BaseItemScript*> roles = GetHooks().getAllRoles();
  // With no characters at all, the item goes to the tail, stays inactive and is tried again later.
  // If there are characters but none can take it, the last line gives it up instead.
  if (roles.empty()) return EndTask(true, item);
  for (BaseItemScript* role : SortByDistance(std::move(roles), *item)) {
    RoleData* data = role ? role->CurRoleData.get() : nullptr;
    if (!data || data->isBusy || data->isEating || !data->CSVRoleInfo) continue;
    const CSVRole_info& info = *data->CSVRoleInfo;
    if (info.task_lock > 0 || info.eat_lock > 0 || !Shares(info.role_type, roleTypes)) continue;
    // A character may still refuse the task; the next nearest is then asked.
    if (!data->StartTask(item->modelLink.get())) continue;
    item->SpecialCollectEffect(false);
    return;
  }
  EndTask(false, item);
}

void CollectManager::EndTask(bool recycle_item, BaseItemScript* baseItem) {
  if (OnMap(baseItem)) {
    if (recycle_item) queue.emplace_back(baseItem);
    else baseItem->isActive = true;
  }
  // Set even when the item is null or off the map, otherwise the remaining entries would wait for
  // the next AddQueue.
  refreshDelay = true;
}

// An item already handed to a character has left the queue, so its active flag is not touched
// here.
void CollectManager::ClearQueue() {
  refreshDelay = false;
  for (const auto& queued : queue)
    if (BaseItemScript* item = queued.Get(); OnMap(item)) item->isActive = true;
  queue.clear();
}

void CollectManager::TaskDoInit() {
  if (isTaskInit) return;
  ZVK::EventManager::Instance().AddEventListener(EventDefine::TaskFinished,
                                                 ZVK::EventManager::EventDelegate(this, &CollectManager::TaskFinished));
  isTaskInit = true;
}

void CollectManager::TaskDoDestory() {
  if (!isTaskInit) return;
  // The delegate is built anew from the same object and method, which is how the bus can match it
  // to the one added.
  ZVK::EventManager::Instance().RemoveEventListener(EventDefine::TaskFinished,
                                                    ZVK::EventManager::EventDelegate(this, &CollectManager::TaskFinished));
  isTaskInit = false;
}

void CollectManager::TaskFinished(const ZVK::EventArgs& args) {
  if (!args.empty() && UserData::Instance().CheckBlock()) ClearQueue();
}

void CollectManager::DoInit() {
  ClearQueue();
  TaskDoInit();
}

void CollectManager::DoUpdate() {
  if (refreshDelay) Refresh();
}

// Afterwards TaskFinished is heard again only once TaskDoInit has run.
void CollectManager::DoDisable() {
  ClearQueue();
  TaskDoDestory();
}
