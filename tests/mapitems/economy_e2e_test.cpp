// End to end, headless, against a real game-server on loopback: on the
// sample town a character chops a tree, a field grows and is harvested, the
// kitchen bakes from the harvest; then the game starts again against the same
// server and finds the values, the kitchen's making timer and a growing
// field's timer where they were. The wall clock is the test's.
#include <gtest/gtest.h>

#include "city/collect/CityKinds.h"
#include "city/collect/CollectManager.h"
#include "map/camera/CameraManager.h"
#include "city/scene/CitySceneManager.h"
#include "mapitems/drag/BaseItemDrag.h"
#include "engine/core/WallClock.h"
#include "engine/device/Log.h"
#include "playerdata/actions/FieldActions.h"
#include "playerdata/models/FarmlandData.h"
#include "playerdata/models/ProducterData.h"
#include "tests/login/GameHarness.h"
#include "tests/server/ServerHarness.h"

namespace {

using namespace logintest;

const fs::path kAccount = fs::path(LOGIN_TEST_DATA) / "account.json";
constexpr int kTree = 100010, kKitchen = 100005, kField = 100008, kSecondField = 100009;
constexpr int kWood = 3001, kWheat = 4001, kBread = 5501;

BaseItemScript* Item(int ind) {
  CitySceneManager* city = CitySceneManager::Instance;
  return city ? city->GetItem(ind) : nullptr;
}

class EconomyE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::WallClock::SetSource([this] { return static_cast<std::int64_t>(now * 1000.0); });
  }
  void TearDown() override {
    engine::WallClock::Reset();
    if (HasFailure())
      for (const auto& r : log.Records()) std::printf("  log: %s\n", r.message.c_str());
  }
  double now = 1'800'000'000.0;
  engine::LogCapture log;
  harness::TempDir tmp;
  fs::path persistent = FreshDir("economy");
};

TEST_F(EconomyE2E, ChopHarvestBakeThenRestartFindsValuesAndTimers) {
  harness::ServerProcess server((tmp / "server.db").string());
  int wood = 0, wheat = 0;
  double bakeStarted = 0, sown = 0;
  {
    GameHarness game(server.port(), kAccount, persistent);
    game.Boot();
    ASSERT_TRUE(game.PumpToWorld()) << "never reached the world";
    ASSERT_TRUE(game.Pump([] { return Item(kTree) && Item(kKitchen) && Item(kField) && Item(kSecondField); }, 5000));
    UserData& user = UserData::Instance();

    // A character walks to the sapling and chops it.
    const int woodBefore = user.GetValue(kWood);
    BaseItemScript* tree = Item(kTree);
    ASSERT_TRUE(BaseItemScript::Scene().queueCollect(*tree));
    ASSERT_TRUE(game.Pump([] { return Item(kTree) == nullptr; }, 30000)) << "the sapling still stands";
    wood = user.GetValue(kWood);
    EXPECT_GT(wood, woodBefore) << "chopping gave wood";

    // Wheat grows on the wall clock and is harvested.
    FarmlandData* field = Item(kField)->CurFarmlandData.get();
    ASSERT_TRUE(field);
    field->Seed(kWheat);
    ASSERT_TRUE(field->grow);
    now += 31;
    ASSERT_TRUE(game.Pump([field] { return field->is_grow_finish; }, 5000));
    const int wheatBefore = user.GetValue(kWheat);
    ASSERT_TRUE(actions::HarvestAction(*field).Execute());
    EXPECT_FALSE(field->grow);
    EXPECT_GE(user.GetValue(kWheat), wheatBefore + 2) << "the harvest went into storage";

    // The kitchen bakes bread from two of it.
    ProducterData* kitchen = Item(kKitchen)->CurProducterData.get();
    ASSERT_TRUE(kitchen);
    ASSERT_TRUE(kitchen->ClickAddValue(kBread));
    EXPECT_TRUE(kitchen->is_p);
    bakeStarted = kitchen->pd_st;
    EXPECT_EQ(bakeStarted, now);
    wheat = user.GetValue(kWheat);

    // A second field is left growing over the restart.
    FarmlandData* second = Item(kSecondField)->CurFarmlandData.get();
    ASSERT_TRUE(second);
    second->Seed(kWheat);
    sown = second->g_st;
    now += 5;
    game.Pump([] { return false; }, 800);  // the end-of-frame uploads reach the server
  }

  // Ten seconds later the game starts again against the same server.
  now += 10;
  GameHarness game(server.port(), kAccount, persistent);
  game.Boot();
  ASSERT_TRUE(game.PumpToWorld()) << "never reached the world again";
  ASSERT_TRUE(game.Pump([] { return Item(kKitchen) && Item(kSecondField); }, 5000));
  UserData& user = UserData::Instance();
  EXPECT_EQ(user.GetValue(kWood), wood);
  EXPECT_EQ(user.GetValue(kWheat), wheat) << "the harvest less the bread's two";

  ProducterData* kitchen = Item(kKitchen)->CurProducterData.get();
  ASSERT_TRUE(kitchen);
  EXPECT_TRUE(kitchen->is_p) << "the bread is still in the oven";
  EXPECT_EQ(kitchen->pd_st, bakeStarted);
  ASSERT_FALSE(kitchen->pd.empty());
  EXPECT_EQ(kitchen->pd.front()->id, kBread);

  FarmlandData* second = Item(kSecondField)->CurFarmlandData.get();
  ASSERT_TRUE(second);
  EXPECT_TRUE(second->grow);
  EXPECT_EQ(second->g_id, kWheat);
  EXPECT_EQ(second->g_st, sown);
  EXPECT_FALSE(second->is_grow_finish) << "15 of its 30 seconds have passed";

  // The timers ran on while the game was closed and run on now.
  now += 20;
  EXPECT_TRUE(game.Pump([second] { return second->is_grow_finish; }, 5000)) << "the field ripened";
  EXPECT_TRUE(game.Pump([kitchen] { return !kitchen->pd.empty() && kitchen->pd.front()->isDone; }, 5000))
      << "the bread is baked";
}

