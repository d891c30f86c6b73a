// The canteen screen on its shipped layout over a small canteen: foods onto
// the table and off again with the counts and the energy total, the full
// table, eating with and without the advert bonus, the food that pays no
// energy, and the canteen's upgrade rules.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "playerdata/models/CanteenData.h"
#include "screens/buildings/UICanteen.h"
#include "tables/CSVData_info.h"
#include "screens/buildings/ScreenParts.h"
#include "tests/screens/buildings/ScreensFixture.h"

namespace {

constexpr int kBread = 5501, kCake = 5502, kSoup = 5503, kWater = 5505;

// Each test makes a canteen model, opens the real panel on it and plays through the buttons,
// reading results from the screen's entries and from the store.
class Canteen : public bstest::Screens {
 protected:
  void SetUp() override {
    Screens::SetUp();
    Serve("data_info", {"id", "data_name", "path", "data_unlock_level"},
          {{"5501", "面包", "UI/Texture/Icon/5501", "1"},
           {"5502", "玉米饼", "UI/Texture/Icon/5502", "1"},
           {"5503", "胡萝卜汤", "UI/Texture/Icon/5504", "1"},
           {"5504", "奶酪", "UI/Texture/Icon/5503", "9"},
           {"5505", "清水", "UI/Texture/Icon/9002", "1"}});
    // A food's energy is found in two steps: its item_info row names a pickup, and that pickup's q
    // is the energy. Bread 5501 leads to 2501 and so to 5; cake gives 8, soup 12 and water 0.
    Serve("item_info", {"id", "pickup_on_destroy", "pickup_id_on_destroy"},
          {{"5501", "体力", "2501"}, {"5502", "体力", "2502"}, {"5503", "体力", "2503"}, {"5504", "体力", "2503"},
           {"5505", "体力", "2505"}});
    Serve("pickup_info", {"id", "dropped_item", "ch", "q"},
          {{"2501", "102", "1", "5"}, {"2502", "102", "1", "8"}, {"2503", "102", "1", "12"}, {"2505", "102", "1", "0"}});
    // Three places at the table for five foods, so a test can fill it and still have a food left
    // to refuse. The advert adds 10.
    Serve("canteen_info", {"id", "level", "name", "foodList", "table_size", "advEnergyRaise"},
          {{"5120", "20", "食堂", "[5501, 5502, 5503, 5504, 5505]", "3", "10"}});
    // The unlock level of 3 lies under the player's 5, so by default the canteen can be upgraded.
    Serve("build_info", {"id", "level", "name", "nextlevel", "unlock_level"}, {{"5120", "20", "食堂", "30", "3"}});
    // The upgrade test compares the next level with this 30 to tell which refusal the player gets.
    Serve("editor", {"index", "lockLv"}, {{"0", "30"}});
    Serve("role_info", {"id", "eat_lock"}, {{"10001", "0"}});
    store->SetValue(UserData::kLevel, 5, false);
    for (int food : {kBread, kCake, kSoup, kWater}) store->SetValue(food, 1, false);
    // The loop gave one of each food; bread is raised to two so that one can stay in stock while
    // the other is on the table. Food 5504 gets no stock and needs level 9, above the player's 5.
    store->SetValue(kBread, 2, false);
    // With no eaters on the map a meal has nobody to wait for and ends at once, so tests can check
    // the payout right after the press.
    meals = CanteenData::getAllRoles.Install([] { return std::vector<ICanteenEater*>{}; });
  }
  void TearDown() override {
    canteen.reset();
    meals.Reset();
    Screens::TearDown();
  }
  // Each call replaces the model and destroys the one before, so a reference from an earlier call
  // must not be used afterwards. The map item is shared by all of them and keeps its counts.
  CanteenData& Make() {
    CanteenJson js(5120);
    js.lv = 20;
    canteen = std::make_unique<CanteenData>();
    canteen->DoInit(5120, js, &item);
    return *canteen;
  }
  engine::SceneObject* OpenOn(CanteenData& c) {
    UIWidgetBinds* panel = Open(100024);
    // The panel opens without a model; this event hands it the canteen. It has to follow Open,
    // once the panel is there to receive it.
    ZVK::EventManager::Instance().Notify(EventDefine::CurCanteenUpdate, 0, &c);
    return panel ? &panel->GetSceneObject() : nullptr;
  }
  // Finds a food's entry by its id among the controller's items, which hold the table slots as
  // well. Gives null when the food has no entry, and Press and TextAt both accept that.
  engine::SceneObject* Food(int id) {
    for (auto& obj : UICanteenControl::Instance().SubItems)
      if (auto* f = obj ? obj->Locate<FoodItem>() : nullptr)
        if (f->info && f->info->id == id) return obj.Get();
    return nullptr;
  }
  // Slots come in the order the controller holds them, and the tests use that order as the place
  // at the table.
  std::vector<TableFoodItem*> Slots() {
    std::vector<TableFoodItem*> out;
    for (auto& obj : UICanteenControl::Instance().SubItems)
      if (auto* s = obj ? obj->Locate<TableFoodItem>() : nullptr) out.push_back(s);
    return out;
  }
  // One number per slot, with 0 for an empty one, so gaps show: {0, 5502, 5503} is a table whose
  // first food was taken off.
  std::vector<int> Table() {
    std::vector<int> out;
    for (TableFoodItem* s : Slots()) out.push_back(s->Empty() ? 0 : s->foodID);
    return out;
  }
  std::string Total() { return UICanteen::Instance().StartEatBtnEnergyTip->text(); }
  bool PanelShown() { return BuildingScreenBase::Shown(UICanteen::Instance().EatPanel.Get()); }

