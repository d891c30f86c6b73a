/*
 * Feeds recorded mouse, finger and wheel events through a headless backend and compares the
 * gestures they raise with a list of text lines. The fixture listens to the gesture events and
 * writes them down as strings such as "Drag 12"; Play queues one frame's raw events, runs that
 * frame, and at the end hands back the log. The log is not emptied between two Play calls in one
 * test. The last test leaves gestures out and polls the Input state frame by frame instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/input/Gestures.h"
#include "engine/input/Input.h"

using namespace engine;

namespace {

using Kind = InputEvent::Kind;

// A recorded stream: per frame, the raw events that arrived before it.
struct Frame {
  // May be empty: time passes with no new event, which is how a press is held or a wheel pinch
  // left to end.
  std::vector<InputEvent> events;
};

// The third field is shared between kinds: a finger's id, a key's code, or 0 for the mouse and
// wheel. Typed text goes in the fourth.
InputEvent Mouse(Kind k, float x, float y) { return {k, {x, y}, 0, {}}; }
InputEvent Finger(Kind k, int id, float x, float y) { return {k, {x, y}, id, {}}; }
// The notches travel in the position's y, so no pointer place is given.
InputEvent Wheel(float y) { return {Kind::Wheel, {0, y}, 0, {}}; }

class GestureTest : public ::testing::Test {
 protected:
  // Subscribes by looping up to GestureEvent::Count, so an unexpected gesture lands in the log and
  // breaks the exact comparison, not just a missing one.
  void SetUp() override {
    backend.Init();
    for (int e = 0; e < static_cast<int>(GestureEvent::Count); ++e)
      connections.push_back(Gestures::On(static_cast<GestureEvent>(e), [this](const Gesture& g) {
        std::string line = GestureEventName(g.type);
        // The cast drops the fraction, so the expected lines can hold whole pixels.
        if (g.type == GestureEvent::Drag) line += " " + std::to_string(static_cast<int>(g.deltaPosition.x));
        if (g.type == GestureEvent::PinchIn || g.type == GestureEvent::PinchOut)
          line += " " + std::to_string(static_cast<int>(g.deltaPinch));
        if (g.fromWheel) line += " wheel";  // a notch, not a finger's change over a frame
        // A touch that merely stays down is counted in held and kept out of the log, or held
        // frames would fill the expected lists.
        if (g.type == GestureEvent::TouchDown) {
          ++held;
          return;
        }
        log.push_back(line);
      }));
  }
  // The handlers capture this, so they are disconnected first, while the log they write to still
  // exists.
  void TearDown() override {
    connections.clear();
    backend.Shutdown();
  }
  // The default of 100 ms a frame makes long-tap times easy to count in frames. The returned copy
  // holds the lines since SetUp, not just those of this call.
  std::vector<std::string> Play(const std::vector<Frame>& frames, float ms = 100) {
    for (const Frame& f : frames) {
      for (const InputEvent& e : f.events) Input::Queue(e);
      backend.Frame(ms);
    }
    return log;
  }
  HeadlessBackend backend;
  std::vector<GestureConnection> connections;
  std::vector<std::string> log;
  int held = 0;
};

TEST_F(GestureTest, ClickIsATapAndSmallMovesStayUnderTheDragThreshold) {
  const auto out = Play({
      {{Mouse(Kind::MouseDown, 100, 100)}},
      {{Mouse(Kind::MouseMove, 106, 104)}},  // 7.2 px: under 10
      {{Mouse(Kind::MouseUp, 106, 104)}},
  });
  EXPECT_EQ(out, (std::vector<std::string>{"TouchStart", "TouchUp", "SimpleTap"}));
  EXPECT_EQ(held, 1);  // the middle frame
}

// The move to 108 is 8 px and starts nothing. At 120 the drag starts, and its delta is the step
// since the last frame, 120 - 108 = 12, not the 20 px from the press. The empty frame adds no Drag
// line.
TEST_F(GestureTest, LeftDragStartsPastTheThresholdAndEndsOnRelease) {
  const auto out = Play({
      {{Mouse(Kind::MouseDown, 100, 100)}},
      {{Mouse(Kind::MouseMove, 108, 100)}},
      {{Mouse(Kind::MouseMove, 120, 100)}},
      {{Mouse(Kind::MouseMove, 150, 100)}},
      {},
      {{Mouse(Kind::MouseUp, 150, 100)}},
  });
  EXPECT_EQ(out, (std::vector<std::string>{"TouchStart", "DragStart", "Drag 12", "Drag 30", "DragEnd", "TouchUp"}));
}

// 0.25 s falls between two 100 ms frames, so rounding cannot shift the frame in which the long tap
// begins. Release brings TouchUp before LongTapEnd and no SimpleTap.
TEST_F(GestureTest, HeldPressIsALongTapAndNoTap) {
  Gestures::settings().longTapTime = 0.25f;
  const auto out = Play({
      {{Mouse(Kind::MouseDown, 10, 10)}}, {}, {}, {}, {},
      {{Mouse(Kind::MouseUp, 10, 10)}},
  });
  EXPECT_EQ(out, (std::vector<std::string>{"TouchStart", "LongTapStart", "LongTap", "TouchUp", "LongTapEnd"}));
}

// One notch is a pinch of 30 and two are 60. The amount stays positive for -1 too, as the event's
// name carries the direction. Two quiet frames still give one PinchEnd.
TEST_F(GestureTest, WheelPinchesAndEndsInTheFirstQuietFrame) {
  const auto out = Play({{{Wheel(1)}}, {{Wheel(2)}}, {{Wheel(-1)}}, {}, {}});
  EXPECT_EQ(out, (std::vector<std::string>{"PinchOut 30 wheel", "PinchOut 60 wheel", "PinchIn 30 wheel",
                                           "PinchEnd wheel"}));
}

// The distance between the fingers goes 100, 140, 120, hence out by 40 and in by 20. Lifting the
// second finger ends the pinch; lifting the first is then a plain TouchUp.
TEST_F(GestureTest, TwoFingersPinchAndDoNotTap) {
  const auto out = Play({
      {{Finger(Kind::FingerDown, 1, 100, 100)}},
      {{Finger(Kind::FingerDown, 2, 200, 100)}},
      {{Finger(Kind::FingerMove, 2, 240, 100)}},
      {{Finger(Kind::FingerMove, 2, 220, 100)}},
      {{Finger(Kind::FingerUp, 2, 220, 100)}},
      {{Finger(Kind::FingerUp, 1, 100, 100)}},
  });
  EXPECT_EQ(out, (std::vector<std::string>{"TouchStart", "TouchStart2Fingers", "PinchOut 40", "PinchIn 20", "PinchEnd",
                                           "TouchUp"}));
}

TEST_F(GestureTest, SwitchedOffRaisesNothing) {
  Gestures::SetEnabled(false);
  Play({{{Mouse(Kind::MouseDown, 1, 1)}}, {{Mouse(Kind::MouseUp, 1, 1)}}, {{Wheel(1)}}});
  EXPECT_TRUE(log.empty());
  // Switched on again to show that nothing of the ignored input is left over, and that a press and
  // release within one frame still make a whole tap.
  Gestures::SetEnabled(true);
  Play({{{Mouse(Kind::MouseDown, 1, 1), Mouse(Kind::MouseUp, 1, 1)}}});
  EXPECT_EQ(log, (std::vector<std::string>{"TouchStart", "TouchUp", "SimpleTap"}));
}

TEST_F(GestureTest, OverGuiIsReportedOnlyWithCompatibilityOn) {
  Gestures::SetOverGuiTest([](Vector2 p) { return p.x < 50; });
  std::vector<bool> seen;
  // Declared after seen, so it disconnects before the vector it writes to is destroyed.
  auto c = Gestures::On(GestureEvent::SimpleTap, [&](const Gesture& g) { seen.push_back(g.isOverGui); });
  Play({{{Mouse(Kind::MouseDown, 10, 10), Mouse(Kind::MouseUp, 10, 10)}}});
  Gestures::SetUICompatibility(true);
  Play({{{Mouse(Kind::MouseDown, 10, 10), Mouse(Kind::MouseUp, 10, 10)}}});
  Play({{{Mouse(Kind::MouseDown, 90, 10), Mouse(Kind::MouseUp, 90, 10)}}});
  EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));
}

// Pressed and released states hold for the one frame that took the event, while held states last
// until the release. Text is likewise gone a frame later.
TEST(PolledInput, TouchStagesMouseButtonsAndKeysLastOneFrame) {
  HeadlessBackend backend;
  backend.Init();
  Input::Queue(Finger(Kind::FingerDown, 7, 5, 5));
  Input::Queue({Kind::KeyDown, {}, static_cast<int>(Key::Escape), {}});
  Input::Queue({Kind::Text, {}, 0, "你好"});
  backend.Frame();
  ASSERT_EQ(Input::TouchTotal(), 1);
  EXPECT_EQ(Input::TouchAt(0).phase, TouchStage::Began);
  EXPECT_TRUE(Input::KeyPressed(Key::Escape));
  EXPECT_EQ(Input::inputString(), "你好");
  Input::Queue(Finger(Kind::FingerMove, 7, 9, 8));
  backend.Frame();
  EXPECT_EQ(Input::TouchAt(0).phase, TouchStage::Moved);
  // From (5, 5) to (9, 8).
  EXPECT_EQ(Input::TouchAt(0).deltaPosition, Vector2(4, 3));
  EXPECT_FALSE(Input::KeyPressed(Key::Escape));
  EXPECT_TRUE(Input::KeyHeld(Key::Escape));
  EXPECT_TRUE(Input::inputString().empty());
  // No event for the finger in this frame: it stays listed, as Stationary.
  backend.Frame();
  EXPECT_EQ(Input::TouchAt(0).phase, TouchStage::Stationary);
  Input::Queue(Finger(Kind::FingerUp, 7, 9, 8));
  backend.Frame();
  // The ended touch still counts in its frame, and is gone in the next.
  ASSERT_EQ(Input::TouchTotal(), 1);
  EXPECT_EQ(Input::TouchAt(0).phase, TouchStage::Ended);
  backend.Frame();
  EXPECT_EQ(Input::TouchTotal(), 0);

  Input::Queue(Mouse(Kind::MouseDown, 3, 4));
  backend.Frame();
  EXPECT_TRUE(Input::MousePressed(0));
  EXPECT_TRUE(Input::MouseHeld(0));
  Input::Queue(Mouse(Kind::MouseUp, 3, 4));
  backend.Frame();
  EXPECT_TRUE(Input::MouseReleased(0));
  EXPECT_FALSE(Input::MouseHeld(0));
  EXPECT_EQ(KeyFromName("F5"), Key::F5);
  // Letter names are read in lower case too, and an unknown name gives Key::None.
  EXPECT_EQ(KeyFromName("q"), Key::Q);
  EXPECT_EQ(KeyFromName("Bogus"), Key::None);
  EXPECT_EQ(KeyName(Key::Alpha3), "Alpha3");
  backend.Shutdown();
}

}  // namespace
