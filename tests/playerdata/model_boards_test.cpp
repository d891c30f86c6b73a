// The ship-trade and altar boards, and records reloaded from the store's
// text after a clock jump.
#include <set>

#include "playerdata/actions/AnimalActions.h"
#include "playerdata/actions/QuickFinishActions.h"
#include "playerdata/models/AltarData.h"
#include "playerdata/models/AnimalData.h"
#include "playerdata/models/BuildData.h"
#include "playerdata/models/FarmlandData.h"
#include "playerdata/models/OrderBoard.h"
#include "playerdata/models/ProducterData.h"
#include "playerdata/models/TradeData.h"
#include "tests/playerdata/ModelFixture.h"

namespace {

using pdtest::AsMap;
using pdtest::Dict;
using pdtest::FakeItem;
using pdtest::Models;

// Plays the ship and altar order boards through deals, deliveries, deletions and time running out,
// then reloads saved records after the clock has jumped. A board is tied to its record and scene
// item by DoInit and opened by ShowTrade or ShowAlter; its state is then -1 before it first comes,
// 1 while it is there and 0 while it is away. FinishTrade delivers a card, but the deck closes
// only in the RefreshOrderCard call that follows. Time moves through Advance, and a board notices
// it at the next DoUpdate. What a closing pays is checked in the store, the popups and the spied
// events.
class Boards : public Models {
 protected:
  void SetUp() override {
    Models::SetUp();
    Serve("trade_info", {"id", "unlockLv", "outside_time", "trade_time", "callBalc_dia", "freeRefreshCount"},
          {{"5019", "2", "600", "3600", "10", "1"}});
    Serve("trade_detail_info",
          {"level", "deal_value", "max_count", "simple_deals", "cube_num", "slot_place1", "slot_count1", "gifts1",
           "slot_place2", "slot_count2", "gifts2", "slot_place3", "slot_count3", "gifts3", "rewardType"},
          {{"2", "100", "10", "0", "5", "1", "1", "1300_5", "3", "0", "103_2", "4", "0", "103_10", "2"},
           {"3", "100", "10", "0", "5", "1", "1", "1300_5", "3", "0", "103_2", "4", "0", "103_10", "2"}});
    // The value column sets how many pieces a card asks for: deal_value 100 divided by 30 gives 3
    // or 4 of item 1001, while 100 divided by 150 gives one of item 1200.
    Serve("item_info", {"id", "merch_ask_weight", "merch_prize", "shaman_ask_weight", "shaman_prize", "value"},
          {{"1001", "5", "1", "5", "0", "30"},
           {"1200", "5", "0", "5", "1", "150"},
           {"1400", "5", "0", "5", "0", "10"},
           {"1500", "5", "0", "5", "0", "10"},  // unlocks at 3
           {"5201", "5", "0", "5", "0", "50"},
           {"5019", "5", "0", "5", "0", "50"},
           {"10001", "5", "0", "5", "0", "20"}});
    // Value 100 is the player's level. Level 2 is the unlockLv of the ship and picks the detail
    // row used by the tests.
    store->SetValue(100, 2, false);
    Spy({EventDefine::HideTrade, EventDefine::HideAltar, EventDefine::CheckAchieve, EventDefine::CurTradeUpdate});
  }
  // Ids below 1000 in the list are skipped, because they include the level (100) and the diamonds
  // (103), which the tests set themselves and then compare exactly.
  void GiveAll(int n) {
    for (int id : {1001, 1200, 1400, 1500, 5201, 5019, 10001, 1300, 100, 101, 102, 103, 104, 105, 4203, 4500, 5001,
                   5002, 5103, 5120, 5020, 5301, 5302, 5303, 5400, 10002, 10003})
      if (id >= 1000) store->SetValue(id, n, false);
  }
};

TEST_F(Boards, QuantitiesFollowTheDealValue) {
  std::set<int> seen;
  // 100 / 30 is 3.33, and the draw falls on either neighbour. Fifty draws are needed to see both,
  // since a single one shows only 3 or 4.
  for (int i = 0; i < 50; ++i) seen.insert(playerdata::models::OrderQuantity(100.0 / 30, 10));
  EXPECT_EQ(seen, (std::set<int>{3, 4}));
  EXPECT_EQ(playerdata::models::OrderQuantity(100.0 / 150, 10), 1);
  // 7.2 is cut to the maximum of 3 given as the second argument.
  EXPECT_EQ(playerdata::models::OrderQuantity(7.2, 3), 3);
}

TEST_F(Boards, TheShipComesOnlyFromItsLevelAndDealsFourOfFiveOnDisplay) {
  FakeItem item(6001, 5019);
  TradeData ship;
  ship.DoInit(5019, TradeJson(5019), &item);
  EXPECT_FALSE(item.visible);
  // One level below unlockLv, so ShowTrade must leave the state at -1.
  store->SetValue(100, 1, false);
  ship.ShowTrade();
  EXPECT_EQ(ship.state, -1);
  store->SetValue(100, 2, false);
  ship.ShowTrade();
  EXPECT_EQ(ship.state, 1);
  EXPECT_TRUE(item.visible);
  // The deal is random, so the rules are checked over forty deals.
  for (int deal = 0; deal < 40; ++deal) {
    ship.RamdomInitAllOrder();
    ASSERT_EQ(ship.pd.size(), 5u);
    ASSERT_EQ(ship.curOrderIDList.size(), 4u);
    // Five cards are dealt and four displayed. Card 4 is always the one kept waiting right after a
    // deal.
    EXPECT_EQ(std::count(ship.curOrderIDList.begin(), ship.curOrderIDList.end(), 4), 0);
    std::set<int> items;
    for (auto& [k, card] : ship.pd) items.insert(card->id);
    // A set drops duplicates, so five entries prove that no two cards ask for the same item.
    EXPECT_EQ(items.size(), 5u);
    EXPECT_EQ(items.count(1500), 0u);  // unlocks above the player's level
  }
  ASSERT_TRUE(ship.RandomReward);
  EXPECT_EQ(ship.RandomReward->count(1), 1u);  // one bonus item for tier 1
}

TEST_F(Boards, DeletesSwapFreeThenCountAndTheDeckClosesAtCubeMinusOne) {
  FakeItem item(6001, 5019);
  TradeData ship;
  ship.DoInit(5019, TradeJson(5019), &item);
  ship.ShowTrade();
  // Returns the key of the first card in state 0, which is dealt but not yet displayed, or -1 once
  // no card waits.
  auto waiting = [&] {
    for (auto& [k, c] : ship.pd)
      if (c->cardState == 0) return k;
    return -1;
  };
  const int hidden = waiting();
  ASSERT_GE(hidden, 0);
  auto shown = ship.pd[ship.curOrderIDList[0]];
  auto next = ship.DeleteOrderCard(shown);
  EXPECT_EQ(next->sortID, hidden);  // the waiting card takes the place
  EXPECT_EQ(ship.curOrderIDList[0], hidden);
  EXPECT_EQ(shown->cardState, 1);  // a free discard: not counted
  EXPECT_EQ(ship.deleteOrderNum, 0);
  // The waiting card was used up by the first discard, so this one stays in its place as deleted
  // (state 3) and counts towards closing the deck.
  auto again = ship.DeleteOrderCard(ship.pd[ship.curOrderIDList[1]]);
  EXPECT_EQ(again->cardState, 3);  // nothing waits: deleted in place
  EXPECT_EQ(ship.deleteOrderNum, 1);

  GiveAll(50);
  // The gift of tier 1 is five of 1300, and 8 + 5 = 13 is over the cap of 10, so the credit must
  // be refused.
  store->SetValue(1300, 8, false);  // the shop cap of 1300 is 10
  store->SetValue(103, 0, false);
  // Copied while the board is still open, to compare with the popup after closing has emptied the
  // deck.
  const std::string bonus = (*ship.RandomReward)[1];
  // Place 1 holds the deleted card, so the deliveries use places 2 and 3 and then 0, where the
  // formerly waiting card now lies.
  for (int place : {2, 3}) {
    auto card = ship.pd[ship.curOrderIDList[static_cast<std::size_t>(place)]];
    ASSERT_TRUE(ship.FinishTrade(card->sortID));
    ship.RefreshOrderCard(card);
    EXPECT_EQ(ship.state, 1);
  }
  // Sort ids that no card has are refused and do not count as deliveries.
  EXPECT_FALSE(ship.FinishTrade(-1));
  EXPECT_FALSE(ship.FinishTrade(99));
  auto last = ship.pd[ship.curOrderIDList[0]];
  ASSERT_TRUE(ship.FinishTrade(last->sortID));
  ship.RefreshOrderCard(last);  // 1 deleted + 3 delivered = cube_num - 1
  EXPECT_EQ(ship.state, 0);
  EXPECT_TRUE(ship.pd.empty());
  EXPECT_EQ(Events(EventDefine::HideTrade).size(), 1u);
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups[0].title, "商人给你的礼物");
  // Tier 1 (gift and bonus) and tier 2 are reached; 1300 would pass its cap,
  // so it is neither credited nor listed.
  EXPECT_EQ(store->GetValue(1300), 8);
  EXPECT_FALSE(popups[0].rewards.contains(1300));
  EXPECT_EQ(*popups[0].rewards.find(103), 2);
  // Three deliveries reach slot_place1 (1) and slot_place2 (3) but not slot_place3 (4). Only the 2
  // diamonds of gifts2 are paid, not the 10 of gifts3.
  EXPECT_EQ(UserData::Diam(), 2);
  auto bonusDict = CSVManager::GetDictionary(bonus, 1);
  ASSERT_TRUE(bonusDict);
  for (auto& [k, n] : *bonusDict) EXPECT_TRUE(popups[0].rewards.contains(k));
}

