/*
 * Checks when delayed, repeated and per-frame actions run, and when they stop. Time moves only as
 * the tests drive the backend, by single frames or by milliseconds, so calls can be counted
 * exactly. Routines started on a host component end with it, while those of the shared runner
 * outlive a scene change. A start with nothing left to wait for, or with no action, gives back a
 * handle that tests false.
 */
#include "framework/core/RoutineRunner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/Time.h"
#include "engine/scene/Object.h"

namespace {

using ZVK::BehaviourExtensions;
using ZVK::RoutineRunner;

class Host : public engine::Component {};

// Records the frame phases it sees, and can start a routine in its Update.
class Recorder : public engine::Component {
 public:
  void Update() override {
    log->push_back("update");
    if (onUpdate) {
      // Moved out and cleared before the call, so the callback runs in one Update alone and may
      // set a new one without it being wiped. The explicit null matters because a moved-from
      // std::function may still hold something.
      auto f = std::move(onUpdate);
      onUpdate = nullptr;
      f();
    }
  }
  void LateUpdate() override { log->push_back("late"); }
  std::vector<std::string>* log = nullptr;
  std::function<void()> onUpdate;
};

class RoutineTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    go = engine::SceneObject::Create("host");
    host = go->AddComponent<Host>();
  }
  engine::Ref<engine::SceneObject> go;
  Host* host = nullptr;
};

TEST_F(RoutineTest, DelayWaitsItsTime) {
  int calls = 0;
  auto count = [&] { ++calls; };

  // With no delay the action runs inside the call, so there is no routine and the handle is empty.
  EXPECT_FALSE(BehaviourExtensions::Delay(host, 0, count));
  EXPECT_EQ(calls, 1);  // before returning

  // However short, a delay above zero waits for a frame instead of running inside the call.
  EXPECT_TRUE(BehaviourExtensions::Delay(host, 0.0001f, count));
  EXPECT_EQ(calls, 1);
  backend.Frame();
  EXPECT_EQ(calls, 2);

  BehaviourExtensions::Delay(host, 1.0f, count);
  // 900 ms falls short of the one second, and the 200 ms that follow bring it to 1100.
  backend.Advance(900);
  EXPECT_EQ(calls, 2);
  backend.Advance(200);
  EXPECT_EQ(calls, 3);
}

TEST_F(RoutineTest, FrameAndLoopShapes) {
  int frameCalls = 0;
  const auto startFrame = engine::Time::frameCount();
  std::int64_t calledOn = 0;
  BehaviourExtensions::Frame(host, [&] {
    ++frameCalls;
    calledOn = engine::Time::frameCount();
    // True ends the routine. Three frames therefore give one call, made on the frame after the
    // start.
    return true;
  });
  EXPECT_EQ(frameCalls, 0);
  backend.RunFrames(3);
  EXPECT_EQ(frameCalls, 1);
  EXPECT_EQ(calledOn, startFrame + 1);

  int loopCalls = 0;
  // The flag asks for a first call at once, and returning false keeps the loop going: one call now
  // and one after a second, so 2 after 1100 ms.
  BehaviourExtensions::Loop(host, 1.0f, true, [&] {
    ++loopCalls;
    return false;
  });
  EXPECT_EQ(loopCalls, 1);  // at once
  backend.Advance(1100);
  EXPECT_EQ(loopCalls, 2);

  // A single call on the next frame: the action stops its own routine.
  int once = 0;
  engine::RoutineHandle h;
  // The action reads h by reference. That works because it first runs on the next frame, when the
  // assignment has long been made.
  h = BehaviourExtensions::Frame(host, [&] {
    ++once;
    host->StopRoutine(h);
  });
  backend.RunFrames(3);
  EXPECT_EQ(once, 1);
}

TEST_F(RoutineTest, EndOfFrameRunsInTheSameFrameAfterLateUpdate) {
  std::vector<std::string> log;
  auto* rec = go->AddComponent<Recorder>();
  rec->log = &log;
  // The two start values differ, so the comparison below fails if either callback never runs.
  std::int64_t startedOn = -1, ranOn = -2;
  // Starting from Update puts the start inside a frame. The end of that same frame is still to
  // come, so the order must be update, late, end.
  rec->onUpdate = [&] {
    startedOn = engine::Time::frameCount();
    BehaviourExtensions::EndOfFrame(host, [&] {
      ranOn = engine::Time::frameCount();
      log.push_back("end");
    });
  };
  backend.Frame();
  EXPECT_EQ(ranOn, startedOn);
  // Stops the test here if the log is short, since the index below counts back from its end.
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(log.back(), "end");
  EXPECT_EQ(log[log.size() - 2], "late");
}