  // Declared before the model because the model is given its address: members are destroyed in
  // reverse order, so the item outlives it.
  bstest::Item item{7200, 5120};
  std::unique_ptr<CanteenData> canteen;
  engine::HookToken meals;
};

TEST_F(Canteen, FoodsGoOnTheTableAndComeOffWithTheirCountsAndEnergy) {
  OpenOn(Make());
  ASSERT_EQ(Slots().size(), 3u);
  EXPECT_FALSE(PanelShown());
  ASSERT_TRUE(Press(Food(kBread), "EatBtn"));
  EXPECT_TRUE(PanelShown()) << "the first food shows the eat panel";
  ASSERT_TRUE(Press(Food(kCake), "EatBtn"));
  ASSERT_TRUE(Press(Food(kSoup), "EatBtn"));
  EXPECT_EQ(Table(), (std::vector<int>{kBread, kCake, kSoup}));
  // Bread 5, cake 8 and soup 12 make 25.
  EXPECT_EQ(Total(), "25");
  // The count drops when a food goes on the table, before anything is eaten: the only cake is on
  // the table, so 0 are left.
  EXPECT_EQ(TextAt(Food(kCake), "FoodCount"), "0");
  EXPECT_EQ(TextAt(Food(kCake), "EatBtn/EatBtnTip"), "食物不足");

  // The table is full: nothing more goes on and the count stays.
  ASSERT_TRUE(Press(Food(kBread), "EatBtn"));
  EXPECT_EQ(tips.back(), 1009);
  // One of the two loaves went on earlier, leaving 1. The refused press must not take another.
  EXPECT_EQ(TextAt(Food(kBread), "FoodCount"), "1");

  // Bread off, then water (no energy) on: B + C + water.
  ASSERT_TRUE(Press(&Slots()[0]->GetSceneObject(), "CancelBtn"));
  EXPECT_EQ(TextAt(Food(kBread), "FoodCount"), "2");
  EXPECT_EQ(TextAt(Food(kBread), "EatBtn/EatBtnTip"), "上桌");
  ASSERT_TRUE(Press(Food(kWater), "EatBtn"));
  // Water goes into the gap that bread left in the first slot, not after the last food.
  EXPECT_EQ(Table(), (std::vector<int>{kWater, kCake, kSoup}));
  // Water adds 0, so the total is 8 + 12 = 20.
  EXPECT_EQ(Total(), "20");
  // A food that pays no energy comes off the table like any other.
  ASSERT_TRUE(Press(&Slots()[0]->GetSceneObject(), "CancelBtn"));
  // Taking a food off leaves its slot empty; the others don't move up. That is why the next
  // presses go to slots 1 and 2.
  EXPECT_EQ(Table(), (std::vector<int>{0, kCake, kSoup}));
  EXPECT_EQ(TextAt(Food(kWater), "FoodCount"), "1");
  ASSERT_TRUE(Press(&Slots()[1]->GetSceneObject(), "CancelBtn"));
  ASSERT_TRUE(Press(&Slots()[2]->GetSceneObject(), "CancelBtn"));
  EXPECT_EQ(Total(), "0");
  EXPECT_FALSE(PanelShown()) << "the last food off hides the eat panel";
}

TEST_F(Canteen, AFoodWithNothingLeftOrAboveTheLevelStaysOff) {
  // The stock must be gone before the panel opens, as the caption is checked before anything is
  // pressed.
  store->SetValue(kCake, 0, false);
  OpenOn(Make());
  EXPECT_EQ(TextAt(Food(kCake), "EatBtn/EatBtnTip"), "食物不足");
  // It reads as off: a flat grey face and a faded caption, unlike a food that can go on.
  struct Case {
    int food;
    bool off;
  };
  // Bread is the control case: without it, a panel that greyed every button would pass too.
  for (const Case c : {Case{kCake, true}, Case{kBread, false}}) {
    SCOPED_TRACE(c.food);
    auto* face = Food(c.food)->Find("EatBtn")->Locate<engine::Image>();
    auto* caption = Food(c.food)->Find("EatBtn/EatBtnTip")->Locate<engine::Text>();
    ASSERT_TRUE(face && caption);
    // The colour written out here is the green of a button that can be used; changing it in the
    // layout means changing it here.
    const engine::Color want = c.off ? buildings::kDisabledFace : engine::Color{0.486f, 0.761f, 0.259f, 1};
    EXPECT_EQ(face->color.r, want.r);
    EXPECT_EQ(face->color.g, want.g);
    EXPECT_EQ(caption->color.a, c.off ? buildings::kDisabledCaption.a : 1.f);
  }
  ASSERT_TRUE(Press(Food(kCake), "EatBtn"));
  EXPECT_EQ(tips.back(), 1008);
  engine::SceneObject* cheese = Food(5504);
  ASSERT_NE(cheese, nullptr);
  EXPECT_TRUE(ShownAt(cheese, "Lock"));
  EXPECT_EQ(TextAt(cheese, "Lock/LockTip"), "玩家等级9级解锁");
  // The handler is called directly, so the level check has to refuse by itself, even if the button
  // is covered by the lock.
  cheese->Locate<FoodItem>()->OnEat();
  EXPECT_EQ(tips.back(), 1017);
  // Neither the missing cake nor the locked cheese may leave anything in a slot.
  EXPECT_EQ(Table(), (std::vector<int>{0, 0, 0}));
}

TEST_F(Canteen, EatingStartsTheMealWithTheTotalAndTheAdvertBonus) {
  struct Case {
    const char* name;
    bool advert;
    // Bread 5 and cake 8 make 13; the advert's 10 brings it to 23.
    int energy;
  } cases[] = {{"plain", false, 13}, {"after the advert", true, 13 + 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CanteenData& cafe = Make();
    // The stock is set again for each case, because the meal of the case before has eaten from it.
    store->SetValue(kBread, 2, false);
    store->SetValue(kCake, 1, false);
    // The limit is far above 23, so it can't cut the sum short, and starting from 0 makes the
    // energy afterwards equal to what was paid.
    store->SetValue(UserData::kPowerMax, 999, false);
    store->SetValue(UserData::kPower, 0, false);
    OpenOn(cafe);
    EXPECT_EQ(UICanteen::Instance().AdvRaiseEnergyTip->text(), "+10");
    ASSERT_TRUE(Press(Food(kBread), "EatBtn"));
    ASSERT_TRUE(Press(Food(kCake), "EatBtn"));
    auto* button = c.advert ? UICanteen::Instance().AdvBtn.Get() : UICanteen::Instance().StartEatBtn.Get();
    // The button is already in hand, so the empty path presses it directly.
    ASSERT_TRUE(Press(&button->GetSceneObject(), ""));
    // Nobody is on the map to eat, so the meal ends at once: the foods are
    // eaten and their energy paid.
    EXPECT_EQ(UserData::Power(), c.energy);
    // Only the served loaf is gone: 2 - 1 = 1, and the single cake leaves 0.
    EXPECT_EQ(store->GetValue(kBread), 1);
    EXPECT_EQ(store->GetValue(kCake), 0);
    Frames(2);
    EXPECT_FALSE(IsOpen(100024)) << "eating closes the screen";
  }
}

// With the player at level 5, unlock level 3 allows the upgrade and 9 refuses it. A refusal then
// depends on the next level against the lock level of 30: 20 and 30 give tip 1012, 40 gives 1515.
// A next level of 0 means there is none, and a food on the table blocks an upgrade that would
// otherwise go through.
TEST_F(Canteen, UpgradeRulesUseTheCanteensOwnComparison) {
  struct Case {
    const char* name;
    int nextlevel, unlock;
    bool banned, onTable;
    int tip, screens;
  } cases[] = {
      {"banned", 30, 3, true, false, 1510, 0},
      {"top level", 0, 3, false, false, 1010, 0},
      {"upgradable, table empty", 30, 3, false, false, 0, 1},
      {"upgradable, food on the table", 30, 3, false, true, 1015, 0},
      {"not yet, below the lock level", 20, 9, false, false, 1012, 0},
      {"not yet, at the lock level", 30, 9, false, false, 1012, 0},
      {"not yet, above the lock level", 40, 9, false, false, 1515, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The row is served before Make, so the model is built with this case's levels.
    Serve("build_info", {"id", "level", "name", "nextlevel", "unlock_level"},
          {{"5120", "20", "食堂", std::to_string(c.nextlevel), std::to_string(c.unlock)}});
    tips.clear();
    // The item outlives the cases, so its counter starts again from 0 for each of them.
    item.upgradeScreens = 0;
    OpenOn(Make());
    if (c.onTable) ASSERT_TRUE(Press(Food(kBread), "EatBtn"));
    // The ban is set on the controller after opening, which spares the test a tutorial task and a
    // broadcast.
    UICanteenControl::Instance().ban_upgrade = c.banned;
    UICanteenControl::Instance().ClickUpgrade();
    // 0 stands for no tip at all, the result expected when the upgrade screen opens.
    EXPECT_EQ(tips.empty() ? 0 : tips.back(), c.tip);
    EXPECT_EQ(item.upgradeScreens, c.screens);
    // Closing and stepping a frame lets the next case open the panel afresh on its own model.
    UIManager::Instance()->CloseUI(100024);
    Frames(1);
  }
}

TEST_F(Canteen, TheKitchenButtonStandsInOnlyWhileTheTableIsEmpty) {
  // The two share a place on the screen: one of them shows at a time.
  engine::SceneObject* panel = OpenOn(Make());
  EXPECT_TRUE(ShownAt(panel, "ToKitchenBtn"));
  EXPECT_FALSE(PanelShown());
  ASSERT_TRUE(Press(Food(kBread), "EatBtn"));
  EXPECT_FALSE(ShownAt(panel, "ToKitchenBtn"));
  EXPECT_TRUE(PanelShown());
  ASSERT_TRUE(Press(&Slots()[0]->GetSceneObject(), "CancelBtn"));
  // Emptying the table must bring the button back, so the swap is checked in both directions.
  EXPECT_TRUE(ShownAt(panel, "ToKitchenBtn"));
  EXPECT_FALSE(PanelShown());
}

TEST_F(Canteen, TheHeaderIsLaidOutInBothOrientationsClearOfTheEatPanel) {
  engine::SceneObject* panel = OpenOn(Make());
  ASSERT_NE(panel, nullptr);
  auto rect = [panel](const char* name) {
    engine::SceneObject* node = panel->Find(name);
    return node ? node->GetTransform().AsRect() : nullptr;
  };
  // The edge is the position less the part of the width left of the pivot. At x 100 with width 200
  // and pivot 0.5, the left edge is 0 and the right edge 200. These are local positions, so they
  // compare only between nodes under one parent.
  auto left = [](engine::RectTransform* r) { return r->localPosition().x - r->sizeDelta().x * r->pivot().x; };
  auto right = [](engine::RectTransform* r) { return r->localPosition().x + r->sizeDelta().x * (1 - r->pivot().x); };
  // Texts, buttons and images move with the rotation as the boxes do.
  const char* moved[] = {"BuildingName", "BuildingLevel", "UpGradeBtn", "BuildingIcon", "EatPanel"};
  std::map<std::string, engine::Vector3> portrait;
  UICanteen::Instance().ReactScreenRotate(false);
  for (const char* name : moved) {
    ASSERT_NE(rect(name), nullptr) << name;
    // The position is stored by value, since turning the screen changes the same rectangle.
    portrait[name] = rect(name)->localPosition();
  }
  UICanteen::Instance().ReactScreenRotate(true);
  for (const char* name : moved) {
    SCOPED_TRACE(name);
    // Only y has to differ; a node may keep its x in both orientations.
    EXPECT_NE(rect(name)->localPosition().y, portrait[name].y);
  }
  // Side by side in landscape, the name and level start right of the eat panel.
  EXPECT_GE(left(rect("BuildingName")), right(rect("EatPanel")));
  // Touching edges pass; an overlap fails.
  EXPECT_GE(left(rect("BuildingLevel")), right(rect("EatPanel")));
}

}  // namespace
