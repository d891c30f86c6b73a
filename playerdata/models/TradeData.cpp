/*
 * Runs one trade board through its states: -1 hidden, 0 away, 1 trading. DoInit restores it from
 * its record, DoUpdate watches the clock, and SetState switches between away and trading, dealing
 * a fresh deck through RamdomInitAllOrder when trading starts. FinishTrade marks cards delivered,
 * while RefreshOrderCard and DeleteOrderCard bring waiting cards onto the display and test whether
 * the deck is used up. RewardCalculate reads the delivery count, the bonus texts and the detail
 * row, so it has to run before these are cleared or replaced.
 */
#include "playerdata/models/TradeData.h"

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
#include "tables/CSVData_info.h"
#include "tables/CSVItem_info.h"
#include "tables/CSVTrade_detail_info.h"
#include "tables/CSVTrade_info.h"

using playerdata::models::Now;
namespace pm = playerdata::models;

namespace {
ZVK::EventManager& Bus() { return ZVK::EventManager::Instance(); }
}  // namespace

// cardState stays 0, so a new card waits until something puts it on display. finishedCount is the
// quantity the order asks for, not a progress count.
TradeCardData::TradeCardData(int sortID_, int id_, int finishedCount_, int refreshCount_, TradeData* board)
    : sortID(sortID_), id(id_), finishedCount(finishedCount_), refreshCount(refreshCount_),
      CSVDataInfo(CSVData_info::GetData_info(id_)), tradeData(board) {}

// Reads the five numbers in the order ToJson writes them, so the two must change together. The
// state comes fourth and is no constructor argument, which is why it is set afterwards.
std::shared_ptr<TradeCardData> TradeCardData::FromString(const std::string& text, TradeData* board) {
  auto f = pm::ParseCard(text, 5);
  if (!f) {
    engine::Debug::LogError("TradeData: skipped malformed card \"" + text + "\"");
    return nullptr;
  }
  auto card = std::make_shared<TradeCardData>((*f)[0], (*f)[1], (*f)[2], (*f)[4], board);
  card->cardState = (*f)[3];
  return card;
}

// Compares the player's present amount of the item with the quantity asked, so the answer can
// change back to false when the item is spent elsewhere.
bool TradeCardData::isDone() const { return UserData::Instance().GetValue(id) >= finishedCount; }

std::string TradeCardData::ToJson() const { return pm::CardText({sortID, id, finishedCount, cardState, refreshCount}); }

void TradeData::DoInit(int _id, const TradeJson& js, IModelItem* bis) {
  o_st = js.o_st;
  t_st = js.t_st;
  curTradeLv = js.tradeLv;
  state = js.state;
  baseItem = bis;
  id = _id;
  CSVTradeInfo = CSVTrade_info::GetTrade_info(id);
  // Neither counter is in the record; both start from zero and are counted again from the card
  // states at the end.
  deleteOrderNum = finishedOrderNum = 0;
  pd.clear();
  RefreshSpriteState();
  // A hidden board needs no deck: ShowTrade deals one when the board opens.
  if (state == -1) {
    if (baseItem) baseItem->SetRendererVisible(false);
    return;
  }
  if (baseItem) baseItem->SetRendererVisible(true);
  // A level of 0 counts as unset. It is filled in first because the detail row below is looked up
  // by it.
  if (curTradeLv == 0) {
    curTradeLv = playerdata::FirstTradeLevel();
    Save();
  }
  CSVTradeDetailInfo = CSVTrade_detail_info::GetTrade_detail_info(curTradeLv);
  if (js.pd.empty() && state == 1) {
    // An empty deck is saved as null: a trading ship deals a fresh one, with
    // its own display and bonus (the record's empty ones must not replace them).
    SetState(1);
    return;
  }
  // The key is the position in the saved list, so a malformed card leaves a gap instead of
  // shifting the later ones, and the keys in curOrder still point at the right cards. Without a
  // detail row the limit is 0 and no card is loaded.
  const int limit = CSVTradeDetailInfo ? CSVTradeDetailInfo->cube_num : 0;
  for (std::size_t i = 0; i < js.pd.size() && static_cast<int>(i) < limit; ++i)
    if (auto card = TradeCardData::FromString(js.pd[i], this)) pd[static_cast<int>(i)] = card;
  curOrderIDList = js.curOrder;
  // Always written; the keys close up over tiers that had no bonus.
  RandomReward.emplace();
  int tier = 1;
  for (const auto& text : js.randomReward) (*RandomReward)[tier++] = text;
  for (const auto& [k, card] : pd) {
    if (card->cardState == 3) ++deleteOrderNum;
    if (card->cardState == 2) ++finishedOrderNum;
  }
}

