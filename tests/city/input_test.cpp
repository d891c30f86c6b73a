// The polled input layer: callbacks of a touch frame by frame, the takeover of
// a second finger, and the mouse source's first frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "city/input/GameInputSystem.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/input/Input.h"

namespace {

// Queues finger and mouse events into a headless backend and checks the resulting callbacks and
// pointer values frame by frame. Frame runs the backend before DoUpdata, so that queued events
// have arrived when the input layer polls. The three callbacks write into one log, which lets a
// test compare their order as well as their positions. The mouse test bypasses the system and
// polls its own MouseInput after each backend frame.
class PolledInput : public ::testing::Test {
 protected:
  void SetUp() override {
    backend.Init({});
    sys.OnTouchDown = [this](engine::Vector2 p) { log.push_back("down " + At(p)); };
    sys.OnTouchPressed = [this](engine::Vector2 p) { log.push_back("pressed " + At(p)); };
    sys.OnTouchUp = [this](engine::Vector2 p) { log.push_back("up " + At(p)); };
  }
  void TearDown() override { backend.Shutdown(); }
  static std::string At(engine::Vector2 p) { return std::to_string(int(p.x)) + "," + std::to_string(int(p.y)); }
  static void Finger(engine::InputEvent::Kind kind, int id, engine::Vector2 pos) {
    engine::InputEvent e;
    e.kind = kind;
    e.button = id;
    e.position = pos;
    engine::Input::Queue(e);
  }
  void Frame() {
    backend.Frame();
    sys.DoUpdata();
  }
  engine::HeadlessBackend backend;
  GameInputSystem sys;
  std::vector<std::string> log;
};

// Init is left out on purpose here. The third frame is needed because an up would come one frame
// after the release.
TEST_F(PolledInput, InactiveSamplesNothing) {
  Finger(engine::InputEvent::Kind::FingerDown, 1, {10, 10});
  Frame();
  Finger(engine::InputEvent::Kind::FingerUp, 1, {10, 10});
  Frame();
  Frame();
  EXPECT_TRUE(log.empty());
}

TEST_F(PolledInput, TouchGivesDownPressedAndUpAFrameAfterTheEnd) {
  sys.Init();
  Finger(engine::InputEvent::Kind::FingerDown, 1, {10, 10});
  Frame();
  Finger(engine::InputEvent::Kind::FingerMove, 1, {30, 10});
  Frame();
  auto* touch = dynamic_cast<TouchInput*>(sys.Source().Input());
  ASSERT_TRUE(touch);
  EXPECT_EQ(touch->GetPointDelta(), engine::Vector2(20, 0));
  Finger(engine::InputEvent::Kind::FingerUp, 1, {30, 10});
  Frame();
  // Taken after the release frame and before the empty one, so the up can be pinned to the latter.
  const size_t atEnd = log.size();
  Frame();
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(log.front(), "down 10,10");
  // The frame with the move reports pressed at the new place, not a second down.
  EXPECT_EQ(log[1], "pressed 30,10");
  EXPECT_EQ(log.back(), "up 30,10");
  EXPECT_EQ(atEnd, log.size() - 1) << "the up comes in the first frame without a touch";
}

TEST_F(PolledInput, SecondFingerTakingOverRestartsWithoutAJump) {
  sys.Init();
  Finger(engine::InputEvent::Kind::FingerDown, 1, {10, 10});
  Frame();
  Finger(engine::InputEvent::Kind::FingerDown, 2, {500, 500});
  Frame();
  Finger(engine::InputEvent::Kind::FingerUp, 1, {10, 10});
  Frame();
  Frame();
  auto* touch = dynamic_cast<TouchInput*>(sys.Source().Input());
  ASSERT_TRUE(touch);
  EXPECT_EQ(touch->GetPoint(), engine::Vector2(500, 500));
  // The fingers are 490 apart on both axes. Without a restart, the takeover would show up as a
  // drag of (490, 490).
  EXPECT_EQ(touch->GetPointDelta(), engine::Vector2(0, 0));
}

TEST_F(PolledInput, MousePressReportsNoMovementInItsFirstFrame) {
  MouseInput mouse;
  engine::InputEvent e;
  e.kind = engine::InputEvent::Kind::MouseMove;
  e.position = {100, 100};
  engine::Input::Queue(e);
  backend.Frame();
  mouse.UpdateInput();
  EXPECT_EQ(mouse.PointCount(), 0);
  // The event keeps its position of (100, 100), so the press happens where the mouse already is.
  e.kind = engine::InputEvent::Kind::MouseDown;
  engine::Input::Queue(e);
  backend.Frame();
  mouse.UpdateInput();
  EXPECT_EQ(mouse.PointCount(), 1);
  EXPECT_EQ(mouse.GetPointDelta(), engine::Vector2(0, 0));
  e.kind = engine::InputEvent::Kind::MouseMove;
  e.position = {130, 90};
  engine::Input::Queue(e);
  backend.Frame();
  mouse.UpdateInput();
  // Measured from the previous frame: 130 - 100 and 90 - 100.
  EXPECT_EQ(mouse.GetPointDelta(), engine::Vector2(30, -10));
}

}  // namespace
