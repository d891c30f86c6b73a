// Initialisation after the download: first-login defaults, the placed items of
// every active map from its starting layout and the server's copy, building
// records, missions and achievements, and the derived figures.
//
// A first login's defaults (starting values, characters, always-active areas,
// default building records, missions, achievements) are uploaded, so a player
// who changes nothing still has them at the next login.
#include <tuple>
#include <unordered_set>

#include "engine/device/Log.h"
#include "framework/core/EventDefine.h"
#include "framework/core/TimeUtil.h"
#include "framework/utils/NumberText.h"
#include "net/client/NetManager.h"
#include "playerdata/records/QuestRecords.h"
#include "playerdata/store/StoreInternal.h"
#include "playerdata/store/UserData.h"
#include "tables/CSVAchieve_info.h"
#include "tables/CSVArea_info.h"
#include "tables/CSVEvent_info.h"
#include "tables/CSVEx_global.h"
#include "tables/CSVExmap_info.h"
#include "tables/CSVGlobal.h"
#include "tables/CSVResource_info.h"
#include "tables/CSVRole_info.h"

using namespace playerdata::internal;

namespace {

// "a~b~c" -> parts, empty parts kept.
std::vector<std::string> Split(const std::string& text, char sep) {
  // An empty text gives one empty part and a trailing separator gives a last empty one: "5~"
  // splits into "5" and "". Callers that check the number of parts have to count these too.
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    std::size_t at = text.find(sep, start);
    parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  return parts;
}

// Alternating id and record text, joined by "~". The pairs read before a
// failure are kept; the failure is reported through `error`.
bool ReadRecordPairs(const std::string& text, InsertionMap<int, std::string>& out, std::string& error) {
  std::vector<std::string> parts = Split(text, '~');
  // Parts at even positions are ids and the odd ones are texts. Nothing is escaped, so a record
  // text must not contain "~" itself; it would be cut there and its rest read as the next id.
  for (std::size_t i = 0; i < parts.size(); i += 2) {
    auto id = ZVK::NumberText::ParseInteger<int>(parts[i]);
    if (!id) {
      error = "record id \"" + parts[i] + "\" is not an integer";
      return false;
    }
    if (i + 1 >= parts.size()) {
      error = "record " + parts[i] + " has no text";
      return false;
    }
    out.Set(*id, parts[i + 1]);
  }
  return true;
}

// Whole dates compared: on from the start day to the end day, both included.
bool EventOnToday(const CSVEvent_info& row) {
  // A row with an incomplete date is treated as not running.
  if (row.map_start_date.size() < 3 || row.map_end_date.size() < 3) return false;
  engine::Vector3 today = ZVK::TimeUtil::GetYearMonthDay();
  auto key = [](int y, int m, int d) { return std::make_tuple(y, m, d); };
  auto now = key(static_cast<int>(today.x), static_cast<int>(today.y), static_cast<int>(today.z));
  // The table stores day, month, year, so index 2 goes first to make the tuples compare in
  // calendar order. With {24, 12, 2023} to {2, 1, 2024}, the first of January 2024 gives
  // (2023,12,24) <= (2024,1,1) <= (2024,1,2), so the event is on.
  auto start = key(row.map_start_date[2], row.map_start_date[1], row.map_start_date[0]);
  auto end = key(row.map_end_date[2], row.map_end_date[1], row.map_end_date[0]);
  return start <= now && now <= end;
}

}  // namespace

// Expects the downloaded data and the session's first-login flag to be in place. The flag is read
// once and handed to each step, so all of them take the same branch.
void UserData::InitData() {
  NetInit();
  DoInitEvent();
  const bool firstLogin = NetManager::Instance().isFirstLogin;
  if (firstLogin) {
    SetValue(kLevel, 1, true);
    SetValue(kPower, 60, true);
    SetValue(kDiam, 4, true);
  }
  DoInitRole(firstLogin);
  InitMapAreaId(firstLogin);
  // Has to run before LoadJson: it empties and rebuilds the placed items, and LoadJson walks
  // ItemDataList on a first login and looks up instance ids in ItemDataIdDic on later ones.
  LoadSceneJson(firstLogin);
  LoadJson(firstLogin);
  LoadAchieveJson(firstLogin);
  LoadMissionJson(firstLogin);
  RefreshExp();
  RefreshRoleData();
  RefreshUserVolume();
  RefreshUserPowerMax();
  InitSendPowerData();
  ZVK::EventManager::Instance().Notify(EventDefine::MenuRefreshInfo, 2);
}

