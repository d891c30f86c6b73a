// The catalogue's, the storage box's and the map list's models over a small
// fixture: which rows each tab lists, one card per picture, the order, and
// which maps the map list shows and locks.
#include <gtest/gtest.h>

#include "tables/CSVExmap_info.h"
#include "screens/catalogue/CatalogueScreens.h"
#include "tests/screens/CatalogueFixture.h"

namespace {

using cattest::Catalogue;

TEST_F(Catalogue, CheckVisiableFollowsTheDisplayRuleAndTheCounts) {
  // 5301: max 10; 5004: max 2 (placed on the map counts for rule 3).
  struct Case {
    const char* name;
    int rule, id, owned, placed;
    bool visible;
  } cases[] = {
      {"rule 0 below the cap", 0, 5004, 1, 0, true},
      {"rule 0 at the cap", 0, 5004, 2, 0, false},
      {"rule 0 without a cap shows while none is owned", 0, 3001, 0, 0, true},
      {"rule 0 without a cap, one owned", 0, 3001, 1, 0, false},
      {"rule 1 none owned", 1, 5004, 0, 0, false},
      {"rule 1 one owned", 1, 5004, 1, 0, true},
      {"rule 2 cap reached", 2, 5004, 2, 0, false},
      {"rule 2 none owned", 2, 3001, 0, 0, true},
      {"rule 2 owned without a cap", 2, 3001, 1, 0, false},
      {"rule 2 owned under a cap", 2, 5004, 1, 0, true},
      {"rule 3 owned and all placed", 3, 5004, 1, 1, false},
      {"rule 3 one left in storage", 3, 5004, 2, 1, true},
      {"rule 3 none owned", 3, 5004, 0, 0, false},
      {"any other rule", 4, 5004, 2, 2, true},
  };
  UIShopModel& m = UIShopModel::Instance();
  for (const Case& c : cases) {
    Set(c.id, c.owned);
    store->ItemDataNumDic[c.id] = c.placed;
    EXPECT_EQ(m.CheckVisiable(0, c.rule, *Row(c.id)), c.visible) << c.name;
    Set(c.id, 0);
    store->ItemDataNumDic[c.id] = 0;
  }
  // An inactive event hides; a blocked id hides; a map resource (type 6) always shows.
  EXPECT_FALSE(m.CheckVisiable(0, 4, *Row(5304))) << "event 1 is not active";
  m.CurBlockItemIds = {5004};
  EXPECT_FALSE(m.CheckVisiable(0, 4, *Row(5004)));
  m.CurBlockItemIds.clear();
}

TEST_F(Catalogue, OneCardPerPictureWithTheLowestUnlockLevelAndRowsOrderedByLockLevelAndPriority) {
  Serve("data_info", {"id", "item_id", "data_type", "data_unlock_level", "priority"},
        {{"1", "70", "[9]", "3", "0"},
         {"2", "70", "[9]", "1", "0"},   // the same picture, lower level: replaces row 1
         {"3", "0", "[9]", "2", "0"},
         {"4", "0", "[9]", "1", "5"},
         {"5", "0", "[9]", "9", "99"},  // locked: after every unlocked row whatever its priority
         {"6", "0", "[9]", "7", "0"},
         {"7", "80", "[9]", "1", "0"},
         {"8", "80", "[9]", "4", "0"}});  // the same picture, higher level: dropped
  Serve("stuffs_shop", {"id", "type", "isShowPropCount", "cardItemType", "showType"}, {{"2003", "[9]", "4", "[4]", "0"}});
  SetLevel(5);
  UIShopModel& m = UIShopModel::Instance();
  m.InitModel();
  EXPECT_EQ(m.CurId, 2003);
  // Unlocked 2, 4, 3, 7 by level (1, 1, 2, 1 -> 2, 4, 7, 3), then 4 forward by its priority; locked 6, 5 by level.
  EXPECT_EQ(Ids(m.PropDict[2003]), (std::vector<int>{4, 2, 7, 3, 6, 5}));
  // A rebuild of one tab lists every row again, without the merge.
  m.RefreshModel(2003);
  EXPECT_EQ(Ids(m.PropDict[2003]), (std::vector<int>{4, 2, 7, 3, 1, 8, 6, 5}));
}

TEST_F(Catalogue, TheShopUsesTheFirstRowsBlockListAndOpensOnTheFirstRow) {
  UIShopModel& m = UIShopModel::Instance();
  m.InitModel();
  EXPECT_EQ(m.CurId, 2001);
  EXPECT_EQ(m.CurBlockItemIds, (std::vector<int>{5107}));
  EXPECT_EQ(Ids(m.PropDict[2001]), (std::vector<int>{5004})) << "5107 is on the shop-wide block list";
  EXPECT_EQ(Ids(m.PropDict[2003]), (std::vector<int>{5301, 5302})) << "5304's event is not active";
  EXPECT_EQ(m.PropDict.count(2009), 0u) << "nothing stored, so rule 3 lists nothing";
  EXPECT_EQ(Ids(m.PropDict[2006]), (std::vector<int>{9002, 9004, 9101}));
  m.Refresh(2006);
  EXPECT_EQ(m.CurId, 2006);
  EXPECT_EQ(m.GetCurPropCount(), 3);
  m.Refresh(4242);
  EXPECT_EQ(m.CurId, 2006) << "an unknown tab changes nothing";
  m.Refresh();
  EXPECT_EQ(m.CurId, 2001);
}

TEST_F(Catalogue, EachStorageTabHasItsOwnBlockListAndExcludedTypes) {
  Set(3001, 4);
  UIStoreBoxModel& m = UIStoreBoxModel::Instance();
  m.InitModel();
  EXPECT_EQ(m.CurId, 1001);
  EXPECT_EQ(Ids(m.PropDict[1001]), (std::vector<int>{3001})) << "decorations are storable (16): excluded";
  EXPECT_TRUE(m.PropDict[1002].empty()) << "1002 blocks 3001, which 1001 still lists";
  m.Refresh(1003);
  EXPECT_EQ(m.GetCurPropCount(), 0) << "a tab none of whose items qualify";
}

TEST_F(Catalogue, TheMapListPutsUnlockedMapsFirstByPriorityAndLocksByLevelAndTask) {
  Serve("exmap_info", {"id", "map_name", "priority", "map_unlock_level", "unlockTasks"},
        {{"1", "零", "0", "1", "[]"},           // never listed
         {"2", "五", "5", "1", "[]"},
         {"3", "二十", "20", "8", "[]"},       // locked by level
         {"4", "九", "9", "1", "[]"},
         {"5", "任务", "30", "1", "[2, 1000016]"},  // level reached, task unfinished: locked
         {"6", "一值", "7", "1", "[2]"}});      // one value: no task lock
  SetLevel(3);
  UIMapModel& m = UIMapModel::Instance();
  m.InitModel();
  std::vector<int> ids;
  for (const auto& r : m.MapDict) ids.push_back(r->id);
  EXPECT_EQ(ids, (std::vector<int>{4, 6, 2, 5, 3}));
  EXPECT_EQ(m.GetFirstMapCount(), 5);
}

TEST_F(Catalogue, TheStorageVolumeTextTakesTheWarningColourFromTheNearFullShare) {
  struct Case {
    int used, capacity;
    const char* text;
  } cases[] = {{89, 100, "<color=#FFFFFF>89 / 100</color>"},
               {90, 100, "<color=#FF3B3B>90 / 100</color>"},
               {130, 100, "<color=#FF3B3B>130 / 100</color>"}};
  for (const Case& c : cases) {
    UserData::CurVolume = c.used;
    UserData::VolumeMax = c.capacity;
    EXPECT_EQ(UIStoreBox::VolumeText(c.used, c.capacity, store->CheckVolumeNearFull(), "FF3B3B"), c.text);
  }
}

}  // namespace
