// Intake of the download at login, and the teardown at logout or on a lost
// connection.
#include <algorithm>
#include <unordered_set>

#include "engine/device/Log.h"
#include "framework/core/EventDefine.h"
#include "framework/utils/NumberText.h"
#include "net/client/NetManager.h"
#include "playerdata/store/SaveTool.h"
#include "playerdata/store/StoreInternal.h"
#include "playerdata/store/UserData.h"

using namespace playerdata::internal;

// ---------------------------------------------------------------- intake

void UserData::ProcessBaseDataData(const IntIntTable& tempBaseData) {
  // An empty table leaves the present values alone; any other replaces them as a whole, unlike the
  // detail, item and task tables below, which are merged.
  if (tempBaseData.empty()) return;
  InsertionMap<int, int> values;
  for (const auto& [id, value] : tempBaseData) values.Set(id, value);
  BaseData = std::move(values);
}

void UserData::ProcessDetailData(const StrStrTable& tempBaseData) {
  // Merged key by key: keys the table does not name keep their text, and an empty text is skipped,
  // so it cannot erase a stored one.
  for (const auto& [key, value] : tempBaseData)
    if (!value.empty()) DetailData.Set(key, value);
}

void UserData::ProcessItemDataData(const IntStrTable& tempBaseData) {
  for (const auto& [key, value] : tempBaseData)
    if (!value.empty()) ItemData.Set(key, value);
}

void UserData::ProcessTaskDataData(const IntStrTable& tempBaseData) {
  for (const auto& [key, value] : tempBaseData)
    if (!value.empty()) TaskData.Set(key, value);
}

void UserData::ProcessSceneData(int map_id, const IntStrTable& tempBaseData) {
  ::SceneData record(map_id);
  for (const auto& [ind, text] : tempBaseData) {
    // Skipped before either list grows, since ind and value are parallel and must stay the same
    // length.
    if (text.empty()) continue;
    record.ind.push_back(ind);
    record.value.push_back(text);
  }
  // Stored even when it has no entries, which marks the map as answered.
  SceneData.Set(map_id, std::move(record));
  // One request is out at a time; whatever map the reply names, the map we
  // asked for has been answered.
  if (askedSceneMap >= 0 && askedSceneMap != map_id && !SceneData.contains(askedSceneMap)) {
    engine::Debug::LogWarning("scene data asked for map " + std::to_string(askedSceneMap) + ", reply names map " +
                              std::to_string(map_id) + "; the asked map counts as empty");
    // If map 3 was asked for and the reply names map 5, 5 gets the data and 3 an empty record. A
    // record map 3 already had is kept.
    SceneData.Set(askedSceneMap, ::SceneData(askedSceneMap));
  }
  // -1 means that no request is open.
  askedSceneMap = -1;
}

void UserData::ProcessDelectData(int map_id, const std::vector<int32_t>& tempDelectData) {
  DelectDataDic.Set(map_id, tempDelectData);
  // DelectDataDic keeps the latest list per map, while DelectData gathers the ids of all maps
  // without repeats: {4, 7} with a reply of {7, 9, 9} becomes {4, 7, 9}. An id absent from a later
  // reply is not taken out of it.
  std::unordered_set<int> known(DelectData.begin(), DelectData.end());
  for (int id : tempDelectData)
    if (known.insert(id).second) DelectData.push_back(id);
  if (askedDelectMap >= 0 && askedDelectMap != map_id && !DelectDataDic.contains(askedDelectMap)) {
    engine::Debug::LogWarning("delete list asked for map " + std::to_string(askedDelectMap) + ", reply names map " +
                              std::to_string(map_id) + "; the asked map counts as empty");
    DelectDataDic.Set(askedDelectMap, {});
  }
  askedDelectMap = -1;
}

// ---------------------------------------------------------------- teardown

