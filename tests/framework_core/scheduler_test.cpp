/*
 * Drives the scheduler with hand-fed frame times and checks that engine callbacks reach listeners
 * of the behaviour hooks. The scheduler tests share the one instance from Scheduler::Instance,
 * paused in SetUp so that it advances through explicit Tick calls; one test resumes it to check
 * real frames. Callbacks count or log into locals captured by reference, so the order of
 * registering, ticking and removing decides what each expectation sees.
 */
#include "framework/core/Scheduler.h"
#include "framework/core/BehaviourCallbackHooks.h"
#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"

namespace {

using ZVK::Scheduler;

class SchedulerTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    s = Scheduler::Instance();
    s->pause();  // frames do not tick it; the tests do
  }
  Scheduler* s = nullptr;
};

TEST_F(SchedulerTest, FiresOncePerFrameWithItsInterval) {
  struct Case {
    const char* name;
    float interval;
    std::vector<float> frames;
    std::vector<int> firesAfterFrame;  // cumulative firings after each frame
  } cases[] = {
      // Fires at 1.2 s and keeps 0.2 s for the next round.
      {"0.3 s frames, 1 s interval", 1.0f, {0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f}, {0, 0, 0, 1, 1, 1, 2}},
      {"exactly the interval does not fire", 0.5f, {0.5f, 0.1f}, {0, 1}},
      {"one long frame fires once", 0.1f, {0.5f, 0.0f, 0.0f}, {1, 2, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int fired = 0;
    std::vector<float> args;
    const auto h = s->registerSchedule([&](float dt) {
      ++fired;
      args.push_back(dt);
    }, c.interval);
    // The gathered time must exceed the interval. In the first case the kept 0.2 s plus three 0.3
    // s frames make 1.1 s, so frame seven fires. In the second, 0.5 s is not above 0.5 s, but 0.6
    // s is. In the third, 0.5 s pays for one firing per pass and leaves 0.4 s, so even frames of
    // zero length fire.
    for (std::size_t i = 0; i < c.frames.size(); ++i) {
      s->Tick(c.frames[i]);
      EXPECT_EQ(fired, c.firesAfterFrame[i]) << "after frame " << i + 1;
    }
    // The callback is handed its interval, not the frame length or the gathered time.
    for (float a : args) EXPECT_FLOAT_EQ(a, c.interval);
    // The callback refers to this round's fired and args, so its record must go before the next
    // round.
    s->removeSchedule(h);
  }
}

TEST_F(SchedulerTest, RepeatEndsTheRecord) {
  int fired = 0;
  const auto h = s->registerSchedule([&](float) { ++fired; }, 0.0f, 3);
  for (int i = 0; i < 5; ++i) s->Tick(0.1f);
  EXPECT_EQ(fired, 3);
  EXPECT_FALSE(s->IsScheduled(h));

  int once = 0;
  s->delayCallOnce([&](float) { ++once; }, 0.25f);
  // 0.1 s ticks gather 0.3 s on the third one, which passes 0.25 s; the last two ticks show that
  // the record is gone.
  for (int i = 0; i < 5; ++i) s->Tick(0.1f);
  EXPECT_EQ(once, 1);
}

TEST_F(SchedulerTest, ChangesFromInsideACallback) {
  std::vector<std::string> log;
  std::uint32_t later = 0, added = 0;
  const auto first = s->registerSchedule([&](float) {
    log.push_back("first");
    // Handle 0 stands for not registered yet, so the second pass does not add another record.
    if (!added) added = s->registerSchedule([&](float) { log.push_back("added"); }, 0.0f);
    s->removeSchedule(later);
  }, 0.0f);
  // Registered after first, so first runs ahead of it and can still cancel it within the same
  // pass. The handle is captured by reference because it does not exist when first is registered.
  later = s->registerSchedule([&](float) { log.push_back("later"); }, 0.0f);
  s->Tick(0.1f);
  EXPECT_EQ(log, (std::vector<std::string>{"first"}));  // "later" removed, "added" gathers nothing yet
  EXPECT_FALSE(s->IsScheduled(later));
  s->Tick(0.1f);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "first", "added"}));
  s->removeSchedule(first);
  s->removeSchedule(added);
}

