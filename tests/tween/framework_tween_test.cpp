// The framework's tweeners: the five play modes, the stay before completion,
// real time under a stopped clock, and equal ends or no time playing nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "ui/tween/FrameworkTween.h"

namespace {
using ZVK::EN_TweenerPlayMode;

// Drives value, transform and rect tweeners through a headless backend, one fixed step at a time.
// A test asks TweenManager for a tweener, and value tweeners then play only after Open. Values and
// completion calls land in local variables through lambdas that capture by reference, so a tweener
// must not outlive the locals it writes to. Since finished or killed tweeners leave their object,
// a null Locate is the sign of completion. The time scale is shared by all tests, and TearDown
// sets it back to 1.
class FrameworkTween : public ::testing::Test {
 protected:
  void SetUp() override { backend.Init(); }
  void TearDown() override {
    // One test stops the game clock; without this the tests after it would inherit a scale of 0.
    engine::Time::SetTimeScale(1);
    backend.Shutdown();
  }
  void Run(float seconds, float dt = 0.01f) {
    // Adding dt repeatedly leaves t slightly off its exact value. The margin of 1e-4 stops a sum
    // just under `seconds` from costing an extra step: Run(0.2f) makes 20 steps of 0.01.
    for (float t = 0; t < seconds - 1e-4f; t += dt) engine::Runtime::Step(dt);
  }
  engine::HeadlessBackend backend;
};

// The passes a value tweener plays, as the directions its values took.
TEST_F(FrameworkTween, PlayModesAndTheirPasses) {
  // The limit counts passes after the first: a ping-pong of 2 plays three passes, a loop of 1
  // plays two. In the limited loop the -1 is simply the fall that follows the first rise, because
  // the jump rule below applies to Loop alone.
  struct Case {
    const char* name;
    EN_TweenerPlayMode mode;
    int limit;
    std::vector<int> passes;  // +1 forwards, -1 backwards
    bool completes;
  } cases[] = {
      {"once", EN_TweenerPlayMode::Once, 0, {1}, true},
      {"limited ping-pong of 2", EN_TweenerPlayMode::LimitNumberPingPong, 2, {1, -1, 1}, true},
      {"limited loop of 1", EN_TweenerPlayMode::LimitNumberLoop, 1, {1, -1}, true},
      {"loop", EN_TweenerPlayMode::Loop, 0, {1, 1, 1, 1}, false},
      {"ping-pong", EN_TweenerPlayMode::PingPong, 0, {1, -1, 1, -1}, false},
  };
  for (const Case& c : cases) {
    auto go = engine::SceneObject::Create(c.name);
    std::vector<float> values;
    int done = 0;
    ZVK::ValueTweener* t =
        ZVK::TweenManager::CreateValueTweener(&go->GetTransform(), 0.2f, [&](float v) { values.push_back(v); });
    ASSERT_NE(t, nullptr);
    t->SetPlayMode(c.mode)->SetLimitNumber(c.limit)->SetCallBack([&] { ++done; });
    t->Open();
    // 0.85 s holds four passes of 0.2 s and part of a fifth, so the endless modes show their four
    // listed passes while the longest limited one, 0.6 s, has time to complete.
    Run(0.85f);
    // Directions of the passes: a new pass starts where the values turn or jump back.
    std::vector<int> passes;
    for (std::size_t i = 1; i < values.size(); ++i) {
      const int dir = values[i] > values[i - 1] ? 1 : (values[i] < values[i - 1] ? -1 : 0);
      // In Loop, a drop from about 1 to 0.2 or less within one step is a restart, not a backward
      // pass, and is recorded as a new +1. Dropping from 1 to 0.05 thus gives {1, 1}, where
      // another mode would give {1, -1}.
      const bool jumped = dir == -1 && values[i - 1] >= 0.999f && values[i] <= 0.2f && c.mode == EN_TweenerPlayMode::Loop;
      if (passes.empty() || jumped) passes.push_back(jumped ? 1 : dir);
      else if (dir != 0 && dir != passes.back()) passes.push_back(dir);
    }
    // Extra passes are cut off, such as the started fifth one of an endless mode. Too few passes
    // still fail the comparison.
    if (passes.size() > c.passes.size()) passes.resize(c.passes.size());
    EXPECT_EQ(passes, c.passes) << c.name;
    EXPECT_EQ(done, c.completes ? 1 : 0) << c.name;
    // A completed tweener has removed itself, while Loop and PingPong must still be on the object.
    EXPECT_EQ(go->Locate<ZVK::ValueTweener>() == nullptr, c.completes) << c.name;
    // The endless tweeners would otherwise keep running in the next case and write to `values` and
    // `done` of an iteration that has ended.
    engine::DestroyImmediate(*go);
  }
}

TEST_F(FrameworkTween, OnceReachesOneAndCompletesAfterItsStay) {
  auto go = engine::SceneObject::Create("v");
  // The callback reads t by reference, so doneAt is the loop's clock at the step that completed.
  // The -1 values cannot be mistaken for played ones.
  float last = -1, doneAt = -1, t = 0;
  ZVK::ValueTweener* tw = ZVK::TweenManager::CreateValueTweener(&go->GetTransform(), 2, [&](float v) { last = v; });
  tw->SetOverStay(0.5f)->SetCallBack([&] { doneAt = t; });
  tw->Open();
  for (; t < 3; t += 0.05f) engine::Runtime::Step(0.05f);
  EXPECT_FLOAT_EQ(last, 1);
  // Two seconds of play plus the stay of 0.5 give 2.5; the tolerance is just over one step of
  // 0.05.
  EXPECT_NEAR(doneAt, 2.5f, 0.06f);
  EXPECT_EQ(go->Locate<ZVK::ValueTweener>(), nullptr);
}

TEST_F(FrameworkTween, RealTimeRunsWhileTheGameClockStands) {
  auto go = engine::SceneObject::Create("v");
  float last = 0;
  ZVK::ValueTweener* tw = ZVK::TweenManager::CreateValueTweener(&go->GetTransform(), 0.5f, [&](float v) { last = v; });
  tw->SetIgnoreTimeScale(true)->Open();
  // Stopped only after Open, so the tweener has to go on by real time while scaled time gains
  // nothing.
  engine::Time::SetTimeScale(0);
  Run(0.25f);
  EXPECT_GT(last, 0.2f);
}

TEST_F(FrameworkTween, NothingWithoutTimeOrWithEqualEnds) {
  auto go = engine::SceneObject::Create("v");
  // Creation returns null for a zero duration, for equal ends (3 and 3) and for a null transform,
  // so callers have to check the result before chaining setters.
  EXPECT_EQ(ZVK::TweenManager::CreateValueTweener(&go->GetTransform(), 0, [](float) {}), nullptr);
  EXPECT_EQ(ZVK::TweenManager::CreateValueTweener(&go->GetTransform(), 3, 3, 1, [](float) {}), nullptr);
  EXPECT_EQ(ZVK::TweenManager::CreateValueTweener(nullptr, 1, [](float) {}), nullptr);
}

TEST(FrameworkTweenMath, AcceleratedValuesAndAngles) {
  struct Case {
    // The value is s0 + v0 t + a t² / 2: 5 + 2 + 2 = 9 at t = 1, and 30 - 9 = 21 in the last case.
    // A negative t gives the start value instead of running backwards.
    float s0, v0, a, t, want;
  } cases[] = {{5, 2, 4, 0, 5}, {5, 2, 4, -1, 5}, {5, 2, 4, 1, 9}, {0, 10, -2, 3, 21}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(ZVK::ValueTweener::GetTargetPos(c.s0, c.v0, c.a, c.t), c.want) << c.t;
  struct Angle {
    // Whole turns are added or removed until the angle lies from 0 up to but not including 360:
    // 725 - 720 = 5, -30 + 360 = 330, and 360 itself becomes 0.
    int in, out;
  } angles[] = {{-30, 330}, {725, 5}, {360, 0}, {0, 0}, {-720, 0}, {359, 359}};
  for (const Angle& a : angles) EXPECT_EQ(ZVK::ValueTweener::ClampAngle0360(a.in), a.out) << a.in;
}

TEST_F(FrameworkTween, AValueTweenerWithSpeedAndAcceleration) {
  auto go = engine::SceneObject::Create("v");
  float last = -1;
  ZVK::ValueTweener* t =
      ZVK::TweenManager::CreateValueTweener(&go->GetTransform(), 10, 0, 2, 1, [&](float v) { last = v; });
  ASSERT_NE(t, nullptr);
  // With both delays at zero, the one second of play fits in the 1.2 s run below.
  t->SetTweenerPlayMode(EN_TweenerPlayMode::Once)->SetOverDelayTime(0)->SetStartDelayTime(0);
  t->Open();
  Run(1.2f);
  EXPECT_FLOAT_EQ(last, 11);  // 10 + a t^2 / 2
  EXPECT_EQ(ZVK::TweenManager::CreateValueTweener(&go->GetTransform(), 1, 1, 0, 0, [](float) {}), nullptr);
}

TEST_F(FrameworkTween, ASecondTweenOfTheSamePropertyUndoesAndReplacesTheFirst) {
  auto go = engine::SceneObject::Create("mover");
  engine::Transform* tr = &go->GetTransform();
  int firstDone = 0, secondDone = 0;
  // A step of 0.01 s moves x by 1, so the tolerance of 2 at half time allows two frames.
  ZVK::TweenManager::ChangeTransform(ZVK::EN_TransformTweenerType::LocalPosition, tr, {100, 0, 0}, 1, 0, 0,
                                     [&] { ++firstDone; });
  Run(0.5f);
  EXPECT_NEAR(tr->localPosition().x, 50, 2);
  // Same property with clearing and restoring: back to 0 first, then on to (0, 40).
  ZVK::TweenManager::ChangeTransform(ZVK::EN_TransformTweenerType::LocalPosition, tr, {0, 40, 0}, 1, 0, 0,
                                     [&] { ++secondDone; });
  // Restored to x 0; the new routine's first step has already moved it by a frame.
  EXPECT_NEAR(tr->localPosition().x, 0, 1e-4f);
  EXPECT_LT(tr->localPosition().y, 1);
  Run(0.5f);
  EXPECT_NEAR(tr->localPosition().x, 0, 1e-4f);
  EXPECT_NEAR(tr->localPosition().y, 20, 2);
  Run(0.7f);
  EXPECT_EQ(tr->localPosition(), (engine::Vector3{0, 40, 0}));
  // A replaced tween is not a completed one: its callback stays silent, and only the second tween
  // reports.
  EXPECT_EQ(firstDone, 0);
  EXPECT_EQ(secondDone, 1);
  EXPECT_TRUE(go->LocateAll<ZVK::TransformTweener>().empty());
  // A scale tween leaves a running position tween alone.
  ZVK::TweenManager::ChangeTransform(ZVK::EN_TransformTweenerType::LocalPosition, tr, {0, 0, 0}, 1, 0, 0, nullptr);
  ZVK::TweenManager::ChangeTransform(ZVK::EN_TransformTweenerType::Scale, ZVK::EN_TweenerPlayMode::Once, tr, {2, 2, 2}, 1,
                                     nullptr, 1, 0, 0, false, true, true, {});
  // Replacement goes by property, so position and scale tweeners sit side by side on one object.
  engine::Runtime::Step(0.01f);
  EXPECT_EQ(go->LocateAll<ZVK::TransformTweener>().size(), 2u);
  // Disabling the object of a playing position tween puts it at the target.
  go->SetActive(false);
  EXPECT_EQ(tr->localPosition(), (engine::Vector3{0, 0, 0}));
  // The scale tween also jumps to its target, although only one step of its second has passed.
  EXPECT_EQ(tr->localScale(), (engine::Vector3{2, 2, 2}));
}

TEST_F(FrameworkTween, RectSlideAndClipFold) {
  auto go = engine::SceneObject::CreateRect("panel");
  engine::Transform* tr = &go->GetTransform();
  int done = 0;
  // The slide waits 0.2 s before its one second of play. The checks therefore fall at its start,
  // at its middle (0.7 s in all) and after its end at 1.2 s.
  ZVK::TweenManager::ChangeRectTransformPos(tr, {0, 0}, {100, 50}, 1, 0.2f, [&] { ++done; });
  Run(0.2f);
  EXPECT_NEAR(tr->AsRect()->anchoredPosition().x, 0, 2);
  Run(0.5f);
  EXPECT_NEAR(tr->AsRect()->anchoredPosition().x, 50, 2);
  Run(0.6f);
  EXPECT_EQ(tr->AsRect()->anchoredPosition(), (engine::Vector2{100, 50}));
  EXPECT_EQ(done, 1);

  ZVK::ValueTweener* clip = ZVK::TweenManager::ClipScale(tr, 1, 0, 0);
  ASSERT_NE(clip, nullptr);
  clip->Open();
  float lowest = 1;
  for (int i = 0; i < 60; ++i) {
    engine::Runtime::Step(0.02f);
    // The fold starts and ends at a y scale of 1, so only the lowest value seen on the way proves
    // that it closed. The x scale must not move at any step.
    lowest = std::min(lowest, tr->localScale().y);
    EXPECT_FLOAT_EQ(tr->localScale().x, 1);
  }
  EXPECT_LT(lowest, 0.05f);
  EXPECT_FLOAT_EQ(tr->localScale().y, 1);
}

TEST_F(FrameworkTween, AKilledValueTweenerIsSilentAtOnce) {
  auto go = engine::SceneObject::Create("v");
  int values = 0, done = 0;
  ZVK::ValueTweener* t = ZVK::TweenManager::CreateValueTweener(&go->GetTransform(), 0.1f, [&](float) { ++values; });
  t->SetCallBack([&] { ++done; });
  t->Open();
  engine::Runtime::Step(0.01f);
  const int before = values;
  ZVK::TweenManager::KillValueTweener(static_cast<engine::Component*>(t));  // any component of the object
  // Three times the duration passes, enough for a surviving tweener to send more values and
  // complete.
  Run(0.3f);
  EXPECT_EQ(values, before);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(go->Locate<ZVK::ValueTweener>(), nullptr);
}

}  // namespace
