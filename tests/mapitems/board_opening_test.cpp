// What a tap on the ship or the altar opens, by the model's state and the
// altar's level: the board with its data event, the upgrade screen, or a tip.
#include <gtest/gtest.h>

#include "framework/core/Tips.h"
#include "city/collect/CityKinds.h"
#include "engine/core/WallClock.h"
#include "framework/core/Tips.h"
#include "playerdata/models/AltarData.h"
#include "playerdata/models/ModelItem.h"
#include "playerdata/models/TradeData.h"
#include "tables/CSVBuild_info.h"
#include "tests/mapitems/CityFixture.h"

using citytest::CityFixture;
using citytest::Rec;

namespace {

// Puts one ship (index 100030) and one altar (index 100040) on map 30001 and records what a tap on
// either causes in three lists: screens asked for, data events raised and tips shown. A test sets
// the model's fields by hand, calls Tap and compares the lists, so no real screen is needed.
class BoardOpening : public CityFixture {
 protected:
  void SetUp() override {
    CityFixture::SetUp();
    // The source reports milliseconds while now counts seconds, hence the factor of 1000.
    engine::WallClock::SetSource([this] { return static_cast<std::int64_t>(now * 1000.0); });
    UserData::Instance().SetValue(100, 30, false);
    BuildWorld();
    tokens = citykinds::Install();
    tokens.push_back(ground->hooks.areaUnlocked.Install([](int) -> std::optional<bool> { return true; }));
    // The records are saved and the map id is chosen before DoInit, so that the tests find both
    // buildings through ItemAt.
    SaveMap(30001, {Rec(100030, 5019, 14, 1), Rec(100040, 5020, 31, 19)});
    UserData::Instance().SetCurStayMapId(30001);
    city->DoInit(false);
    // Only the id asked for is kept. The hook goes in after DoInit, so whatever the loading opens
    // is not recorded.
    tokens.push_back(BaseItemScript::Scene().openUI.Install([this](int id) {
      opened.push_back(id);
      return false;
    }));
    tokens.push_back(ZVK::Tips::show.Install([this](int id, const std::string&) { tips.push_back(id); }));
    for (int id : {2002, 2005, 2006}) {
      // Each listener is keyed by this fixture and the event id, which lets TearDown name it again
      // without keeping the delegate.
      ZVK::EventManager::Instance().AddEventListener(
          id, ZVK::EventManager::EventDelegate::Keyed(this, static_cast<std::uintptr_t>(id),
                                                      [this, id](const ZVK::EventArgs&) { raised.push_back(id); }));
    }
  }
  void TearDown() override {
    // Removal goes by the key (fixture, id), so an empty function can stand in for the one that
    // was added.
    for (int id : {2002, 2005, 2006})
      ZVK::EventManager::Instance().RemoveEventListener(
          id, ZVK::EventManager::EventDelegate::Keyed(this, static_cast<std::uintptr_t>(id), [](const ZVK::EventArgs&) {}));
    // The hooks capture this, so they are released before the base fixture takes the world down.
    tokens.clear();
    CityFixture::TearDown();
    engine::WallClock::Reset();
  }
  void Tap(BaseItemScript& item) {
    // The lists are emptied first, so afterwards they hold this tap's results alone.
    opened.clear();
    raised.clear();
    tips.clear();
    item.isActive = true;
    item.OnItemTapUp();
    backend.Advance(600);  // screens open when the select bounce ends
    // An item still selected would carry over into the next tap, so the selection is released
    // here.
    if (city->curSelectItem) city->ReleaseCurSelectItem(city->curSelectItem);
  }
  double now = 1'800'000'000.0;
  std::vector<engine::HookToken> tokens;
  std::vector<int> opened, raised, tips;
};

TEST_F(BoardOpening, TheAltarOpensItsBoardOnlyWhenActiveAndAboveLevelNine) {
  BaseItemScript* item = ItemAt(100040);
  ASSERT_TRUE(item && item->CurAltarData);
  AltarData& altar = *item->CurAltarData;
  struct Case {
    const char* name;
    int lv, state;
    std::vector<int> ui, events, tips;
  } cases[] = {
      {"resting", 10, 0, {}, {}, {1019}},
      {"active at level 9", 9, 1, {100019}, {2002}, {}},
      {"active at level 10", 10, 1, {100030}, {2006}, {}},
  };
  for (const Case& c : cases) {
    altar.lv = c.lv;
    altar.state = c.state;
    Tap(*item);
    EXPECT_EQ(opened, c.ui) << c.name;
    EXPECT_EQ(raised, c.events) << c.name;
    EXPECT_EQ(tips, c.tips) << c.name;
  }
  // Nothing clears pd between the cases, so this looks at what the whole table left behind.
  EXPECT_FALSE(altar.pd.empty()) << "an active altar without orders deals its set before it opens";
}

// The player's level gates the repair (the ruin's row), never the board of a
// repaired altar; one repaired but never announced comes into service at the
// tap; a ruin gets no orders.
TEST_F(BoardOpening, ARepairedAltarOpensItsBoardWhateverThePlayersLevel) {
  BaseItemScript* item = ItemAt(100040);
  ASSERT_TRUE(item && item->CurAltarData);
  AltarData& altar = *item->CurAltarData;
  struct Case {
    const char* name;
    int player, lv, state;
    std::vector<int> ui, events, tips;
    int stateAfter;
    bool dealt;
  } cases[] = {
      {"a ruin below its repair's level", 1, 0, -1, {}, {}, {1518}, -1, false},
      {"a ruin: the repair screen, no orders", 5, 0, -1, {100019}, {2002}, {}, -1, false},
      {"repaired, never announced", 5, 10, -1, {100030}, {2006}, {}, 1, true},
      {"repaired and active, below the next upgrade's level", 5, 10, 1, {100030}, {2006}, {}, 1, true},
      {"repaired and resting", 5, 10, 0, {}, {}, {1019}, 0, false},
  };
  for (const Case& c : cases) {
    UserData::Instance().SetValue(100, c.player, false);
    altar.lv = c.lv;
    // The level's table row is set along with lv, because the repair and upgrade rules read the
    // row: level 0 is the ruin's, level 10 the repaired altar's.
    altar.CSVBuildInfo = CSVBuild_info::GetBuild_info(5020, c.lv);
    ASSERT_TRUE(altar.CSVBuildInfo) << c.name;
    altar.state = c.state;
    // Emptied for each case, so that orders found afterwards were dealt by this very tap.
    altar.pd.clear();
    Tap(*item);
    EXPECT_EQ(opened, c.ui) << c.name;
    EXPECT_EQ(raised, c.events) << c.name;
    EXPECT_EQ(tips, c.tips) << c.name;
    // Only the altar of level 10 with state -1 changes, to 1. A ruin tapped at the same state
    // keeps -1.
    EXPECT_EQ(altar.state, c.stateAfter) << c.name;
    EXPECT_EQ(!altar.pd.empty(), c.dealt) << c.name;
  }
}

TEST_F(BoardOpening, TheShipOpensOnlyWhileDockedAndDealsAnEmptyBoardFirst) {
  BaseItemScript* item = ItemAt(100030);
  ASSERT_TRUE(item && item->CurTradeData);
  TradeData& ship = *item->CurTradeData;
  ship.ShowTrade();  // the ship arrives with its level's row
  ASSERT_EQ(ship.state, 1);
  // The ship is docked after ShowTrade, so the state is put back to 0 to try the tap while it is
  // away.
  ship.state = 0;
  Tap(*item);
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(tips, (std::vector<int>{1013})) << "away at sea";
  ship.state = 1;
  ship.pd.clear();
  Tap(*item);
  EXPECT_EQ(opened, (std::vector<int>{100025}));
  EXPECT_EQ(raised, (std::vector<int>{2005}));
  EXPECT_FALSE(ship.pd.empty()) << "the orders were dealt before the board opened";
}

}  // namespace
