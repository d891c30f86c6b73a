// Per-map placed items: the starting layouts, the store-wide indexes, the
// instance-id allocator, adding, updating and removing items with what each
// queues for the server, and the end-of-frame rebuild of the scene lists.
#include <algorithm>

#include "assets/core/TextSource.h"
#include "engine/device/Log.h"
#include "playerdata/store/SaveTool.h"
#include "playerdata/store/StoreInternal.h"
#include "playerdata/store/UserData.h"
#include "tables/CSVExmap_info.h"

using namespace playerdata::internal;

// Only reads the layout and returns new items; nothing is registered in the indexes or in the
// scene. A missing file gives an empty list without a log entry, while a malformed one is logged.
std::vector<ItemDataPtr> UserData::LoadOriginMapEditor(int map_id) {
  std::vector<ItemDataPtr> list;
  const std::string path = "Data/Terrain/" + std::to_string(map_id);
  // A loader set in loadText takes the place of the standard one, with the same path and
  // extension.
  std::optional<std::string> text = loadText ? loadText(path, ".json") : ZVK::LoadText(path, ".json");
  if (!text) return list;
  std::string why;
  auto layout = ::SceneData::FromJson(*text, &why);
  if (!layout) {
    engine::Debug::LogError(path + ".json is no map layout: " + why);
    return list;
  }
  for (const std::string& entry : layout->value) {
    auto item = ::ItemData::FromJson(entry, &why);
    if (!item) {
      engine::Debug::LogError(path + ".json: unreadable item " + entry + ": " + why);
      // Reading stops at the first bad entry: if the third of five is unreadable, the first two
      // are returned and the last two are not.
      break;
    }
    list.push_back(std::make_shared<::ItemData>(*item));
  }
  return list;
}

// ---------------------------------------------------------------- registering

ItemDataPtr UserData::AddOrUpdateItemData(bool add_scene_num, bool add_base_value, const ItemDataPtr& itemData,
                                          bool apply_data) {
  if (!itemData) return nullptr;
  const int ind = itemData->ind;
  // Raises the highest known id first, so that GetInstanceId cannot hand out the id of a
  // registered item.
  AddInstanceId(ind);
  if (ItemDataPtr* known = ItemDataDic.find(ind)) {
    // The same object needs no replacing. A different object under a known id takes over the old
    // one's place in the list, so the list order is kept and the id is not listed twice. The list
    // is changed first, while *known still points to the old item.
    if (*known != itemData) {
      std::replace(ItemDataList.begin(), ItemDataList.end(), *known, itemData);
      *known = itemData;
    }
  } else {
    ItemDataDic.Set(ind, itemData);
    ItemDataList.push_back(itemData);
  }
  ItemDataIdDic.Set(ind, itemData->itd);
  // Value and count are added on each call with the flags set, also when the item was already
  // known. A caller that only updates an item must pass false for both, or it is counted twice.
  if (add_base_value) PlusValue(itemData->itd);
  if (add_scene_num) ItemDataNumDic[itemData->itd] += 1;
  if (apply_data) SaveSceneData();
  return itemData;
}

ItemDataPtr UserData::AddOrUpdateItemData(bool add_scene_num, bool add_base_value, int itemId, int instanceId,
                                          int num, int layer, int posX, int posZ, int progress, bool apply_data) {
  if (CurMapId < 0) return nullptr;
  // A negative instance id asks for a new one. If the allocator has none left, nothing is created.
  if (instanceId < 0) {
    instanceId = GetInstanceId();
    if (instanceId < 0) return nullptr;
  }
  ItemDict* map = SceneDataDic.find(CurMapId);
  if (map) {
    if (ItemDataPtr* found = map->find(instanceId)) {
      ItemDataPtr item = *found;
      // Changes the existing shared object in place, so the indexes and lists that hold it see the
      // new values without being updated.
      item->Set(instanceId, itemId, num, layer, posX, posZ, progress);
      if (apply_data) SendSceneData(true, CurMapId, *item);
      return AddOrUpdateItemData(add_scene_num, add_base_value, item, apply_data);
    }
  }
  auto item = std::make_shared<::ItemData>(instanceId, itemId, num, layer, posX, posZ, progress);
  // A new item is sent whatever apply_data says; for an existing one that flag decides. If the
  // current map has no entry in SceneDataDic, the item is only registered in the indexes and
  // nothing is sent.
  if (map) {
    map->Set(instanceId, item);
    SendSceneData(true, CurMapId, *item);
  }
  return AddOrUpdateItemData(add_scene_num, add_base_value, item, apply_data);
}

