// The steps of a state transition frame by frame, for a scene load that
// completes on the next frame, one that takes several frames, and one that is
// reported inside the request itself; states get no per-frame calls meanwhile.
#include <gtest/gtest.h>

#include <memory>

#include "engine/device/Log.h"
#include "tests/framework_states/StateTestSupport.h"

using namespace statetest;
using ZVK::StateManager;
using ZVK::StateTransform;

class TransitionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = MakeSceneFolder("transition", {"Logo", "Login", "World"});
    StartEngine(backend, dir);
    StateTransform::Instance().Over();
    StateManager::Instance().Clear();
    StateManager::Instance().Register();
    a = std::make_shared<RecordingState>("Logo");
    b = std::make_shared<RecordingState>("Login");
    StateManager::Instance().Register(ZVK::STATE_LOGO, a);
    StateManager::Instance().Register(ZVK::STATE_LOGIN, b);
    StartDriver();
    // Settle in state A first.
    StateTransform::Instance().TransformState(ZVK::STATE_LOGO, nullptr);
    ASSERT_TRUE(backend.RunUntil([&] { return a->Count("update") > 0; }, 200, 16));
    backend.RunFrames(2, 16);
  }
  void TearDown() override {
    StateTransform::Instance().Over();
    StateManager::Instance().Clear();
    StateManager::Instance().Register();
    backend.Shutdown();
    std::filesystem::remove_all(dir);
  }

  // Runs a transition to B requested between frames; F is the last frame before it.
  std::int64_t RunToB() {
    const std::int64_t F = engine::Time::frameCount();
    a->calls.clear();
    StateTransform::Instance().TransformState(ZVK::STATE_LOGIN, nullptr);
    EXPECT_TRUE(StateTransform::IsTransform());
    EXPECT_TRUE(backend.RunUntil([] { return !StateTransform::IsTransform(); }, 300, 16));
    return F;
  }

  void ExpectSteps(std::int64_t F, int loadFrames) {
    const Call* exit = a->First("exit");
    const Call* before = b->First("before");
    const Call* loaded = b->First("loaded");
    const Call* after = b->First("after");
    const Call* start = b->First("start");
    const Call* update = b->First("update");
    ASSERT_TRUE(exit && before && loaded && after && start && update);

    // Frame F+1 is the start step; the old state exits in F+2.
    EXPECT_EQ(exit->frame, F + 2);
    EXPECT_EQ(exit->arg, ZVK::STATE_LOGIN);
    EXPECT_EQ(a->seenTypeInExit, ZVK::STATE_NONE);
    EXPECT_EQ(before->frame, F + 3);
    EXPECT_EQ(before->arg, ZVK::STATE_LOGO);
    EXPECT_EQ(loaded->frame, F + 3 + loadFrames);
    EXPECT_EQ(loaded->arg, 3);  // the build index of "Login"
    // Every loading frame up to the state's post-load work calls DoUpdateLoad.
    EXPECT_EQ(b->Count("updateload"), static_cast<int>(after->frame - before->frame) + 1);
    EXPECT_GE(after->time - loaded->time, 0.15f - 1e-4f);
    EXPECT_LE(after->frame - loaded->frame, 16);
    EXPECT_EQ(start->frame, after->frame + 2);
    EXPECT_EQ(update->frame, after->frame + 3);
    EXPECT_EQ(update->arg, 16);

    // Nobody was updated while the transition ran.
    EXPECT_EQ(a->Count("update"), 0);
    for (const auto& c : b->calls)
      if (c.what == "update") EXPECT_GE(c.frame, update->frame);
    EXPECT_EQ(StateManager::Instance().GetStateType(), ZVK::STATE_LOGIN);
    EXPECT_EQ(StateTransform::Instance().GetNextState(), ZVK::STATE_NONE);
  }

  engine::HeadlessBackend backend;
  std::filesystem::path dir;
  std::shared_ptr<RecordingState> a, b;
};

TEST_F(TransitionTest, SceneLoadDoneOnTheNextFrame) {
  engine::SceneManager::SetAsyncLoadFrames(1);
  const std::int64_t F = RunToB();
  ExpectSteps(F, 1);
}

TEST_F(TransitionTest, SceneLoadOverSeveralFrames) {
  engine::SceneManager::SetAsyncLoadFrames(5);
  const std::int64_t F = RunToB();
  ExpectSteps(F, 5);
}