TEST_F(EconomyE2E, ChangesToTheStartingLayoutStayAfterTheNextLogin) {
  // The layout's sapling is felled, its wood box collected and its flowerbed
  // moved; a second login finds the town as the player left it.
  constexpr int kBox = 100023, kFlowerbed = 100024;
  harness::ServerProcess server((tmp / "server.db").string());
  int movedX = 0, movedZ = 0;
  {
    GameHarness game(server.port(), kAccount, persistent);
    game.Boot();
    ASSERT_TRUE(game.PumpToWorld()) << "never reached the world";
    ASSERT_TRUE(game.Pump([] { return Item(kTree) && Item(kBox) && Item(kFlowerbed); }, 5000));
    ASSERT_TRUE(BaseItemScript::Scene().queueCollect(*Item(kTree)));
    ASSERT_TRUE(game.Pump([] { return Item(kTree) == nullptr; }, 30000)) << "the sapling still stands";
    ASSERT_TRUE(BaseItemScript::Scene().queueCollect(*Item(kBox)));
    ASSERT_TRUE(game.Pump([] { return Item(kBox) == nullptr; }, 30000)) << "the box is still there";

    CitySceneManager* city = CitySceneManager::Instance;
    BaseItemScript* bed = Item(kFlowerbed);
    ASSERT_TRUE(city->OnItemLongTapStart(bed, true)) << "the flowerbed lifts";
    BaseItemDrag::Of(*bed).OnItemDragStart();
    city->OnItemDrag({2, 0, 0});
    ASSERT_TRUE(city->OnDragButton(0, false, false, false)) << "placed two cells over";
    if (CameraManager* cam = CameraManager::instance) cam->SetDragState(nullptr);
    movedX = bed->itemData->x;
    movedZ = bed->itemData->z;
    EXPECT_EQ(movedX, 18);
    game.Pump([] { return false; }, 800);  // the end-of-frame uploads reach the server
  }
  GameHarness game(server.port(), kAccount, persistent);
  game.Boot();
  ASSERT_TRUE(game.PumpToWorld()) << "never reached the world again";
  ASSERT_TRUE(game.Pump([] { return Item(kFlowerbed) != nullptr; }, 5000));
  EXPECT_EQ(Item(kTree), nullptr) << "the felled sapling stays felled";
  EXPECT_EQ(Item(kBox), nullptr) << "the collected box stays collected";
  BaseItemScript* bed = Item(kFlowerbed);
  EXPECT_EQ(bed->itemData->x, movedX) << "the flowerbed stays where it was moved";
  EXPECT_EQ(bed->itemData->z, movedZ);
  int beds = 0;
  for (BaseItemScript* item : CitySceneManager::Instance->GetAllItems()) beds += item->id() == 5301;
  EXPECT_EQ(beds, 1) << "and its layout copy does not come back beside it";
}

}  // namespace

namespace {

TEST_F(EconomyE2E, AStartingFlowerbedPutIntoStorageStaysThereAfterTheNextLogin) {
  constexpr int kFlowerbed = 100024, kFlowerbedItem = 5301;
  harness::ServerProcess server((tmp / "server.db").string());
  auto onMap = [] {
    int n = 0;
    for (BaseItemScript* item : CitySceneManager::Instance->GetAllItems()) n += item->id() == kFlowerbedItem;
    return n;
  };
  auto stored = [] {
    const UserData& user = UserData::Instance();
    return user.GetValue(kFlowerbedItem) - user.GetItemDataNumInScene(kFlowerbedItem);
  };
  int storedBefore = 0;
  {
    GameHarness game(server.port(), kAccount, persistent);
    game.Boot();
    ASSERT_TRUE(game.PumpToWorld()) << "never reached the world";
    ASSERT_TRUE(game.Pump([] { return Item(kFlowerbed) != nullptr; }, 5000));
    storedBefore = stored();
    CitySceneManager* city = CitySceneManager::Instance;
    ASSERT_TRUE(city->OnItemLongTapStart(Item(kFlowerbed), true)) << "the flowerbed lifts";
    BaseItemDrag::Of(*Item(kFlowerbed)).OnItemDragStart();
    ASSERT_TRUE(city->OnDragButton(3, false, false, false)) << "its store button";
    if (CameraManager* cam = CameraManager::instance) cam->SetDragState(nullptr);
    EXPECT_EQ(Item(kFlowerbed), nullptr);
    EXPECT_EQ(onMap(), 0);
    EXPECT_EQ(stored(), storedBefore + 1) << "in storage";
    game.Pump([] { return false; }, 800);  // the end-of-frame uploads reach the server
  }
  GameHarness game(server.port(), kAccount, persistent);
  game.Boot();
  ASSERT_TRUE(game.PumpToWorld()) << "never reached the world again";
  ASSERT_TRUE(game.Pump([] { return Item(100003) != nullptr; }, 5000)) << "the town is back";
  EXPECT_EQ(Item(kFlowerbed), nullptr) << "the stored flowerbed stays off the map";
  EXPECT_EQ(onMap(), 0);
  EXPECT_EQ(stored(), storedBefore + 1) << "and stays in storage";
}

}  // namespace
