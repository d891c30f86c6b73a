// The fly-out is made with the game's services, so the single-icon events a
// screen raises before any reward has flown are heard: each asks the main
// screen for the counter to fly to.
#include <gtest/gtest.h>

#include "app/GameComponents.h"
#include "app/GameServices.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/math/Vector3.h"
#include "framework/core/EventDefine.h"
#include "framework/core/EventManager.h"
#include "playerdata/store/UserData.h"
#include "ui/feedback/UIRewardTool.h"

namespace {

TEST(RewardToolAtStartUp, SingleIconEventsAreHeardBeforeAnyRewardFlew) {
  engine::HeadlessBackend backend;
  backend.Init();
  RegisterGameComponents();
  InstallGameServices();
  ASSERT_TRUE(UIRewardTool::HasInstance());
  backend.Frame(16);  // its start step
  int asked = 0;
  auto& bus = ZVK::EventManager::Instance();
  const auto ask = ZVK::EventManager::EventDelegate::Keyed(&asked, 1, [&asked](const ZVK::EventArgs&) { ++asked; });
  bus.AddEventListener(EventDefine::RewardGetFlyIconTargetPos, ask);
  bus.Notify(EventDefine::RewardFlyIconTypeOne, eRewardType::Diamond, engine::Vector3{}, 1, 1, 42, 103);
  EXPECT_EQ(asked, 1);
  // Nobody answered, so the icon was never counted as flying.
  EXPECT_EQ(UIRewardTool::Instance()->IconsInScene, 0);
  bus.Notify(EventDefine::RewardFlyIconTypeTwo, engine::Vector3{10, 10, 0});
  EXPECT_EQ(asked, 2);
  bus.RemoveEventListener(EventDefine::RewardGetFlyIconTargetPos, ask);
  backend.Shutdown();
}

}  // namespace