void UserData::RemoveItemData(bool add_scene_num, bool add_base_value, const ItemDataPtr& itemData) {
  RemoveItemDataGlobal(CurMapId, add_scene_num, add_base_value, itemData);
}

void UserData::RemoveItemDataGlobal(int map_id, bool add_scene_num, bool add_base_value,
                                    const ItemDataPtr& itemData) {
  if (CurMapId < 0 || !itemData) return;
  const int ind = itemData->ind;
  const int itd = itemData->itd;
  if (add_base_value) ReduceValue(itd, 1);
  if (add_scene_num) {
    int& count = ItemDataNumDic[itd];
    // The count stops at zero, so removing an item that was not counted cannot make it negative.
    count = std::max(0, count - 1);
  }
  // An empty text tells the server that the record is gone, and it is sent only if there was one.
  // The lookup is by ind, so a record that GetRecordKey files under the itd stays.
  if (ItemData.erase(ind)) SendItemData(ind, std::string());

  ItemDataDic.erase(ind);
  ItemDataList.erase(std::remove_if(ItemDataList.begin(), ItemDataList.end(),
                                    [ind](const ItemDataPtr& p) { return p && p->ind == ind; }),
                     ItemDataList.end());
  ItemDataIdDic.erase(ind);

  // The map given by the caller is used, not the current one, because DelectMapRole removes items
  // from a role's home map.
  if (ItemDict* map = SceneDataDic.find(map_id); map && map->erase(ind)) SendSceneData(false, map_id, *itemData);

  // Each ind is recorded and sent as deleted once at most, and only if the item may be deleted at
  // the present level.
  if (std::find(DelectData.begin(), DelectData.end(), ind) == DelectData.end() &&
      itemData->CheckCanDelect(Level())) {
    DelectData.push_back(ind);
    SendDelectData(map_id, ind);
  }
  SaveSceneData();
}

// ---------------------------------------------------------------- instance ids

int UserData::GetInstanceId() {
  // The floor applies here too: an id handed out before any item was
  // registered must still lie above every item id.
  const int base = std::max(curMaxInstanceId, MinInstanceId);
  // Tested before the addition, which would overflow at the largest int. With a floor of 1000 and
  // a highest known id of 120, the result is 1001, and the next call gives 1002.
  if (base == INT_MAX) {
    engine::Debug::LogError("GetInstanceId: no instance ids left");
    return -1;
  }
  curMaxInstanceId = base + 1;
  return curMaxInstanceId;
}

bool UserData::AddInstanceId(int instance_id) {
  if (instance_id < 0) return false;
  // The maximum only grows, so the ids of removed items are not handed out again through this
  // counter.
  curMaxInstanceId = std::max({curMaxInstanceId, instance_id, MinInstanceId});
  return true;
}

// ---------------------------------------------------------------- scene lists

void UserData::SaveSceneData() {
  // Many changes in one frame lead to one rebuild: while a save is pending, further requests
  // return at once. Outside play mode nothing is scheduled.
  if (!ZVK::ApplicationUtils::IsPlaying || Pending(frameSceneSaveCor)) return;
  frameSceneSaveCor = EndOfFrame([this] {
    // CurMapId is read when the frame ends, so the map rebuilt is the one current then, not
    // necessarily the one current at the request.
    SaveSceneData(CurMapId);
    SaveTool::Instance().Save();
    // Releases the handle, so that a change in a later frame can schedule the next rebuild.
    frameSceneSaveCor = {};
  });
}

namespace {
// Rewrites the entries of `list` whose items changed since `source` was taken;
// false when the saved items are no longer the same ones in the same order.
bool PatchSceneList(const ItemDict& items, int level, ::SceneData& list, UserData::SceneListSource& source) {
  // Counts only the items that can be saved, because the others have no place in the list; it is
  // the shared index into list.ind, list.value and source.items.
  std::size_t at = 0;
  for (const auto& [ind, item] : items) {
    if (!item) return false;
    if (!item->CheckCanSave(level)) continue;
    // An added, removed or reordered item shows up as a different ind at the same place. With 5,
    // 8, 9 saved and 8 removed, the second place finds 9 instead of 8 and the list must be
    // rebuilt.
    if (at >= list.ind.size() || list.ind[at] != ind) return false;
    // Compares with the copy taken at the last save. The items are shared and changed in place, so
    // a pointer could not reveal a change.
    if (!(source.items[at] == *item)) {
      auto text = item->ToJson();
      if (!text) return false;
      list.value[at] = std::move(*text);
      source.items[at] = *item;
    }
    ++at;
  }
  // Catches items missing at the end: with 9 removed from 5, 8, 9 the loop ends at 2 of 3. Entries
  // already patched do no harm, as the caller then rebuilds the list.
  return at == list.ind.size();
}
}  // namespace

