/*
 * Drives a building's two timers, upgrade and production, from saved start times and the table row
 * of its level. DoInit restores the record and lets Property prepare the type's behaviour;
 * DoUpdate then runs Produce for types 6, 8 and 9 and BuildingUpdate for the upgrade. A finished
 * upgrade or a downgrade changes lv and CSVBuildInfo together, resets the material marks and calls
 * Property again. In uplv, 1 means upgrading; in p_state, 1 means the timer runs and 2 that a
 * product waits for GetProduct. Save writes the whole record through the map item.
 */
#include "playerdata/models/BuildData.h"

#include <cmath>
#include <exception>

#include "engine/device/Log.h"
#include "framework/core/EventDefine.h"
#include "framework/core/EventManager.h"
#include "playerdata/models/ModelTools.h"
#include "playerdata/records/DataTools.h"
#include "playerdata/store/UserData.h"
#include "tables/CSVBuild_info.h"
#include "tables/CSVData_info.h"
#include "tables/CSVPickup_info.h"
#include "tables/CSVTips_info.h"

using playerdata::models::Now;

namespace {
ZVK::EventManager& Bus() { return ZVK::EventManager::Instance(); }

std::string Replace(std::string text, const std::string& key, const std::string& value) {
  // The search resumes behind the inserted text, so a value that contains the key is not replaced
  // again. The key must not be empty.
  for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
    text.replace(at, key.size(), value);
  return text;
}

std::string TipText(int id) {
  auto row = CSVTips_info::GetTips_info(id);
  return row ? row->msg : std::string();
}
}  // namespace

int BuildData::PropertyType() const { return CSVBuildInfo ? CSVBuildInfo->propertyType : 0; }
bool BuildData::HasCurProperty() const { return CSVBuildInfo && !CSVBuildInfo->curProperty.empty(); }
int BuildData::CurPropertyInt() const {
  return CSVBuildInfo ? playerdata::models::ParseInt(CSVBuildInfo->curProperty, 0) : 0;
}
bool BuildData::isAutoProductor() const {
  const int t = PropertyType();
  return t == 6 || t == 8 || t == 9;
}

void BuildData::ReadFootprint() {
  if (!CSVBuildInfo || !baseItem) return;
  auto pairs = CSVManager::GetList(CSVBuildInfo->grid, 0);
  if (pairs && !pairs->empty()) baseItem->SetFootprint(pairs->front().first, pairs->front().second);
}

void BuildData::ResetUpgradeMaterials() {
  auto dic = GetUpgradeDic();
  if (!dic || dic->empty()) return;
  up_d.clear();
  for (const auto& [material, n] : *dic) up_d.Set(material, 0);
}

void BuildData::InitUpgradeMaterials(const UpgradeMaterials& stored) {
  // Saved marks win over the table. An entry such as "12" with the value "x" parses to -1 and is
  // skipped with a log line, while the others are kept.
  up_d.clear();
  if (!stored.empty()) {
    for (const auto& [k, v] : stored) {
      const int key = playerdata::models::ParseInt(k, -1);
      const int value = playerdata::models::ParseInt(v, -1);
      if (key < 0 || value < 0) {
        engine::Debug::LogError("BuildData: skipped upgrade material " + k + "=" + v + " of building " +
                                std::to_string(id));
        continue;
      }
      up_d.Set(key, value);
    }
    return;
  }
  auto dic = GetUpgradeDic();
  if (dic && !dic->empty()) {
    for (const auto& [material, n] : *dic) up_d.Set(material, 0);
    Save();
  }
}

void BuildData::DoInit(int _id, const BuildJson& js, IModelItem* bis) {
  p_st = js.p_st;
  p_state = js.p_state;
  finshed_p_count = js.finshed_p_count;
  finshed_p_time = js.finshed_p_time;
  lv = js.lv;
  uplv = js.uplv;
  uplv_st = js.uplv_st;
  baseItem = bis;
  id = _id;
  up_d.clear();
  CSVBuildInfo = CSVBuild_info::GetBuild_info(id, lv);
  ReadFootprint();
  if (baseItem) baseItem->RefreshSpriteState(lv);
  InitUpgradeMaterials(js.up_d);
  Property(0);
}

std::optional<IntDict> BuildData::GetUpgradeDic() const {
  if (!CSVBuildInfo) return std::nullopt;
  IntDict dic;
  const auto& row = *CSVBuildInfo;
  // An empty result means no next level, or item and amount lists that do not pair up; nullopt
  // means no table row at all.
  if (row.nextlevel <= 0 || row.item.empty() || row.item.size() != row.q.size()) return dic;
  for (std::size_t i = 0; i < row.item.size(); ++i) {
    // A material listed twice is summed: amounts 2 and 3 become a need of 5.
    if (int* have = dic.find(row.item[i])) *have += row.q[i];
    else dic.insert(row.item[i], row.q[i]);
  }
  return dic;
}

