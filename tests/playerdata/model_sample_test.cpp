// The loops of the sample town on the shipped tables: chop a tree, grow and
// harvest wheat, bake bread, feed the chicken, have a meal, fill a ship order.
#include "engine/core/WallClock.h"
#include "playerdata/actions/AnimalActions.h"
#include "playerdata/actions/CanteenActions.h"
#include "playerdata/models/AnimalData.h"
#include "playerdata/models/CanteenData.h"
#include "playerdata/actions/FieldActions.h"
#include "playerdata/models/FarmlandData.h"
#include "playerdata/models/ProducterData.h"
#include "playerdata/models/ResourceData.h"
#include "playerdata/models/TradeData.h"
#include "tests/playerdata/ModelFixture.h"

namespace {

using pdtest::FakeItem;

class SampleLoops : public pdtest::PlayerData {
 protected:
  SampleLoops() { resourcesPath = std::filesystem::path(GAME_PACKAGED_DIR) / "Resources"; }
  void SetUp() override {
    PlayerData::SetUp();
    CSVManager::Instance().UnLoadALLTable();
    CSVHelper::SetResourcesRoot(std::filesystem::path(GAME_PACKAGED_DIR) / "Resources");
    tableLoader.Reset();
    textHook.Reset();
    engine::WallClock::SetSource([this] { return static_cast<std::int64_t>(now * 1000.0); });
    DataTools::Seed(3);
    FirstLogin();
  }
  void TearDown() override {
    engine::WallClock::Reset();
    PlayerData::TearDown();
    CSVHelper::SetResourcesRoot({});
  }
  // The first placed item of that id on the home map, as the map item would carry it.
  std::unique_ptr<FakeItem> Placed(int itd) {
    const auto* items = store->SceneDataDic.find(30001);
    if (!items) return nullptr;
    for (const auto& [ind, item] : *items)
      if (item && item->itd == itd) return std::make_unique<FakeItem>(item->ind, item->itd);
    return nullptr;
  }
  double now = 1'800'000'000.0;
};

TEST_F(SampleLoops, EveryLoopRunsOnTheShippedTables) {
  store->CurMapId = 30001;
  UserData::VolumeMax = 100;

  // Chop a small tree: 2 energy for wood and experience.
  auto tree = Placed(4203);
  ASSERT_TRUE(tree);
  ResourceData res;
  res.DoInit(4203, tree->InstanceId(), tree.get());
  EXPECT_EQ(*res.cost.find(102), 2);
  const int energy = UserData::Power();
  ASSERT_TRUE(store->SetCostValue(res.cost));
  store->SetRewardValue(DataTools::GetResourceReward(30001, 4203, 0, 0));
  EXPECT_EQ(UserData::Power(), energy - 2);
  EXPECT_GE(store->GetValue(3001), 2);

  // Grow and harvest wheat.
  auto field = Placed(5201);
  ASSERT_TRUE(field);
  FarmlandJson fj(field->InstanceId());
  ASSERT_TRUE(store->GetFarmlandJson(field->Data(), fj));
  FarmlandData farm;
  farm.DoInit(5201, fj, field.get());
  ASSERT_TRUE(farm.CheckProductExist(4001));
  farm.Seed(4001);
  now += 30;
  farm.DoUpdate(false);
  ASSERT_TRUE(farm.is_grow_finish);
  ASSERT_TRUE(actions::HarvestAction(farm).Execute());
  EXPECT_GE(store->GetValue(4001), 3);

  // Bake bread in the kitchen: two wheat, 30 seconds.
  auto kitchen = Placed(5103);
  ASSERT_TRUE(kitchen);
  ProductorJson pj;
  ASSERT_TRUE(store->GetProductorJson(kitchen->Data(), pj));
  ProducterData mill;
  mill.DoInit(5103, pj, kitchen.get());
  ASSERT_TRUE(mill.CheckProductExist(5501));
  ASSERT_TRUE(mill.ClickAddValue(5501));
  now += 30;
  mill.DoUpdate(false);
  ASSERT_EQ(mill.GetFinishProducts(false).size(), 1u);
  auto bread = mill.Reward(0, 0, 0);
  ASSERT_TRUE(bread);
  store->SetRewardValue(bread);
  EXPECT_EQ(store->GetValue(5501), 1);

  // Feed the chicken a wheat: eggs, and five minutes of rest.
  FakeItem chickenItem(990001, 4500);
  AnimalData chicken;
  chicken.DoInit(4500, 990001, &chickenItem);
  const int wheat = store->GetValue(4001);
  ASSERT_GE(wheat, 1);
  ASSERT_TRUE(actions::FeedAnimalAction(chicken, false).Execute());
  EXPECT_EQ(chicken.animal_state, 1);
  EXPECT_EQ(store->GetValue(4001), wheat - 1);
  EXPECT_EQ(store->GetValue(4101), 2);
  now += 300;
  chicken.DoUpdate(false);
  EXPECT_EQ(chicken.animal_state, 0);

  // A meal of the bread pays its energy.
  auto hall = Placed(5120);
  ASSERT_TRUE(hall);
  CanteenJson cj;
  ASSERT_TRUE(store->GetCanteenJson(hall->Data(), cj));
  CanteenData canteen;
  canteen.DoInit(5120, cj, hall.get());
  ASSERT_TRUE(canteen.reward_list.contains(5501));
  const int before = UserData::Power();
  IntDict table;
  table.insert(0, 5501);
  ASSERT_TRUE(actions::EatMealAction(canteen, table, *canteen.reward_list.find(5501)).Execute());
  EXPECT_EQ(UserData::Power(), before + 5);
  EXPECT_EQ(store->GetValue(5501), 0);

  // The ship arrives and takes an order.
  auto shipItem = Placed(5019);
  ASSERT_TRUE(shipItem);
  TradeJson tj;
  ASSERT_TRUE(store->GetTradeJson(shipItem->Data(), tj));
  TradeData ship;
  ship.DoInit(5019, tj, shipItem.get());
  ship.ShowTrade();
  ASSERT_EQ(ship.state, 1);
  ASSERT_GE(ship.curOrderIDList.size(), 4u);
  auto card = ship.pd[ship.curOrderIDList[0]];
  store->SetValue(card->id, card->finishedCount, false);
  ASSERT_TRUE(ship.FinishTrade(card->sortID));
  store->ReduceValue(card->id, card->finishedCount);
  ship.RefreshOrderCard(card);
  EXPECT_EQ(ship.finishedOrderNum, 1);
}

}  // namespace
