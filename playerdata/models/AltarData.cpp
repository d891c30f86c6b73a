/*
 * Runs the altar's two-phase cycle on top of the building upgrade: state 0 waits for outside_time,
 * state 1 holds a board of orders for trade_time, and -1 is not opened yet. DoInit restores the
 * record, DoUpdate compares the clock with the phase's length, and SetState restarts the clocks
 * and deals a board when it enters state 1. FinishTrade marks deliveries, and RefreshOrderCard
 * closes the board once enough are in. A closing board is paid through RewardCalculate before the
 * board and the level row change.
 */
#include "playerdata/models/AltarData.h"

#include <algorithm>
#include <cmath>

#include "engine/device/Log.h"
#include "framework/core/EventDefine.h"
#include "framework/core/TimeUtil.h"
#include "playerdata/models/ModelTools.h"
#include "playerdata/models/OrderBoard.h"
#include "playerdata/models/RandomList.h"
#include "playerdata/records/DataTools.h"
#include "playerdata/store/UserData.h"
#include "tables/CSVAltar_detail_info.h"
#include "tables/CSVAltar_info.h"
#include "tables/CSVBuild_info.h"
#include "tables/CSVData_info.h"
#include "tables/CSVItem_info.h"

using playerdata::models::Now;
namespace pm = playerdata::models;

namespace {
ZVK::EventManager& Bus() { return ZVK::EventManager::Instance(); }
}  // namespace

AltarCardData::AltarCardData(int sortID_, int id_, int quantity, AltarData* board)
    : sortID(sortID_), id(id_), max(quantity), CSVDataInfo(CSVData_info::GetData_info(id_)), altarData(board) {}

std::shared_ptr<AltarCardData> AltarCardData::FromString(const std::string& text, AltarData* board) {
  auto f = pm::ParseCard(text, 4);
  if (!f) {
    engine::Debug::LogError("AltarData: skipped malformed card \"" + text + "\"");
    return nullptr;
  }
  auto card = std::make_shared<AltarCardData>((*f)[0], (*f)[1], (*f)[2], board);
  card->cardState = (*f)[3];
  return card;
}

// Reads the stock at each call, so the answer can turn false again when the goods are spent;
// cardState plays no part.
bool AltarCardData::isDone() const { return UserData::Instance().GetValue(id) >= max; }
std::string AltarCardData::ToJson() const { return pm::CardText({sortID, id, max, cardState}); }

void AltarData::DoInit(int _id, const AltarJson& js, IModelItem* bis) {
  id = _id;
  baseItem = bis;
  state = js.state;
  curAltarLv = js.altarLv;
  o_st = js.o_st;
  t_st = js.t_st;
  lv = js.lv;
  uplv = js.uplv;
  uplv_st = js.uplv_st;
  CSVBuildInfo = CSVBuild_info::GetBuild_info(id, lv);
  CSVAltarInfo = CSVAltar_info::GetAltar_info(id);
  InitUpgradeMaterials(js.up_d);
  if (!CSVBuildInfo) return;
  if (baseItem) baseItem->RefreshSpriteState(lv);
  // A locked or unopened altar stops here with its board unread; ShowAlter deals one later, from
  // state -1, once the level suffices.
  if ((CSVAltarInfo && UserData::Level() < CSVAltarInfo->unlockLv) || state == -1) return;
  if (curAltarLv == 0) {
    curAltarLv = playerdata::FirstAltarLevel();
    Save();
  }
  CSVAltarDetailInfo = CSVAltar_detail_info::GetAltar_detail_info(curAltarLv);
  finishedOrderNum = 0;
  pd.clear();
  if (js.pd.empty() && state == 1) {
    // Saved as null: deal a board, with its own display and bonus.
    SetState(1);
    return;
  }
  const int limit = CSVAltarDetailInfo ? CSVAltarDetailInfo->cube_num : 0;
  // Cards are keyed by their place in the saved list, and those past cube_num are dropped.
  for (std::size_t i = 0; i < js.pd.size() && static_cast<int>(i) < limit; ++i) {
    if (auto card = AltarCardData::FromString(js.pd[i], this)) {
      pd[static_cast<int>(i)] = card;
      curOrderList.push_back(card->id);
    }
  }
  curOrderIDList = js.curOrder;
  // The count is not saved, so it is rebuilt from the delivered cards.
  for (const auto& [k, card] : pd)
    if (card->cardState == 2) ++finishedOrderNum;
  RandomReward.clear();
  int key = 1;
  for (const auto& text : js.randomReward) RandomReward[key++] = text;
}

