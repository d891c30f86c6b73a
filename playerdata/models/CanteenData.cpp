/*
 * Runs the canteen's shared meal, and its own part of loading, upgrading and saving. StartEatFood
 * stores the foods and the energy and gathers the characters that accept; their finish callbacks
 * lead to RefreshEating, which calls EndEating once nobody is still eating. isEating gates that
 * path, so a meal pays only once. The energy each food offers depends on the canteen row of the
 * current level, so loading and upgrading both rebuild it.
 */
#include "playerdata/models/CanteenData.h"

#include <algorithm>

#include "framework/core/EventDefine.h"
#include "framework/core/EventManager.h"
#include "playerdata/models/ModelTools.h"
#include "playerdata/records/DataTools.h"
#include "playerdata/store/UserData.h"
#include "tables/CSVBuild_info.h"
#include "tables/CSVCanteen_info.h"
#include "tables/CSVData_info.h"
#include "tables/CSVItem_info.h"
#include "tables/CSVPickup_info.h"
#include "tables/CSVRole_info.h"

void CanteenData::DoInit(int _id, const CanteenJson& js, IModelItem* bis) {
  lv = js.lv;
  uplv = js.uplv;
  uplv_st = js.uplv_st;
  baseItem = bis;
  id = _id;
  curEatingRoles.clear();
  eat_finish_reward_num = 0;
  eat_finish_reward_table.reset();
  isEating = false;
  CSVBuildInfo = CSVBuild_info::GetBuild_info(id, lv);
  CSVCanteenInfo = CSVCanteen_info::GetCanteen_info(id, lv);
  reward_list = Reward(false, 1, -1).value_or(IntDict{});
  InitUpgradeMaterials(js.up_d);
  if (baseItem) baseItem->RefreshSpriteState(lv);
  EndEating();
}

// Maps food ids to the energy their pick-up rolls. A food is left out when it is still locked,
// lacks an item or pick-up row, or rolls no kPower; for a food listed twice the later roll wins.
// Nothing left gives nullopt, which the callers here turn into an empty list.
std::optional<IntDict> CanteenData::Reward(bool, int item_lucky, int num_lucky) const {
  if (!CSVCanteenInfo) return std::nullopt;
  const int lock = playerdata::models::EditorLockLevel();
  IntDict out;
  for (int food : CSVCanteenInfo->foodList) {
    auto data = CSVData_info::GetData_info(food);
    // With a lock level of 5, a food that unlocks at 5 stays and one that unlocks at 6 is dropped.
    if (!data || data->data_unlock_level > lock) continue;
    auto item = CSVItem_info::GetItem_info(food);
    if (!item || item->pickup_on_destroy.empty() || !CSVPickup_info::GetPickup_info(item->pickup_id_on_destroy))
      continue;
    auto roll = DataTools::GetPickUpReward(item->pickup_id_on_destroy, item_lucky, num_lucky);
    const int* energy = roll ? roll->find(UserData::kPower) : nullptr;
    if (!energy) continue;
    if (int* have = out.find(food)) *have = *energy;
    else out.insert(food, *energy);
  }
  if (out.empty()) return std::nullopt;
  return out;
}

void CanteenData::StartEatFood(const IntDict& table, int energy) {
  if (clearCollectQueue) clearCollectQueue();
  ModelServices::StopAll(false);
  ModelServices::Sound(false, 100038);
  eat_finish_reward_num = energy;
  eat_finish_reward_table = table;
  curEatingRoles.clear();
  std::vector<ICanteenEater*> roles;
  if (getAllRoles) roles = getAllRoles();
  for (ICanteenEater* role : roles) {
    if (!role) continue;
    auto row = CSVRole_info::GetRole_info(role->RoleId());
    if (!row || row->eat_lock >= 1) continue;
    // Runs before the meal is offered, so it also hits a character that then refuses.
    role->EndTask(true);
    // The callback holds a plain pointer to this canteen, which therefore has to outlive the meal.
    if (role->StartEat(baseItem, [this] { RefreshEating(); })) curEatingRoles.push_back(role);
  }
  // Set only after the loop, so a callback fired from inside StartEat is ignored. The
  // RefreshEating below catches that case, and with no eaters at all it ends the meal and pays at
  // once.
  isEating = true;
  ZVK::EventManager::Instance().Notify(EventDefine::CheckAchieve, 1002);
  RefreshEating();
}

void CanteenData::RefreshEating() {
  if (!isEating) return;
  for (ICanteenEater* role : curEatingRoles)
    if (role && role->IsEating()) return;
  EndEating();
}

void CanteenData::EndEating() {
  if (!isEating) return;
  UserData& store = UserData::Instance();
  // The foods were taken when the meal started (its action pays them).
  if (eat_finish_reward_table)
    for (const auto& [slot, food] : *eat_finish_reward_table)
      ZVK::EventManager::Instance().Notify(EventDefine::CheckTask, 6, food);
  if (eat_finish_reward_num > 0) {
    store.SetRewardValue(UserData::kPower, eat_finish_reward_num);
    IntDict fly;
    fly.insert(UserData::kPower, eat_finish_reward_num);
    if (baseItem) baseItem->FlyRewardIcons(fly);
  }
  ModelServices::Sound(true, 100008);
  ModelServices::StopAll(false);
  ModelServices::Sound(false, 100001);
  isEating = false;
  curEatingRoles.clear();
  eat_finish_reward_table.reset();
}

void CanteenData::ClickUpGrade() {
  if (baseItem) baseItem->OpenUpgradeScreen();
}

void CanteenData::UpGrade() {
  // The base goes first because the rows below are looked up by the level it leaves in lv.
  BuildData::UpGrade();
  CSVBuildInfo = CSVBuild_info::GetBuild_info(id, lv);
  CSVCanteenInfo = CSVCanteen_info::GetCanteen_info(id, lv);
  reward_list = Reward(false, 1, -1).value_or(IntDict{});
}

bool CanteenData::CheckProductExist(int _id) const {
  if (!CSVCanteenInfo || CSVCanteenInfo->foodList.empty()) return false;
  const auto& list = CSVCanteenInfo->foodList;
  return std::find(list.begin(), list.end(), _id) != list.end();
}

CanteenJson CanteenData::ToCanteenJson() const {
  CanteenJson js;
  js.lv = lv;
  js.uplv = uplv;
  js.uplv_st = uplv_st;
  js.up_d = UpDText();
  return js;
}

void CanteenData::Save() {
  if (!baseItem) return;
  UserData::Instance().SaveCanteenData(baseItem->Data(), ToCanteenJson(), true);
}