TEST_F(Boards, APhaseThatRunsOutPaysWhatIsReachedAndTheShipReturns) {
  FakeItem item(6001, 5019);
  TradeData ship;
  ship.DoInit(5019, TradeJson(5019), &item);
  ship.ShowTrade();
  // 59 seconds remain and are shown as one minute, so the text is rounded up and does not read
  // zero while the ship is still there.
  Advance(3600 - 59);
  EXPECT_EQ(ship.GetLeastTime(), "0小时1分");
  ship.DoUpdate();
  ASSERT_FALSE(Events(EventDefine::CurTradeUpdate).empty());
  EXPECT_EQ(ZVK::EventArgOr<std::string>(Events(EventDefine::CurTradeUpdate).back().args, 2, ""), "0小时1分");
  Advance(59);
  // The last 59 seconds complete trade_time. The state changes here, in the update, not when the
  // clock moves.
  ship.DoUpdate();
  EXPECT_EQ(ship.state, 0);
  EXPECT_TRUE(popups.empty());  // progress below slot_place1
  EXPECT_EQ(Events(EventDefine::HideTrade).size(), 1u);
  // This is the whole outside_time. The ship returns with a new deck and its delivery count back
  // at zero.
  Advance(600);
  ship.DoUpdate();
  EXPECT_EQ(ship.state, 1);
  EXPECT_EQ(ship.finishedOrderNum, 0);
  EXPECT_EQ(ship.pd.size(), 5u);

  // The saved board loads back with its deck and display.
  TradeData loaded;
  // The saved record is found under 6001, the scene item's own number, not under the board's id
  // 5019.
  loaded.DoInit(5019, store->TradeJsonDic[6001], &item);
  EXPECT_EQ(loaded.pd.size(), 5u);
  EXPECT_EQ(loaded.curOrderIDList, ship.curOrderIDList);
  EXPECT_EQ(loaded.pd[1]->ToJson(), ship.pd[1]->ToJson());
}

