// The reward popup as the level-up fills it.
#include <gtest/gtest.h>

#include "engine/backend/headless/HeadlessBackend.h"
#include "framework/core/EventDefine.h"
#include "framework/core/EventManager.h"
#include "playerdata/store/UserData.h"
#include "quests/reward/UIReward.h"

// Opens the reward popup through the store's openRewardPopup hook and reads back the view it
// builds: a level-up keeps its rewards behind a level page until ShowReward, while a gift opened
// with Init shows them at once. RegisterScreen must come first, since it connects the hook, and
// its token is held until the test ends.
TEST(RewardPopup, ALevelUpShowsTheLevelPageFirst) {
  engine::HeadlessBackend backend;
  backend.Init({});
  UserData& store = Singleton<UserData>::EmptyInstance();
  store.BaseData.Set(100, 4);
  std::vector<bool> hidden;
  ZVK::EventManager::Instance().AddEventListener(
      EventDefine::MenuHideTopUI, ZVK::EventManager::EventDelegate::Keyed(&hidden, 1, [&](const ZVK::EventArgs& a) {
        hidden.push_back(ZVK::EventArgOr(a, 0, false));
      }));
  const engine::HookToken popup = UIReward::RegisterScreen();
  IntDict rewards;
  rewards.insert(103, 3);
  UserData::openRewardPopup(0, rewards, "升级奖励");
  const UIReward::View& view = UIReward::Instance().GetView();
  EXPECT_EQ(view.title, "升级奖励");
  EXPECT_EQ(view.level, 4);
  EXPECT_TRUE(view.firstPage);
  EXPECT_TRUE(view.continueShown);
  EXPECT_FALSE(view.rewardsShown);
  EXPECT_EQ(view.rewards, rewards);
  EXPECT_EQ(hidden, std::vector<bool>{true});
  UIReward::Instance().ShowReward();
  EXPECT_TRUE(UIReward::Instance().GetView().rewardsShown);

  UIReward::Instance().Init(1, std::nullopt, "商人给你的礼物");
  EXPECT_TRUE(UIReward::Instance().GetView().rewardsShown) << "gifts show at once";
  EXPECT_TRUE(UIReward::Instance().GetView().rewards.empty());
  // The listener writes to the local vector hidden, while the event manager outlives this test, so
  // it must be taken off here.
  ZVK::EventManager::Instance().RemoveAllEventListener(EventDefine::MenuHideTopUI);
  backend.Shutdown();
}