void TradeData::RefreshSpriteState() {
  if (baseItem) baseItem->RefreshSpriteState(10);
}

void TradeData::DoUpdate() {
  if (state == -1) return;
  const double elapsed = Now() - (state < 1 ? o_st : t_st);
  const double whole = std::trunc(elapsed);
  // Lets the rest run once per whole unit of elapsed time, however often the method is called.
  // With a duration of 600, elapsed 599.7 leaves 0.3 and the phase goes on; the first call at 600
  // or more leaves 0 or less and ends it.
  if (whole == old_w_st) return;
  old_w_st = whole;
  const int duration = CSVTradeInfo ? (state < 1 ? CSVTradeInfo->outside_time : CSVTradeInfo->trade_time) : 0;
  const double remaining = duration - elapsed;
  const std::string text = ZVK::TimeUtil::GetTimeSimpleFormat(remaining);
  if (state == 1) {
    Bus().Notify(EventDefine::CurTradeUpdate, 2, baseItem ? baseItem->InstanceId() : 0, text);
  } else if (baseItem) {
    baseItem->ShowTimerSprite(text, CSVTradeInfo ? CSVTradeInfo->callBalc_dia : 0);
  }
  // One call ends one phase at most. The next phase starts from the present time, so time that ran
  // past the end is not carried over.
  if (remaining <= 0) {
    if (state == 0) {
      if (baseItem) baseItem->HideTimerSprite();
      SetState(1);
    } else {
      // Must come before SetState(0), which replaces the detail row that the gift tiers are read
      // from.
      RewardCalculate();
      SetState(0);
    }
  }
}

// The level and its detail row are renewed only at a change of phase, so a player who levels up
// while trading keeps the terms the deck was dealt with.
void TradeData::SetState(int s) {
  state = s;
  o_st = t_st = Now();
  old_w_st = 0;
  Save();
  ModelServices::Sound(true, 100009);
  curTradeLv = UserData::Level();
  if (s > 0) {
    CSVTradeDetailInfo = CSVTrade_detail_info::GetTrade_detail_info(curTradeLv);
    // Reads the detail row just fetched, and ends with a save that stores the new level together
    // with the new deck.
    RamdomInitAllOrder();
    return;
  }
  // The save above still wrote the previous level; this one stores the new one.
  Save();
  CSVTradeDetailInfo = CSVTrade_detail_info::GetTrade_detail_info(curTradeLv);
  if (baseItem) baseItem->SetSwayEnabled(false);
}

// Opens the board straight into trading, with no away phase first. A repeated call does nothing,
// since the state is no longer -1 after the first success.
void TradeData::ShowTrade(const ZVK::EventArgs&) {
  if (state != -1 || !CSVTradeInfo || UserData::Level() < CSVTradeInfo->unlockLv) return;
  state = 1;
  CSVTradeDetailInfo = CSVTrade_detail_info::GetTrade_detail_info(curTradeLv);
  CSVTradeInfo = CSVTrade_info::GetTrade_info(id);
  if (baseItem) baseItem->SetRendererVisible(true);
  SetState(1);
}

