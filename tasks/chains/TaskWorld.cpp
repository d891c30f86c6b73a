/*
 * Answers the task chains' questions about placed items, levels and production from the player
 * data store, unless an installed hook answers first. A lookup finds an ItemData and copies it
 * into a TaskMapItem, with KindOf choosing the kind. The record queries go the other way: from the
 * copy's instance id back to the placed item, then to its record key, then into the dictionary for
 * its kind. Because the copy holds no pointer into the store, it does not follow later changes
 * there. Actions such as creating a role are passed straight to hooks.
 */
#include "tasks/chains/TaskWorld.h"

#include <charconv>
#include <string_view>

#include "engine/device/Log.h"

#include "framework/core/Tips.h"
#include "playerdata/store/ItemData.h"
#include "playerdata/store/UserData.h"
#include "tables/CSVData_info.h"
#include "tables/ItemDataType.h"

namespace {

// The kind detection order of map items.
TaskItemKind KindOf(const ItemData& item) {
  auto row = CSVData_info::GetData_info(item.itd);
  if (!row) return TaskItemKind::Other;
  auto has = [&](ItemDataType t) { return HasDataType(row, t); };
  // The first match wins, and a row may carry several types. Testing these two first keeps an
  // explosive or fog item at Other even when it also has, say, the Building type.
  if (has(ItemDataType::Explosive) || has(ItemDataType::Fog)) return TaskItemKind::Other;
  // A storable ware is a Box only while its n is above zero; at zero it falls through and may
  // still match a later type.
  if (item.n > 0 && has(ItemDataType::StorableWare)) return TaskItemKind::Box;
  if (has(ItemDataType::Character)) return TaskItemKind::Role;
  if (has(ItemDataType::Producer)) return TaskItemKind::Productor;
  if (has(ItemDataType::FarmField)) return TaskItemKind::Farmland;
  if (has(ItemDataType::ShipTrade)) return TaskItemKind::Trade;
  if (has(ItemDataType::Altar)) return TaskItemKind::Altar;
  if (has(ItemDataType::Canteen)) return TaskItemKind::Canteen;
  // Building comes after the specialised types, so a row marked both Producer and Building is a
  // Productor and its level is looked up among the producer records.
  if (has(ItemDataType::Building)) return TaskItemKind::Building;
  if (has(ItemDataType::MapResource)) return TaskItemKind::Resource;
  if (has(ItemDataType::Animal)) return TaskItemKind::Animal;
  return TaskItemKind::Other;
}

// Leaves products empty, since the item data read here fills only id, instance, progress and kind.
TaskMapItem Describe(const ItemData& item) {
  TaskMapItem out;
  out.id = item.itd;
  out.instanceId = item.ind;
  out.progress = item.p;
  out.kind = KindOf(item);
  return out;
}

// Scans the whole dictionary, so the first item means first in its iteration order. The pointer
// still belongs to the store, which is why callers copy it with Describe at once.
const ItemData* PlacedById(int itemId) {
  for (const auto& [ind, item] : UserData::Instance().ItemDataDic)
    if (item && item->itd == itemId) return item.get();
  return nullptr;
}

const ItemData* PlacedByInstance(int instanceId) {
  const ItemDataPtr* item = UserData::Instance().ItemDataDic.find(instanceId);
  // Two cases end in null here: the key is absent, or the entry exists but holds an empty pointer.
  return item && *item ? item->get() : nullptr;
}

template <class Dic>
std::optional<int> LevelIn(const Dic& dic, int key) {
  // Uses find so that asking for a level does not add a record. No record gives nullopt, which
  // stays distinct from a record whose level is 0.
  auto it = dic.find(key);
  if (it == dic.end()) return std::nullopt;
  return it->second.lv;
}

}  // namespace

std::optional<TaskMapItem> TaskWorld::MapItemArg(const ZVK::EventArgs& args, std::size_t index) {
  // A TaskMapItem is passed on whole, with its products; an ItemData goes through Describe and
  // arrives without any.
  if (const TaskMapItem* item = ZVK::EventArg<TaskMapItem>(args, index)) return *item;
  if (const ItemData* data = ZVK::EventArg<ItemData>(args, index)) return Describe(*data);
  return std::nullopt;
}

std::optional<TaskMapItem> TaskWorld::GetTarItemById(int itemId) {
  // An installed hook has the last word: when it finds nothing, the store is not searched as well.
  if (findById) return findById(itemId);
  const ItemData* item = PlacedById(itemId);
  if (!item) return std::nullopt;
  return Describe(*item);
}

