// The manufactory screen on its shipped layout over a small kitchen: making
// with an empty, busy and full queue and storage full, buying what is missing
// (and never paying for a make that cannot happen), cancelling with its
// refund, the accelerate options and their price, the upgrade rules.
#include <gtest/gtest.h>

#include "playerdata/models/ProducterData.h"
#include "screens/buildings/ManufactoryItems.h"
#include "screens/buildings/UIManufactory.h"
#include "tables/CSVProduct_accelateInfo.h"
#include "tests/screens/buildings/ScreensFixture.h"

namespace {

// The bread takes 2 wheat, the cake 1 wheat and 2 corn, and the odd one a material whose diamond
// price is 0.
constexpr int kWheat = 4001, kCorn = 4002, kBread = 5501, kCake = 5502, kOdd = 5503;

// Fixture for the kitchen, building 5103. A test sets the store, builds a kitchen with Kitchen,
// shows it with OpenOn, then presses buttons found through Entry, Slot or Option and checks the
// store, the queue and the tips. The screen's control is a singleton, so tests that loop over
// cases close the panel and run a frame before the next one.
class Manufactory : public bstest::Screens {
 protected:
  void SetUp() override {
    Screens::SetUp();
    // The diam column is the price of one missing piece: 1 for wheat, 3 for corn, 0 for 3009.
    // Wheat also has a shop cap of 2, which the cancel test goes past, and 5504 unlocks at level 9
    // while the player is level 5.
    Serve("data_info", {"id", "data_name", "path", "diam", "data_unlock_level", "shop_itemMaxNum", "data_type"},
          {{"100", "等级", "", "0", "0", "0", "[]"},
           {"101", "经验", "", "0", "0", "0", "[]"},
           {"103", "钻石", "", "0", "0", "0", "[]"},
           {"4001", "小麦", "UI/Texture/Icon/4001", "1", "1", "2", "[30, 4]"},
           {"4002", "玉米", "UI/Texture/Icon/4002", "3", "1", "0", "[30, 4]"},
           {"3009", "尘土", "UI/Texture/Icon/3001", "0", "1", "0", "[30, 3]"},
           {"5501", "面包", "UI/Texture/Icon/5501", "1", "1", "0", "[30, 5]"},
           {"5502", "玉米饼", "UI/Texture/Icon/5502", "1", "1", "0", "[30, 5]"},
           {"5503", "怪饼", "UI/Texture/Icon/5503", "1", "1", "0", "[30, 5]"},
           {"5504", "奶酪", "UI/Texture/Icon/5504", "1", "9", "0", "[30, 5]"}});
    Serve("item_info", {"id", "store_weight"}, {{"5501", "1"}, {"5502", "1"}, {"4001", "1"}});
    // cost and q are parallel lists: 5502 takes one 4001 and two 4002, runs 60 seconds and pays 3
    // experience.
    Serve("product_info", {"id", "cost", "q", "cost_time", "exp_reward"},
          {{"5501", "[4001]", "[2]", "30", "2"},
           {"5502", "[4001, 4002]", "[1, 2]", "60", "3"},
           {"5503", "[3009]", "[1]", "10", "1"},
           {"5504", "[4001]", "[1]", "10", "1"}});
    // The ids in accelateTip pick rows of the next table by their type, and Option finds the shown
    // options by that same type.
    Serve("productor_info", {"id", "produte", "accelateTip"}, {{"5103", "[5501, 5502, 5503, 5504]", "[0, 1, 2]"}});
    Serve("product_accelateInfo", {"type", "des", "button_des", "price_type", "price", "effect", "icon", "bg"},
          {{"0", "立即完成", "完成", "0", "0", "0", "UI/Texture/Accelerate/0", "UI/Texture/Accelerate/bg_0"},
           {"1", "看广告立即完成", "看广告", "0", "0", "0", "UI/Texture/Accelerate/1", "UI/Texture/Accelerate/bg_1"},
           {"2", "加速10分钟", "加速", "0", "5", "10", "UI/Texture/Accelerate/2", "UI/Texture/Accelerate/bg_2"}});
    // From level 20 the kitchen makes at 0.8 of the product's time (2 - 1.2).
    Serve("build_info", {"id", "level", "name", "craft_slots", "nextlevel", "unlock_level", "item", "q", "curProperty"},
          {{"5103", "10", "厨房", "2", "20", "3", "[3001]", "[3]", ""},
           {"5103", "20", "厨房", "3", "30", "9", "[]", "[]", "1.2"}});
    // The upgrade test sets its next levels of 20, 30 and 40 around this lock level of 30.
    Serve("editor", {"index", "lockLv"}, {{"0", "30"}});
    Serve("tips_info", {"id", "msg"}, {{"1002", "#item#不足"}});
    store->SetValue(UserData::kLevel, 5, false);
    UserData::VolumeMax = 100;
  }
  // The kitchen is destroyed before the base fixture takes down what it was built on.
  void TearDown() override {
    kitchen.reset();
    Screens::TearDown();
  }