TEST_F(RoutineTest, RoutineEndsWithItsHost) {
  struct Case {
    const char* name;
    std::function<void(engine::SceneObject&)> end;
  } cases[] = {
      {"destroyed", [](engine::SceneObject& o) { engine::Destroy(o); }},
      {"deactivated", [](engine::SceneObject& o) { o.SetActive(false); }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto obj = engine::SceneObject::Create(c.name);
    auto* h = obj->AddComponent<Host>();
    int calls = 0;
    BehaviourExtensions::Loop(h, 0.05f, [&] { ++calls; });
    backend.Advance(120);
    const int before = calls;
    EXPECT_GE(before, 1);
    c.end(*obj);
    // Half a second holds about ten more periods of the 0.05 s loop, so a routine that outlived
    // its host would show in the count.
    backend.Advance(500);
    EXPECT_EQ(calls, before);
  }
}

TEST_F(RoutineTest, AbsentActionIsSkipped) {
  // The typed empty callables pick between the Action and Predicate overloads, which a bare
  // nullptr could not tell apart.
  struct Case {
    const char* name;
    std::function<engine::RoutineHandle()> start;
  } cases[] = {
      {"delay 0", [&] { return BehaviourExtensions::Delay(host, 0, nullptr); }},
      {"delay", [&] { return BehaviourExtensions::Delay(host, 0.1f, nullptr); }},
      {"random delay", [&] { return BehaviourExtensions::Delay(host, 0.1f, 0.2f, nullptr); }},
      {"loop", [&] { return BehaviourExtensions::Loop(host, 0.1f, ZVK::Action()); }},
      {"loop until", [&] { return BehaviourExtensions::Loop(host, 0.1f, ZVK::Predicate()); }},
      {"loop now", [&] { return BehaviourExtensions::Loop(host, 0.1f, true, ZVK::Predicate()); }},
      {"random loop", [&] { return BehaviourExtensions::Loop(host, 0.1f, 0.2f, ZVK::Predicate()); }},
      {"frame", [&] { return BehaviourExtensions::Frame(host, ZVK::Action()); }},
      {"frame until", [&] { return BehaviourExtensions::Frame(host, ZVK::Predicate()); }},
      {"end of frame", [&] { return BehaviourExtensions::EndOfFrame(host, nullptr); }},
      {"runner delay", [] { return RoutineRunner::Delay(0.1f, nullptr); }},
      {"runner next frame", [] { return RoutineRunner::DelayOneFrame(nullptr); }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(c.start());
  }
  // Longer than the longest delay in the table, so a routine started in spite of the missing
  // action would have tried to call it by now.
  backend.Advance(500);
  EXPECT_EQ(host->RunningRoutineCount(), 0);
}

TEST_F(RoutineTest, RandomDelayStaysWithinItsBounds) {
  std::vector<double> at;
  const double start = backend.ElapsedMs();
  for (int i = 0; i < 20; ++i)
    BehaviourExtensions::Delay(host, 0.2f, 0.4f, [&] { at.push_back(backend.ElapsedMs() - start); });
  // The steps are 10 ms, and a delay is noticed on the first step after it ends. Hence the upper
  // bound of 410: 400 plus one step.
  backend.Advance(600, 10);
  ASSERT_EQ(at.size(), 20u);
  for (double t : at) {
    EXPECT_GE(t, 200 - 1e-6);
    EXPECT_LE(t, 410);
  }
}

TEST_F(RoutineTest, RunnerRoutinesSurviveSceneChanges) {
  int calls = 0;
  EXPECT_TRUE(RoutineRunner::Delay(0.3f, [&] { ++calls; }));
  // The runner's delay is still pending while the scene is replaced, and must fire afterwards.
  LoadScene("B");
  backend.Advance(400);
  EXPECT_EQ(calls, 1);

  int frames = 0;
  RoutineRunner::DelayOneFrame([&] { ++frames; });
  backend.Frame();
  EXPECT_EQ(frames, 1);
  EXPECT_EQ(RoutineRunner::Instance()->GetSceneObject().Name(), "RoutineRunner");
}

TEST_F(RoutineTest, DelayActionAndComponentWalk) {
  auto target = engine::SceneObject::Create("target");
  int calls = 0;
  // Both runs share one component on the target, yet the second does not replace the first: both
  // actions are called.
  auto* d1 = ZVK::DelayAction::Run(*target, 0.1f, [&] { ++calls; });
  auto* d2 = ZVK::DelayAction::Run(*target, 0.1f, [&] { ++calls; });
  EXPECT_EQ(d1, d2);
  backend.Advance(200);
  EXPECT_EQ(calls, 2);

  auto child = engine::SceneObject::Create("child", &go->GetTransform());
  auto hidden = engine::SceneObject::Create("hidden", &go->GetTransform());
  child->AddComponent<Host>();
  hidden->AddComponent<Host>();
  hidden->SetActive(false);
  int visited = 0;
  // Three Host components exist in the tree, but the one on the inactive child is passed over.
  BehaviourExtensions::MapAllComponent<Host>(host, [&](Host*) { ++visited; });
  EXPECT_EQ(visited, 2);  // the host itself and the active child
}

}  // namespace
