// Maps, areas, camera positions, free shop props, random-resource records,
// active events and the removal of a character's starting copy.
#include <algorithm>

#include "engine/device/Preferences.h"
#include "framework/core/EventDefine.h"
#include "framework/utils/NumberText.h"
#include "playerdata/store/SaveTool.h"
#include "playerdata/store/StoreInternal.h"
#include "playerdata/store/UserData.h"
#include "tables/CSVArea_info.h"
#include "tables/CSVExmap_info.h"
#include "tables/CSVRole_info.h"

namespace {

// Linear search, so the list keeps the order in which values were first added and a repeated value
// changes nothing: adding 4, 7, 4 leaves 4, 7.
template <class T>
void AddOnce(std::vector<T>& list, const T& value) {
  if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
}

template <class T>
bool Holds(const std::vector<T>& list, const T& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

// ---------------------------------------------------------------- maps

int UserData::GetCurStayMapId() {
  auto all = CSVExmap_info::GetAllDic(true);
  if (!all || all->empty()) return 30001;
  int first = -1;
  // Rows can be null, so the fallback is the first row that is present, not simply the first
  // entry.
  for (const auto& [key, row] : *all) {
    if (row) {
      first = row->id;
      break;
    }
  }
  if (first < 0) return 30001;
  auto stored = GetDetailJson("s_m_id");
  if (!stored) return first;
  auto id = ZVK::NumberText::ParseInteger<int>(*stored);
  if (!id) return first;
  auto row = CSVExmap_info::GetExmap_info(*id);
  if (!row) return first;
  return row->priority < 1 ? 30001 : *id;
}

void UserData::SetCurStayMapId(int mapId) {
  SetDetailJson("s_m_id", std::to_string(mapId), true);
  SaveTool::Instance().Save();
}

// A map without an entry in SceneDataDic is refused before anything changes, so a null result
// means the previous map is still current and still stored.
ItemDict* UserData::SetCurSceneData(int cur_map_id) {
  ItemDict* items = SceneDataDic.find(cur_map_id);
  if (!items) return nullptr;
  // Must be set before RefreshCurMapArea, which picks the area rows by CurMapId.
  CurMapId = cur_map_id;
  SetCurStayMapId(cur_map_id);
  RefreshCurMapArea();
  return items;
}

int UserData::GetAllActiveMapCount() {
  // The cache is reset to 1 at every login; it is a real count only once counted.
  if (activeMapCounted) return active_map_count;
  auto all = CSVExmap_info::GetAllDic(true);
  int count = 0;
  if (all)
    for (const auto& [key, row] : *all)
      if (row && row->priority > 0) ++count;
  // A count of zero is returned but not cached, so a call made before the table has usable rows
  // does not fix the answer and the next call counts again.
  if (count > 0) {
    active_map_count = count;
    activeMapCounted = true;
  }
  return count;
}

bool UserData::CheckCurMapBuildAble() {
  auto row = CSVExmap_info::GetExmap_info(CurMapId);
  return row && row->buildable == 1;
}

// ---------------------------------------------------------------- areas

void UserData::RefreshCurMapArea() {
  // The three lists are emptied before the table is read, so a missing table leaves them empty
  // rather than filled with the previous map's areas.
  curMapAreaId.clear();
  curMapUnLockAreaId.clear();
  curMapUnLockAreaType.clear();
  auto all = CSVArea_info::GetAllDic(true);
  if (!all) return;
  for (const auto& [key, row] : *all) {
    if (!row || row->map_id != CurMapId) continue;
    // Whether an area is unlocked comes from the stored flags, not from the old lists, so the
    // unlocked lists can be rebuilt at each map change.
    if (CheckCurAreaId(row->area_id)) {
      AddOnce(curMapUnLockAreaId, row->area_id);
      // Several areas can share a type, so the type is listed once however many of them are
      // unlocked.
      AddOnce(curMapUnLockAreaType, row->area_type);
    }
    curMapAreaId.push_back(row->area_id);
  }
}

// Updates the lists in memory, then the stored flag, and notifies last, so listeners to AreaUnLock
// already find the area in the unlocked list.
void UserData::AddCurMapArea(int area_id) {
  AddOnce(curMapUnLockAreaId, area_id);
  int type = -1;
  if (auto all = CSVArea_info::GetAllDic(true))
    for (const auto& [key, row] : *all)
      if (row && row->area_id == area_id) type = row->area_type;
  // The type stays -1 when no row has this area id; types below 1 are not listed, though the area
  // itself is still recorded.
  if (type >= 1) AddOnce(curMapUnLockAreaType, type);
  // The flag's presence is what CheckCurAreaId tests; the value only repeats the id. Area 12 is
  // stored as "a_m_id_12" with the text "12".
  SetDetailJson("a_m_id_" + std::to_string(area_id), std::to_string(area_id), true);
  ZVK::EventManager::Instance().Notify(EventDefine::AreaUnLock, area_id);
}

bool UserData::CheckCurAreaId(int area_id) const { return DetailData.contains("a_m_id_" + std::to_string(area_id)); }

bool UserData::CheckCurMapArea(int area_id) const { return Holds(curMapAreaId, area_id); }

bool UserData::CheckCurAreaType(int type) const {
  // A negative type stands for no area requirement and passes without a table lookup.
  if (type < 0) return true;
  auto area = CSVArea_info::GetArea_info(CurMapId, type);
  // A type without an area on this map is never unlocked.
  return area && CheckCurAreaId(area->area_id);
}

// ---------------------------------------------------------------- camera

void UserData::SetCameraLastPos(engine::Vector2 position) {
  // The key is built from the map id, so nothing is written while no map is current. Each map
  // keeps its own position, as x and y joined by "~".
  if (CurMapId < 0) return;
  engine::Preferences::SetString("CameraLastPos" + std::to_string(CurMapId),
                                 playerdata::FloatText(position.x) + "~" + playerdata::FloatText(position.y));
}

engine::Vector2 UserData::GetCameraLastPos(int map_id) const {
  const std::string text = engine::Preferences::GetString("CameraLastPos" + std::to_string(map_id));
  // The origin doubles as "no position", so a caller cannot tell a camera stored at 0, 0 from one
  // that was not stored.
  if (text.empty()) return {0, 0};
  const std::size_t at = text.find('~');
  if (at == std::string::npos) return {0, 0};
  auto x = ZVK::NumberText::ParseFloat(std::string_view(text).substr(0, at));
  auto y = ZVK::NumberText::ParseFloat(std::string_view(text).substr(at + 1));
  // Only SetCameraLastPos writes the key; anything else reads as no position.
  if (!x || !y) return {0, 0};
  return {*x, *y};
}

// ---------------------------------------------------------------- free props

bool UserData::CheckPropIsFree(int id) const { return SpecialFreePropsDict && SpecialFreePropsDict->contains(id); }

void UserData::AddFreeProp(int id) {
  // The dictionary is optional and is created by the first prop added; until then CheckPropIsFree
  // answers false and saving does nothing.
  if (!SpecialFreePropsDict) SpecialFreePropsDict.emplace();
  // A prop already listed returns early, which avoids writing the whole list again.
  if (SpecialFreePropsDict->contains(id)) return;
  SpecialFreePropsDict->Set(id, 1);
  SaveSpecialFreePropsDict();
}

void UserData::RemoveFreeProp(int id) {
  if (!SpecialFreePropsDict || !SpecialFreePropsDict->erase(id)) return;
  SaveSpecialFreePropsDict();
}

void UserData::SaveSpecialFreePropsDict() {
  if (!SpecialFreePropsDict) return;
  std::string text;
  // The whole dictionary is written as one text: props 5 and 9, each with value 1, become
  // "5_1~9_1". Removing the last prop writes an empty text, which replaces the earlier list.
  for (const auto& [id, v] : *SpecialFreePropsDict) {
    if (!text.empty()) text += "~";
    text += std::to_string(id) + "_" + std::to_string(v);
  }
  SetDetailJson("SpecialFreeItems", text, true);
}

// ---------------------------------------------------------------- random resources, events, roles

void UserData::SaveRandomItemData(int areaId, int itemId, const std::string& text) {
  // The key is area first, then item, so area 3 with item 41 is "3_41". GetRandomItemData takes
  // the finished key, and its callers must join the ids in the same order.
  SetDetailJson(std::to_string(areaId) + "_" + std::to_string(itemId), text, true);
}

std::optional<std::string> UserData::GetRandomItemData(const std::string& key) const {
  const std::string* v = DetailData.find(key);
  if (!v) return std::nullopt;
  return *v;
}

bool UserData::CheckEventActive(int id) const { return EventActivelyDic.contains(id); }

int UserData::DelectMapRole(int itd) {
  auto role = CSVRole_info::GetRole_info(itd);
  // A role without a home map, or whose home map has no items loaded, gives -1 and removes
  // nothing.
  if (!role || role->map_id < 1) return -1;
  ItemDict* home = SceneDataDic.find(role->map_id);
  if (!home) return -1;
  ItemDataPtr found;
  for (const auto& [ind, item] : *home) {
    if (item && item->itd == itd) {
      // Holds its own shared pointer: the removal below erases the map's entry, and the item must
      // stay alive for its ind to be read afterwards. Leaving the loop first also keeps the erase
      // out of the iteration.
      found = item;
      break;
    }
  }
  if (!found) return -1;
  RemoveItemDataGlobal(role->map_id, true, true, found);
  return found->ind;
}
