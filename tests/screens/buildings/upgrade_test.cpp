// The building upgrade screen on its shipped layout over a small house: the
// cards with owned above, at and below need, what a hand-in, a single buy and
// the quick build of all charge and take, the material without a price that
// can never read as met, the upgrade start, and the level texts.
#include <gtest/gtest.h>

#include "playerdata/models/BuildData.h"
#include "screens/buildings/UIBuilding.h"
#include "tests/screens/buildings/ScreensFixture.h"

namespace {

// These ids match the data_info rows the fixture serves. The diam column there makes wood 2
// diamonds apiece, stone 3, and dust 0, which stands for having no price.
constexpr int kWood = 3001, kStone = 3002, kDust = 3009;

// The fixture serves one building, id 5002, as a chain of levels 10, 20 and 30. A test sets the
// store and, if needed, the rows, then builds a house with House and shows it with OpenOn. Screen
// and controller are singletons, so loops that reopen the panel close it and run a frame between
// cases.
class Upgrade : public bstest::Screens {
 protected:
  void SetUp() override {
    Screens::SetUp();
    Serve("data_info", {"id", "data_name", "path", "diam", "FindedDescribe"},
          {{"3001", "木材", "UI/Texture/Icon/3001", "2", "砍树获得"},
           {"3002", "石块", "UI/Texture/Icon/3002", "3", "敲石获得"},
           {"3009", "尘土", "UI/Texture/Icon/3001", "0", "无处可买"},
           {"103", "钻石", "UI/Texture/Icon/103", "0", ""}});
    // Items and counts pair up by position, so going from level 10 to 20 takes 5 wood and 4 stone.
    Rows("", "[3001, 3002]", "[5, 4]");
    Serve("editor", {"index", "lockLv"}, {{"0", "30"}});
    Serve("level_info", {"id", "exp"}, {{"1", "1000"}, {"2", "2000"}, {"3", "3000"}});
    // Level 2 equals the unlock_level in the level 10 row, so the player's level just reaches it.
    store->SetValue(UserData::kLevel, 2, false);
  }
  void TearDown() override {
    // The house was given a pointer to item and is dropped before the base fixture takes down its
    // own state.
    house.reset();
    Screens::TearDown();
  }
  // Only the level 10 row varies with the arguments. The nextlevel column links 10 to 20 to 30 and
  // ends at -1, and the two later rows list no materials, so a house at either of those levels has
  // nothing to collect.
  void Rows(const std::string& des, const std::string& items, const std::string& counts) {
    Serve("build_info",
          {"id", "level", "name", "nextlevel", "unlock_level", "update_des", "upgrade_xp", "build_time", "item", "q",
           "propertyType", "propertyDes", "curProperty", "curPropertyRaise"},
          {{"5002", "10", "小木屋", "20", "2", des, "15", "300", items, counts, "2", "体力上限", "60", "20"},
           {"5002", "20", "大木屋", "30", "4", "", "40", "600", "[]", "[]", "2", "体力上限", "80", "20"},
           {"5002", "30", "木楼", "-1", "8", "", "0", "0", "[]", "[]", "2", "体力上限", "100", ""}});
  }
  // Each call replaces the previous house, so a reference or pointer to the earlier one is dead
  // afterwards. Nothing is handed in yet on the new one, which lets every loop case start from
  // zero progress.
  BuildData& House(int lv = 10) {
    BuildJson js;
    js.lv = lv;
    house = std::make_unique<BuildData>();
    house->DoInit(5002, js, &item);
    return *house;
  }
  // The panel is opened first and the building is announced by event afterwards, so the screen is
  // already there to receive it. The house must stay alive while the panel shows it, because the
  // event carries a plain pointer.
  engine::SceneObject* OpenOn(BuildData& b) {
    UIWidgetBinds* panel = Open(100019);
    ZVK::EventManager::Instance().Notify(EventDefine::CurBuildUpdate, 0, &b);
    return panel ? &panel->GetSceneObject() : nullptr;
  }
  // Searches the controller's current cards and skips empty slots. The pointer is borrowed from
  // that list, so look the card up again after reopening the screen. The result is null when the
  // material has no card.
  BuildingItem* Card(int id) {
    for (auto& c : UIBuildingControl::Instance().SubItems)
      if (c && c->propID == id) return c.Get();
    return nullptr;
  }
  int Have(int id) { return store->GetValue(id); }

