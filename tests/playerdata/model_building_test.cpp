// Buildings: upgrades on the wall clock, timed pick-ups and the wear-down;
// the production queue.
#include "playerdata/actions/QuickFinishActions.h"
#include "playerdata/models/BuildData.h"
#include "playerdata/models/ProducterData.h"
#include "tests/playerdata/ModelFixture.h"

namespace {

using pdtest::AsMap;
using pdtest::Dict;
using pdtest::FakeItem;
using pdtest::Models;

// Loads buildings and production queues from records, moves the test clock and checks what falls
// due. Start times come from the record or from calls such as StartUpGrade, and it is DoUpdate
// that compares them with the clock and completes an upgrade, a pick-up or a product. Results are
// read from the objects, the records saved in the store, the texts sent to the fake scene item and
// the spied events. The queue tests build on the same tables and serve a plainer build_info where
// a speed of 1 or a short row is enough.
class Buildings : public Models {
 protected:
  void SetUp() override {
    Models::SetUp();
    //                id     lvl  next unlock build_time type curProperty downgrade timecost bonus time_to_bonus item q
    Serve("build_info",
          {"id", "level", "nextlevel", "unlock_level", "build_time", "propertyType", "curProperty",
           "downgrade_to_level", "timecost", "bonus_pickup", "time_to_bonus", "item", "q", "name", "craft_slots"},
          {{"5001", "1", "2", "1", "100", "0", "", "0", "0", "0", "0", "[1001, 1200, 1001]", "[2, 1, 3]", "屋", "0"},
           {"5001", "2", "0", "1", "0", "0", "", "0", "0", "0", "0", "[1200]", "[9]", "屋", "0"},
           {"5002", "1", "2", "12", "60", "0", "", "0", "0", "0", "0", "[1001]", "[1, 2]", "仓库", "0"},
           {"5301", "1", "2", "1", "30", "6", "3", "0", "0", "20", "60", "[]", "[]", "泉", "0"},
           {"5301", "2", "0", "1", "0", "6", "3", "0", "0", "20", "60", "[]", "[]", "泉", "0"},
           {"5302", "1", "2", "1", "30", "8", "", "0", "0", "21", "60", "[]", "[]", "井", "0"},
           {"5302", "2", "0", "1", "0", "8", "", "0", "0", "21", "60", "[]", "[]", "井", "0"},
           {"5303", "3", "0", "1", "0", "8", "", "2", "3", "21", "10", "[]", "[]", "磨", "0"},
           {"5303", "2", "3", "1", "10", "8", "", "0", "0", "21", "10", "[1001]", "[4]", "磨", "0"},
           {"5103", "1", "0", "1", "0", "0", "1.5", "0", "0", "0", "0", "[]", "[]", "厂", "3"}});
    // Pick-up 20 gives five of item 102, the energy, and pick-up 21 gives two of item 1001. The
    // bonus_pickup column above refers to these rows.
    Serve("pickup_info", {"id", "dropped_item", "ch", "q"}, {{"20", "102", "1", "5"}, {"21", "1001", "1", "2"}});
    Serve("tips_info", {"id", "msg"}, {{"1518", "#name#需要#level#级"}, {"1515", "已满级"}});
    Spy({EventDefine::CheckAchieve, EventDefine::CheckTask, EventDefine::CurProductorUpdate});
  }

