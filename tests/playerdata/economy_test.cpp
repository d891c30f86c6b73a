// Costs and rewards (all or nothing), storage figures and the level-up.
#include "tests/playerdata/PlayerDataFixture.h"

namespace {

using pdtest::PlayerData;

IntDict Dict(std::initializer_list<std::pair<int, int>> entries) {
  IntDict d;
  for (auto [k, v] : entries) d.insert(k, v);
  return d;
}

class Economy : public PlayerData {};

TEST_F(Economy, ACostIsPaidWholeOrNotAtAll) {
  struct Case {
    const char* name;
    IntDict cost;
    int energy, wood;  // owned before
    bool paid;
    int energyAfter, woodAfter;
  };
  // In both short cases the entry that can be paid comes first. With 3 of 1001 owned and 11 of 102
  // asked from 10, code that deducted while still checking would leave 1001 at 0 instead of 3. The
  // broken row shows that one negative amount refuses the whole cost.
  const Case cases[] = {
      {"short of wood", Dict({{102, 5}, {1001, 3}}), 10, 2, false, 10, 2},
      {"short of energy", Dict({{1001, 3}, {102, 11}}), 10, 3, false, 10, 3},
      {"enough", Dict({{102, 5}, {1001, 3}}), 10, 3, true, 5, 0},
      {"broken row", Dict({{1001, 1}, {102, -5}}), 10, 3, false, 10, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store->SetValue(102, c.energy, false);
    store->SetValue(1001, c.wood, false);
    // Cleared after the balances are set, and the spy starts later still, so whatever is found
    // below comes from SetCostValue alone.
    store->tempBaseData.clear();
    events.clear();
    Spy({EventDefine::MenuDoSliderEffect, EventDefine::MenuStoreBoxVolumeTip, EventDefine::MenuRefreshInfo});
    engine::LogCapture log;
    EXPECT_EQ(store->SetCostValue(c.cost), c.paid);
    EXPECT_EQ(UserData::Power(), c.energyAfter);
    EXPECT_EQ(store->GetValue(1001), c.woodAfter);
    if (!c.paid) {
      EXPECT_TRUE(events.empty());
      EXPECT_TRUE(store->tempBaseData.empty());
    } else {
      // A paid cost raises each event once for the whole cost and not once per entry, in this
      // order.
      ASSERT_EQ(EventIds(), (std::vector<int>{EventDefine::MenuDoSliderEffect, EventDefine::MenuStoreBoxVolumeTip,
                                              EventDefine::MenuRefreshInfo}));
      // The energy event carries the change and not the new balance: paying 5 from 10 gives -5.
      EXPECT_EQ(events[0].Int(1), -5);
      EXPECT_EQ(events[2].Int(0), 0);
      EXPECT_EQ(store->tempBaseData.size(), 2u);
    }
    // Each case calls Spy again, so its listeners are taken off here, and spied is emptied to
    // match.
    for (auto& [id, key] : spied) ZVK::EventManager::Instance().RemoveAllEventListener(id);
    spied.clear();
  }
  EXPECT_FALSE(store->SetCostValue(std::nullopt));
}

TEST_F(Economy, ACostWithoutEnergyMovesNoEnergyBar) {
  Spy({EventDefine::MenuDoSliderEffect});
  store->SetValue(1001, 5, false);
  EXPECT_TRUE(store->SetCostValue(Dict({{1001, 3}})));
  EXPECT_TRUE(events.empty());
  // An empty cost has nothing to fall short of and counts as paid, whereas nullopt in the test
  // above is refused.
  EXPECT_TRUE(store->SetCostValue(IntDict{}));
}

TEST_F(Economy, ProductMaterialsAreCheckedAgainstTheValues) {
  // 5501 needs 3 of 1001 and 2 of 1200. Holding 3 and 1 is too little, and holding exactly 3 and 2
  // is enough.
  store->SetValue(1001, 3, false);
  store->SetValue(1200, 1, false);
  EXPECT_FALSE(store->CheckEnoughValue(5501));
  store->SetValue(1200, 2, false);
  EXPECT_TRUE(store->CheckEnoughValue(5501));
  EXPECT_TRUE(store->CheckEnoughValue(9999));  // no row: no cost
  // The capture starts only here, so the error it finds belongs to the lookup of 5502 and not to
  // the missing row 9999.
  engine::LogCapture log;
  EXPECT_TRUE(store->CheckEnoughValue(5502));  // cost and q differ in length: no cost
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "GetProductCost"));
}

