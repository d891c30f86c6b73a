// A tapped map item's bounce: slots, the select bounce and its action, a
// reset, and the soft jump and landing.
#include <gtest/gtest.h>

#include <vector>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "ui/tween/UITapAnimation.h"

namespace {

// Plays the tap and select bounces of the one shared UITapAnimation and checks scales, positions,
// busy slots and calls of the action. That instance outlives each test, so slots and a pending
// action would carry over; TearDown drops the action and runs a second of frames before the
// backend shuts down. Plain taps take slots, while a select bounce takes none and holds one
// selected item at a time.
class TapAnimation : public ::testing::Test {
 protected:
  void SetUp() override { backend.Init(); }
  void TearDown() override {
    tap().RecycleTapUpCallbackCor();
    Run(1);
    backend.Shutdown();
  }
  UITapAnimation& tap() { return UITapAnimation::Instance(); }
  void Run(float seconds) {
    for (float t = 0; t < seconds; t += 0.01f) engine::Runtime::Step(0.01f);
  }
  UITapAnimation::Target Item(const char* name, engine::Vector3 scale = {1, 1, 1}) {
    auto go = engine::SceneObject::Create(name);
    go->GetTransform().SetLocalScale(scale);
    // The fixture keeps a reference so that the item stays alive through the bounce and can be
    // checked by index. Item and container are the same object here.
    objects.push_back(go);
    return {go.Get(), go, std::nullopt};
  }
  engine::HeadlessBackend backend;
  std::vector<engine::Ref<engine::SceneObject>> objects;
};

TEST_F(TapAnimation, TwentySlotsAndAFreedSlotIsReused) {
  // With 20 slots the 21st tap is dropped, not queued: its item keeps scale 2 and the busy count
  // stays at 20.
  for (int i = 0; i < 21; ++i) tap().PlayTweenTapUp(Item("i", {2, 2, 2}), false, false);
  EXPECT_EQ(tap().BusySlots(), 20);
  Run(0.1f);
  EXPECT_LT(objects[0]->GetTransform().localScale().x, 2);  // squashing
  EXPECT_EQ(objects[20]->GetTransform().localScale().x, 2);  // the 21st never moved
  Run(0.3f);
  EXPECT_EQ(tap().BusySlots(), 0);
  EXPECT_EQ(tap().TapItem(), nullptr);
  EXPECT_FLOAT_EQ(objects[0]->GetTransform().localScale().x, 2);  // back at rest
  tap().PlayTweenTapUp(Item("again"), false, false);
  EXPECT_EQ(tap().BusySlots(), 1);
}

TEST_F(TapAnimation, SelectBounceRunsItsActionOnceAndBlocksTapsOnIt) {
  const auto a = Item("a");
  int calls = 0;
  tap().PlayTweenTapUp(true, a, [&] { ++calls; });
  tap().PlayTweenTapUp(a, false, false);  // the selected item: no tap bounce
  EXPECT_EQ(tap().BusySlots(), 0);
  // The action falls due between 0.15 s and 0.25 s, and the later run shows it is not repeated.
  Run(0.15f);
  EXPECT_EQ(calls, 0);
  Run(0.1f);
  EXPECT_EQ(calls, 1);
  Run(0.5f);
  EXPECT_EQ(calls, 1);
}

TEST_F(TapAnimation, ASecondSelectStopsTheFirstAndAResetDropsTheAction) {
  struct Case {
    const char* name;
    bool reset;
    int first, second;
  } cases[] = {{"second select wins", false, 0, 1}, {"reset drops the second", true, 0, 0}};
  for (const Case& c : cases) {
    int first = 0, second = 0;
    const auto a = Item("a"), b = Item("b", {1.5f, 1.5f, 1.5f});
    tap().PlayTweenTapUp(true, a, [&] { ++first; });
    Run(0.1f);
    // At 0.1 s the first action is not yet due, so replacing the selection loses it for good.
    tap().PlayTweenTapUp(true, b, [&] { ++second; });
    Run(0.05f);
    if (c.reset) {
      tap().ResetTweenTapUp(b.item);
      // A rest scale of 1.5 shows that a reset returns the item to its own scale and not to 1.
      EXPECT_FLOAT_EQ(b.container->GetTransform().localScale().x, 1.5f) << c.name;  // at once
      EXPECT_EQ(tap().SelectItem(), nullptr) << c.name;
    }
    Run(0.5f);
    EXPECT_EQ(first, c.first) << c.name;
    EXPECT_EQ(second, c.second) << c.name;
  }
}

TEST_F(TapAnimation, WithoutAnimationTheActionRunsAtOnce) {
  int calls = 0;
  const auto a = Item("a");
  tap().PlayTweenTapUp(false, a, [&] { ++calls; });
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(tap().SelectItem(), nullptr);
}

TEST_F(TapAnimation, SoftTapsJumpFromTheGroundAndLandBack) {
  const auto a = Item("a");
  tap().PlayTweenTapUp(a, true, true);
  Run(0.8f);
  EXPECT_NEAR(a.container->GetTransform().localPosition().y, 0.13f, 1e-3f);
  EXPECT_FLOAT_EQ(a.container->GetTransform().localScale().y, 1);
  // The same call as before now lands the item: soft taps alternate between rising to 0.13 and
  // returning to 0.
  tap().PlayTweenTapUp(a, true, true);
  Run(0.8f);
  EXPECT_NEAR(a.container->GetTransform().localPosition().y, 0, 1e-3f);
}

}  // namespace