// state tells why it runs: 0 on load, 1 after an upgrade, 2 after a downgrade.
void BuildData::Property(int state) {
  if (!CSVBuildInfo) {
    engine::Debug::LogError("BaseItemData CSVBuildInfo == null " + std::to_string(id) + " " + std::to_string(lv));
    return;
  }
  if (CSVBuildInfo->bonus_pickup != 0) productInfo = CSVPickup_info::GetPickup_info(CSVBuildInfo->bonus_pickup);
  const int type = PropertyType();
  auto keepOrNow = [this] {
    // A saved start is kept, so time that passed while the game was closed counts towards the
    // product.
    if (p_st <= 0) p_st = Now();
    old_p_st = static_cast<float>(p_st);
  };
  switch (type) {
    case 2:
      if (state != 0) Bus().NotifyEvent(EventDefine::RefreshPowerMax);
      break;
    case 4:
      if (state != 0) Bus().NotifyEvent(EventDefine::RefreshVolumeMax);
      break;
    case 6:
      // At its cap type 6 leaves the timer alone until GetProduct empties the count.
      if (CSVBuildInfo->bonus_pickup != 0 && HasCurProperty() && finshed_p_count < CurPropertyInt()) {
        if (p_state == 0 || p_state == 1) p_state = 1;
        keepOrNow();
      }
      break;
    case 8:
      if (p_state == 0 || p_state == 1) p_state = 1;
      keepOrNow();
      break;
    case 9:
      // Type 9 starts a fresh timer after a downgrade; after an upgrade (state 1) nothing happens
      // here, because UpGrade calls ForceFinish, which makes a product ready.
      if (state == 2) {
        p_state = 1;
        p_st = Now();
        old_p_st = static_cast<float>(p_st);
      } else if (state == 0) {
        keepOrNow();
      }
      break;
    default: return;
  }
  if ((type == 6 || type == 8 || type == 9) && p_state == 2 && baseItem) baseItem->ShowAutoProductSprite("");
}

void BuildData::DoUpdate(bool isForceUpDate) {
  if (!CSVBuildInfo || !baseItem || baseItem->Progress() != 10) return;
  if (isAutoProductor()) Produce(isForceUpDate, false);
  BuildingUpdate(isForceUpDate);
}

void BuildData::BuildingUpdate(bool isForceUpDate) {
  if (uplv < 1 || !CSVBuildInfo) return;
  const double elapsed = Now() - uplv_st;
  const int whole = static_cast<int>(elapsed);
  const double left = CSVBuildInfo->build_time - elapsed;
  // Redraws once per whole second and not while the item is selected, unless forced. With a
  // build_time of 300 and 120.5 seconds gone, the price is for 179.5.
  if (uplv == 1 && baseItem && (isForceUpDate || (!baseItem->IsSelected() && whole != old_uplv_st))) {
    old_uplv_st = whole;
    baseItem->ShowTimerSprite(playerdata::models::TimeText(left), playerdata::models::QuickFinishPrice(left));
  }
  if (uplv > 1 && baseItem) {
    baseItem->HideAutoProductSprite();
    baseItem->HideTimerSprite();
  }
  if (elapsed >= CSVBuildInfo->build_time) UpGrade();
}

void BuildData::StartUpGrade() {
  if (isAutoProductor() && baseItem) baseItem->HideAutoProductSprite();
  // Must be set before UpGrade, which returns unless uplv is 1.
  uplv = 1;
  uplv_st = Now();
  if (UpgradesAtOnce()) {
    UpGrade();
    return;
  }
  Save();
  DoUpdate(true);
}

void BuildData::UpGrade() {
  if (uplv != 1) return;
  ModelServices::Sound(true, 100018);
  if (baseItem) baseItem->HideTimerSprite();
  if (CSVBuildInfo && CSVBuildInfo->nextlevel != 0) lv = CSVBuildInfo->nextlevel;
  uplv = 0;
  uplv_st = Now();
  // Read after lv changes and before the materials are reset, since GetUpgradeDic takes the needs
  // from this row.
  CSVBuildInfo = CSVBuild_info::GetBuild_info(id, lv);
  ResetUpgradeMaterials();
  if (baseItem) baseItem->RefreshSpriteState(lv);
  // The quests read the level from the saved record: it must hold the new one.
  Save();
  Bus().Notify(EventDefine::CheckAchieve, 1003);
  Bus().Notify(EventDefine::CheckTask, 2);
  Property(1);
  // Cleared before ForceFinish, so a product finished there is the first of the new level.
  finshed_p_count = 0;
  finshed_p_time = 0;
  if (isAutoProductor()) ForceFinish();
  Save();
}