TEST_F(Economy, RewardsAreCreditedPairByPair) {
  Spy({EventDefine::MenuStoreBoxVolumeTip, EventDefine::MenuRefreshInfo});
  EXPECT_TRUE(store->SetRewardValue(Dict({{101, 20}, {103, 2}})));
  EXPECT_EQ(UserData::Exp(), 20);
  EXPECT_EQ(UserData::Diam(), 2);
  // Two pairs raise each event three times. A reward is thus not folded into a single refresh, as
  // a cost is.
  EXPECT_EQ(Events(EventDefine::MenuStoreBoxVolumeTip).size(), 3u);
  EXPECT_EQ(Events(EventDefine::MenuRefreshInfo).size(), 3u);
  EXPECT_FALSE(store->SetRewardValue(std::nullopt));
}

TEST_F(Economy, StorageFullCountsWaresOnly) {
  // With 95 of 100 used and a weight of 1, five more of 1001 land exactly on the limit and still
  // fit, while six go over it. The other three ids are not wares, so not even 1000 of them fill
  // the storage.
  UserData::CurVolume = 95;
  UserData::VolumeMax = 100;
  struct Case {
    int id, count;
    bool full;
  };
  const Case cases[] = {{1001, 5, false}, {1001, 6, true}, {500, 1000, false}, {1300, 1000, false}, {4203, 1000, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + " x" + std::to_string(c.count));
    EXPECT_EQ(store->CheckVolumeIsFull(c.id, c.count), c.full);
  }
  // The near-full mark includes its limit: 90 of 100 counts, 89 does not.
  UserData::CurVolume = 90;
  EXPECT_TRUE(store->CheckVolumeNearFull());
  UserData::CurVolume = 89;
  EXPECT_FALSE(store->CheckVolumeNearFull());
}

TEST_F(Economy, UsedStorageWeighsStoredWaresAndSkipsTheRest) {
  store->SetValue(1001, 4, false);  // weight 1
  store->SetValue(1200, 3, false);  // weight 2
  store->SetValue(1400, 7, false);  // data type 8: never counted
  store->SetValue(1300, 5, false);  // not a ware
  store->SetValue(1500, 0, false);  // none held
  // 4 x 1 + 3 x 2 = 10. Counting the seven of 1400 as well would give 17.
  EXPECT_EQ(store->RefreshCurVolume(), 10);
}

TEST_F(Economy, CapacitiesComeFromTheBuildingRecords) {
  FirstLogin();
  // Storehouse lv 10 holds 100, the house lv 10 gives 60 energy.
  EXPECT_EQ(UserData::VolumeMax, 100);
  EXPECT_EQ(UserData::PowerMax(), 60);
  // Repeats the layout's entry for instance 100003. The constructor takes n and l before x and z,
  // unlike the fixture's Item.
  ItemData storehouse(100003, 5001, 1, 0, 6, 22, 10);
  BuildJson rec;
  ASSERT_TRUE(store->GetBuildJson(storehouse, rec));
  // rec is the test's own object, so the new level reaches the store only through SaveBuildData.
  // The event then asks for a recount, which finds 150 in the level 20 row.
  rec.lv = 20;
  store->SaveBuildData(storehouse, rec, true);
  ZVK::EventManager::Instance().NotifyEvent(EventDefine::RefreshVolumeMax);
  EXPECT_EQ(UserData::VolumeMax, 150);

  // Without building records the recount has to come out at 0 and must not keep the earlier 60.
  store->BuildJsonDic.clear();
  ZVK::EventManager::Instance().NotifyEvent(EventDefine::RefreshPowerMax);
  EXPECT_EQ(UserData::PowerMax(), 0);
}

TEST_F(Economy, ABrokenCapacityIsLoggedAndEndsTheCount) {
  // This replaces the whole table, so the row with the unreadable capacity is the only one left.
  Serve("build_info", {"id", "level", "propertyType", "curProperty"}, {{"5001", "10", "4", "lots"}});
  // No login has run here, so the building is planted by hand. The count needs both parts to reach
  // the row: the item id of the instance and a record with its level.
  store->ItemDataIdDic.Set(100003, 5001);
  store->BuildJsonDic[100003].lv = 10;
  Spy({EventDefine::MenuStoreBoxVolumeTip});
  engine::LogCapture log;
  store->RefreshUserVolume();
  // The broken figure adds nothing, and the storage event, which would announce a finished count,
  // is not raised.
  EXPECT_EQ(UserData::VolumeMax, 0);
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "curProperty"));
}

// ---------------------------------------------------------------- level-up

class LevelUp : public PlayerData {
 protected:
  // The base has to run first, since it creates the world the store works on. The hook then
  // records each popup in place of opening one, so the tests can check what would have been shown.
  void SetUp() override {
    PlayerData::SetUp();
    popupHook = UserData::openRewardPopup.Install(
        [this](int type, const std::optional<IntDict>& rewards, const std::string& title) {
          popups.push_back({type, rewards, title});
        });
  }
  struct Popup {
    int type;
    std::optional<IntDict> rewards;
    std::string title;
  };
  std::vector<Popup> popups;
  engine::HookToken popupHook;
};