void TradeData::RamdomInitAllOrder() {
  pd.clear();
  curOrderIDList.clear();
  deleteOrderNum = finishedOrderNum = 0;
  freeRefreshCount = CSVTradeInfo ? CSVTradeInfo->freeRefreshCount : 0;
  IntDict orders = InitOrder(CSVTradeDetailInfo ? CSVTradeDetailInfo->cube_num : 0);
  int i = 0;
  for (const auto& [item, quantity] : orders) {
    pd[i] = std::make_shared<TradeCardData>(i, item, quantity, freeRefreshCount, this);
    ++i;
  }
  std::vector<int> candidates;
  for (const auto& [k, card] : pd) candidates.push_back(k);
  // Puts up to four different cards on display. With nine cards the first draw is RandomRange(0,
  // 8), so keys 0 to 7 can come up and key 8 stays waiting. With four cards the last round has a
  // single candidate, and all four are shown.
  for (int n = 0; n < 4 && !candidates.empty(); ++n) {
    const int count = static_cast<int>(candidates.size());
    // The exclusive bound is count - 1: the last candidate waits for a refill.
    const int at = count >= 2 ? DataTools::RandomRange(0, count - 1) : 0;
    const int key = candidates[static_cast<std::size_t>(at)];
    pd[key]->cardState = 1;
    curOrderIDList.push_back(key);
    candidates.erase(candidates.begin() + at);
  }
  InitRandomReward(false);
  Save();
}

// Works in a fixed order: filter the item rows, draw by weight, derive quantities from value, cut
// the simple deals to 1, and top up last.
IntDict TradeData::InitOrder(int randomCount) {
  IntDict result;
  if (!CSVTradeDetailInfo) return result;
  const int level = UserData::Level();
  const int lock = pm::EditorLockLevel();
  std::vector<RandomItem> candidates;
  if (auto all = CSVItem_info::GetAllDic(true)) {
    for (const auto& [key, row] : *all) {
      if (!row || row->merch_ask_weight == 0) continue;
      // An end level of 0 means no upper limit. With 20, a player of level 19 can still be asked
      // for the item and one of level 20 cannot.
      if (row->merch_ask_end_level != 0 && level >= row->merch_ask_end_level) continue;
      auto data = CSVData_info::GetData_info(row->id);
      if (!data || data->data_unlock_level > lock || data->data_unlock_level > level) continue;
      // An item worth nothing would ask for an unbounded quantity.
      if (row->value <= 0) continue;
      RandomItem c;
      c.id = row->id;
      c.Weight = row->merch_ask_weight;
      c.value = row->value;
      candidates.push_back(c);
    }
  }
  if (auto drawn = pm::GetRandomList(candidates, randomCount, true)) {
    for (const RandomItem& c : *drawn) {
      // Cheaper items are asked for in larger numbers: a deal_value of 100 gives a ratio of 5.0
      // for an item worth 20 and 2.5 for one worth 40. The cast keeps the fraction for
      // OrderQuantity.
      const double ratio = static_cast<double>(CSVTradeDetailInfo->deal_value) / c.value;
      const int quantity = pm::OrderQuantity(ratio, CSVTradeDetailInfo->max_count);
      if (!result.contains(c.id)) result.insert(c.id, quantity);
    }
  }
  if (CSVTradeDetailInfo->simple_deals >= 1 && !result.empty()) {
    // These pointers lead into result, so nothing may be inserted there until the loop below is
    // done; TopUpOrders therefore comes after it.
    std::vector<std::pair<int, int*>> byLevel;  // unlock level, quantity slot
    for (auto& [item, quantity] : result) {
      auto data = CSVData_info::GetData_info(item);
      byLevel.emplace_back(data ? data->data_unlock_level : 0, &quantity);
    }
    // Highest unlock level first, ties in their existing order. With levels 3, 8 and 5 and
    // simple_deals 2, the items of levels 8 and 5 get quantity 1.
    std::stable_sort(byLevel.begin(), byLevel.end(), [](auto& a, auto& b) { return a.first > b.first; });
    for (int k = 0; k < CSVTradeDetailInfo->simple_deals && k < static_cast<int>(byLevel.size()); ++k)
      *byLevel[static_cast<std::size_t>(k)].second = 1;
  }
  pm::TopUpOrders(result, randomCount);
  return result;
}