  // The kitchen with a queue of "<id>|<done>" entries, the first being made since `since` seconds.
  ProducterData& Kitchen(std::vector<std::string> queue, double since = 0, int lv = 10) {
    ProductorJson js;
    js.lv = lv;
    // The last character of an entry is its done flag, so the kitchen counts as producing only
    // when the first entry ends in 0. An empty queue or a finished first entry gives 0.
    js.is_p = !queue.empty() && queue[0].back() == '0' ? 1 : 0;
    // The start is put back by the seconds already run: bread started 10 seconds ago has 20 of its
    // 30 left.
    js.pd_st = now - since;
    // Moved only here, because is_p above still reads the first entry.
    js.pd = std::move(queue);
    // The previous kitchen is destroyed by this assignment, so references to it from an earlier
    // case end here.
    kitchen = std::make_unique<ProducterData>();
    kitchen->DoInit(5103, js, &item);
    return *kitchen;
  }
  // The event makes p the building on show, and the update then brings its queue and timers up to
  // date before the test looks at them.
  engine::SceneObject* OpenOn(ProducterData& p) {
    UIWidgetBinds* panel = Open(100020);
    ZVK::EventManager::Instance().Notify(EventDefine::CurProductorUpdate, 0, &p);
    p.DoUpdate(true);
    return panel ? &panel->GetSceneObject() : nullptr;
  }
  ProductItem* Entry(int product) { return UIManufactoryControl::Instance().GetProductItem(product); }
  // Null for an index past the list or for an empty place in it.
  engine::SceneObject* Slot(int i) {
    auto& list = UIManufactoryControl::Instance().curProductList;
    return i < static_cast<int>(list.size()) && list[i] ? &list[i]->GetSceneObject() : nullptr;
  }
  // Searched by type, not position, so the tests do not depend on the order of the options. Null
  // when the option is not listed.
  ProductTipItem* Option(int type) {
    for (auto& obj : UIManufactoryControl::Instance().productTipList)
      if (auto* o = obj ? obj->Locate<ProductTipItem>() : nullptr)
        if (o->acInfo && o->acInfo->type == type) return o;
    return nullptr;
  }
  int Have(int id) { return store->GetValue(id); }

