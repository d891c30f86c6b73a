// A first login on the shipped sample world: its tables and starting layouts
// give the starting values, characters, areas and building records.
#include "tests/playerdata/PlayerDataFixture.h"

namespace {

class SampleWorld : public pdtest::PlayerData {
 protected:
  SampleWorld() { resourcesPath = std::filesystem::path(GAME_PACKAGED_DIR) / "Resources"; }
  void SetUp() override {
    PlayerData::SetUp();
    CSVManager::Instance().UnLoadALLTable();
    CSVHelper::SetResourcesRoot(std::filesystem::path(GAME_PACKAGED_DIR) / "Resources");
    tableLoader.Reset();  // the built-in reader
    textHook.Reset();  // through the asset manager, like the tables
  }
  void TearDown() override {
    PlayerData::TearDown();
    CSVHelper::SetResourcesRoot({});
  }
};

TEST_F(SampleWorld, AFirstLoginStartsWithTheTownsDefaults) {
  FirstLogin();
  EXPECT_EQ(UserData::Level(), 1);
  EXPECT_EQ(UserData::Power(), 60);
  EXPECT_EQ(UserData::Diam(), 4);
  EXPECT_EQ(store->GetValue(10001), 1);
  EXPECT_EQ(store->GetValue(10002), 1);
  EXPECT_EQ(store->GetValue(10003), 0);
  EXPECT_TRUE(store->CheckCurAreaId(101));
  EXPECT_TRUE(store->CheckCurAreaId(102));
  EXPECT_FALSE(store->CheckCurAreaId(103));
  EXPECT_EQ(UserData::VolumeMax, 100);
  EXPECT_EQ(UserData::PowerMax(), 60);

  // One record per stateful building of the home map's layout.
  EXPECT_EQ(store->BuildJsonDic.size(), 3u);  // storehouse, house, well
  EXPECT_EQ(store->BuildJsonDic[100003].lv, 10);
  EXPECT_EQ(store->ProductorJsonDic.size(), 1u);
  EXPECT_EQ(store->CanteenJsonDic.size(), 1u);
  EXPECT_EQ(store->FarmlandJsonDic.size(), 2u);
  ASSERT_EQ(store->TradeJsonDic.count(100030), 1u);
  EXPECT_EQ(store->TradeJsonDic[100030].state, -1);
  ASSERT_EQ(store->AltarJsonDic.count(100040), 1u);
  EXPECT_EQ(store->AltarJsonDic[100040].lv, 0);
  EXPECT_EQ(store->AltarJsonDic[100040].state, -1);
  EXPECT_EQ(store->AchieveJsonDic.size(), 10u);
  EXPECT_EQ(store->MissionJsonDic.size(), 6u);

  ASSERT_TRUE(store->SceneDataDic.contains(30001));
  EXPECT_EQ(store->SceneDataDic.find(30001)->size(), 50u);
  EXPECT_EQ(store->GetOriginalItemDataNum(30001, 4203), 12) << "small trees, and one for each big tree";
  EXPECT_EQ(store->GetCurStayMapId(), 30001);
}

}  // namespace