void AltarData::DoUpdate() {
  if (state == -1 || !CSVBuildInfo) return;
  if (!CSVAltarInfo) CSVAltarInfo = CSVAltar_info::GetAltar_info(id);
  if (!CSVAltarDetailInfo) CSVAltarDetailInfo = CSVAltar_detail_info::GetAltar_detail_info(curAltarLv);
  const double elapsed = Now() - (state < 1 ? o_st : t_st);
  const double whole = std::trunc(elapsed);
  // The same whole second was handled already, so frequent calls neither redraw the text nor
  // repeat the phase change.
  if (whole == old_w_st) return;
  old_w_st = whole;
  const int duration = state < 1 ? (CSVAltarInfo ? CSVAltarInfo->outside_time : 0)
                                 : (CSVAltarDetailInfo ? CSVAltarDetailInfo->trade_time : 0);
  const double remaining = duration - elapsed;
  const std::string text = ZVK::TimeUtil::GetTimeSimpleFormat(remaining);
  if (state == 1) Bus().Notify(EventDefine::CurAltarUpdate, 2, baseItem ? baseItem->InstanceId() : 0, text);
  else if (baseItem) baseItem->ShowTimerSprite(text, CSVAltarInfo ? CSVAltarInfo->callBalc_dia : 0);
  if (remaining <= 0) {
    if (state == 0) {
      if (baseItem) baseItem->HideTimerSprite();
      SetState(1);
    } else {
      // Pay first: SetState loads the row for the player's present level, while the reward belongs
      // to the row in force for the closing board.
      RewardCalculate();
      SetState(0);
    }
  }
}

void AltarData::SetState(int s) {
  state = s;
  o_st = t_st = Now();
  // With the new clock at 0.4 seconds the truncated value equals this 0, so the first text of a
  // phase appears after one full second.
  old_w_st = 0;
  Save();
  ModelServices::Sound(true, 100009);
  curAltarLv = UserData::Level();
  CSVAltarDetailInfo = CSVAltar_detail_info::GetAltar_detail_info(curAltarLv);
  if (s > 0) {
    RamdomInitAllOrder();
    return;
  }
  // Stores the altar level set above; for an open phase RamdomInitAllOrder does this save.
  Save();
}

// Opens the altar for the first time: only state -1 passes, and only from unlockLv on. SetState(1)
// then starts the clock and deals the board.
void AltarData::ShowAlter(const ZVK::EventArgs&) {
  if (state != -1) return;
  CSVAltarInfo = CSVAltar_info::GetAltar_info(id);
  if (!CSVAltarInfo || UserData::Level() < CSVAltarInfo->unlockLv) return;
  state = 1;
  CSVBuildInfo = CSVBuild_info::GetBuild_info(id, lv);
  if (curAltarLv == 0) curAltarLv = playerdata::FirstAltarLevel();
  CSVAltarDetailInfo = CSVAltar_detail_info::GetAltar_detail_info(curAltarLv);
  SetState(1);
}

void AltarData::RamdomInitAllOrder() {
  pd.clear();
  curOrderIDList.clear();
  // InitOrder skips the items in this list, so the old board's goods would be barred from the new
  // one if it were not emptied first.
  curOrderList.clear();
  finishedOrderNum = 0;
  if (!CSVAltarDetailInfo) CSVAltarDetailInfo = CSVAltar_detail_info::GetAltar_detail_info(curAltarLv);
  IntDict orders = InitOrder(CSVAltarDetailInfo ? CSVAltarDetailInfo->cube_num : 0);
  int i = 0;
  for (const auto& [item, quantity] : orders) {
    pd[i] = std::make_shared<AltarCardData>(i, item, quantity, this);
    curOrderIDList.push_back(i);
    curOrderList.push_back(item);
    ++i;
  }
  InitRandomReward(false);
  Save();
}