std::optional<TaskMapItem> TaskWorld::GetTarItemByInstanceId(int instanceId) {
  if (findByInstance) return findByInstance(instanceId);
  const ItemData* item = PlacedByInstance(instanceId);
  if (!item) return std::nullopt;
  return Describe(*item);
}

std::optional<TaskMapItem> TaskWorld::GetTargetProductor(int itemId) {
  std::optional<TaskMapItem> found;
  if (findProductor) {
    // Without the hook only a producer placed under exactly this item id is found; a product id is
    // not traced back to its maker.
    found = findProductor(itemId);
  } else if (auto item = GetTarItemById(itemId); item && item->kind == TaskItemKind::Productor) {
    found = item;
  }
  if (!found) ShowTip(1503);
  return found;
}

std::optional<int> TaskWorld::RecordLevel(const TaskMapItem& item, bool withAltar) {
  UserData& store = UserData::Instance();
  const ItemData* placed = PlacedByInstance(item.instanceId);
  // An instance that is not in the placed items is looked up under its own instance id instead of
  // a record key.
  const int key = placed ? UserData::GetRecordKey(*placed) : item.instanceId;
  switch (item.kind) {
    case TaskItemKind::Building: return LevelIn(store.BuildJsonDic, key);
    case TaskItemKind::Productor: return LevelIn(store.ProductorJsonDic, key);
    case TaskItemKind::Canteen: return LevelIn(store.CanteenJsonDic, key);
    case TaskItemKind::Altar:
      if (withAltar) return LevelIn(store.AltarJsonDic, key);
      return std::nullopt;
    default: return std::nullopt;
  }
}

std::vector<int> TaskWorld::ProductionQueue(const TaskMapItem& item) {
  std::vector<int> ids;
  UserData& store = UserData::Instance();
  const ItemData* placed = PlacedByInstance(item.instanceId);
  const int key = placed ? UserData::GetRecordKey(*placed) : item.instanceId;
  auto it = store.ProductorJsonDic.find(key);
  if (it == store.ProductorJsonDic.end()) return ids;
  // The producer writes each entry as "id|done" (done 0 or 1).
  for (const std::string& entry : it->second.pd) {
    const std::size_t bar = entry.find('|');
    // Without a bar the position is npos and substr takes the whole entry, so "12" gives id 12
    // just as "12|1" does.
    const std::string_view head = std::string_view(entry).substr(0, bar);
    int id = 0;
    auto [end, ec] = std::from_chars(head.data(), head.data() + head.size(), id);
    const bool doneOk = bar == std::string::npos || entry.substr(bar + 1) == "0" || entry.substr(bar + 1) == "1";
    // The number must fill the whole head and be positive, so "12x|0", "0|1" and "12|2" are all
    // refused. A refused entry is logged and skipped, and the others keep their order. Finished
    // entries stay in the result, since the done flag is only checked.
    if (ec != std::errc() || end != head.data() + head.size() || id <= 0 || !doneOk) {
      engine::Debug::LogError("production queue of " + std::to_string(key) + ": bad entry \"" + entry + "\"");
      continue;
    }
    ids.push_back(id);
  }
  return ids;
}

bool TaskWorld::IsProducing(const TaskMapItem& item) {
  UserData& store = UserData::Instance();
  const ItemData* placed = PlacedByInstance(item.instanceId);
  const int key = placed ? UserData::GetRecordKey(*placed) : item.instanceId;
  auto it = store.ProductorJsonDic.find(key);
  return it != store.ProductorJsonDic.end() && it->second.is_p != 0;
}

int TaskWorld::ResourceOffset(int itemId) { return resourceOffset.CallOr(0, itemId); }

bool TaskWorld::ScreenOpenOn(TaskScreen screen, int buildingId) { return screenOpen(screen, buildingId); }
bool TaskWorld::GenerateAnimal(int itemId) { return generateAnimal(itemId); }
bool TaskWorld::CreateRole(int itemId) { return createRole(itemId); }
void TaskWorld::FinishAllProduction(const TaskMapItem& producer) { finishAllProduction(producer.instanceId); }
void TaskWorld::QuickFinishFree(const TaskMapItem& producer) { quickFinishFree(producer.instanceId); }

void TaskWorld::FlyReward(int processId, const IntDict& rewards) {
  if (flyReward) {
    flyReward(processId, rewards);
    return;
  }
  // Reached only without a hook. The return above keeps the rewards from being credited a second
  // time after the hook has granted them.
  UserData::Instance().SetRewardValue(std::optional<IntDict>(rewards));
}

void TaskWorld::ShowTip(int tipId) { ZVK::Tips::Show(tipId); }