  bstest::Item item{7100, 5103};
  std::unique_ptr<ProducterData> kitchen;
};

// Level 10 has two craft slots and both are taken. The bread has run 10 of its 30 seconds, so it
// shows 00:20, while the waiting cake shows its whole minute.
TEST_F(Manufactory, ShowsOneSlotPerCraftSlotAndTheQueueInIt) {
  ProducterData& p = Kitchen({"5501|0", "5502|0"}, 10);
  engine::SceneObject* panel = OpenOn(p);
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(UIManufactoryControl::Instance().curProductList.size(), 2u);
  // All four products are listed, the locked one included.
  EXPECT_EQ(Entries(panel, "SVLeftBG/SVLeft/Viewport/ScrollViewLeft").size(), 4u);
  // The running product: bar, time, speed-up, no cancel; the waiting one: its full time and cancel.
  EXPECT_TRUE(ShownAt(Slot(0), "Info/AccelerateBtn"));
  EXPECT_TRUE(ShownAt(Slot(0), "Info/TimerSliderBG"));
  EXPECT_FALSE(ShownAt(Slot(0), "Info/CancelBuildBtn"));
  EXPECT_EQ(TextAt(Slot(0), "Info/Timer"), "00:20");
  EXPECT_TRUE(ShownAt(Slot(1), "Info/CancelBuildBtn"));
  EXPECT_FALSE(ShownAt(Slot(1), "Info/AccelerateBtn"));
  EXPECT_EQ(TextAt(Slot(1), "Info/Timer"), "01:00");
  ASSERT_TRUE(UIManufactory::Instance().BuildingLevel);
  // The table's level 10 is shown to the player as level 1.
  EXPECT_EQ(UIManufactory::Instance().BuildingLevel->text(), "等级1");
  // No wheat was put in the store, so the bread's button says that items are missing.
  EXPECT_EQ(TextAt(Entry(kBread) ? &Entry(kBread)->GetSceneObject() : nullptr, "MakeBtn/MakeBtnTip"), "物品不足");
  EXPECT_TRUE(UIManufactoryControl::Instance().CheckCurOpenUIMatchID(5103));
  EXPECT_FALSE(UIManufactoryControl::Instance().CheckCurOpenUIMatchID(5107));
}

// Each case presses make on the bread, which needs 2 wheat. With one wheat and 5 diamonds, the
// missing one costs 1: 4 diamonds and no wheat are left, and one entry is queued. With a finished
// bread in the full queue, that bread is collected first, so the queue still holds two.
TEST_F(Manufactory, MakePathsChargeOnlyWhatTheyMake) {
  struct Case {
    const char* name;
    std::vector<std::string> queue;
    int wheat, diamonds, volumeMax;
    bool confirmBuy;  // the buy confirm comes up and is confirmed
    int tip;          // the last tip, 0 none
    int wheatAfter, diamondsAfter, breadAfter;
    std::size_t queueAfter;
  } cases[] = {
      {"empty queue", {}, 2, 0, 100, false, 0, 0, 0, 0, 1},
      {"busy queue", {"5502|0", "5502|0"}, 2, 0, 100, false, 1010, 2, 0, 0, 2},
      {"full queue, a finished product collected first", {"5502|0", "5501|1"}, 2, 0, 100, false, 0, 0, 0, 1, 2},
      {"full queue, storage full", {"5502|0", "5501|1"}, 2, 0, 0, false, 1504, 2, 0, 0, 2},
      {"short by one, bought", {}, 1, 5, 100, true, 0, 0, 4, 0, 1},
      {"short by one, no diamonds", {}, 1, 0, 100, true, 1002, 1, 0, 0, 0},
      {"short, full queue, storage full: nothing bought", {"5502|0", "5501|1"}, 1, 5, 0, true, 1504, 1, 5, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The store, the volumes and the recorded tips outlive a case, so every value that the checks
    // below read is set again here.
    store->SetValue(kWheat, c.wheat, false);
    store->SetValue(UserData::kDiam, c.diamonds, false);
    store->SetValue(kBread, 0, false);
    UserData::VolumeMax = c.volumeMax;
    UserData::CurVolume = 0;
    tips.clear();
    buyTips.clear();
    pendingConfirm = nullptr;
    ProducterData& p = Kitchen(c.queue, 1);
    OpenOn(p);
    ProductItem* bread = Entry(kBread);
    ASSERT_NE(bread, nullptr);
    ASSERT_TRUE(Press(&bread->GetSceneObject(), "MakeBtn"));
    // The confirm is expected even when the purchase cannot go through. Those cases check that
    // confirming it then leaves wheat and diamonds untouched.
    if (c.confirmBuy) {
      ASSERT_EQ(buyTips.size(), 1u);
      EXPECT_EQ(buyTips[0], (std::pair<int, int>{1028, 1}));
      ASSERT_TRUE(pendingConfirm);
      pendingConfirm();
    } else {
      EXPECT_TRUE(buyTips.empty());
    }
    EXPECT_EQ(tips.empty() ? 0 : tips.back(), c.tip);
    EXPECT_EQ(Have(kWheat), c.wheatAfter);
    EXPECT_EQ(Have(UserData::kDiam), c.diamondsAfter);
    EXPECT_EQ(Have(kBread), c.breadAfter);
    EXPECT_EQ(p.pd.size(), c.queueAfter);
    UIManager::Instance()->CloseUI(100020);
    Frames(1);
  }
}

// A price of 0 means not for sale, not free. The 50 diamonds rule out a lack of money as the
// reason for the refusal.
TEST_F(Manufactory, AMaterialWithoutAPriceIsNeverBought) {
  store->SetValue(UserData::kDiam, 50, false);
  OpenOn(Kitchen({}));
  ProductItem* odd = Entry(kOdd);
  ASSERT_NE(odd, nullptr);
  // buyDiamond is 0 here as well, so the flag is what tells an unbuyable material from a price.
  EXPECT_TRUE(odd->cannotBuy);
  EXPECT_EQ(odd->buyDiamond, 0);
  ASSERT_TRUE(Press(&odd->GetSceneObject(), "MakeBtn"));
  EXPECT_TRUE(buyTips.empty());
  EXPECT_EQ(tips, std::vector<int>{1007});
  EXPECT_TRUE(kitchen->pd.empty());
  EXPECT_EQ(Have(UserData::kDiam), 50);
}

// Only what is missing is charged: with no wheat and 1 of 2 corn the price is 1 + 3 = 4, not the 7
// for the full recipe.
TEST_F(Manufactory, TheBuyPriceIsEachShortfallTimesItsPrice) {
  store->SetValue(kWheat, 0, false);
  store->SetValue(kCorn, 1, false);
  OpenOn(Kitchen({}));
  ProductItem* cake = Entry(kCake);  // 1 wheat at 1 and 2 corn at 3
  ASSERT_NE(cake, nullptr);
  EXPECT_FALSE(cake->isCollectOver);
  EXPECT_EQ(cake->buyDiamond, 1 * 1 + 1 * 3);
  auto cells = Entries(&cake->GetSceneObject(), "StuffList");
  ASSERT_EQ(cells.size(), 2u);
  // Each cell shows owned / needed, with the owned part in red while it falls short.
  EXPECT_EQ(TextAt(cells[0], "Count"), "<color=#FF3B3B>0</color> / 1");
  EXPECT_EQ(TextAt(cells[1], "Count"), "<color=#FF3B3B>1</color> / 2");
}

TEST_F(Manufactory, ALockedProductAsksForTheLevel) {
  OpenOn(Kitchen({}));
  ProductItem* cheese = Entry(5504);
  ASSERT_NE(cheese, nullptr);
  EXPECT_TRUE(ShownAt(&cheese->GetSceneObject(), "Lock"));
  EXPECT_EQ(TextAt(&cheese->GetSceneObject(), "Lock/LockTip"), "玩家等级9级解锁");
  // Called directly instead of through the button, so the refusal is checked in the method itself,
  // whatever the lock covers on screen.
  cheese->MakeProduct();
  EXPECT_EQ(tips, std::vector<int>{1017});
}

TEST_F(Manufactory, ACancelGivesEveryMaterialBackEvenPastTheShopCap) {
  // Wheat is capped at 2 in the shop; a refund is not a purchase.
  store->SetValue(kWheat, 1, false);
  ProducterData& p = Kitchen({"5502|0", "5501|0"}, 1);
  OpenOn(p);
  // Slot 1 holds the waiting bread, whose 2 wheat come back on top of the 1 in store, making 3
  // against the cap of 2.
  ASSERT_TRUE(Press(Slot(1), "Info/CancelBuildBtn"));
  EXPECT_EQ(Have(kWheat), 3);
  ASSERT_EQ(p.pd.size(), 1u);
  EXPECT_TRUE(tips.empty());

  // The running product cannot be cancelled: nothing comes back.
  UIManufactoryControl::Instance().CancelProductMaking(*UIManufactoryControl::Instance().curProductList[0].Get());
  EXPECT_EQ(tips, std::vector<int>{1005});
  EXPECT_EQ(Have(kWheat), 3);
  EXPECT_EQ(p.pd.size(), 1u);
}

TEST_F(Manufactory, CollectingAFinishedProductPaysItAndFreesTheSlot) {
  ProducterData& p = Kitchen({"5501|1"});
  OpenOn(p);
  ASSERT_TRUE(ShownAt(Slot(0), "Info/FinishedBtn"));
  ASSERT_TRUE(Press(Slot(0), "Info/FinishedBtn"));
  EXPECT_EQ(Have(kBread), 1);
  // The 2 is the bread's exp_reward, paid when it is collected.
  EXPECT_EQ(UserData::Exp(), 2);
  EXPECT_TRUE(p.pd.empty());
  EXPECT_FALSE(ShownAt(Slot(0), "Info"));
  bool reported = false;
  // Other reports may go out on the same event, so one match among them is enough: kind 5 with the
  // bread's id.
  for (auto& e : Events(EventDefine::CheckTask)) reported |= e.Int(0) == 5 && e.Int(1) == kBread;
  EXPECT_TRUE(reported);
}

TEST_F(Manufactory, TheFinishNowPriceFollowsTheEconomyRows) {
  // The price is for what remains of the timer the player sees: the bread's
  // 30 s times the kitchen's speed, less what has run.
  struct Case {
    const char* e4;
    const char* e5;
    double elapsed;
    const char* shown;
    // Left out in most rows, which then run at level 10. At level 20 the bread takes 30 * 0.8 = 24
    // seconds, so after 10 seconds the price is for 14, and after 24 it is free.
    int lv = 10;
  } cases[] = {
      {"1", "1", 0, "30"},           {"1", "1", 10, "20"},         {"1", "1", 29.5, "免费"},
      {"2", "0.5", 14, "8"},         {"2", "0.5", 30, "免费"},     {"1", "1", 10, "14", 20},
      {"1", "1", 24, "免费", 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.e4) + "/" + c.e5 + " at " + std::to_string(c.elapsed) + " on level " +
                 std::to_string(c.lv));
    // Served before the kitchen is built and shown, so the price on the button comes from this
    // case's rows.
    Serve("economy", {"id", "value"}, {{"4", c.e4}, {"5", c.e5}});
    ProducterData& p = Kitchen({"5501|0"}, c.elapsed, c.lv);
    OpenOn(p);
    ProductTipItem* now = Option(0);
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(TextAt(&now->GetSceneObject(), "Btn/BtnDiamond/BtnDiamondText"), c.shown);
    UIManager::Instance()->CloseUI(100020);
    Frames(1);
  }
}

// The picture is asked of the map item, which here answers with a name made from the level, so a
// picture of the wrong level shows up as a different string.
TEST_F(Manufactory, TheHeaderShowsTheRenderersPictureOfTheLevel) {
  item.drawnLevels = {10, 20};
  for (int lv : {10, 20}) {
    SCOPED_TRACE(lv);
    OpenOn(Kitchen({}, 0, lv));
    ASSERT_TRUE(UIManufactory::Instance().BuildingIcon);
    EXPECT_EQ(UIManufactory::Instance().BuildingIcon->sprite, "level " + std::to_string(lv));
    UIManager::Instance()->CloseUI(100020);
    Frames(1);
  }
}

// The bread has run 10 of 30 seconds, so finishing now costs 20 diamonds for the 20 seconds left.
// Ten minutes off is far more than those 20 seconds, so that option finishes it as well, for a
// flat 5. With nothing running, a press costs nothing.
TEST_F(Manufactory, TheAccelerateOptionsFinishOrShortenTheRunningProduct) {
  struct Case {
    const char* name;
    int type;
    bool running;
    int diamonds;
    bool finished;
    int diamondsAfter, tip;
  } cases[] = {
      {"finish for diamonds", 0, true, 40, true, 40 - 20, 0},
      {"finish for diamonds, short", 0, true, 5, false, 5, 1002},
      {"finish after an advert", 1, true, 0, true, 0, 0},
      {"ten minutes off for 5", 2, true, 5, true, 0, 1027},
      {"ten minutes off, nothing running", 2, false, 5, false, 5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store->SetValue(UserData::kDiam, c.diamonds, false);
    tips.clear();
    ProducterData& p = Kitchen(c.running ? std::vector<std::string>{"5501|0"} : std::vector<std::string>{}, 10);
    OpenOn(p);
    ProductTipItem* option = Option(c.type);
    ASSERT_NE(option, nullptr);
    ASSERT_TRUE(Press(&option->GetSceneObject(), "Btn"));
    // The update lets the kitchen work out the finished state from its changed timer before isDone
    // is read.
    p.DoUpdate(false);
    // A finished product stays in the queue until it is collected, so it is still there to ask.
    // The check for empty is for the case with nothing running.
    const bool done = !p.pd.empty() && p.pd[0]->isDone;
    EXPECT_EQ(done, c.finished);
    EXPECT_EQ(Have(UserData::kDiam), c.diamondsAfter);
    EXPECT_EQ(tips.empty() ? 0 : tips.back(), c.tip);
    UIManager::Instance()->CloseUI(100020);
    Frames(1);
  }
}

// The rows follow the order in which the rules win: a ban, then a next level of 0 as the top, then
// the unlock level. A player at level 5 passes an unlock of 3, and only the queue can still stop
// the upgrade. With an unlock of 9 the tip depends on the next level: 20 is below the lock level
// of 30 and gives 1012, 30 and 40 give 1515.
TEST_F(Manufactory, UpgradeRulesFirstMatchWins) {
  struct Case {
    const char* name;
    int nextlevel, unlock, playerLevel;
    bool banned, queued;
    int tip;
    int screens;
  } cases[] = {
      {"banned", 20, 3, 5, true, false, 1510, 0},
      {"top level", 0, 3, 5, false, false, 1010, 0},
      {"upgradable, queue empty", 20, 3, 5, false, false, 0, 1},
      {"upgradable, queue busy", 20, 3, 5, false, true, 1015, 0},
      {"not yet, below the lock level", 20, 9, 5, false, false, 1012, 0},
      {"not yet, at the lock level", 30, 9, 5, false, false, 1515, 0},
      {"not yet, above the lock level", 40, 9, 5, false, false, 1515, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // This replaces the fixture's rows, and has to come before Kitchen so that the building is set
    // up from this case's levels.
    Serve("build_info", {"id", "level", "name", "craft_slots", "nextlevel", "unlock_level", "item", "q"},
          {{"5103", "10", "厨房", "2", std::to_string(c.nextlevel), std::to_string(c.unlock), "[3001]", "[3]"}});
    store->SetValue(UserData::kLevel, c.playerLevel, false);
    tips.clear();
    item.upgradeScreens = 0;
    ProducterData& p = Kitchen(c.queued ? std::vector<std::string>{"5501|0"} : std::vector<std::string>{});
    OpenOn(p);
    // The flag sits on the singleton, so it is written in every case, false as well as true, or
    // the first case's ban would carry over. Writing it after the open makes it the value in force
    // at the click.
    UIManufactoryControl::Instance().ban_upgrade = c.banned;
    UIManufactoryControl::Instance().ClickUpgrade();
    EXPECT_EQ(tips.empty() ? 0 : tips.back(), c.tip);
    EXPECT_EQ(item.upgradeScreens, c.screens);
    UIManager::Instance()->CloseUI(100020);
    Frames(1);
  }
}

TEST_F(Manufactory, AnExitIsReportedWhileTheScreenStillShowsTheBuilding) {
  OpenOn(Kitchen({}));
  bool openAtReport = false;
  // Whether the screen still shows the building can only be seen during the report, so the
  // listener asks at that moment and keeps the answer. Kind 13 is the exit, and other reports are
  // passed over.
  auto watch = ZVK::EventManager::EventDelegate::Keyed(this, 99, [&](const ZVK::EventArgs& a) {
    if (ZVK::EventArgOr<int>(a, 0, 0) == 13) openAtReport = UIManufactoryControl::Instance().CheckCurOpenUIMatchID(5103);
  });
  ZVK::EventManager::Instance().AddEventListener(EventDefine::CheckTask, watch);
  // The empty path presses the exit button's own object, not a child of it.
  ASSERT_TRUE(Press(UIManufactory::Instance().ExitBtn ? &UIManufactory::Instance().ExitBtn->GetSceneObject() : nullptr, ""));
  // The listener writes to a local variable by reference, so it must be gone before the test
  // returns.
  ZVK::EventManager::Instance().RemoveEventListener(EventDefine::CheckTask, watch);
  EXPECT_TRUE(openAtReport);
  Frames(2);
  EXPECT_FALSE(IsOpen(100020));
  EXPECT_FALSE(Events(EventDefine::CurSelectUI).empty()) << "the map item lets go of its selection";
}

}  // namespace