TEST_F(Boards, ACallBackPaysOnlyForAShipStillAway) {
  FakeItem item(6001, 5019);
  TradeData ship;
  ship.DoInit(5019, TradeJson(5019), &item);
  ship.ShowTrade();
  EXPECT_FALSE(actions::CallBackAction<TradeData>(ship).Query()) << "at the quay";
  Advance(3600);
  ship.DoUpdate();
  ASSERT_EQ(ship.state, 0);
  store->SetValue(103, 9, false);
  // 9 diamonds are one short of callBalc_dia, so the call is refused with a tip and the ship stays
  // away.
  EXPECT_EQ(actions::CallBackAction<TradeData>(ship).Execute().tip, 1002);
  EXPECT_EQ(ship.state, 0);
  store->SetValue(103, 25, false);
  // The price was asked; the ship comes back by itself before the confirm.
  Advance(600);
  ship.DoUpdate();
  ASSERT_EQ(ship.state, 1);
  const std::vector<int> dealt = ship.curOrderIDList;
  // Execute checks the state again at the moment of confirming. Otherwise the player would pay 10
  // diamonds for a ship already at the quay, and its deck would be dealt anew.
  EXPECT_FALSE(actions::CallBackAction<TradeData>(ship).Execute());
  EXPECT_EQ(UserData::Diam(), 25);
  EXPECT_EQ(ship.curOrderIDList, dealt) << "the board it brought is kept";
  // Away again, called back for its price.
  Advance(3600);
  ship.DoUpdate();
  ASSERT_EQ(ship.state, 0);
  ASSERT_TRUE(actions::CallBackAction<TradeData>(ship).Execute());
  EXPECT_EQ(UserData::Diam(), 15);
  EXPECT_EQ(ship.state, 1);
}