// A tier without slots or with an empty draw gets no entry, so the keys can be 1 and 3;
// RewardCalculate looks tiers up by key and passes over the gap.
void TradeData::InitRandomReward(bool updateData) {
  RandomReward.emplace();
  if (CSVTradeDetailInfo) {
    const int counts[3] = {CSVTradeDetailInfo->slot_count1, CSVTradeDetailInfo->slot_count2,
                           CSVTradeDetailInfo->slot_count3};
    for (int t = 1; t <= 3; ++t) {
      if (counts[t - 1] <= 0) continue;
      auto text = CSVManager::DictToString(InitDifferentRandomReward(counts[t - 1]));
      if (text && !text->empty()) (*RandomReward)[t] = *text;
    }
  }
  if (updateData) Save();
}

IntDict TradeData::InitDifferentRandomReward(int randomCount) {
  if (!CSVTradeDetailInfo) return {};
  return pm::DrawBonusItems(randomCount, CSVTradeDetailInfo->deal_value,
                            [](const CSVItem_info& row) { return row.merch_prize; });
}

// Marks and counts the delivery but deducts no goods. With goodsTaken the stock test is skipped,
// as the goods are already gone and isDone could fail. Closing the deck is left to the next
// refresh or delete.
bool TradeData::FinishTrade(int sortID, bool goodsTaken) {
  auto it = pd.find(sortID);
  if (sortID < 0 || it == pd.end() || (!goodsTaken && !it->second->isDone())) return false;
  it->second->cardState = 2;
  ++finishedOrderNum;
  Bus().Notify(EventDefine::CheckAchieve, 1006);
  Save();
  ModelServices::Sound(true, 100030);
  return true;
}

// Puts a random waiting card into the given display slot. Returns nullptr, with nothing changed,
// when the slot is -1 or no card waits. The state of the card that leaves is the caller's
// business.
TradeCardPtr TradeData::SwapInWaiting(const TradeCardPtr& data, int place) {
  std::vector<int> waiting;
  for (const auto& [k, card] : pd)
    if (card->cardState == 0) waiting.push_back(k);
  if (place < 0 || waiting.empty()) return nullptr;
  // The exclusive bound is the full size here, so unlike in the first deal each waiting card can
  // come up.
  const int pick = waiting.size() == 1 ? waiting[0]
                                       : waiting[static_cast<std::size_t>(
                                             DataTools::RandomRange(0, static_cast<int>(waiting.size())))];
  pd[pick]->cardState = 1;
  curOrderIDList[static_cast<std::size_t>(place)] = pick;
  (void)data;
  return pd[pick];
}

namespace {
int PlaceOf(const std::vector<int>& list, int sortID) {
  auto it = std::find(list.begin(), list.end(), sortID);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}
}  // namespace

// Returns the card to show in the slot, which is the given one when no swap was possible. If the
// closing test emptied the deck, the returned card is no longer in pd.
TradeCardPtr TradeData::RefreshOrderCard(TradeCardPtr data) {
  if (!data || data->sortID < 0 || !pd.count(data->sortID)) return data;
  const int place = PlaceOf(curOrderIDList, data->sortID);
  TradeCardPtr result = SwapInWaiting(data, place);
  if (!result) result = data;
  Save();
  CheckDeleteOrFinishAllOrder();
  ModelServices::Sound(true, 100002);
  return result;
}

TradeCardPtr TradeData::DeleteOrderCard(TradeCardPtr data) {
  if (!data || data->sortID < 0 || !pd.count(data->sortID)) return data;
  const int place = PlaceOf(curOrderIDList, data->sortID);
  TradeCardPtr result = SwapInWaiting(data, place);
  if (!result) {
    // With no replacement the card is counted as deleted and no free discard is spent, even if
    // some are left.
    data->cardState = 3;
    ++deleteOrderNum;
    result = data;
  } else if (freeRefreshCount >= 1) {
    // A free discard: off the display for good, counted neither way.
    data->cardState = 1;
    --freeRefreshCount;
  } else {
    data->cardState = 3;
    ++deleteOrderNum;
  }
  Save();
  CheckDeleteOrFinishAllOrder();
  return result;
}

