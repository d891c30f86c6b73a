// A level-up through the real reward popup credits the level's reward once:
// the store credits it, and showing, paging and closing the popup add nothing.
#include <gtest/gtest.h>

#include "quests/reward/UIReward.h"
#include "tests/playerdata/PlayerDataFixture.h"

namespace {

class RewardPopupOnce : public pdtest::PlayerData {};

TEST_F(RewardPopupOnce, ALevelUpCreditsItsRewardExactlyOnce) {
  const engine::HookToken popup = UIReward::RegisterScreen();
  store->SetValue(100, 3, false);
  store->SetValue(101, 120, false);
  const int diamonds = UserData::Diam();
  const int items = store->GetValue(1001);
  store->RefreshExp();
  ASSERT_EQ(UserData::Level(), 4);
  // Level 4 pays 103_3~1001_10.
  EXPECT_EQ(UserData::Diam(), diamonds + 3);
  EXPECT_EQ(store->GetValue(1001), items + 10);
  const UIReward::View& view = UIReward::Instance().GetView();
  EXPECT_TRUE(view.firstPage);
  UIReward::Instance().ShowReward();
  EXPECT_TRUE(view.rewardsShown);
  backend.Frame();
  EXPECT_EQ(UserData::Diam(), diamonds + 3);
  EXPECT_EQ(store->GetValue(1001), items + 10);
}

}  // namespace