  // By default no upgrade is running. A record with uplv 1 is in the middle of one that began at
  // uplv_st.
  BuildJson Record(int lv, int uplv = 0, double uplv_st = 0) {
    BuildJson js;
    js.lv = lv;
    js.uplv = uplv;
    js.uplv_st = uplv_st;
    return js;
  }
};

TEST_F(Buildings, AnUpgradeWhoseTimePassedWhileClosedCompletesOnTheFirstUpdate) {
  FakeItem item(7001, 5001);
  BuildData b;
  BuildJson js = Record(1, 1, now - 500);
  b.DoInit(5001, js, &item);
  // No stored materials: every material of the level, not handed in, saved.
  EXPECT_EQ(b.up_d.size(), 2u);
  EXPECT_FALSE(b.GetDoneById(1001));
  EXPECT_TRUE(store->BuildJsonDic.count(7001));
  // The table lists 1001 twice, with 2 and 3 pieces. The two entries are added up to 5, which is
  // why only two materials are stored.
  EXPECT_EQ(AsMap(*b.GetUpgradeDic()), (std::map<int, int>{{1001, 5}, {1200, 1}}));

  b.DoUpdate(false);
  // A second update at the same moment must not complete the upgrade again; the counts of one
  // event each below depend on it.
  b.DoUpdate(false);
  EXPECT_EQ(b.lv, 2);
  EXPECT_EQ(b.uplv, 0);
  // The new start time is the moment of the update, not the moment 400 s earlier when the 100 s
  // ran out.
  EXPECT_DOUBLE_EQ(b.uplv_st, now);
  EXPECT_EQ(Events(EventDefine::CheckAchieve).size(), 1u);
  EXPECT_EQ(Events(EventDefine::CheckTask).size(), 1u);
  EXPECT_EQ(Events(EventDefine::CheckTask)[0].Int(0), 2);
  EXPECT_TRUE(Played(100018));
  // Level 2 is the top: its materials are none, and the record says level 2.
  EXPECT_EQ(store->BuildJsonDic[7001].lv, 2);
}

// The quests read the level from the saved record when they hear of the
// upgrade: by then it must hold the new level.
TEST_F(Buildings, TheRecordHoldsTheNewLevelWhenTheQuestsHearOfTheUpgrade) {
  FakeItem item(7001, 5001);
  BuildData b;
  BuildJson js = Record(1, 1, now - 500);
  b.DoInit(5001, js, &item);
  std::vector<int> seen;
  ZVK::EventManager& bus = ZVK::EventManager::Instance();
  // The filter on 2 keeps only the message sent for an upgrade. The record is read inside the
  // listener, because after DoUpdate it would be right whatever the order of saving and telling.
  const auto listener = ZVK::EventManager::EventDelegate::Keyed(this, 1, [this, &seen](const ZVK::EventArgs& a) {
    if (ZVK::EventArgOr<int>(a, 0, 0) == 2) seen.push_back(store->BuildJsonDic[7001].lv);
  });
  bus.AddEventListener(EventDefine::CheckTask, listener);
  b.DoUpdate(false);
  // The bus is shared by the whole program and the listener refers to the local vector, so it must
  // be removed before the test returns.
  bus.RemoveEventListener(EventDefine::CheckTask, listener);
  // One entry means the message came once, and the value 2 means that the record had been saved
  // before it was sent.
  EXPECT_EQ(seen, (std::vector<int>{2}));
}

TEST_F(Buildings, TheUpgradeTimerShowsOncePerSecondAndItsPrice) {
  FakeItem item(7001, 5001);
  BuildData b;
  b.DoInit(5001, Record(1), &item);
  // -1 stands for no upgrade in progress.
  EXPECT_FLOAT_EQ(b.GetCurTimeLeast(), -1);
  b.StartUpGrade();
  ASSERT_EQ(item.timers.size(), 1u);
  EXPECT_EQ(item.timers[0], "01:40|100");  // 100 s left, E4 = E5 = 1
  // 0.4 s is still within the first second, so no new text is sent to the item.
  Advance(0.4);
  b.DoUpdate(false);
  EXPECT_EQ(item.timers.size(), 1u);
  Advance(0.7);
  b.DoUpdate(false);
  ASSERT_EQ(item.timers.size(), 2u);
  // After 1.1 s in all, 98.9 s remain; both the clock text and the price drop the fraction.
  EXPECT_EQ(item.timers[1], "01:38|98");
  Advance(200);
  // Once overdue the remaining time is negative, and the building keeps its old level until the
  // next DoUpdate.
  EXPECT_LT(b.GetCurTimeLeast(), 0);
  b.DoUpdate(false);
  EXPECT_EQ(b.lv, 2);
}

TEST_F(Buildings, AQuickFinishPaysWhatRemainsAtTheConfirmAndNothingOnceTheUpgradeIsDone) {
  // Replaces the table with one that has upgrade_xp, so that the experience paid by a quick finish
  // can be seen.
  Serve("build_info", {"id", "level", "nextlevel", "build_time", "upgrade_xp"},
        {{"5001", "1", "2", "100", "7"}, {"5001", "2", "0", "0", "0"}});
  // One row is one confirm. In the first, 40 of 100 s have passed, so 60 diamonds are due and 100
  // - 60 = 40 are left; in the second 59 diamonds are not enough and nothing changes.
  struct Case {
    const char* name;
    double waited;  // seconds into the 100 s upgrade at the confirm
    bool updated;   // a frame ran the timer before the confirm
    int diamonds, paid, exp;
    bool done;
  };
  const Case cases[] = {
      {"the price of 60 s left", 40, false, 100, 60, 7, true},
      {"short of diamonds", 40, false, 59, 0, 0, false},
      {"ran out, not yet ticked: free", 120, false, 100, 0, 7, true},
      {"finished by its timer meanwhile", 120, true, 100, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeItem item(7001, 5001);
    BuildData b;
    b.DoInit(5001, Record(1), &item);
    b.StartUpGrade();
    store->SetValue(103, c.diamonds, false);
    // The store is kept from row to row and its experience adds up, so only the difference counts.
    const int exp = UserData::Exp();
    Advance(c.waited);
    // This separates the last two rows: the time has run out in both, but only here has the timer
    // already completed the upgrade, leaving nothing to finish.
    if (c.updated) b.DoUpdate(false);
    const actions::Quote q = actions::QuickFinishAction(b).Execute();
    EXPECT_EQ(bool(q), c.done);
    EXPECT_EQ(UserData::Diam(), c.diamonds - c.paid);
    EXPECT_EQ(UserData::Exp() - exp, c.exp) << "the experience is given once, by whoever finished it";
    // The level is 2 in the last row as well, although the action itself was refused.
    EXPECT_EQ(b.lv, c.done || c.updated ? 2 : 1);
  }
}

TEST_F(Buildings, MaterialsAndChecks) {
  FakeItem item(7002, 5002);
  BuildData b;
  b.DoInit(5002, Record(1), &item);
  // One item against two quantities cannot be paired, so the list is left empty rather than half
  // filled.
  EXPECT_TRUE(b.GetUpgradeDic()->empty());  // item and q differ in length
  // Level 10 is below the 12 required. The tip's placeholders are then filled with the building's
  // name and that level.
  store->SetValue(100, 10, false);
  EXPECT_FALSE(b.CheckIsCanShowUpdateUI());
  ASSERT_EQ(tips.back(), 1518);
  EXPECT_EQ(tipTexts.back(), "仓库需要12级");
  // This check returns a code instead of a flag: the tip number 1012 while the level is too low,
  // and 1 when the upgrade may start.
  EXPECT_EQ(b.CheckCanUpGradeForStoreBox(), 1012);
  store->SetValue(100, 12, false);
  EXPECT_TRUE(b.CheckCanUpGrade());
  EXPECT_EQ(b.CheckCanUpGradeForStoreBox(), 1);

  FakeItem house(7001, 5001);
  BuildData h;
  h.DoInit(5001, Record(1), &house);
  h.CollectDoneById(1001);
  EXPECT_TRUE(h.GetDoneById(1001));
  // Handing in a material is saved at once. In the record, both the item id and the mark are text.
  EXPECT_EQ(store->BuildJsonDic[7001].up_d.find("1001") ? *store->BuildJsonDic[7001].up_d.find("1001") : "", "1");
}

TEST_F(Buildings, AStockPickUpCountsBatchesOneCountdownAtATime) {
  FakeItem item(7003, 5301);
  BuildData b;
  BuildJson js = Record(1);
  js.p_st = now - 600;  // started ten minutes before loading
  js.p_state = 1;
  b.DoInit(5301, js, &item);
  struct Step {
    double advance;
    int batches;
  };
  // Time beyond one countdown is not carried over.
  const Step steps[] = {{0, 1}, {30, 1}, {30, 2}, {59, 2}, {1, 3}, {600, 3}};
  for (const Step& s : steps) {
    Advance(s.advance);
    b.DoUpdate(false);
    EXPECT_EQ(b.finshed_p_count, s.batches) << "after " << s.advance;
  }
  EXPECT_EQ(item.bubbles.back(), "show:");  // full: ready, no countdown
  b.GetProduct();
  EXPECT_EQ(UserData::Power(), 15);  // 5 energy per batch
  EXPECT_EQ(b.finshed_p_count, 0);
  // Collecting from a full stock starts the countdown again at the present moment.
  EXPECT_EQ(b.p_state, 1);
  EXPECT_DOUBLE_EQ(b.p_st, now);
}

TEST_F(Buildings, ASinglePickUpIsReadyAfterAnUpgradeCompletes) {
  FakeItem item(7004, 5302);
  BuildData b;
  BuildJson js = Record(1);
  // Without the upgrade the pick-up would not be ready: 10 + 30 = 40 s is less than the 60 s it
  // needs.
  js.p_st = now - 10;
  js.p_state = 1;
  b.DoInit(5302, js, &item);
  b.StartUpGrade();
  Advance(30);
  b.DoUpdate(false);  // upgrade ends; the countdown is moved back by time_to_bonus
  EXPECT_EQ(b.lv, 2);
  EXPECT_EQ(b.p_state, 1);
  // The first update only moves the start time back. It takes this second one to find the
  // countdown over and set state 2.
  b.DoUpdate(false);
  EXPECT_EQ(b.p_state, 2);
  b.GetProduct();
  EXPECT_EQ(store->GetValue(1001), 2);
  EXPECT_EQ(b.p_state, 1);
}

TEST_F(Buildings, ProductionsWearABuildingDown) {
  FakeItem item(7005, 5303);
  BuildData b;
  BuildJson js = Record(3);
  js.p_st = now;
  js.p_state = 1;
  b.DoInit(5303, js, &item);
  // timecost is 3, so the third production is the one that wears the level down.
  for (int i = 0; i < 3; ++i) {
    Advance(10);
    b.DoUpdate(false);
    EXPECT_EQ(b.p_state, 2);
    // The third pick-up is left uncollected, to show that it is already counted when ready while
    // the level is still 3.
    if (i < 2) {
      b.GetProduct();
      EXPECT_EQ(b.lv, 3);
    }
  }
  EXPECT_EQ(b.finshed_p_time, 3);
  // The level drops on collecting, not on becoming ready. The count restarts, and the materials
  // for climbing back from level 2 are listed as not handed in.
  b.GetProduct();
  EXPECT_EQ(b.lv, 2);
  EXPECT_EQ(b.finshed_p_time, 0);
  ASSERT_TRUE(b.up_d.find(1001));
  EXPECT_EQ(*b.up_d.find(1001), 0);
}

// ---- the production queue

class Production : public Buildings {
 protected:
  // The products are added to the inherited tables, in which building 5103 has curProperty 1.5 and
  // three slots.
  void SetUp() override {
    Buildings::SetUp();
    Serve("productor_info", {"id", "produte"}, {{"5103", "[5201, 5202, 5203]"}});
    Serve("product_info", {"id", "cost", "q", "cost_time", "exp_reward"},
          {{"5201", "[1001]", "[1]", "60", "3"}, {"5202", "[1001]", "[1]", "60", "2"},
           {"5203", "[1001]", "[1]", "100", "1"}});
  }
  // Each entry of pd is the product id, a bar, and 1 if finished or 0 if not; pd_st is when the
  // current product was started.
  ProductorJson Queue(int is_p, double pd_st, std::vector<std::string> pd) {
    ProductorJson js;
    js.lv = 1;
    js.is_p = is_p;
    js.pd_st = pd_st;
    js.pd = std::move(pd);
    return js;
  }
};

TEST_F(Production, OnlyTheProductBeingMadeFinishesWhileClosed) {
  Serve("build_info", {"id", "level", "craft_slots"}, {{"5103", "1", "3"}});  // speed 1
  FakeItem item(7100, 5103);
  ProducterData p;
  // An hour would be enough for every entry, yet only the first may finish, because the next one
  // is started at the time of the update.
  p.DoInit(5103, Queue(1, now - 3600, {"5201|0", "5202|0", "5203|0", "5201|0"}), &item);
  ASSERT_EQ(p.pd.size(), 3u);  // three slots: the fourth entry is dropped
  p.DoUpdate(false);
  ASSERT_EQ(p.pd.size(), 3u);
  // The finished 5201 changes places with the next unfinished product, so the one being made is
  // again at index 0. The saved record shows the same order.
  EXPECT_EQ(p.pd[0]->id, 5202);
  EXPECT_FALSE(p.pd[0]->isDone);
  EXPECT_EQ(p.pd[1]->id, 5201);
  EXPECT_TRUE(p.pd[1]->isDone);
  EXPECT_EQ(p.pd[2]->id, 5203);
  EXPECT_DOUBLE_EQ(p.pd_st, now);  // the next one starts with its full time
  EXPECT_EQ(*p.GetCurMakingProductSurplusTime(), "01:00");
  EXPECT_TRUE(Played(100023));
  EXPECT_EQ(store->ProductorJsonDic[7100].pd, (std::vector<std::string>{"5202|0", "5201|1", "5203|0"}));
}

TEST_F(Production, ReportsOncePerSecondWithProgressTextAndPrice) {
  FakeItem item(7100, 5103);
  ProducterData p;
  // Although is_p is 0, the unfinished entry is made from pd_st onwards: after 25 s its progress
  // is already one half.
  p.DoInit(5103, Queue(0, now, {"5203|0"}), &item);  // curProperty 1.5: 100 s take 50
  // The speed is not a plain divisor, as 100 / 1.5 would give about 67 s.
  EXPECT_FLOAT_EQ(p.MakingTime(), 50);
  // Drops what was reported while loading, so the counts below cover the updates alone.
  events.clear();
  Advance(25);
  p.DoUpdate(false);
  p.DoUpdate(false);
  auto reports = Events(EventDefine::CurProductorUpdate);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].Int(0), 3);
  EXPECT_EQ(reports[0].Int(1), 7100);
  EXPECT_FLOAT_EQ(ZVK::EventArgOr<float>(reports[0].args, 2, -1), 0.5f);
  EXPECT_EQ(ZVK::EventArgOr<std::string>(reports[0].args, 3, ""), "00:25");
  EXPECT_EQ(reports[0].Int(4), 25);
  // Only half a second after the last report, so the next update stays silent; another half second
  // brings the second report.
  Advance(0.5);
  p.DoUpdate(false);
  EXPECT_EQ(Events(EventDefine::CurProductorUpdate).size(), 1u);
  Advance(0.5);
  p.DoUpdate(false);
  EXPECT_EQ(Events(EventDefine::CurProductorUpdate).size(), 2u);
  EXPECT_EQ(p.GetProductDiamCost(), 24);
  Advance(30);
  p.DoUpdate(false);
  // With nothing left to make there is nothing to pay for.
  EXPECT_EQ(p.GetProductDiamCost(), 0);
  EXPECT_FALSE(p.is_p);
  EXPECT_TRUE(p.pd[0]->isDone);
}

