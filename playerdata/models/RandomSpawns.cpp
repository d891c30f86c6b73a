/*
 * Keeps map items that respawn on a timer. On a level-up event InitTimerManager makes a timer for
 * each table row the player now qualifies for, restores or spawns its items and files it under its
 * map. Update then checks the current map's timers once per second, and an expired one removes its
 * items and spawns again. Finding free cells, placing and removing go through callbacks on
 * TimerManager, which must be set for items to appear.
 */
#include "playerdata/models/RandomSpawns.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/device/Log.h"
#include "framework/core/EventDefine.h"
#include "playerdata/models/ModelTools.h"
#include "playerdata/records/DataTools.h"
#include "playerdata/store/UserData.h"
#include "tables/CSVArea_info.h"
#include "tables/CSVRandom_resource.h"

using playerdata::models::Now;

RandResData::RandResData(const std::string& _data) { StringToData(_data); }

void RandResData::StringToData(const std::string& _data) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(_data);
  while (std::getline(in, part, '~')) parts.push_back(part);
  // The text reads area~item~start~ids, with the ids joined by underscores: 3~12~500~41_42 holds
  // items 41 and 42. Missing parts become 0 or an empty list.
  AreaID = parts.size() > 0 ? playerdata::models::ParseInt(parts[0]) : 0;
  ItemID = parts.size() > 1 ? playerdata::models::ParseInt(parts[1]) : 0;
  Start_time = parts.size() > 2 ? std::strtod(parts[2].c_str(), nullptr) : 0;
  InsID.clear();
  if (parts.size() > 3 && !parts[3].empty()) {
    std::istringstream ids(parts[3]);
    while (std::getline(ids, part, '_'))
      if (!part.empty()) InsID.push_back(playerdata::models::ParseInt(part));
  }
  resInfo = CSVRandom_resource::GetRandom_resource(AreaID, ItemID);
}

std::string RandResData::DataToString() const {
  std::string out = std::to_string(AreaID) + "~" + std::to_string(ItemID) + "~" + playerdata::DoubleText(Start_time) + "~";
  for (std::size_t i = 0; i < InsID.size(); ++i) {
    if (i) out += "_";
    out += std::to_string(InsID[i]);
  }
  return out;
}

std::string RandResData::DataId() const { return std::to_string(AreaID) + "_" + std::to_string(ItemID); }

void RandResData::InitRandomResItem() {
  if (!resInfo) {
    engine::Debug::LogError("resInfo == null");
    return;
  }
  std::optional<std::vector<SpawnCell>> free;
  if (TimerManager::refreshAreaFreeNodes) free = TimerManager::refreshAreaFreeNodes(AreaID);
  if (!free) return;
  // A timer restored with ids counts as already spawned, so only an empty one places items.
  if (InsID.empty()) {
    // RandomRange leaves out its upper end, so 2 and 5 give 2 to 4, and equal bounds are taken as
    // they are.
    const int n = resInfo->gen_num == resInfo->gen_numMax ? resInfo->gen_num
                                                          : DataTools::RandomRange(resInfo->gen_num, resInfo->gen_numMax);
    for (int k = 0; k < n && !free->empty(); ++k) {
      const int count = static_cast<int>(free->size());
      const int at = count > 1 ? DataTools::RandomRange(0, count - 1) : 0;
      std::optional<std::pair<int, std::vector<SpawnCell>>> placed;
      if (TimerManager::addItem) placed = TimerManager::addItem(ItemID, (*free)[static_cast<std::size_t>(at)]);
      if (!placed) {
        engine::Debug::LogError("baseitem == null");
        // A failed placement still uses up one of the n tries.
        continue;
      }
      // The new item's cells come off the list so that the next one is not put on top of it.
      for (const SpawnCell& c : placed->second) free->erase(std::remove(free->begin(), free->end(), c), free->end());
      InsID.push_back(placed->first);
    }
  }
  UserData::Instance().SaveRandomItemData(*this);
}