void UserData::DoInitEvent() {
  // Cleared before the table is fetched, so a missing table leaves no event active rather than the
  // previous set. Dates are checked only when this runs.
  EventActivelyDic.clear();
  auto all = CSVEvent_info::GetAllDic(true);
  if (!all) return;
  for (const auto& [key, row] : *all)
    if (row && EventOnToday(*row)) EventActivelyDic.Set(row->id, row);
}

void UserData::DoInitRole(bool firstLogin) {
  auto all = CSVRole_info::GetAllDic(true);
  if (!all) return;
  for (const auto& [key, row] : *all) {
    // Rows with own_init of 1 or more are left untouched; the others are held at value 1 under
    // their own id.
    if (!row || row->own_init >= 1) continue;
    // Sent when the server's copy may lack it.
    const bool upload = firstLogin || GetValue(row->id) != 1;
    // On a later login a stored 1 is simply set again without an upload, so only a differing value
    // costs a message.
    SetValue(row->id, 1, upload);
  }
}

void UserData::InitMapAreaId(bool firstLogin) {
  // The map state is reset at each login, while the area flags below are written on the first one
  // only.
  active_map_count = 1;
  curMapAreaId.clear();
  curMapUnLockAreaId.clear();
  curMapUnLockAreaType.clear();
  if (!firstLogin) return;
  auto all = CSVArea_info::GetAllDic(true);
  if (!all) return;
  for (const auto& [key, row] : *all) {
    if (!row || row->active_always < 1) continue;
    const std::string flag = "a_m_id_" + std::to_string(row->area_id);
    // An existing flag is not overwritten. Area 7 gets the key "a_m_id_7" with the text "7".
    if (!DetailData.contains(flag)) SetDetailJson(flag, std::to_string(row->area_id), true);
  }
}

// These containers index the same placed and original items in different ways, so they are emptied
// together. SceneData, the server's downloaded copy, is not among them, because LoadSceneJson
// reads it right after this call.
void UserData::ClearMapItems() {
  SceneDataDic.clear();
  ItemDataDic.clear();
  ItemDataList.clear();
  ItemDataIdDic.clear();
  ItemDataNumDic.clear();
  OriginalSceneData.clear();
  OriginalItemData.clear();
  OriginalItemDataNum.clear();
}

void UserData::LoadSceneJson(bool firstLogin) {
  ClearMapItems();

  auto maps = CSVExmap_info::GetAllDic(true);
  if (!maps) return;
  // DelectData covers all maps, so one set built here serves the whole loop.
  const std::unordered_set<int> deleted(DelectData.begin(), DelectData.end());

  for (const auto& [key, row] : *maps) {
    if (!row || row->priority < 1) continue;
    const int map = row->id;
    std::vector<ItemDataPtr> layout = LoadOriginMapEditor(map);
    // A map without a starting layout is skipped entirely, including whatever the server saved for
    // it.
    if (layout.empty()) {
      engine::Debug::LogError("初始地图信息为空！ map " + std::to_string(map));
      continue;
    }
    ItemDict& original = OriginalSceneData[map];
    InsertionMap<int, int>& counts = OriginalItemDataNum[map];
    ItemDict& placed = SceneDataDic[map];

    // Counts an item under its own id and under each of its division items: an item 10 with
    // divisions 11 and 12 adds one to 10, 11 and 12. It is called for layout items only, so the
    // figures describe the starting map and not the present one.
    auto count = [&counts](const ::ItemData& item) {
      counts[item.itd] += 1;
      if (auto res = CSVResource_info::GetResource_info(item.itd))
        for (int division : res->divisionItems) counts[division] += 1;
    };

    if (!firstLogin) {
      // The server's copy first: it wins over the layout.
      if (const ::SceneData* server = SceneData.find(map)) {
        for (const std::string& text : server->value) {
          std::string why;
          auto item = ::ItemData::FromJson(text, &why);
          if (!item) {
            // One unreadable entry: the rest of the map still loads.
            engine::Debug::LogError("UserData Load error: map " + std::to_string(map) + ": " + why);
            continue;
          }
          // A progress of -1 is accepted without a warning; only values below it are reported.
          if (item->n < 0 || item->l < 0 || item->p < -1)
            engine::Debug::LogWarning("Scene item " + std::to_string(item->ind) + " of map " + std::to_string(map) +
                                      " has a negative count, layer or progress (" + text + "); kept as saved");
          placed.Set(item->ind, std::make_shared<::ItemData>(*item));
        }
      }
      for (const ItemDataPtr& item : layout) {
        OriginalItemData.Set(item->ind, item);
        original.Set(item->ind, item);
        count(*item);
        // The original records and counts above include items that are skipped here. With layout
        // items 1, 2 and 3, where 2 is deleted and 3 is in the server's copy, all three are
        // counted but only 1 is placed from the layout. Keep the order of the tests:
        // CheckAndDelectMapRole is also called for items the server's copy already holds.
        if (deleted.count(item->ind) || item->CheckAndDelectMapRole() || placed.contains(item->ind)) continue;
        placed.Set(item->ind, item);
      }
    } else {
      // The whole layout is placed, without consulting the server's copy or the delete list. The
      // original and placed dictionaries share one object per item, so a change made through one
      // shows in the other.
      for (const ItemDataPtr& item : layout) {
        original.Set(item->ind, item);
        count(*item);
        placed.Set(item->ind, item);
        OriginalItemData.Set(item->ind, item);
      }
    }
    // Items are registered only once the placed set is final, so a layout item that was deleted or
    // replaced by the server's copy is not added.
    for (const auto& [ind, item] : placed) AddOrUpdateItemData(true, false, item, false);
  }
}