TEST_F(Production, AddingToAFullQueueAsksToFreeTheFinishedSlot) {
  Serve("build_info", {"id", "level", "craft_slots"}, {{"5103", "1", "3"}});
  FakeItem item(7100, 5103);
  ProducterData p;
  p.DoInit(5103, Queue(1, now, {"5201|0", "5202|1", "5203|0"}), &item);
  store->SetValue(1001, 5, false);
  std::vector<std::pair<int, int>> asked;
  // The callback gets the index and id of the finished product blocking the queue, and answers
  // whether it freed the slot. On false the call gives up before taking any material.
  EXPECT_FALSE(p.ClickAddValue(5201, [&](int index, int product) {
    asked.emplace_back(index, product);
    return false;
  }));
  EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{1, 5202}}));
  EXPECT_EQ(store->GetValue(1001), 5);  // nothing paid
  EXPECT_EQ(p.pd.size(), 3u);

  EXPECT_TRUE(p.ClickAddValue(5201, [&](int index, int) {
    // Taking the reward removes the finished entry, which makes room for the new product. Exp 2
    // and one 5202 come from this reward, and the one 1001 spent pays for the addition.
    auto reward = p.Reward(index, 0, 0);  // the screen collects it through the fly-out
    if (reward) store->SetRewardValue(reward);
    return reward.has_value();
  }));
  EXPECT_EQ(UserData::Exp(), 2);
  EXPECT_EQ(store->GetValue(1001), 4);
  EXPECT_EQ(store->GetValue(5202), 1);
  ASSERT_EQ(p.pd.size(), 3u);
  // The new product joins at the end, behind the two that were still unfinished.
  EXPECT_EQ(p.pd[2]->id, 5201);
  // The entry being made cannot be cancelled, while one still waiting behind it can.
  EXPECT_FALSE(p.ClickValueCancel(0));  // the entry being made
  EXPECT_TRUE(p.ClickValueCancel(2));
  EXPECT_EQ(p.pd.size(), 2u);

  store->SetValue(1001, 0, false);
  EXPECT_FALSE(p.ClickAddValue(5201));
  EXPECT_EQ(tips.back(), 1007);
  // 1010 when every slot holds an unfinished product
  store->SetValue(1001, 5, false);
  // The cancelled entry left one slot free, so this addition fits. The next finds three unfinished
  // products, none of which could be collected to make room.
  EXPECT_TRUE(p.ClickAddValue(5202));
  EXPECT_FALSE(p.ClickAddValue(5202));
  EXPECT_EQ(tips.back(), 1010);
}

