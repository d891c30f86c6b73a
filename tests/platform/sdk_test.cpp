// The pending advert reward: run once on success, dropped on any other end.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>
#include <vector>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/device/Log.h"
#include "platform/native/BrixTool.h"
#include "platform/sdk/SDKManager.h"

namespace {

// CallBackEvent keeps its reward in static state, and the rewards stored here capture the fixture.
// TearDown clears what a test left behind, so no lambda survives with a pointer to a destroyed
// fixture.
class AdvertReward : public ::testing::Test {
 protected:
  void SetUp() override { backend.Init({}); }
  void TearDown() override {
    CallBackEvent::clearVideoCallBack();
    backend.Shutdown();
  }
  engine::HeadlessBackend backend;
  std::vector<int> paid;
};

TEST_F(AdvertReward, ASuccessPaysTheStoredRewardOnce) {
  CallBackEvent::SetVideoCallBack([this] { paid.push_back(1); });
  // This only records the result; the reward itself runs in DoUpdate, so the two calls go in
  // pairs.
  CallBackEvent::videoActionInvoke();
  CallBackEvent::DoUpdate();
  // The second success finds no stored reward, since the first one used it up, and has to pass
  // without effect.
  CallBackEvent::videoActionInvoke();
  CallBackEvent::DoUpdate();
  EXPECT_EQ(paid, std::vector<int>{1});
  EXPECT_FALSE(CallBackEvent::videoCallBack.IsSet());
}

TEST_F(AdvertReward, OtherEndsDropTheRewardAndANewOneReplacesTheOld) {
  struct Case {
    const char* what;
    // Lambdas that capture nothing convert to plain function pointers, so the table can hold them
    // directly.
    void (*end)();
  } cases[] = {
      {"closed before the end", [] { CallBackEvent::videoCloseNotComplete(); }},
      {"an advert error", [] { CallBackEvent::videoActionError(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    paid.clear();
    CallBackEvent::SetVideoCallBack([this] { paid.push_back(1); });
    c.end();
    CallBackEvent::DoUpdate();
    // A late success after the failed end would pay a reward that was merely skipped. An empty
    // list shows that it was dropped.
    CallBackEvent::videoActionInvoke();
    CallBackEvent::DoUpdate();
    EXPECT_TRUE(paid.empty());
  }
  // Reward 2 takes the place of 1, the failure comes next, and only then is 3 stored. Had 1 or 2
  // been kept beside it, the list would hold more than {3}.
  CallBackEvent::SetVideoCallBack([this] { paid.push_back(1); });
  CallBackEvent::SetVideoCallBack([this] { paid.push_back(2); });
  CallBackEvent::ShowADVideoFailed();
  CallBackEvent::SetVideoCallBack([this] { paid.push_back(3); });
  CallBackEvent::videoActionInvoke();
  CallBackEvent::DoUpdate();
  EXPECT_EQ(paid, std::vector<int>{3});
}

TEST_F(AdvertReward, ARewardMayStoreTheNextOne) {
  // The reward stores its successor while it is itself running. The slot must therefore be emptied
  // before the call, because clearing it afterwards would throw away reward 2.
  CallBackEvent::SetVideoCallBack([this] {
    paid.push_back(1);
    CallBackEvent::SetVideoCallBack([this] { paid.push_back(2); });
  });
  // Three rounds for two rewards: the last round finds an empty slot and must pay nothing.
  for (int i = 0; i < 3; ++i) {
    CallBackEvent::videoActionInvoke();
    CallBackEvent::DoUpdate();
  }
  EXPECT_EQ(paid, (std::vector<int>{1, 2}));
}

}  // namespace

namespace {

TEST(SdkWrapper, LabelsOfAdvertTypes) {
  EXPECT_EQ(YarvSDKManager::Get_ad_position(OrvoAnalytics::None), "error_ad_position");
  // The cast produces a value without a label of its own; it gets the same error text as None, not
  // an empty string.
  EXPECT_EQ(YarvSDKManager::Get_ad_position(static_cast<OrvoAnalytics::eAdvType>(31)), "error_ad_position");
  EXPECT_EQ(YarvSDKManager::Get_ad_position_type(static_cast<OrvoAnalytics::eAdvType>(31)), "error_ad_position_type");
  EXPECT_EQ(YarvSDKManager::Get_ad_position(OrvoAnalytics::BaseTaskAdv), "基地任务广告");
  EXPECT_EQ(YarvSDKManager::Get_rit_scene_describe(OrvoAnalytics::ResetShopItem), 11);
  EXPECT_EQ(YarvSDKManager::Get_rit_scene_describe(OrvoAnalytics::JiKaRewardAdv), 9);
  EXPECT_EQ(YarvSDKManager::Get_rit_scene_describe(OrvoAnalytics::JiKaBoxUpAdv), 10);
  EXPECT_FALSE(SDKManager::Instance().IsMapB());
}

TEST_F(AdvertReward, ARewardedVideoGrantsItsRewardAtOnce) {
  // No DoUpdate follows: the reward has been paid by the time ShowADVideo returns, and exactly
  // once.
  SDKManager::Instance().ShowADVideo(OrvoAnalytics::BaseTaskAdv, [this] { paid.push_back(7); });
  EXPECT_EQ(paid, std::vector<int>{7});
}

TEST_F(AdvertReward, TheAdvertClosedCallbackSetsTheStatusFromAnyThread) {
  CallBackEvent::SetVideoCallBack([this] { paid.push_back(1); });
  // The other thread only leaves a status behind. The join makes sure it is there before DoUpdate,
  // which runs the reward in this thread, so paid needs no lock.
  std::thread sdk([] { YarvSDKManager::OnYarvSDKAdClose(true, false); });
  sdk.join();
  CallBackEvent::DoUpdate();
  EXPECT_EQ(paid, std::vector<int>{1});
}

// A result set while the main thread drains is either handled now or next
// frame, never lost: the status is taken with one exchange.
TEST_F(AdvertReward, NoResultIsLostWhileTheMainThreadDrains) {
  constexpr int kResults = 2000;
  int handled = 0;
  std::atomic<bool> done{false};
  std::thread sdk([&] {
    for (int i = 0; i < kResults; ++i) {
      while (CallBackEvent::callBackStatus.load() != CallBackEvent::None) std::this_thread::yield();
      CallBackEvent::videoActionInvoke();
    }
    done = true;
  });
  // done alone is not enough, since the last result may still be waiting. It is read first: once
  // it is true no new status can arrive, so the None read after it is final.
  while (!done || CallBackEvent::callBackStatus.load() != CallBackEvent::None) {
    // A success uses up the reward, so each pass stores one before it drains; a result that met an
    // empty slot would go uncounted. Only this thread touches handled, which is why it is a plain
    // int.
    CallBackEvent::SetVideoCallBack([&] { ++handled; });
    CallBackEvent::DoUpdate();
  }
  sdk.join();
  EXPECT_EQ(handled, kResults);
}

TEST(SdkLogin, TheLocalLoginUsesTheInstallIdAsOpenId) {
  engine::HeadlessBackend backend;
  const auto dir = std::filesystem::temp_directory_path() / ("sdk-login-" + std::to_string(::getpid()));
  engine::HeadlessConfig config;
  // The install id is written to the persistent folder, so this test has a folder of its own and
  // removes it at the end.
  config.persistentFolder = dir;
  backend.Init(config);
  YarvSDKLogin login;
  login.Login();
  EXPECT_TRUE(login.IsLoginSDK());
  EXPECT_EQ(login.GetLoginData().openID, DeviceID::InstallId());
  EXPECT_EQ(login.GetLoginData().openID.size(), 32u);
  // A second object that never logged in: switching accounts on it has to log an error instead of
  // going ahead.
  YarvSDKLogin fresh;
  engine::LogCapture log;
  fresh.SwitchAccount();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, " # slient login fail : no login sdk"));
  backend.Shutdown();
  std::filesystem::remove_all(dir);
}

}  // namespace