bool UserData::SaveSceneData(int map_id) {
  if (map_id < 0) return false;
  auto row = CSVExmap_info::GetExmap_info(map_id);
  if (!row) return false;
  const int level = Level();
  if (level < row->map_unlock_level) return false;
  const ItemDict* items = SceneDataDic.find(map_id);
  if (!items || items->empty()) return false;
  SceneListSource& source = sceneListSources[map_id];
  // Patching is tried only if the snapshot still belongs to this list: same level, since the level
  // decides which items are saved, same value storage, and equal lengths. The length tests must
  // come before PatchSceneList, which uses one index for all three vectors.
  if (::SceneData* list = SceneData.find(map_id);
      list && source.level == level && source.list == list->value.data() && source.items.size() == list->ind.size() &&
      list->value.size() == list->ind.size() && PatchSceneList(*items, level, *list, source))
    return true;
  ::SceneData rebuilt(map_id);
  source.items.clear();
  for (const auto& [ind, item] : *items) {
    if (!item) {
      engine::Debug::LogError("ItemData == null");
      continue;
    }
    if (!item->CheckCanSave(level)) continue;
    auto text = item->ToJson();
    // An item that cannot be written is left out of the ids, the texts and the snapshot alike, so
    // the three stay aligned.
    if (!text) continue;
    rebuilt.ind.push_back(ind);
    rebuilt.value.push_back(std::move(*text));
    source.items.push_back(*item);
  }
  SceneData.Set(map_id, std::move(rebuilt));
  source.level = level;
  // Taken after the list has been moved into the store, so the address describes the stored list.
  // A list put in its place later normally has other storage, which makes the next save rebuild.
  source.list = SceneData.find(map_id)->value.data();
  return true;
}

int UserData::GetItemDataNumInScene(int id) const {
  const int* n = ItemDataNumDic.find(id);
  return n ? *n : 0;
}

bool UserData::CheckInOriginalScene(int ind) const { return OriginalItemData.contains(ind); }

void UserData::RecordStoredLayoutItem(int map_id, int ind) {
  // Only items of the starting layout are recorded here, and each one once; repeated calls neither
  // send nor save again.
  if (map_id < 0 || !CheckInOriginalScene(ind)) return;
  if (std::find(DelectData.begin(), DelectData.end(), ind) != DelectData.end()) return;
  DelectData.push_back(ind);
  SendDelectData(map_id, ind);
  SaveSceneData();
}

// A map without counts and an itd that is not in its layout both give 0.
int UserData::GetOriginalItemDataNum(int map_id, int itd) const {
  const auto* counts = OriginalItemDataNum.find(map_id);
  if (!counts) return 0;
  const int* n = counts->find(itd);
  return n ? *n : 0;
}

// ---------------------------------------------------------------- download order

int UserData::NextActiveMapWithout(const InsertionMap<int, ::SceneData>* scenes,
                                   const InsertionMap<int, std::vector<int>>* deletes) {
  auto all = CSVExmap_info::GetAllDic(true);
  if (!all) return -1;
  // Takes the first match in table order, skipping rows with a priority below 1. If maps 1, 2 and
  // 3 are active and 1 is already present in scenes, the answer is 2; once all are present it is
  // -1.
  for (const auto& [key, row] : *all) {
    if (!row || row->priority < 1) continue;
    if (scenes && scenes->contains(row->id)) continue;
    if (deletes && deletes->contains(row->id)) continue;
    return row->id;
  }
  return -1;
}

int UserData::GetAllActiveMapIdWithSceneData() {
  // The same map is returned until its entry appears in SceneData, so the download moves on only
  // after a map's data is stored. The id is kept in askedSceneMap, and is -1 when nothing is left
  // to ask for.
  askedSceneMap = NextActiveMapWithout(&SceneData, nullptr);
  return askedSceneMap;
}

int UserData::GetAllActiveMapIdWithDelectData() {
  // Works like the scene request but looks only at DelectDataDic, so the two downloads advance
  // independently.
  askedDelectMap = NextActiveMapWithout(nullptr, &DelectDataDic);
  return askedDelectMap;
}