IntDict AltarData::InitOrder(int randomCount) {
  IntDict result;
  if (!CSVAltarDetailInfo) return result;
  const int level = UserData::Level();
  const int lock = pm::EditorLockLevel();
  std::vector<RandomItem> candidates;
  if (auto all = CSVItem_info::GetAllDic(true)) {
    for (const auto& [key, row] : *all) {
      // value is the divisor of the quantity below, so rows without a positive one cannot be
      // drawn.
      if (!row || row->shaman_ask_weight == 0 || row->value <= 0) continue;
      if (std::find(curOrderList.begin(), curOrderList.end(), row->id) != curOrderList.end()) continue;
      auto data = CSVData_info::GetData_info(row->id);
      if (!data || data->data_unlock_level > lock || data->data_unlock_level > level) continue;
      RandomItem c;
      c.id = row->id;
      c.Weight = row->shaman_ask_weight;
      c.value = row->value;
      candidates.push_back(c);
    }
  }
  if (auto drawn = pm::GetRandomList(candidates, randomCount, true)) {
    for (const RandomItem& c : *drawn) {
      // A deal_value of 1000 and an item value of 50 give a ratio of 20, so cheaper goods get a
      // larger ratio; max_count goes along to OrderQuantity.
      const double ratio = static_cast<double>(CSVAltarDetailInfo->deal_value) / c.value;
      if (!result.contains(c.id)) result.insert(c.id, pm::OrderQuantity(ratio, CSVAltarDetailInfo->max_count));
    }
  }
  pm::TopUpOrders(result, randomCount);
  return result;
}

void AltarData::InitRandomReward(bool updateData) {
  RandomReward.clear();
  if (CSVAltarDetailInfo && CSVAltarDetailInfo->slot_count > 0) {
    auto text = CSVManager::DictToString(InitDifferentRandomReward(CSVAltarDetailInfo->slot_count));
    // Key 1 exists only when there is a bonus; RewardCalculate takes its absence as none.
    if (text && !text->empty()) RandomReward[1] = *text;
  }
  if (updateData) Save();
}

IntDict AltarData::InitDifferentRandomReward(int randomCount) {
  if (!CSVAltarDetailInfo) return {};
  return pm::DrawBonusItems(randomCount, CSVAltarDetailInfo->deal_value,
                            [](const CSVItem_info& row) { return row.shaman_prize; });
}

// goodsTaken skips the stock check because the goods are already gone: an order for 5, paid from
// exactly 5, would now read 0 and fail. A key that is not on the board changes nothing.
bool AltarData::FinishTrade(int sortID, bool goodsTaken) {
  auto it = pd.find(sortID);
  if (sortID < 0 || it == pd.end() || (!goodsTaken && !it->second->isDone())) return false;
  it->second->cardState = 2;
  ++finishedOrderNum;
  auto at = std::find(curOrderList.begin(), curOrderList.end(), it->second->id);
  if (at != curOrderList.end()) curOrderList.erase(at);
  Bus().Notify(EventDefine::CheckAchieve, 1008);
  Save();
  ModelServices::Sound(true, 100030);
  return true;
}

AltarCardPtr AltarData::RefreshOrderCard(AltarCardPtr data) {
  if (!data || data->sortID < 0 || !pd.count(data->sortID)) return data;
  // Every altar card is on display, so none waits to take the place.
  Save();
  CheckDeleteOrFinishAllOrder();
  ModelServices::Sound(true, 100002);
  return data;
}

// curOrderList is left alone; RamdomInitAllOrder empties it before the next board is drawn.
void AltarData::ClearBoard() {
  finishedOrderNum = 0;
  pd.clear();
  curOrderIDList.clear();
}