void BuildData::ForceFinish() {
  if (!productInfo || !CSVBuildInfo) return;
  switch (PropertyType()) {
    case 9: ProduceFinish(); break;
    case 8:
      // Moving the start back makes the timer look complete: with a start of 10000 and a
      // time_to_bonus of 600 it becomes 9400, and the next Produce in p_state 1 finishes the
      // product.
      p_st -= CSVBuildInfo->time_to_bonus;
      Save();
      break;
    default: break;
  }
}

void BuildData::Produce(bool isForceUpDate, bool isShowAutopProductSprite) {
  // Production pauses during an upgrade, but p_st is not moved, so the time spent upgrading still
  // counts when types 6 and 8 resume.
  if (uplv == 1 || !CSVBuildInfo || !isAutoProductor() || !productInfo || p_state != 1) return;
  const int type = PropertyType();
  if (type == 6 && HasCurProperty()) {
    if (finshed_p_count >= CurPropertyInt()) {
      if (baseItem) baseItem->ShowAutoProductSprite("");
      return;
    }
    // Type 6 ignores the argument: the sprite is shown only when there is something to collect,
    // otherwise just refreshed.
    isShowAutopProductSprite = finshed_p_count > 0;
  } else if (type == 8 && HasCurProperty() && finshed_p_count >= CurPropertyInt()) {
    if (baseItem) baseItem->ShowAutoProductSprite("");
    return;
  }
  const double elapsed = Now() - p_st;
  const std::string text = playerdata::models::TimeText(CSVBuildInfo->time_to_bonus - elapsed);
  const float whole = static_cast<float>(std::floor(elapsed));
  if (isForceUpDate || whole != old_p_st) {
    if (baseItem) {
      if (isShowAutopProductSprite) baseItem->ShowAutoProductSprite(text);
      else baseItem->RefreshAutoProductSprite(text);
    }
    old_p_st = whole;
  }
  if (elapsed >= CSVBuildInfo->time_to_bonus) {
    // Types 6 and 8 yield a product when the time is up; for type 9 the time running out ends the
    // cycle with p_state 0.
    if (type == 6 || type == 8) {
      ProduceFinish();
    } else {
      p_state = 0;
      if (baseItem) baseItem->HideAutoProductSprite();
    }
  }
}

void BuildData::ProduceFinish() {
  if (!productInfo || !CSVBuildInfo) return;
  const int type = PropertyType();
  if (type == 6) {
    // Type 6 goes straight on with the next unit. The timer restarts from now, so 150 seconds at a
    // time_to_bonus of 60 give one unit, not two.
    p_state = 1;
    p_st = Now();
  } else if (type == 9) {
    p_state = 2;
    p_st = Now();
  } else if (type == 8) {
    p_state = 2;
  } else {
    return;
  }
  if (HasCurProperty() && finshed_p_count <= CurPropertyInt()) ++finshed_p_count;
  // Counted only for rows with a timecost; DownGradeBuilding compares this count with it.
  if (CSVBuildInfo->timecost >= 1) ++finshed_p_time;
  if (baseItem) baseItem->ShowAutoProductSprite("");
  Save();
}

void BuildData::GetProduct() {
  if (!productInfo || !isAutoProductor()) return;
  const int type = PropertyType();
  if (type == 6 ? finshed_p_count <= 0 : p_state != 2) return;
  if (baseItem) baseItem->HideAutoProductSprite();
  std::optional<IntDict> reward;
  if (type == 6) {
    const int q = playerdata::models::ParseInt(productInfo->q, 0);
    // A dropped_item of 101 with q 5 and 3 finished units gives "101_15".
    reward = CSVManager::GetDictionary(productInfo->dropped_item + "_" + std::to_string(q * finshed_p_count), 1);
  } else {
    reward = DataTools::GetPickUpReward(productInfo->id, 0, 0);
  }
  if (reward && !reward->empty()) {
    UserData::Instance().SetRewardValue(reward);
    if (baseItem) baseItem->FlyRewardIcons(*reward);
  }
  // Comes after the reward, because a downgrade calls Property, which may point productInfo at
  // another row.
  DownGradeBuilding();
  p_st = Now();
  p_state = 1;
  finshed_p_count = 0;
  DoUpdate(true);
  if (type == 8 || type == 9) Produce(true, true);
  Save();
}

