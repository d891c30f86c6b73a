/*
 * Drives one field from planting to harvest using the wall clock and the start time g_st. Seed
 * starts a growth, DoUpdate reports the remaining time and price and moves the picture through its
 * stages, Finish marks the field ripe, and Crop rolls the drop and empties it. Progress is
 * recomputed from g_st each time, so a loaded field catches up by itself. RefreshGrowInfo has to
 * run after g_id and g_st are set, because it derives the plant row, the duration and the finished
 * flag from them.
 */
#include "playerdata/models/FarmlandData.h"

#include <algorithm>
#include <cmath>

#include "framework/core/EventDefine.h"
#include "framework/core/EventManager.h"
#include "playerdata/models/ModelTools.h"
#include "playerdata/records/DataTools.h"
#include "playerdata/store/UserData.h"
#include "tables/CSVFarm_info.h"
#include "tables/CSVGlobal.h"
#include "tables/CSVPlant_info.h"

using playerdata::models::Now;

namespace {
ZVK::EventManager& Bus() { return ZVK::EventManager::Instance(); }
}  // namespace

// plantDic keeps the whole list of the farm row, while plants keeps just the entries with a plant
// row. Both stay empty when the field has no farm row.
void FarmlandData::ReadField() {
  csv_Farmland = CSVFarm_info::GetFarm_info(id);
  plantDic.clear();
  plants.clear();
  if (!csv_Farmland) return;
  if (auto dic = CSVManager::GetDictionary(csv_Farmland->produte, 1)) plantDic = *dic;
  for (const auto& [plant, n] : plantDic)
    if (CSVPlant_info::GetPlant_info(plant)) plants.insert(plant, n);
}

void FarmlandData::DoInit(int _id, const FarmlandJson& js, IModelItem* _baseitem) {
  baseItem = _baseitem;
  instanceId = baseItem ? baseItem->InstanceId() : js.ins_id;
  id = _id;
  g_st = js.g_st;
  g_id = js.g_id;
  grow = js.grow == 1;
  ReadField();
  RefreshGrowInfo();
  cur_sprite_dir = old_sprite_dir = grow ? 1 : 0;
  RefreshSprite();
  // Forced, so a field that ripened while the game was closed still reaches Finish and gets its
  // mature effect.
  DoUpdate(true);
  RefreshSprite();
}

void FarmlandData::RefreshGrowInfo() {
  if (!grow) return;
  csv_plant = CSVPlant_info::GetPlant_info(g_id);
  if (!csv_plant) return;
  product_state_sprite.clear();
  const std::string stages = playerdata::models::GlobalText(74);
  if (auto list = CSVManager::GetList(stages, 0)) product_state_sprite = *list;
  p_cost_time = csv_plant->growth_time;
  const double elapsed = Now() - g_st;
  is_grow_finish = p_cost_time <= elapsed;
  // Remembers the current second, so the next unforced update waits for a new one.
  old_dua = std::trunc(elapsed);
}

void FarmlandData::RefreshSprite() {
  if (!baseItem) return;
  baseItem->RefreshSpriteState(grow ? g_id : 0);
  baseItem->SetSpriteFacing(cur_sprite_dir);
}

void FarmlandData::DoUpdate(bool isforce) {
  if (!grow || !csv_plant) return;
  if (is_grow_finish && !isforce) return;
  const double elapsed = Now() - g_st;
  // Elapsed times of 12.4 and 12.9 both truncate to 12, so the second call stops below unless it
  // is forced.
  const double whole = std::trunc(elapsed);
  const bool changed = whole != old_dua;
  if (changed) old_dua = whole;
  if (!changed && !isforce) return;
  const double remaining = p_cost_time - elapsed;
  Bus().Notify(EventDefine::CurFarmlandUpdate, 2, instanceId, playerdata::models::TimeText(remaining));
  if (remaining <= 0) {
    Finish();
    return;
  }
  RefreshProductState(remaining);
  cur_diam = playerdata::models::QuickFinishPrice(remaining);
  Bus().Notify(EventDefine::CurFarmlandUpdate, 3, instanceId, cur_diam);
}

// Picks the last stage whose threshold the growth percentage has reached. With a cost of 200 and
// 50 seconds left the growth is 75 percent, so among thresholds 0, 50 and 100 the stage of 50 is
// chosen. The loop stops at the first larger threshold, so the list must be ascending. A zero cost
// counts as fully grown.
void FarmlandData::RefreshProductState(double least_time) {
  if (product_state_sprite.empty()) return;
  float ratio = p_cost_time > 0 ? static_cast<float>((p_cost_time - least_time) / p_cost_time) : 1.f;
  const float percent = ratio <= 0 ? 0.f : 100.f * std::clamp(ratio, 0.f, 1.f);
  int threshold = 0;
  for (const auto& [t, stage] : product_state_sprite) {
    if (t > percent) break;
    threshold = t;
  }
  for (const auto& [t, stage] : product_state_sprite)
    if (t == threshold) {
      cur_sprite_dir = stage;
      break;
    }
  // Redraws just when the stage rises, so the picture never steps back during a growth.
  if (old_sprite_dir < cur_sprite_dir) {
    RefreshSprite();
    old_sprite_dir = cur_sprite_dir;
  }
}