// ---- the altar

class Altar : public Boards {
 protected:
  // Runs after the ship's set-up, whose item table and level 2 the altar tests also use. The
  // single gift place is 5, and the second gift, 103, has no count and pays one diamond.
  void SetUp() override {
    Boards::SetUp();
    Serve("altar_info", {"id", "unlockLv", "outside_time", "callBalc_dia"}, {{"5020", "2", "600", "5"}});
    Serve("altar_detail_info",
          {"level", "deal_value", "max_count", "slot_place", "slot_count", "gifts", "cube_num", "trade_time"},
          {{"2", "100", "10", "5", "1", "1300_2~103", "5", "3600"}, {"3", "100", "10", "5", "1", "1300_2~103", "5", "3600"}});
  }
  AltarJson Record() {
    AltarJson js(5020);
    // Level 10 is the lowest at which CheckAlterEnable agrees; the last altar test shows that 9
    // fails.
    js.lv = 10;
    return js;
  }
};

TEST_F(Altar, EveryCardShowsAndTheFifthDeliveryPays) {
  FakeItem item(6002, 5020);
  AltarData altar;
  altar.DoInit(5020, Record(), &item);
  // Loading alone does not open the altar, even at a sufficient level.
  EXPECT_EQ(altar.state, -1);
  altar.ShowAlter();
  ASSERT_EQ(altar.state, 1);
  ASSERT_EQ(altar.pd.size(), 5u);
  EXPECT_EQ(altar.curOrderIDList, (std::vector<int>{0, 1, 2, 3, 4}));
  GiveAll(50);
  store->SetValue(1300, 9, false);
  store->SetValue(103, 0, false);
  for (int k = 0; k < 4; ++k) {
    ASSERT_TRUE(altar.FinishTrade(k));
    // All five cards are on display from the start, so none waits to replace a delivered one and
    // the same card comes back.
    EXPECT_EQ(altar.RefreshOrderCard(altar.pd[k]), altar.pd[k]);
    EXPECT_EQ(altar.state, 1);
  }
  ASSERT_TRUE(altar.FinishTrade(4));
  // The altar closes when all five cards are delivered, unlike the ship, which closes at one less
  // than cube_num.
  altar.RefreshOrderCard(altar.pd[4]);
  EXPECT_EQ(altar.state, 0);
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups[0].title, "萨满给你的礼物");
  // The player has 9 of 1300, and two more would make 11. The other gift is still paid.
  EXPECT_FALSE(popups[0].rewards.contains(1300));  // refused at the cap of 10
  EXPECT_EQ(store->GetValue(1300), 9);
  EXPECT_EQ(UserData::Diam(), 1);
}

TEST_F(Altar, ASingleReplacementDrawsAnItemNoOtherCardAsksFor) {
  FakeItem item(6002, 5020);
  AltarData altar;
  altar.DoInit(5020, Record(), &item);
  altar.ShowAlter();
  for (int round = 0; round < 10; ++round) {
    altar.RamdomInitAllOrder();
    // Collects what the four other cards ask for. The replacement drawn for card 2 must avoid all
    // of them.
    std::set<int> others;
    for (auto& [k, c] : altar.pd)
      if (k != 2) others.insert(c->id);
    if (!altar.RamdomInitSingleOrder(2)) continue;  // nothing left to draw
    EXPECT_EQ(others.count(altar.pd[2]->id), 0u);
    EXPECT_EQ(altar.pd[2]->cardState, 1);
  }
  // The deck has cards 0 to 4, so there is no card 7 to replace.
  EXPECT_FALSE(altar.RamdomInitSingleOrder(7));
}

TEST_F(Altar, EndingEarlyBelowTheGiftPlacePaysNothing) {
  FakeItem item(6002, 5020);
  AltarData altar;
  altar.DoInit(5020, Record(), &item);
  altar.ShowAlter();
  GiveAll(50);
  ASSERT_TRUE(altar.FinishTrade(0));
  // One delivery is short of gift place 5. The altar closes at once, emptying the deck and
  // reporting HideAltar, but shows no popup.
  altar.ForceRefresh();
  EXPECT_EQ(altar.state, 0);
  EXPECT_TRUE(popups.empty());
  EXPECT_EQ(Events(EventDefine::HideAltar).size(), 1u);
  EXPECT_TRUE(altar.pd.empty());
  altar.lv = 9;
  EXPECT_FALSE(altar.CheckAlterEnable());
  altar.lv = 10;
  EXPECT_TRUE(altar.CheckAlterEnable());
}

