// The rules every building screen shares, on a stand-in screen: the bans by
// tutorial code, the exit button with and without the exit ban, the events of
// opening and closing, and the level text.
#include <gtest/gtest.h>

#include "framework/core/EventDefine.h"
#include "screens/buildings/BuildingScreenBase.h"
#include "tests/playerdata/ModelFixture.h"

namespace {

// A screen with no layout: it supplies just the building id and a null map item, so the shared
// rules run without a panel or a town.
class StandIn : public BuildingScreenBase {
 public:
  StandIn() : BuildingScreenBase(100019, TaskScreen::Building) {}
  int shown = 5001;
  int closes = 0;
  // Counts the closes that get through, then closes as usual. The ExitUI without arguments arrives
  // here only when no ban stops it, so a count of 0 proves a refusal.
  void ExitUI(bool isforce) override {
    ++closes;
    BuildingScreenBase::ExitUI(isforce);
  }
  using BuildingScreenBase::ExitUI;

 protected:
  int ShownBuildingId() const override { return shown; }
  IModelItem* ShownMapItem() const override { return nullptr; }
};

class Base : public pdtest::Models {
 protected:
  void SetUp() override {
    Models::SetUp();
    // Tasks 1 to 4 carry one ban code each, task 5 carries all four, and task 6 carries only codes
    // that must ban nothing.
    Serve("task_info", {"task_id", "action_type", "task_targets", "task_tutorialBanTypes"},
          {{"1", "4", "[5103]", "[3]"},
           {"2", "4", "[5103]", "[4]"},
           {"3", "4", "[5103]", "[5]"},
           {"4", "4", "[5103]", "[6]"},
           {"5", "4", "[5103]", "[3, 4, 5, 6]"},
           {"6", "4", "[5103]", "[0, 7, 12]"}});
    // The second message has a placeholder, which is filled from the name in data_info: "#item#不足"
    // becomes "钻石不足".
    Serve("tips_info", {"id", "msg"}, {{"1510", "请先完成引导"}, {"1002", "#item#不足"}});
    Serve("data_info", {"id", "data_name"}, {{"103", "钻石"}});
    Spy({EventDefine::CheckTask, EventDefine::CurSelectUI, EventDefine::SetMenuTopDiamondAndEnergyUI});
  }
  void TearDown() override {
    // The screen closes while the store and the event spies of the base fixture still stand; a
    // test that already closed it comes through here a second time.
    screen.CloseBuildingScreen();
    store->curBlock.reset();
    Models::TearDown();
  }
  StandIn screen;
};

TEST_F(Base, EachTutorialCodeBansItsAction) {
  struct Case {
    int task;
    bool exit, upgrade, function, search;
  } cases[] = {
      {1, true, false, false, false}, {2, false, true, false, false}, {3, false, false, true, false},
      {4, false, false, false, true}, {5, true, true, true, true},    {6, false, false, false, false},
  };
  // The screen must be open before the first broadcast, as it listens only between opening and
  // closing.
  screen.OpenBuildingScreen(true);
  for (const Case& c : cases) {
    store->curBlock = UserData::CurBlock{1, c.task, false, false};
    // Changing the block alone does nothing to an open screen; the broadcast makes it read the
    // bans again. One screen runs through all the cases, so each broadcast must also lift the bans
    // of the case before: task 2 expects exit to be free again after task 1 banned it.
    ZVK::EventManager::Instance().Notify(EventDefine::BlockBroadcast, false);
    EXPECT_EQ(screen.ban_exit, c.exit) << c.task;
    EXPECT_EQ(screen.ban_upgrade, c.upgrade) << c.task;
    EXPECT_EQ(screen.ban_function, c.function) << c.task;
    EXPECT_EQ(screen.ban_search, c.search) << c.task;
  }
  // The block ends: every ban goes.
  store->curBlock.reset();
  ZVK::EventManager::Instance().Notify(EventDefine::BlockBroadcast, false);
  EXPECT_FALSE(screen.ban_exit || screen.ban_upgrade || screen.ban_function || screen.ban_search);
}

TEST_F(Base, AnExitBanKeepsTheScreenAndTellsWhy) {
  // The block is set before opening and nothing is broadcast, so this also proves that opening
  // reads the bans by itself.
  store->curBlock = UserData::CurBlock{1, 1, false, false};
  screen.OpenBuildingScreen(false);
  screen.ExitUI();
  EXPECT_EQ(screen.closes, 0);
  EXPECT_EQ(tips, std::vector<int>{1510});
  // A refused exit must not report a closed screen, or a task could advance while the screen is
  // still up.
  EXPECT_TRUE(Events(EventDefine::CheckTask).empty());
}

TEST_F(Base, AnExitReportsTheClosedScreenBeforeItCloses) {
  screen.OpenBuildingScreen(true);
  ASSERT_EQ(Events(EventDefine::SetMenuTopDiamondAndEnergyUI).size(), 1u);
  const auto top = Events(EventDefine::SetMenuTopDiamondAndEnergyUI)[0].args;
  EXPECT_TRUE(*ZVK::EventArg<bool>(top, 0));
  EXPECT_FALSE(*ZVK::EventArg<bool>(top, 1));
  screen.ExitUI();
  EXPECT_EQ(screen.closes, 1);
  ASSERT_EQ(Events(EventDefine::CheckTask).size(), 1u);
  const auto check = Events(EventDefine::CheckTask)[0].args;
  EXPECT_EQ(*ZVK::EventArg<int>(check, 0), 13);
  // ExitUI sends the task check only. CurSelectUI waits for CloseBuildingScreen, which also ends
  // the listening.
  EXPECT_TRUE(Events(EventDefine::CurSelectUI).empty());
  screen.CloseBuildingScreen();
  EXPECT_EQ(Events(EventDefine::CurSelectUI).size(), 1u);
  EXPECT_FALSE(screen.Listening());
}

TEST_F(Base, TheDiamondTipNamesDiamonds) {
  BuildingScreenBase::Tip(1002);
  ASSERT_EQ(tipTexts.size(), 1u);
  EXPECT_EQ(tipTexts[0], "钻石不足");
}

// Levels are stored times ten. 15 shows as "1.5" and 105 as "10.5", while a whole level drops its
// decimal: 20 shows as "2", not "2.0".
TEST(BuildingLevelText, ShowsTheStoredLevelOverTen) {
  struct Case {
    int stored;
    const char* shown;
  } cases[] = {{10, "1"}, {15, "1.5"}, {20, "2"}, {0, "0"}, {105, "10.5"}};
  for (const Case& c : cases) EXPECT_EQ(BuildingScreenBase::LevelText(c.stored), c.shown) << c.stored;
}

}  // namespace