// A deck of nine closes once eight cards are delivered or deleted. The true result tells the
// caller that the deck is gone and the board is away.
bool TradeData::CheckDeleteOrFinishAllOrder() {
  const int cube = CSVTradeDetailInfo ? CSVTradeDetailInfo->cube_num : 0;
  if (deleteOrderNum + finishedOrderNum < cube - 1) return false;
  // Pays first, because the counter and the bonus texts it needs are emptied below. SetState(0)
  // then saves the emptied board.
  RewardCalculate();
  Save();
  deleteOrderNum = finishedOrderNum = 0;
  pd.clear();
  curOrderIDList.clear();
  RandomReward.reset();
  SetState(0);
  return true;
}

// The hide event goes out even when nothing is paid; missing the first threshold ends the method
// without sound or gift.
void TradeData::RewardCalculate() {
  Bus().NotifyEvent(EventDefine::HideTrade, {});
  if (!CSVTradeDetailInfo) return;
  const auto& row = *CSVTradeDetailInfo;
  if (finishedOrderNum < row.slot_place1) return;
  ModelServices::Sound(true, 100008);
  const int places[3] = {row.slot_place1, row.slot_place2, row.slot_place3};
  const RecordText* gifts[3] = {&row.gifts1, &row.gifts2, &row.gifts3};
  IntDict reward;
  // Tiers add up: with places 3, 5 and 8, rewardType 3 and five deliveries, tiers 1 and 2 pay and
  // tier 3 does not.
  for (int t = 1; t <= row.rewardType && t <= 3; ++t) {
    if (finishedOrderNum < places[t - 1] || gifts[t - 1]->empty()) continue;
    if (auto d = CSVManager::GetDictionary(*gifts[t - 1], 1)) pm::AddInto(reward, *d);
  }
  // The bonuses drawn for this deck follow the same thresholds and join the same payout.
  for (int k = 1; k <= row.rewardType; ++k) {
    if (k <= 3 && finishedOrderNum < places[k - 1]) continue;
    if (!RandomReward) continue;
    auto it = RandomReward->find(k);
    if (it == RandomReward->end() || it->second.empty()) continue;
    if (auto d = CSVManager::GetDictionary(it->second, 1)) pm::AddInto(reward, *d);
  }
  pm::PayOut(reward, "商人给你的礼物");
}

std::string TradeData::GetLeastTime() const {
  const int duration = CSVTradeInfo ? (state < 1 ? CSVTradeInfo->outside_time : CSVTradeInfo->trade_time) : 0;
  return ZVK::TimeUtil::GetTimeSimpleFormat(duration - (Now() - (state < 1 ? o_st : t_st)));
}

bool TradeData::CheckSpriteColor() const {
  if (pd.empty()) return false;
  for (int k = 0; k < static_cast<int>(pd.size()); ++k) {
    auto it = pd.find(k);
    if (it != pd.end() && it->second->isDone()) return true;
  }
  return false;
}

TradeJson TradeData::ToTradeJson() const {
  TradeJson js;
  // DoInit takes the id as an argument and does not read this one.
  js.id = 0;
  js.state = state;
  js.o_st = o_st;
  js.t_st = t_st;
  // The map yields the cards in key order, and DoInit numbers them by their position in this list.
  for (const auto& [k, card] : pd) js.pd.push_back(card->ToJson());
  js.curOrder = curOrderIDList;
  if (RandomReward)
    for (const auto& [k, text] : *RandomReward) js.randomReward.push_back(text);
  js.tradeLv = curTradeLv;
  return js;
}

// Needs the map item, whose Data() is passed along with the record; without one nothing is saved.
void TradeData::Save() {
  if (!baseItem) return;
  UserData::Instance().SaveTradeData(baseItem->Data(), ToTradeJson(), true);
}