void UserData::CreateJson(const ItemDataPtr& item, bool upload) {
  const int itd = item->itd;
  switch (RecordKindOf(CSVData_info::GetData_info(itd))) {
    case RecordKind::Producer: SaveProductorData(*item, ProductorJson(itd), upload); break;
    // A farm field's record is built from the placed item's ind, so each field has its own; the
    // other kinds use the item id.
    case RecordKind::FarmField: SaveFarmlandData(*item, FarmlandJson(item->ind), upload); break;
    case RecordKind::Canteen: SaveCanteenData(*item, CanteenJson(itd), upload); break;
    case RecordKind::ShipTrade: SaveTradeData(*item, TradeJson(itd), upload); break;
    case RecordKind::Altar: SaveAltarData(*item, AltarJson(itd), upload); break;
    case RecordKind::Building: SaveBuildData(*item, BuildJson(itd), upload); break;
    case RecordKind::None: break;
  }
}

void UserData::LoadJson(bool firstLogin) {
  if (firstLogin) {
    // A copy: saving a record never changes the item list, but stay safe.
    const std::vector<ItemDataPtr> items = ItemDataList;
    for (const ItemDataPtr& item : items)
      if (item) CreateJson(item, true);
    return;
  }
  auto ex = CSVEx_global::GetEx_global(0);
  // Keys below the threshold are item ids and the rest are ids of placed items. With a threshold
  // of 1000, key 300 is item 300, while key 1005 is looked up in ItemDataIdDic. Without the table
  // row the threshold is 0 and every key is looked up.
  const int threshold = ex ? ex->MinInstanceId : 0;
  // The loaders never change the record map, but iterate a copy anyway.
  const InsertionMap<int, std::string> records = ItemData;
  for (const auto& [key, text] : records) {
    if (key < 0) continue;
    int itemId = key;
    if (key >= threshold) {
      const int* placed = ItemDataIdDic.find(key);
      // The item is not placed on a loaded map; its record is passed over here but stays in
      // ItemData.
      if (!placed) continue;
      itemId = *placed;
    }
    if (itemId < 0) continue;
    switch (RecordKindOf(CSVData_info::GetData_info(itemId))) {
      // The item id only selects the loader, which is given the original key.
      case RecordKind::Producer: LoadProductorJson(key, text); break;
      case RecordKind::FarmField: LoadFarmlandJson(key, text); break;
      case RecordKind::Canteen: LoadCanteenJson(key, text); break;
      case RecordKind::ShipTrade: LoadTradeJson(key, text); break;
      case RecordKind::Altar: LoadAltarJson(key, text); break;
      case RecordKind::Building: LoadBuildJson(key, text); break;
      case RecordKind::None: break;
    }
  }
}

