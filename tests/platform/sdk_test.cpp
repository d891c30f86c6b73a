// The pending advert reward: run once on success, dropped on any other end.
#include <gtest/gtest.h>

#include <vector>

#include "engine/backend/headless/HeadlessBackend.h"
#include "platform/sdk/SDKManager.h"

namespace {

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
  CallBackEvent::videoActionInvoke();
  CallBackEvent::DoUpdate();
  CallBackEvent::videoActionInvoke();
  CallBackEvent::DoUpdate();
  EXPECT_EQ(paid, std::vector<int>{1});
  EXPECT_FALSE(CallBackEvent::videoCallBack.IsSet());
}

TEST_F(AdvertReward, OtherEndsDropTheRewardAndANewOneReplacesTheOld) {
  struct Case {
    const char* what;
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
    CallBackEvent::videoActionInvoke();
    CallBackEvent::DoUpdate();
    EXPECT_TRUE(paid.empty());
  }
  CallBackEvent::SetVideoCallBack([this] { paid.push_back(1); });
  CallBackEvent::SetVideoCallBack([this] { paid.push_back(2); });
  CallBackEvent::ShowADVideoFailed();
  CallBackEvent::SetVideoCallBack([this] { paid.push_back(3); });
  CallBackEvent::videoActionInvoke();
  CallBackEvent::DoUpdate();
  EXPECT_EQ(paid, std::vector<int>{3});
}

TEST_F(AdvertReward, ARewardMayStoreTheNextOne) {
  CallBackEvent::SetVideoCallBack([this] {
    paid.push_back(1);
    CallBackEvent::SetVideoCallBack([this] { paid.push_back(2); });
  });
  for (int i = 0; i < 3; ++i) {
    CallBackEvent::videoActionInvoke();
    CallBackEvent::DoUpdate();
  }
  EXPECT_EQ(paid, (std::vector<int>{1, 2}));
}

}  // namespace