// ---- records reloaded after a clock jump

TEST_F(Boards, SavedRecordsReloadFromTheirTextWithTheTimersWhereTheyWere) {
  // The times are 600 s for the upgrade, 300 s for each product, 900 s for the plant and 1200 s
  // for the animal. All are well within the two hours skipped later, so each timer must have run
  // out on reload.
  Serve("build_info", {"id", "level", "nextlevel", "build_time", "craft_slots"},
        {{"5001", "1", "2", "600", "0"}, {"5001", "2", "0", "0", "0"}, {"5103", "1", "0", "0", "2"}});
  Serve("productor_info", {"id", "produte"}, {{"5103", "[5201, 5202]"}});
  Serve("product_info", {"id", "cost", "q", "cost_time"}, {{"5201", "[]", "[]", "300"}, {"5202", "[]", "[]", "300"}});
  Serve("farm_info", {"id", "produte"}, {{"5201", "6001"}});
  Serve("plant_info", {"id", "growth_time", "pick_up_id"}, {{"6001", "900", "0"}});
  Serve("animal_info", {"id", "feed", "t_sec"}, {{"4500", "1400", "1200"}});
  Serve("data_info", {"id", "prefab_id"}, {{"4500", "300"}, {"1400", "0"}, {"5201", "0"}, {"5202", "0"}});

  // The first number is the key under which the store keeps the object's record, the second the id
  // looked up in the tables.
  FakeItem house(7001, 5001), mill(7100, 5103), field(8001, 5201), cow(9001, 4500);
  {
    // The objects of the first session live only in this block. After it nothing but the texts in
    // the store is left, as after closing the game.
    BuildData b;
    BuildJson js;
    js.lv = 1;
    b.DoInit(5001, js, &house);
    b.StartUpGrade();
    ProducterData p;
    ProductorJson pj;
    pj.lv = 1;
    pj.pd_st = now;
    p.DoInit(5103, pj, &mill);
    ASSERT_TRUE(p.ClickAddValue(5201));
    ASSERT_TRUE(p.ClickAddValue(5202));
    FarmlandData f;
    f.DoInit(5201, FarmlandJson(8001), &field);
    f.Seed(6001);
    AnimalData a;
    a.DoInit(4500, 9001, &cow);
    // One piece of feed must be in stock, because the feeding action consumes it and state 1 is
    // reached only if it succeeds.
    store->SetValue(1400, 1, false);
    ASSERT_TRUE(actions::FeedAnimalAction(a, false).Execute());
    ASSERT_EQ(a.animal_state, 1);
  }
  // The texts the store keeps (and uploads), read back as a login would.
  auto text = [&](int key) {
    const std::string* t = store->ItemData.find(key);
    EXPECT_TRUE(t) << key;
    return t ? *t : std::string();
  };
  auto bj = BuildJson::FromJson(text(7001));
  auto pj = ProductorJson::FromJson(text(7100));
  auto fj = FarmlandJson::FromJson(text(8001));
  // Stops the test if a text did not parse, since the three results are dereferenced below.
  ASSERT_TRUE(bj && pj && fj);

  Advance(7200);  // two hours closed
  BuildData b;
  b.DoInit(5001, *bj, &house);
  // The building and the mill finish their work in DoUpdate. The field and the animal further down
  // need no update, because their DoInit already works out what the elapsed time has done.
  b.DoUpdate(false);
  EXPECT_EQ(b.lv, 2);
  ProducterData p;
  p.DoInit(5103, *pj, &mill);
  p.DoUpdate(false);
  // The finished product has moved behind the one now being made, so index 0 is 5202, which starts
  // its own 300 s only now.
  ASSERT_EQ(p.pd.size(), 2u);
  EXPECT_EQ(p.pd[0]->id, 5202);  // only the product being made finished while closed
  EXPECT_FALSE(p.pd[0]->isDone);
  EXPECT_TRUE(p.pd[1]->isDone);
  FarmlandData f;
  f.DoInit(5201, *fj, &field);
  EXPECT_TRUE(f.is_grow_finish);
  AnimalData a;
  a.DoInit(4500, 9001, &cow);
  EXPECT_EQ(a.animal_state, 0);
}

}  // namespace