TEST_F(SchedulerTest, PauseKeepsGatheredTime) {
  int fired = 0;
  const auto h = s->registerSchedule([&](float) { ++fired; }, 0.5f);
  s->Tick(0.3f);
  s->pauseHandle(h);
  s->Tick(1.0f);
  EXPECT_EQ(fired, 0);
  s->resumeHandle(h);
  // The 0.3 s from before the pause plus this 0.3 s pass 0.5 s. Had the pause dropped the gathered
  // time, this tick would not fire.
  s->Tick(0.3f);
  EXPECT_EQ(fired, 1);

  // The global pause stops the frame passes.
  s->resume();
  backend.Advance(1000, 50);
  const int running = fired;
  EXPECT_GT(running, 1);
  s->pause();
  backend.Advance(1000, 50);
  EXPECT_EQ(fired, running);
}

TEST_F(SchedulerTest, ClearAlsoDropsRecordsRegisteredBeforeTheNextPass) {
  int fired = 0;
  s->registerSchedule([&](float) { ++fired; }, 0.0f);
  s->Clear();
  // Registered after Clear but before a pass, this record is still dropped by the next Tick. A
  // caller that wants to start afresh has to let a pass go by first.
  const auto h = s->registerSchedule([&](float) { ++fired; }, 0.0f);
  s->Tick(0.1f);
  EXPECT_EQ(fired, 0);
  EXPECT_FALSE(s->IsScheduled(h));
  EXPECT_GT(s->registerSchedule([](float) {}, 1.0f), h);  // handles are not reused
}

}  // namespace

namespace {

using ZVK::BehaviourCallbackHooks;

// The hooks' object outlives a test (it is persistent), so each test takes
// its listeners off again before its locals go.
class HooksTest : public EngineTest {
 protected:
  void TearDown() override {
    for (auto id : update) BehaviourCallbackHooks::UpdateEvent().Disconnect(id);
    for (auto id : late) BehaviourCallbackHooks::LateFrameEvent().Disconnect(id);
    for (auto id : pause) BehaviourCallbackHooks::PauseEvent().Disconnect(id);
    for (auto id : quit) BehaviourCallbackHooks::QuitEvent().Disconnect(id);
    EngineTest::TearDown();
  }
  // Connection ids, one list per event, because an id is handed back to the event that issued it.
  std::vector<std::uint64_t> update, late, pause, quit;
};

TEST_F(HooksTest, RebroadcastsTheEngineCallbacks) {
  std::vector<std::string> seen;
  update.push_back(BehaviourCallbackHooks::UpdateEvent().Connect([&] { seen.push_back("update"); }));
  late.push_back(BehaviourCallbackHooks::LateFrameEvent().Connect([&] { seen.push_back("late"); }));
  pause.push_back(BehaviourCallbackHooks::PauseEvent().Connect([&](bool p) { seen.push_back(p ? "pause" : "resume"); }));
  quit.push_back(BehaviourCallbackHooks::QuitEvent().Connect([&] { seen.push_back("quit"); }));
  LoadScene("B");  // the hooks' object is kept across loads
  // Loading the scene may already have logged callbacks; the expected list covers just the calls
  // below.
  seen.clear();
  backend.Frame();
  engine::Runtime::SendApplicationPause(true);
  engine::Runtime::SendApplicationPause(false);
  engine::Runtime::SendApplicationQuit();
  EXPECT_EQ(seen, (std::vector<std::string>{"update", "late", "pause", "resume", "quit"}));
  for (auto id : quit) BehaviourCallbackHooks::QuitEvent().Disconnect(id);
  // Emptied so that TearDown does not disconnect the same ids a second time.
  quit.clear();
}

}  // namespace