void FarmlandData::Finish() {
  ModelServices::Sound(true, 100030);
  is_grow_finish = true;
  // Checked first so that finishing again does not set the effect twice.
  if (baseItem && !baseItem->HasMatureEffect()) baseItem->SetMatureEffect(true);
  // Moved back so a finished field stays finished when it is loaded again.
  g_st -= p_cost_time + 50;
  RefreshProductState(0);
  if (baseItem) baseItem->ReleaseSelection();
  // Comes last so the record holds the shifted g_st. For a cost of 600 finished after 100 seconds,
  // elapsed becomes 750, which still counts as ripe on loading.
  Save();
}

void FarmlandData::Seed(int product_id) {
  if (grow) return;
  if (baseItem) baseItem->PlayEffect(400006);
  ModelServices::Sound(true, 100022);
  g_id = product_id;
  grow = true;
  g_st = Now();
  is_grow_finish = false;
  RefreshGrowInfo();
  cur_sprite_dir = old_sprite_dir = 1;
  RefreshSprite();
  DoUpdate(true);
  Save();
  Bus().Notify(EventDefine::CheckTask, 11, product_id, 0);
}

// Answers nullopt when there is nothing ripe, but an empty dictionary when a ripe field drops
// nothing. The roll has to come before Reset, which clears csv_plant.
std::optional<IntDict> FarmlandData::Crop() {
  if (!grow || !is_grow_finish) return std::nullopt;
  if (baseItem) baseItem->SetMatureEffect(false);
  std::optional<IntDict> roll = IntDict{};
  if (csv_plant) {
    ModelServices::Sound(true, 100028);
    if (baseItem) baseItem->PlayEffect(400005);
    if (auto drop = DataTools::GetPickUpReward(csv_plant->pick_up_id, 0, 0)) roll = std::move(drop);
  }
  cur_sprite_dir = old_sprite_dir = 0;
  RefreshSprite();
  Reset(id);
  Save();
  return roll;
}

void FarmlandData::Reset(int _id) {
  id = _id;
  cur_sprite_dir = 0;
  grow = false;
  g_id = 0;
  g_st = Now();
  csv_plant = nullptr;
  is_grow_finish = false;
  cur_diam = 0;
  ReadField();
  RefreshGrowInfo();
  cur_sprite_dir = old_sprite_dir = 0;
  RefreshSprite();
  DoUpdate(true);
  RefreshSprite();
}

// Catches a growth whose time ran out since the last update.
bool FarmlandData::RipenIfDue() {
  if (grow && !is_grow_finish && csv_plant && Now() - g_st >= p_cost_time) Finish();
  return !grow || is_grow_finish;
}

void FarmlandData::ClickQuickFinish() {
  // Stops a click on a ripe field from running Finish again and shifting g_st once more.
  if (RipenIfDue()) return;
  Finish();
}

// Worked out from the clock at the moment of the call, whereas cur_diam dates from the last
// update.
int FarmlandData::QuickFinishPriceNow() const {
  if (!grow || is_grow_finish || !csv_plant) return 0;
  const double remaining = p_cost_time - (Now() - g_st);
  return remaining > 0 ? playerdata::models::QuickFinishPrice(remaining) : 0;
}

std::optional<std::string> FarmlandData::GetProductName() const {
  if (!grow || !csv_plant) return std::nullopt;
  return csv_plant->name;
}

std::optional<std::string> FarmlandData::GetProductTime() const {
  if (!grow) return std::nullopt;
  return playerdata::models::TimeText(p_cost_time - (Now() - g_st));
}

bool FarmlandData::CheckProductExist(int _id) const { return plantDic.contains(_id); }

std::optional<std::vector<int>> FarmlandData::GetProductExist() const {
  if (plantDic.empty()) return std::nullopt;
  std::vector<int> out;
  for (const auto& [plant, n] : plantDic) out.push_back(plant);
  return out;
}

// Neither stage nor ripeness is stored; both are derived again from g_st on loading.
FarmlandJson FarmlandData::ToFarmlandJson() const {
  FarmlandJson js;
  js.ins_id = instanceId;
  js.grow = grow ? 1 : 0;
  js.g_id = g_id;
  js.g_st = g_st;
  return js;
}

void FarmlandData::Save() {
  if (!baseItem) return;
  UserData::Instance().SaveFarmlandData(baseItem->Data(), ToFarmlandJson(), true);
}