TEST_F(Production, FinishAllAndQuickFinish) {
  Serve("build_info", {"id", "level", "craft_slots"}, {{"5103", "1", "3"}});
  FakeItem item(7100, 5103);
  ProducterData p;
  p.DoInit(5103, Queue(1, now, {"5201|0", "5202|0", "5203|0"}), &item);
  events.clear();
  // Finishes the whole queue at once without moving the clock. Reports whose first value is 2
  // announce a finished product, one for each entry.
  p.FinishedAllProducingProduct();
  int finished = 0;
  for (auto& e : Events(EventDefine::CurProductorUpdate)) finished += e.Int(0) == 2;
  EXPECT_EQ(finished, 3);
  EXPECT_FALSE(p.is_p);
  for (auto& e : p.pd) EXPECT_TRUE(e->isDone);

  ProducterData q;
  FakeItem other(7101, 5103);
  q.DoInit(5103, Queue(1, now, {"5201|0"}), &other);
  Advance(20);
  // 20 of the 60 s have passed and the remaining 40 cost one diamond each.
  EXPECT_EQ(q.GetProductDiamCost(), 40);
  store->SetValue(103, 39, false);
  // 39 diamonds are one short, so the product stays unfinished; with 45 the same call leaves 5.
  EXPECT_FALSE(q.ClickQuickFinish(true));
  EXPECT_EQ(tips.back(), 1002);
  store->SetValue(103, 45, false);
  EXPECT_TRUE(q.ClickQuickFinish(true));
  EXPECT_EQ(UserData::Diam(), 5);
  EXPECT_TRUE(q.pd[0]->isDone);
  EXPECT_FALSE(q.AccelateProduce(1));
}

}  // namespace