void UserData::LoadAchieveJson(bool firstLogin) {
  auto stored = GetDetailJson("achieve");
  // A missing or empty record on a later login is rebuilt from the defaults as well, and saved.
  if (firstLogin || !stored || stored->empty()) {
    AchieveJsonDic.clear();
    if (auto all = CSVAchieve_info::GetAllDic(true)) {
      const std::string text = AchieveJson().ToJson().value_or("{}");
      for (const auto& [key, row] : *all)
        if (row) AchieveJsonDic.Set(row->id, text);
    }
    SaveAchieveJson();
    return;
  }
  AchieveJsonDic.clear();
  std::string error;
  // After a failed read the pairs before the bad one remain in use, and nothing is saved from
  // here.
  if (!ReadRecordPairs(*stored, AchieveJsonDic, error)) engine::Debug::LogError("LoadAchieveJson error:" + error);
}

void UserData::LoadMissionJson(bool firstLogin) {
  auto stored = GetDetailJson("mission");
  if (!firstLogin && stored && !stored->empty()) {
    MissionJsonDic.clear();
    std::string error;
    if (!ReadRecordPairs(*stored, MissionJsonDic, error)) engine::Debug::LogError("LoadMissionJson error:" + error);
    return;
  }
  MissionJsonDic.clear();
  const std::string text = MissionJson().ToJson().value_or("{}");
  // The default set has the ids 0 to 5, all starting from the same text.
  for (int id = 0; id < 6; ++id) MissionJsonDic.Set(id, text);
  SaveMissionJson();
}

void UserData::InitSendPowerData() {
  if (auto stored = GetDetailJson("sendPower")) {
    std::vector<std::string> parts = Split(*stored, '~');
    if (parts.size() != 2) return;
    auto count = ZVK::NumberText::ParseInteger<int>(parts[0]);
    auto stamp = ZVK::NumberText::ParseDouble(parts[1]);
    // An unreadable record counts as one from an earlier day.
    if (count && stamp) {
      CurSendPowerCount = *count;
      // The stored count stands while its stamp is from the current day; otherwise control falls
      // through to the reset below, which replaces the count just read.
      if (!ZVK::TimeUtil::CheckDayDiff(*stamp)) return;
    }
  }
  SetDetailJson("sendPower", "0~" + playerdata::DoubleText(ZVK::TimeUtil::timestemp()), true);
  CurSendPowerCount = 0;
}

void UserData::DoInit() {
  isInit = true;
  // Guards against registering the handlers twice when DoInit runs again without a DoDestory
  // between. The listeners hold this object, so they must be removed before it goes away.
  if (!listening) {
    ZVK::EventManager& bus = ZVK::EventManager::Instance();
    bus.AddEventListener(EventDefine::RefreshVolumeMax, {this, &UserData::RefreshUserVolume});
    bus.AddEventListener(EventDefine::RefreshPowerMax, {this, &UserData::RefreshUserPowerMax});
    bus.AddEventListener(EventDefine::Block, {this, &UserData::BlockEvent});
    listening = true;
  }
  // Dropped directly and not through ClearBlock, so no broadcast is sent.
  curBlock.reset();
  DoInitInstanceId();
  LoadFreeProp();
}

void UserData::DoInitInstanceId() {
  // A missing row or a value that is not an integer gives 0.
  auto row = CSVGlobal::GetGlobal(80);
  MinInstanceId = row ? ZVK::NumberText::ParseInteger<int>(row->value).value_or(0) : 0;
}

void UserData::LoadFreeProp() {
  // Set to an empty dictionary before the text is read, so after this call it exists even when
  // nothing is stored; DoDestory returns it to unset.
  SpecialFreePropsDict.emplace();
  auto text = GetDetailJson("SpecialFreeItems");
  if (!text || text->empty()) return;
  if (auto dict = CSVManager::GetDictionary(*text, 1))
    for (const auto& [id, v] : *dict) SpecialFreePropsDict->Set(id, v);
}

// ---------------------------------------------------------------- task-chain state

bool UserData::SetTaskProcessJson(int processID, const std::string& json, bool send_msg) {
  // The local copy is updated whether or not the change is sent, and the result is true in both
  // cases.
  TaskData.Set(processID, json);
  if (send_msg) SendTaskData(processID, json);
  return true;
}

