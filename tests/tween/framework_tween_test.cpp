// The framework's tweeners: the five play modes, the stay before completion,
// real time under a stopped clock, and equal ends or no time playing nothing.
#include <gtest/gtest.h>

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

class FrameworkTween : public ::testing::Test {
 protected:
  void SetUp() override { backend.Init(); }
  void TearDown() override {
    engine::Time::SetTimeScale(1);
    backend.Shutdown();
  }
  void Run(float seconds, float dt = 0.01f) {
    for (float t = 0; t < seconds - 1e-4f; t += dt) engine::Runtime::Step(dt);
  }
  engine::HeadlessBackend backend;
};

// The passes a value tweener plays, as the directions its values took.
TEST_F(FrameworkTween, PlayModesAndTheirPasses) {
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
    Run(0.85f);
    // Directions of the passes: a new pass starts where the values turn or jump back.
    std::vector<int> passes;
    for (std::size_t i = 1; i < values.size(); ++i) {
      const int dir = values[i] > values[i - 1] ? 1 : (values[i] < values[i - 1] ? -1 : 0);
      const bool jumped = dir == -1 && values[i - 1] >= 0.999f && values[i] <= 0.2f && c.mode == EN_TweenerPlayMode::Loop;
      if (passes.empty() || jumped) passes.push_back(jumped ? 1 : dir);
      else if (dir != 0 && dir != passes.back()) passes.push_back(dir);
    }
    if (passes.size() > c.passes.size()) passes.resize(c.passes.size());
    EXPECT_EQ(passes, c.passes) << c.name;
    EXPECT_EQ(done, c.completes ? 1 : 0) << c.name;
    EXPECT_EQ(go->GetComponent<ZVK::ValueTweener>() == nullptr, c.completes) << c.name;
    engine::DestroyImmediate(*go);
  }
}

TEST_F(FrameworkTween, OnceReachesOneAndCompletesAfterItsStay) {
  auto go = engine::SceneObject::Create("v");
  float last = -1, doneAt = -1, t = 0;
  ZVK::ValueTweener* tw = ZVK::TweenManager::CreateValueTweener(&go->GetTransform(), 2, [&](float v) { last = v; });
  tw->SetOverStay(0.5f)->SetCallBack([&] { doneAt = t; });
  tw->Open();
  for (; t < 3; t += 0.05f) engine::Runtime::Step(0.05f);
  EXPECT_FLOAT_EQ(last, 1);
  EXPECT_NEAR(doneAt, 2.5f, 0.06f);
  EXPECT_EQ(go->GetComponent<ZVK::ValueTweener>(), nullptr);
}

TEST_F(FrameworkTween, RealTimeRunsWhileTheGameClockStands) {
  auto go = engine::SceneObject::Create("v");
  float last = 0;
  ZVK::ValueTweener* tw = ZVK::TweenManager::CreateValueTweener(&go->GetTransform(), 0.5f, [&](float v) { last = v; });
  tw->SetIgnoreTimeScale(true)->Open();
  engine::Time::SetTimeScale(0);
  Run(0.25f);
  EXPECT_GT(last, 0.2f);
}

TEST_F(FrameworkTween, NothingWithoutTimeOrWithEqualEnds) {
  auto go = engine::SceneObject::Create("v");
  EXPECT_EQ(ZVK::TweenManager::CreateValueTweener(&go->GetTransform(), 0, [](float) {}), nullptr);
  EXPECT_EQ(ZVK::TweenManager::CreateValueTweener(&go->GetTransform(), 3, 3, 1, [](float) {}), nullptr);
  EXPECT_EQ(ZVK::TweenManager::CreateValueTweener(nullptr, 1, [](float) {}), nullptr);
}

}  // namespace