void RandResData::RefreshTimer() {
  if (!resInfo) return;
  // With no items held, the stored text is read again and may bring ids in; without ids there is
  // nothing to replace.
  if (InsID.empty()) {
    auto stored = UserData::Instance().GetRandomItemData(resInfo->data_id);
    if (!stored) return;
    StringToData(*stored);
    if (InsID.empty()) return;
  }
  if (Start_time == 0) return;
  // With gen_time 60 and 50 s elapsed, 10 remain; at 0 or below the items are replaced.
  if (resInfo->gen_time - (Now() - Start_time) <= 0) TimersOverResetResItem();
}

void RandResData::TimersOverResetResItem() {
  if (!resInfo) return;
  for (int ins : InsID)
    if (TimerManager::removeItem) TimerManager::removeItem(ins);
  // InitRandomResItem spawns only into an empty list and saves the start time, so both are set
  // before it is called.
  InsID.clear();
  Start_time = Now();
  InitRandomResItem();
}

TimerManager* TimerManager::Instance = nullptr;

TimerManager::TimerManager() { Instance = this; }

TimerManager::~TimerManager() {
  // The key, this and 0, has to match the one Start registered with; the function itself is not
  // needed for removal.
  if (listening_)
    ZVK::EventManager::Instance().RemoveEventListener(EventDefine::LevelUp,
                                                      ZVK::EventManager::EventDelegate::Keyed(this, 0, [](const ZVK::EventArgs&) {}));
  if (Instance == this) Instance = nullptr;
}

void TimerManager::Start() {
  if (!listening_) {
    ZVK::EventManager::Instance().AddEventListener(
        EventDefine::LevelUp,
        ZVK::EventManager::EventDelegate::Keyed(this, 0, [this](const ZVK::EventArgs& a) { InitTimerManager(a); }));
    listening_ = true;
  }
  // -1 lets the first Update through even in second 0.
  oldTime = -1;
  ts = Now();
}

void TimerManager::Update() {
  const int w = static_cast<int>(std::trunc(Now() - ts));
  if (oldTime != -1 && oldTime == w) return;
  oldTime = w;
  UpdateTimer();
}

void TimerManager::UpdateTimer() {
  auto it = SortedAreaItemDict.find(UserData::Instance().CurMapId);
  if (it == SortedAreaItemDict.end()) return;
  // A tick may add timers (it never does today), so walk a copy.
  auto timers = it->second;
  for (auto& timer : timers) timer->RefreshTimer();
}

void TimerManager::InitTimerManager(const ZVK::EventArgs&) {
  UserData& store = UserData::Instance();
  if (auto rows = CSVRandom_resource::GetAllDic(true)) {
    for (const auto& [key, row] : *rows) {
      if (!row || !store.CheckCurMapArea(row->area_id) || !store.CheckCurAreaId(row->area_id)) continue;
      // Rows that already have a timer are skipped, so a repeated level-up adds only newly reached
      // ones.
      if (UserData::Level() < row->gen_level || AllTimerDict.count(row->data_id)) continue;
      auto stored = store.GetRandomItemData(row->data_id);
      // A row with no stored text starts now with an empty id list, which makes InitRandomResItem
      // spawn its items.
      std::string text = stored && !stored->empty()
                             ? *stored
                             : std::to_string(row->area_id) + "~" + std::to_string(row->item_id) + "~" +
                                   playerdata::DoubleText(Now()) + "~";
      auto timer = std::make_shared<RandResData>(text);
      AllTimerDict[row->data_id] = timer;
      timer->InitRandomResItem();
    }
  }
  if (auto areas = CSVArea_info::GetAllDic(true)) {
    for (const auto& [key, row] : *areas) {
      if (!row) continue;
      auto& list = SortedAreaItemDict[row->map_id];
      // This goes over all timers on each event, so the find keeps one from being listed twice.
      for (const auto& [id, timer] : AllTimerDict)
        if (timer->AreaID == row->area_id && std::find(list.begin(), list.end(), timer) == list.end())
          list.push_back(timer);
    }
  }
}