TEST_F(TransitionTest, LoadReportedInsideTheRequestStartsTheUnloadOnlyNextFrame) {
  engine::SceneManager::SetAsyncLoadFrames(1);
  b->reportLoadInside = true;
  const std::int64_t F = engine::Time::frameCount();
  StateTransform::Instance().TransformState(ZVK::STATE_LOGIN, nullptr);
  backend.RunFrames(3, 16);  // start, exit, load request (which reports the load)
  EXPECT_EQ(engine::Time::frameCount(), F + 3);
  EXPECT_EQ(StateTransform::Instance().GetAction() & StateTransform::Action_UnLoadAsset, 0);
  backend.Frame(16);
  EXPECT_NE(StateTransform::Instance().GetAction() & StateTransform::Action_UnLoadAsset, 0);
  ASSERT_TRUE(backend.RunUntil([] { return !StateTransform::IsTransform(); }, 300, 16));
  EXPECT_EQ(b->Count("start"), 1);
}

TEST_F(TransitionTest, SecondRequestDuringATransitionIsLost) {
  StateTransform::Instance().TransformState(ZVK::STATE_LOGIN, nullptr);
  backend.Frame(16);
  StateTransform::Instance().TransformState(ZVK::STATE_LOGO, nullptr);
  ASSERT_TRUE(backend.RunUntil([] { return !StateTransform::IsTransform(); }, 300, 16));
  EXPECT_EQ(StateManager::Instance().GetStateType(), ZVK::STATE_LOGIN);
  EXPECT_EQ(b->Count("start"), 1);
}

TEST_F(TransitionTest, UnregisteredStateIsRefusedAndLogged) {
  engine::LogCapture log;
  StateTransform::Instance().TransformState(ZVK::STATE_FARM, nullptr);
  EXPECT_FALSE(StateTransform::IsTransform());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "状态没有注册场景：stateDefine=STATE_FARM"));
}

TEST_F(TransitionTest, FadeWithoutPanelTakesNoExtraFrames) {
  engine::SceneManager::SetAsyncLoadFrames(1);
  const std::int64_t F = engine::Time::frameCount();
  a->calls.clear();
  StateTransform::Instance().TransformState(ZVK::STATE_LOGIN, "Login", {}, StateTransform::FadeInOut, false);
  ASSERT_TRUE(backend.RunUntil([] { return !StateTransform::IsTransform(); }, 300, 16));
  ExpectSteps(F, 1);
  EXPECT_EQ(StateTransform::Instance().GetEffect(), nullptr);
}

// A restart clears the registry in the middle of a transition (the server
// drops while the world loads): the next boot's first request must be taken.
TEST_F(TransitionTest, ClearEndsARunningTransitionSoTheNextRequestIsTaken) {
  engine::SceneManager::SetAsyncLoadFrames(3);
  for (int framesIn : {1, 2, 4}) {
    SCOPED_TRACE("cleared " + std::to_string(framesIn) + " frames into the transition");
    StateTransform::Instance().TransformState(ZVK::STATE_LOGIN, nullptr);
    backend.RunFrames(framesIn, 16);
    ASSERT_TRUE(StateTransform::IsTransform());
    StateManager::Instance().Clear();
    EXPECT_FALSE(StateTransform::IsTransform());
    EXPECT_EQ(StateTransform::Instance().GetNextState(), ZVK::STATE_NONE);

    // The new boot registers fresh states and asks for the logo.
    StateManager::Instance().Register();
    a = std::make_shared<RecordingState>("Logo");
    StateManager::Instance().Register(ZVK::STATE_LOGO, a);
    StateManager::Instance().Register(ZVK::STATE_LOGIN, b);
    StateTransform::Instance().TransformState(ZVK::STATE_LOGO, nullptr);
    ASSERT_TRUE(StateTransform::IsTransform());
    EXPECT_EQ(StateTransform::Instance().GetNextState(), ZVK::STATE_LOGO);
    ASSERT_TRUE(backend.RunUntil([&] { return a->Count("update") > 0; }, 300, 16));
    EXPECT_EQ(StateManager::Instance().GetStateType(), ZVK::STATE_LOGO);
    EXPECT_EQ(a->Count("start"), 1);
    // What the cancelled transition had started does not come back.
    backend.RunFrames(30, 16);
    EXPECT_EQ(StateManager::Instance().GetStateType(), ZVK::STATE_LOGO);
    EXPECT_FALSE(StateTransform::IsTransform());
  }
}