void UserData::DoDestory() {
  // Everything below is idempotent, so a second call changes nothing; it
  // also runs when the teardown comes before the initialisation (a lost
  // connection during the download), which must not leave that account's
  // downloaded data for the next one.
  isInit = false;
  // Uses the flag set in DoInit, so the listeners are removed only if they were added, and the
  // next DoInit can register them again.
  if (listening) {
    ZVK::EventManager& bus = ZVK::EventManager::Instance();
    bus.RemoveEventListener(EventDefine::RefreshVolumeMax, {this, &UserData::RefreshUserVolume});
    bus.RemoveEventListener(EventDefine::RefreshPowerMax, {this, &UserData::RefreshUserPowerMax});
    bus.RemoveEventListener(EventDefine::Block, {this, &UserData::BlockEvent});
    listening = false;
  }
  // No broadcast is sent here, unlike in ClearBlock.
  curBlock.reset();

  leads.clear();
  toolmans.clear();
  roles.clear();
  ProcessData.clear();
  pExcelDict.clear();

  BuildJsonDic.clear();
  ProductorJsonDic.clear();
  FarmlandJsonDic.clear();
  CanteenJsonDic.clear();
  TradeJsonDic.clear();
  AltarJsonDic.clear();
  TaskProcessJsonDic.clear();

  NetInit();
  Stop(saveIntervalCor);

  ClearMapItems();
  Stop(frameSceneSaveCor);
  Stop(frameAllSceneSaveCor);

  active_map_count = 1;
  activeMapCounted = false;
  curMapAreaId.clear();
  curMapUnLockAreaId.clear();
  curMapUnLockAreaType.clear();
  SpecialFreePropsDict.reset();

  // The detail, item and task intake merges into what is there, so entries left behind would mix
  // with the next login's download.
  BaseData.clear();
  DetailData.clear();
  ItemData.clear();
  TaskData.clear();
  SceneData.clear();
  DelectDataDic.clear();
  DelectData.clear();

  MissionJsonDic.clear();
  AchieveJsonDic.clear();
  EventActivelyDic.clear();
  CurSendPowerCount = 0;
  CurMapId = -1;
  // A reply still awaited is forgotten, so a later one is not matched against the old request.
  askedSceneMap = -1;
  askedDelectMap = -1;

  NetManager::Instance().ClearSession();
}

// ---------------------------------------------------------------- other fillers

void UserData::Reset() {
  // Only the base values and item records are emptied; tasks, details and scenes stay.
  BaseData.clear();
  ItemData.clear();
}

void UserData::LoadBase(int level, int diam) {
  // A negative argument means "leave unchanged", while 0 is a real value and is set and uploaded.
  if (level >= 0) SetValue(kLevel, level, true);
  if (diam >= 0) SetValue(kDiam, diam, true);
}

void UserData::LoadUser(const Save& save) {
  // Parsed first, applied after: a failure leaves the store as it was.
  auto toInt = [](const std::string& text) {
    auto v = ZVK::NumberText::ParseInteger<int>(text);
    // Caught at the end of LoadUser, where the text is logged; one bad key or base value rejects
    // the whole save.
    if (!v) throw std::invalid_argument("\"" + text + "\" is not an integer");
    return *v;
  };
  try {
    InsertionMap<int, int> base;
    for (const auto& [k, v] : save.BaseData) base.Set(toInt(k), toInt(v));
    InsertionMap<int, std::string> items;
    for (const auto& [k, v] : save.ItemData) items.Set(toInt(k), v);
    InsertionMap<int, std::string> tasks;
    for (const auto& [k, v] : save.TaskData) tasks.Set(toInt(k), v);

    // Each section replaces its counterpart completely, but an empty one is ignored: a save
    // without tasks keeps the present TaskData.
    if (!save.DelectData.empty()) DelectData = save.DelectData;
    if (!base.empty()) BaseData = std::move(base);
    if (!items.empty()) ItemData = std::move(items);
    if (!tasks.empty()) TaskData = std::move(tasks);
    if (!save.DetailData.empty()) DetailData = save.DetailData;
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("UserData Load error") + e.what());
  }
}

// Filed under the map named in the record, in the same dictionary that ProcessSceneData fills and
// LoadSceneJson reads.
void UserData::LoadScene(const ::SceneData& record) { SceneData.Set(record.map, record); }