  // Declared before house because members are destroyed in reverse order, so the item outlives the
  // building that points to it.
  bstest::Item item{7300, 5002};
  std::unique_ptr<BuildData> house;
};

// With 3 wood and 1 stone the total is 2 * 2 + 3 * 3 = 13. With 7 wood the card still carries a
// price of 4, two pieces of difference at 2 each, yet the total stays 0, so the total cannot be a
// plain sum of the card prices.
TEST_F(Upgrade, CardsPriceTheShortfallAndTheTotalAddsThem) {
  struct Case {
    const char* name;
    int wood, stone;
    const char* woodCount;
    int woodPrice, total;
    bool woodMet;
  } cases[] = {
      {"above need", 7, 4, "<color=#a8e608>7</color> / 5", 4, 0, true},
      {"at need", 5, 4, "<color=#a8e608>5</color> / 5", 0, 0, true},
      {"below need", 3, 1, "<color=#ff5c30>3</color> / 5", 4, 4 + 9, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store->SetValue(kWood, c.wood, false);
    store->SetValue(kStone, c.stone, false);
    OpenOn(House());
    BuildingItem* wood = Card(kWood);
    ASSERT_NE(wood, nullptr);
    EXPECT_EQ(TextAt(&wood->GetSceneObject(), "Count"), c.woodCount);
    EXPECT_EQ(wood->QuickBuyDiamond, c.woodPrice);
    EXPECT_EQ(wood->isCollectOver, c.woodMet);
    EXPECT_EQ(ShownAt(&wood->GetSceneObject(), "UseBtn"), c.woodMet);
    EXPECT_EQ(ShownAt(&wood->GetSceneObject(), "CantUseBtn"), !c.woodMet);
    EXPECT_EQ(UIBuildingControl::Instance().totalCostDiamond, c.total);
    UIManager::Instance()->CloseUI(100019);
    Frames(1);
  }
}

// One house goes through both ways of filling a material, and the steps build on each other: wood
// is handed in from storage, then stone is bought, and that last material triggers the upgrade.
TEST_F(Upgrade, HandInAndBuyChargeWhatIsMissingOnly) {
  store->SetValue(kWood, 7, false);   // above need: hand in 5, keep 2
  store->SetValue(kStone, 1, false);  // 3 short at 3 each
  store->SetValue(UserData::kDiam, 20, false);
  OpenOn(House());
  ASSERT_TRUE(Press(&Card(kWood)->GetSceneObject(), "UseBtn"));
  EXPECT_EQ(Have(kWood), 2);
  EXPECT_EQ(Have(UserData::kDiam), 20);
  EXPECT_TRUE(house->GetDoneById(kWood));
  // A card short of its need is not handed in from storage.
  Card(kStone)->UseProp();
  EXPECT_FALSE(house->GetDoneById(kStone));
  EXPECT_EQ(Have(kStone), 1);
  // Bought: the owned one goes, the missing three are paid.
  ASSERT_TRUE(Press(&Card(kStone)->GetSceneObject(), "CantUseBtn"));
  // The first press only raises the price dialog, and the payment follows from its confirm button.
  // The empty path presses the object itself instead of a child.
  ASSERT_TRUE(Press(&UIBuilding::Instance().TipConfirmBtn->GetSceneObject(), ""));
  EXPECT_EQ(Have(kStone), 0);
  EXPECT_EQ(Have(UserData::kDiam), 20 - 9);
  // The last one in starts the upgrade with its experience and closes the screen.
  EXPECT_TRUE(house->isUpgrading());
  // 15 is the upgrade_xp of the level 10 row, the level being left, and not the 40 of level 20.
  EXPECT_EQ(UserData::Exp(), 15);
  Frames(2);
  EXPECT_FALSE(IsOpen(100019));
}

// Wood is 2 short at 2 and stone 4 short at 3, so the bill is 4 + 12 = 16. With 20 diamonds, 4
// remain and the 3 owned wood are used up as well. With 15 the whole order is refused with tip
// 1002, and not even the affordable wood is taken.
TEST_F(Upgrade, TheQuickBuildOfAllPaysOnceForEveryMissingMaterial) {
  struct Case {
    const char* name;
    int diamonds;
    int tip;
    int diamondsAfter, woodAfter, stoneAfter;
    bool upgrading;
  } cases[] = {
      {"enough diamonds", 20, 0, 20 - (2 * 2 + 3 * 4), 0, 0, true},
      {"short of diamonds", 15, 1002, 15, 3, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store->SetValue(kWood, 3, false);
    store->SetValue(kStone, 0, false);
    store->SetValue(UserData::kDiam, c.diamonds, false);
    tips.clear();
    OpenOn(House());
    EXPECT_EQ(UIBuildingControl::Instance().totalCostDiamond, 16);
    UIBuildingControl::Instance().OpenAllBuildTip();
    UIBuildingControl::Instance().ConfirmQuickBuild();
    EXPECT_EQ(tips.empty() ? 0 : tips.back(), c.tip);
    EXPECT_EQ(Have(UserData::kDiam), c.diamondsAfter);
    EXPECT_EQ(Have(kWood), c.woodAfter);
    EXPECT_EQ(Have(kStone), c.stoneAfter);
    EXPECT_EQ(house->isUpgrading(), c.upgrading);
    UIManager::Instance()->CloseUI(100019);
    Frames(1);
  }
}

// Two dust are needed, none is owned and the price is 0, so the total is 0, the same figure as
// when everything is there. Whether the upgrade is ready therefore has to be judged by the
// materials and not by the total.
TEST_F(Upgrade, AMaterialWithoutAPriceNeverReadsAsMet) {
  Rows("", "[3009]", "[2]");
  store->SetValue(kDust, 0, false);
  store->SetValue(UserData::kDiam, 100, false);
  OpenOn(House());
  BuildingItem* dust = Card(kDust);
  ASSERT_NE(dust, nullptr);
  EXPECT_EQ(UIBuildingControl::Instance().totalCostDiamond, 0);
  EXPECT_FALSE(ShownAt(&UIBuilding::Instance().UpdateBtn->GetSceneObject(), "")) << "nothing to pay is not all there";
  // No price is quoted for what cannot be bought: the quick build shows none
  // and neither price dialog opens.
  EXPECT_EQ(TextAt(&UIBuilding::Instance().CantUpdateBtn->GetSceneObject(), "Layout/Text"), "--");
  // Both ways to a price dialog, the card's button and the quick build of all, must give exactly
  // one tip, 1007, and leave the dialog hidden even after 20 frames.
  for (auto open : {std::function<void()>([&] { Press(&dust->GetSceneObject(), "CantUseBtn"); }),
                    std::function<void()>([] { UIBuildingControl::Instance().OpenAllBuildTip(); })}) {
    tips.clear();
    open();
    Frames(20);
    EXPECT_EQ(tips, std::vector<int>{1007});
    EXPECT_FALSE(ShownAt(UIBuilding::Instance().Tip.Get(), ""));
  }
  // Neither the buy, the quick build of all nor the upgrade button hands it in.
  dust->UseDiamondBuyProp();
  UIBuildingControl::Instance().OpenAllBuildTip();
  UIBuildingControl::Instance().ConfirmQuickBuild();
  UIBuildingControl::Instance().UpdateBuilding();
  EXPECT_FALSE(house->GetDoneById(kDust));
  EXPECT_FALSE(house->isUpgrading());
  EXPECT_EQ(Have(UserData::kDiam), 100);
  EXPECT_EQ(tips.back(), 1007);
}

// A description with a slash gives its first part to the current level and its second to the next.
// Without a slash it is not shown, and numbered names take its place, 1 for level 10 and 2 for
// level 20. The next text keeps the current 60 and adds the coloured raise of 20; the 80 from the
// next row does not appear.
TEST_F(Upgrade, TheLevelTextsFollowTheUpgradeDescription) {
  struct Case {
    const char* des;
    const char* cur;
    const char* next;
  } cases[] = {
      {"", "小木屋\n体力上限60", "大木屋\n体力上限60<color=#ffda34>+20</color>"},
      {"一级/二级", "一级小木屋\n体力上限60", "<color=#ffda34>二级</color>大木屋\n体力上限60<color=#ffda34>+20</color>"},
      {"只有一段", "等级1小木屋\n体力上限60", "<color=#ffda34>等级2</color>大木屋\n体力上限60<color=#ffda34>+20</color>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.des);
    Rows(c.des, "[3001, 3002]", "[5, 4]");
    OpenOn(House());
    EXPECT_EQ(UIBuilding::Instance().curText, c.cur);
    EXPECT_EQ(UIBuilding::Instance().nextText, c.next);
    UIManager::Instance()->CloseUI(100019);
    Frames(1);
  }
  // The last level: the plain name and no property line.
  OpenOn(House(30));
  EXPECT_EQ(UIBuilding::Instance().curText, "木楼");
  EXPECT_TRUE(UIBuildingControl::Instance().SubItems.empty());
}

// The pictures are set as a pair: when level 20 is not drawn, the current picture stays empty too,
// although level 10 is available.
TEST_F(Upgrade, TheLevelPicturesComeFromTheBuildingsRenderer) {
  struct Case {
    const char* name;
    std::vector<int> drawn;
    const char* cur;
    const char* next;
  } cases[] = {
      {"both levels drawn", {10, 20}, "level 10", "level 20"},
      {"no next picture: neither is set", {10}, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    item.drawnLevels = c.drawn;
    item.nextLevel = 20;
    OpenOn(House());
    UIBuilding& view = UIBuilding::Instance();
    ASSERT_TRUE(view.BuildingIconCurLv && view.BuildingIconNextLv);
    EXPECT_EQ(view.BuildingIconCurLv->sprite, c.cur);
    EXPECT_EQ(view.BuildingIconNextLv->sprite, c.next);
    // The expected text is empty exactly when its first character is the terminator, so this asks
    // for an asset only where a next picture is expected.
    EXPECT_EQ(view.BuildingIconNextLv->spriteAsset != nullptr, *c.next != 0);
    UIManager::Instance()->CloseUI(100019);
    Frames(1);
  }
}

TEST_F(Upgrade, ASecondOpeningShowsOnlyItsOwnCards) {
  OpenOn(House());
  ZVK::EventManager::Instance().Notify(EventDefine::CurBuildUpdate, 0, static_cast<BuildData*>(house.get()));
  engine::SceneObject* panel = &UIBuilding::Instance().Panel()->GetSceneObject();
  // Counts the objects in the scene and not the controller's list, so cards left over from the
  // first announcement would show up as 4 instead of 2.
  EXPECT_EQ(Entries(panel, "BG/BuildingItemRoot").size(), 2u);
}

}  // namespace

namespace {

TEST_F(Upgrade, TheSenderIsReturnedToOnExitButNotAfterAnUpgradeStarts) {
  struct Case {
    const char* name;
    bool upgrade;
    int returns;
  } cases[] = {{"left through the exit", false, 1}, {"left by starting the upgrade", true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int returns = 0;
    auto hook = UIBuildingControl::takeReturnAction.Install([&returns] { return std::function<void()>([&returns] { ++returns; }); });
    // Exactly the 5 wood and 4 stone needed, so the upgrade can start without any payment.
    store->SetValue(kWood, 5, false);
    store->SetValue(kStone, 4, false);
    OpenOn(House());
    // Removed once the screen is open, so the return action must have been taken during opening.
    // An exit that asked for it only now would not get this one.
    hook.Reset();
    if (c.upgrade)
      UIBuildingControl::Instance().UpdateBuilding();
    else
      UIBuildingControl::Instance().ExitUI();
    Frames(2);
    EXPECT_FALSE(IsOpen(100019));
    EXPECT_EQ(returns, c.returns);
    UIBuildingControl::Instance().ExitUI(false);
    EXPECT_EQ(returns, c.returns) << "the action runs once";
  }
}

}  // namespace