bool AltarData::CheckDeleteOrFinishAllOrder() {
  const int cube = CSVAltarDetailInfo ? CSVAltarDetailInfo->cube_num : 0;
  // With a cube_num of 9, the ninth delivery closes the board and eight leave it open.
  if (finishedOrderNum < cube) return false;
  // Must come before ClearBoard, which zeroes the finishedOrderNum that decides whether a reward
  // is due.
  RewardCalculate();
  Save();
  ClearBoard();
  SetState(0);
  return true;
}

// Closes the board without asking for all deliveries; the reward still depends on slot_place being
// reached.
void AltarData::ForceRefresh() {
  RewardCalculate();
  ClearBoard();
  SetState(0);
  Save();
}

bool AltarData::RamdomInitSingleOrder(int pdSortID) {
  auto it = pd.find(pdSortID);
  if (it == pd.end()) return false;
  auto at = std::find(curOrderList.begin(), curOrderList.end(), it->second->id);
  // Taken off before the draw, so the replacement may be the same item again.
  if (at != curOrderList.end()) curOrderList.erase(at);
  IntDict orders = InitOrder(1);
  // The old card stays on the board unless the draw yields exactly one order.
  if (orders.size() != 1) return false;
  const auto& [item, quantity] = *orders.begin();
  it->second = std::make_shared<AltarCardData>(pdSortID, item, quantity, this);
  Save();
  return true;
}

void AltarData::RewardCalculate() {
  Bus().NotifyEvent(EventDefine::HideAltar, {});
  // With a slot_place of 3, two deliveries pay nothing, but the HideAltar event has already gone
  // out.
  if (!CSVAltarDetailInfo || finishedOrderNum < CSVAltarDetailInfo->slot_place) return;
  ModelServices::Sound(true, 100008);
  IntDict reward;
  if (auto gift = CSVManager::GetDictionary(CSVAltarDetailInfo->gifts, 1)) pm::AddInto(reward, *gift);
  auto bonus = RandomReward.find(1);
  if (bonus != RandomReward.end() && !bonus->second.empty())
    if (auto d = CSVManager::GetDictionary(bonus->second, 1)) pm::AddInto(reward, *d);
  pm::PayOut(reward, "萨满给你的礼物");
}

std::string AltarData::GetLeastTime() const {
  const int duration = state < 1 ? (CSVAltarInfo ? CSVAltarInfo->outside_time : 0)
                                 : (CSVAltarDetailInfo ? CSVAltarDetailInfo->trade_time : 0);
  return ZVK::TimeUtil::GetTimeSimpleFormat(duration - (Now() - (state < 1 ? o_st : t_st)));
}

void AltarData::UpGrade() {
  BuildData::UpGrade();
  CSVAltarDetailInfo = CSVAltar_detail_info::GetAltar_detail_info(curAltarLv);
}

bool AltarData::CheckSpriteColor() const {
  if (pd.empty()) return false;
  for (int k = 0; k < static_cast<int>(pd.size()); ++k) {
    auto it = pd.find(k);
    if (it != pd.end() && it->second->isDone()) return true;
  }
  return false;
}

AltarJson AltarData::ToAltarJson() const {
  AltarJson js;
  js.id = 0;
  js.altarLv = curAltarLv;
  js.state = state;
  js.o_st = o_st;
  js.t_st = t_st;
  // Only the cards are written, not their keys; DoInit numbers them again by position.
  for (const auto& [k, card] : pd) js.pd.push_back(card->ToJson());
  js.curOrder = curOrderIDList;
  for (const auto& [k, text] : RandomReward) js.randomReward.push_back(text);
  js.lv = lv;
  js.uplv = uplv;
  js.uplv_st = uplv_st;
  js.up_d = UpDText();
  return js;
}

void AltarData::Save() {
  if (!baseItem) return;
  UserData::Instance().SaveAltarData(baseItem->Data(), ToAltarJson(), true);
}