TEST_F(LevelUp, OneLevelWithItsRewardAndEvents) {
  // Level 3 asks for 100, so 120 leaves 20 at level 4. The reward is that of the level reached
  // (103_3~1001_10), not of the level left (103_2).
  store->SetValue(100, 3, false);
  store->SetValue(101, 120, false);
  Spy({EventDefine::LevelUp, EventDefine::MenuRefreshInfo, EventDefine::CheckProcess, EventDefine::CheckTask});
  store->RefreshExp();
  EXPECT_EQ(UserData::Level(), 4);
  EXPECT_EQ(UserData::Exp(), 20);
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups[0].type, 0);
  EXPECT_EQ(popups[0].title, "升级奖励");
  ASSERT_TRUE(popups[0].rewards);
  EXPECT_EQ(*popups[0].rewards, Dict({{103, 3}, {1001, 10}}));
  // The popup only shows it; the store credits the level's reward once.
  EXPECT_EQ(UserData::Diam(), 3);
  EXPECT_EQ(store->GetValue(1001), 10);

  // The level-up's own events close the sequence, in this order.
  std::vector<int> tail;
  // Crediting the reward raises events of its own, so only refreshes with argument 0 and task
  // checks with argument 18 are kept. The comparison then also shows that each of the four came
  // just once.
  for (const auto& e : events)
    if (e.id == EventDefine::LevelUp || (e.id == EventDefine::MenuRefreshInfo && e.Int(0) == 0) ||
        e.id == EventDefine::CheckProcess || (e.id == EventDefine::CheckTask && e.Int(0) == 18))
      tail.push_back(e.id);
  EXPECT_EQ(tail, (std::vector<int>{EventDefine::LevelUp, EventDefine::MenuRefreshInfo, EventDefine::CheckProcess,
                                    EventDefine::CheckTask}));
  EXPECT_EQ(Events(EventDefine::CheckProcess)[0].Int(0), 1);
}

TEST_F(LevelUp, NoLevelAtTheCapWithoutARowOrBelowLevelOne) {
  struct Case {
    const char* name;
    int level;
    int lockLv;
  };
  // At the cap, level 5 has a row but equals lockLv. Level 9 lies under its cap of 30, but
  // level_info ends at 5. Level 0 has no row and is below the first level. Each has far more
  // experience than any row asks for, and none of it may be spent.
  const Case cases[] = {{"cap", 5, 5}, {"no row", 9, 30}, {"no level", 0, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Serve("editor", {"index", "lockLv"}, {{"0", std::to_string(c.lockLv)}});
    store->SetValue(100, c.level, false);
    store->SetValue(101, 1000000, false);
    store->RefreshExp();
    EXPECT_EQ(UserData::Level(), c.level);
    EXPECT_EQ(UserData::Exp(), 1000000);
  }
  EXPECT_TRUE(popups.empty());
}

TEST_F(LevelUp, ExperienceForTwoLevelsGivesOneLevelPerFollowUp) {
  store->SetValue(100, 1, false);
  store->SetValue(101, 70, true);  // 20 to level 2, 40 more to level 3
  // The follow-up to a change runs in the next frame and takes one level: 70 - 20 leaves 50. What
  // it writes itself schedules no further run, so the 50 stays although 40 would buy level 3. Any
  // later change, here to 1001, starts the next one, which leaves 10.
  backend.Frame();
  EXPECT_EQ(UserData::Level(), 2);
  EXPECT_EQ(UserData::Exp(), 50);
  backend.Frame();
  EXPECT_EQ(UserData::Level(), 2) << "no change, no follow-up";
  store->SetValue(1001, 1, false);
  backend.Frame();
  EXPECT_EQ(UserData::Level(), 3);
  EXPECT_EQ(UserData::Exp(), 10);
}

TEST_F(LevelUp, ItemsOfTheNewLevelAreMarkedNewLocally) {
  store->SetValue(100, 2, false);
  // Exactly the 40 that level 2 asks for, so reaching the price is enough. Item 1500 unlocks at
  // level 3 and becomes new.
  store->SetValue(101, 40, false);
  store->RefreshExp();
  EXPECT_EQ(UserData::Level(), 3);
  EXPECT_TRUE(store->CheckIsNewItem(1500));
  EXPECT_FALSE(store->CheckIsNewItem(1001));
  // The mark must not be queued among the changed details.
  EXPECT_FALSE(store->tempDetailData.contains("n1500"));
  EXPECT_TRUE(store->RemoveIsNewItem(1500));
  EXPECT_FALSE(store->RemoveIsNewItem(1500));
}

}  // namespace
