// Drop rolls, cost checks, resource and animal look-ups, the weighted pick
// and the quick-finish price.
#include <set>

#include "playerdata/models/ModelTools.h"
#include "playerdata/models/RandomList.h"
#include "playerdata/models/ResourceData.h"
#include "tests/playerdata/ModelFixture.h"

namespace {

using pdtest::AsMap;
using pdtest::Dict;
using pdtest::Models;

// Serves one pick-up table that the drop tests read through DataTools. In a row the item ids, ch
// and q are parallel lists split by ~, so the second ch and the second q belong to the second
// item. A test that needs other tables serves them in its own body.
class Drops : public Models {
 protected:
  void SetUp() override {
    Models::SetUp();
    // For a sure item (ch 1) a q of 10_5 is a base of 10 and a bonus of up to 5; a ch below 1
    // makes it a chance item.
    Serve("pickup_info", {"id", "dropped_item", "ch", "q"},
          {{"1", "101~5001", "1~0.3", "10_5~2"},     // the sure row with a bonus, a chance row
           {"2", "1001~1200", "0.5~0.2", "3~4_6"},   // chance rows only
           {"3", "1001", "1", "3_0"},                // a sure row without bonus
           {"4", "1001~1200", "1~1", "2"},           // ch and q differ in length
           {"5", "", "1", "1"},                      // nothing to drop
           {"6", "1001", "1_0", "2_9"}});            // a sure row whose bonus never comes
  }
};

// Luck 1 takes the most, -1 the least and 0 draws at random. Another value, such as 5, is its own
// case: the base 3 of row 3 then gives 2.
TEST_F(Drops, EachLuckModeRollsEachRowKind) {
  struct Case {
    const char* name;
    int pickup, luck;
    // An empty map and no value differ: row 2 with luck -1 is a roll that dropped nothing, while
    // unequal list lengths, an empty item list or an unknown id give no roll.
    std::optional<std::map<int, int>> want;  // none: no roll at all
  };
  const Case cases[] = {
      {"most: full bonus and every chance", 1, 1, std::map<int, int>{{101, 15}, {5001, 2}}},
      {"least: base only, no chance", 1, -1, std::map<int, int>{{101, 10}}},
      {"least on chance rows: empty", 2, -1, std::map<int, int>{}},
      {"most on chance rows: q1, else q0", 2, 1, std::map<int, int>{{1001, 3}, {1200, 6}}},
      {"sure 3_0, least", 3, -1, std::map<int, int>{{1001, 3}}},
      {"sure 3_0, random", 3, 0, std::map<int, int>{{1001, 3}}},
      {"sure 3_0, most", 3, 1, std::map<int, int>{{1001, 3}}},
      {"sure 3_0, any other mode", 3, 5, std::map<int, int>{{1001, 2}}},
      {"bonus chance 0 never pays", 6, 0, std::map<int, int>{{1001, 2}}},
      {"ch and q lengths differ", 4, 1, std::nullopt},
      {"empty item list", 5, 1, std::nullopt},
      {"no row", 99, 1, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto roll = DataTools::GetPickUpReward(c.pickup, c.luck, 0);
    ASSERT_EQ(roll.has_value(), c.want.has_value());
    if (roll) EXPECT_EQ(AsMap(*roll), *c.want);
  }
}

TEST_F(Drops, TheRandomModeStaysInsideItsBoundsAndIsSeedable) {
  std::set<int> exp;
  int chanceHits = 0;
  // 400 rolls keep the checks steady: with five equally likely bonuses the odds of missing one are
  // about 5 * 0.8^400, and the hits of a 0.3 chance centre on 120 with a deviation near 9, so 80
  // and 160 lie over four deviations away.
  for (int i = 0; i < 400; ++i) {
    auto roll = DataTools::GetPickUpReward(1, 0, 0);
    ASSERT_TRUE(roll);
    exp.insert(*roll->find(101));
    if (roll->contains(5001)) {
      EXPECT_EQ(*roll->find(5001), 2);
      ++chanceHits;
    }
  }
  EXPECT_EQ(exp, (std::set<int>{10, 11, 12, 13, 14}));  // the bonus 0..4 is always drawn
  EXPECT_GT(chanceHits, 80);
  EXPECT_LT(chanceHits, 160);  // about 0.3 of 400

  DataTools::Seed(42);
  auto a = DataTools::GetPickUpReward(1, 0, 0);
  DataTools::Seed(42);
  auto b = DataTools::GetPickUpReward(1, 0, 0);
  EXPECT_EQ(AsMap(*a), AsMap(*b));
}

TEST_F(Drops, ACostCheckNamesTheFirstShortItem) {
  store->SetValue(102, 3, false);
  int missing = 0;
  EXPECT_FALSE(playerdata::models::CheckCostValue(Dict({{102, 5}, {5001, 0}}), missing));
  EXPECT_EQ(missing, 102);
  // missing still holds 102 here, so the -1 checked below shows that a payable cost overwrites it.
  // An amount of 0 needs no stock, and no cost at all counts as payable.
  EXPECT_TRUE(playerdata::models::CheckCostValue(Dict({{1001, 0}, {102, 3}}), missing));
  EXPECT_TRUE(playerdata::models::CheckCostValue(std::nullopt, missing));
  EXPECT_EQ(missing, -1);
}

TEST_F(Drops, ResourcesAndAnimalsTakeTheCurrentMapsOverrides) {
  Serve("resource_info", {"id", "energy_per_chop", "pick_up_id", "colnext_id", "divisionItems"},
        {{"4203", "4", "3", "[4204]", "[4205]"}});
  Serve("animal_info", {"id", "feed", "reward_pickup_id", "t_sec"}, {{"4500", "1400", "3", "60"}});
  Serve("custom_resource", {"map_id", "resource_id", "pickup_id", "price"},
        {{"30001", "4203", "6", "5001_2"}, {"30001", "4500", "0", "1200_2"}});
  auto cost = DataTools::GetResourceCost(30001, 4203);
  ASSERT_TRUE(cost);
  EXPECT_EQ(AsMap(*cost), (std::map<int, int>{{5001, 2}}));
  EXPECT_EQ(AsMap(*DataTools::GetResourceCost(30002, 4203)), (std::map<int, int>{{102, 4}}));
  // Map 30001 swaps in pick-up 6: luck 1 takes the full bonus whatever its chance, 2 + 9 = 11. Map
  // 30002 has no custom row and keeps pick-up 3, whose 3_0 gives 3.
  EXPECT_EQ(AsMap(*DataTools::GetResourceReward(30001, 4203, 1, 0)), (std::map<int, int>{{1001, 11}}));
  EXPECT_EQ(AsMap(*DataTools::GetResourceReward(30002, 4203, 1, 0)), (std::map<int, int>{{1001, 3}}));
  // An animal's custom row decides its drop even with pick-up 0, and adds its price.
  EXPECT_FALSE(DataTools::GetAnimalReward(30001, 4500, 1, 0));
  EXPECT_EQ(AsMap(*DataTools::GetAnimalReward(30002, 4500, 1, 0)), (std::map<int, int>{{1001, 3}}));
  EXPECT_EQ(AsMap(*DataTools::GetAnimalCost(30001, 4500)), (std::map<int, int>{{1400, 1}, {1200, 2}}));

  store->CurMapId = 30002;
  ResourceData tree;
  tree.DoInit(4203, 100006, nullptr);
  EXPECT_EQ(AsMap(tree.output_collect), (std::map<int, int>{{1001, 3}}));
  EXPECT_FALSE(tree.CheckCost());  // no energy yet
  store->SetValue(102, 1, false);
  // A single 102 is enough here, although GetResourceCost gives 4 for this map.
  EXPECT_TRUE(tree.CheckCost());
  EXPECT_TRUE(tree.CheckResExist(1001));
  EXPECT_TRUE(tree.CheckResExist(4205));
  EXPECT_FALSE(tree.CheckResExist(1200));
}

TEST_F(Drops, TheWeightedPickAnswersDistinctCandidates) {
  std::vector<RandomItem> three(3);
  for (int i = 0; i < 3; ++i) three[static_cast<std::size_t>(i)].id = i + 1;
  auto all = playerdata::models::GetRandomList(three, 5, false);
  ASSERT_TRUE(all);
  std::set<int> ids;
  for (auto& c : *all) ids.insert(c.id);
  EXPECT_EQ(ids, (std::set<int>{1, 2, 3}));
  // The last argument decides what a request beyond the list gives: false hands out all three,
  // true gives no result. A count of 0 gives none either.
  EXPECT_FALSE(playerdata::models::GetRandomList(three, 5, true));
  EXPECT_FALSE(playerdata::models::GetRandomList(three, 0, false));

  // A heavy candidate wins far more often than a light one.
  std::vector<RandomItem> two(2);
  two[0].id = 1;
  two[0].Weight = 0;
  two[1].id = 2;
  two[1].Weight = 50;
  int heavy = 0;
  for (int i = 0; i < 200; ++i) heavy += (*playerdata::models::GetRandomList(two, 1, true))[0].id == 2;
  EXPECT_GT(heavy, 170);
}

TEST_F(Drops, TheQuickFinishPriceIsComputedInSinglePrecision) {
  struct Case {
    const char *e4, *e5;
    double remaining;
    int price;
  };
  // The prices fit e4 * remaining^e5, rounded down: 2 * 100^0.5 = 20, and 59.9 gives 59. With zero
  // or negative time left the price is 0.
  const Case cases[] = {
      {"1", "1", 59.9, 59}, {"1", "1", 0, 0}, {"1", "1", -3, 0},
      {"2", "0.5", 100, 20}, {"0.1", "1", 30, 3},
      // 0.7 * 10 is 7.0000000000000001 in double but 7.0000004768 in float: both floor to 7;
      // 1.1 * 10 is 11.000000000000002 in double, 11.0000002 in float
      {"1.1", "1", 10, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.e4) + " " + c.e5);
    Serve("economy", {"id", "value"}, {{"4", c.e4}, {"5", c.e5}});
    EXPECT_EQ(playerdata::models::QuickFinishPrice(c.remaining), c.price);
  }
}

}  // namespace