void BuildData::DownGradeBuilding() {
  // With a timecost of 3, the level drops at the first collection after three products are
  // counted; a target below 1 turns this off.
  if (!CSVBuildInfo || CSVBuildInfo->downgrade_to_level < 1 || finshed_p_time < CSVBuildInfo->timecost) return;
  ModelServices::Sound(true, 100018);
  if (baseItem) baseItem->HideTimerSprite();
  lv = CSVBuildInfo->downgrade_to_level;
  uplv = 0;
  uplv_st = Now();
  CSVBuildInfo = CSVBuild_info::GetBuild_info(id, lv);
  ResetUpgradeMaterials();
  if (baseItem) baseItem->RefreshSpriteState(lv);
  Property(2);
  finshed_p_time = 0;
  Save();
}

// True means the tap was used up to show the running timer; type 8 does so only at its highest
// level.
bool BuildData::CheckAutoProducterTapUp() {
  const int type = PropertyType();
  if ((type == 9 || (type == 8 && CheckIsMaxLevel())) && p_state == 1) {
    Produce(true, true);
    return true;
  }
  return false;
}

float BuildData::GetCurTimeLeast() const {
  if (uplv != 1 || !CSVBuildInfo) return -1;
  return static_cast<float>(CSVBuildInfo->build_time - (Now() - uplv_st));
}

std::string BuildData::GetUpGradeLeastTime() const { return playerdata::models::TimeText(Now() - uplv_st); }

bool BuildData::CheckIsMaxLevel() const {
  if (!CSVBuildInfo) return true;
  return CSVBuild_info::GetBuild_info(id, CSVBuildInfo->nextlevel) == nullptr;
}

bool BuildData::CheckCanUpGrade() const {
  if (!CSVBuildInfo || CSVBuildInfo->nextlevel <= 0) return false;
  if (CSVBuildInfo->unlock_level > playerdata::models::EditorLockLevel()) return false;
  return UserData::Level() >= CSVBuildInfo->unlock_level;
}

// Returns 1 when the upgrade may go ahead, otherwise 1010 for no further level and 1012 for a
// player level that is too low. The level cap is tested first, so 1010 wins when both apply.
int BuildData::CheckCanUpGradeForStoreBox() const {
  if (!CSVBuildInfo) return 1010;
  const auto& row = *CSVBuildInfo;
  if (row.nextlevel == 0 || row.unlock_level > playerdata::models::EditorLockLevel() ||
      (row.nextlevel < 0 && lv == row.level))
    return 1010;
  if (UserData::Level() < row.unlock_level) return 1012;
  return 1;
}

bool BuildData::CheckIsUnlock() const {
  auto row = CSVData_info::GetData_info(baseItem ? baseItem->Data().itd : id);
  return row && UserData::Level() >= row->data_unlock_level;
}

bool BuildData::CheckIsCanShowUpdateUI() {
  if (!CSVBuildInfo || CSVBuildInfo->nextlevel < 1) {
    ModelServices::Tip(1515, TipText(1515));
    return false;
  }
  if (UserData::Level() >= CSVBuildInfo->unlock_level) return true;
  std::string text = Replace(TipText(1518), "#level#", std::to_string(CSVBuildInfo->unlock_level));
  ModelServices::Tip(1518, Replace(text, "#name#", CSVBuildInfo->name));
  return false;
}

bool BuildData::GetDoneById(int material) const {
  const int* v = up_d.find(material);
  return v && *v == 1;
}

void BuildData::CollectDoneById(int material) {
  try {
    ModelServices::Sound(true, 100010);
    if (int* v = up_d.find(material)) *v = 1;
    Save();
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("CollectDoneById: ") + e.what());
  }
}

UpgradeMaterials BuildData::UpDText() const {
  UpgradeMaterials out;
  // Keys and values become text, the form InitUpgradeMaterials parses back.
  for (const auto& [k, v] : up_d) out.Set(std::to_string(k), std::to_string(v));
  return out;
}

BuildJson BuildData::ToBuildJson() const {
  BuildJson js;
  js.lv = lv;
  js.uplv = uplv;
  js.uplv_st = uplv_st;
  js.p_st = p_st;
  js.finshed_p_count = finshed_p_count;
  js.finshed_p_time = finshed_p_time;
  js.p_state = p_state;
  js.up_d = UpDText();
  return js;
}

void BuildData::Save() {
  // Without a map item there is no record to write to, so changes stay in memory.
  if (!baseItem) return;
  UserData::Instance().SaveBuildData(baseItem->Data(), ToBuildJson(), true);
}
