/*
 * Runs coroutines on a component and checks in which frame each kind of wait resumes and what ends
 * a routine early. Nothing advances by itself: a test starts routines on the fixture's host, then
 * drives frames through backend and reads the counters that the routines write through pointers.
 * Starting a routine runs it at once up to its first wait, so work before that wait happens
 * outside any frame. The Witness and Forever helpers make the end of a routine visible, by
 * counting destroyed coroutine frames.
 */
#include <gtest/gtest.h>

#include "EngineTestUtil.h"
#include "engine/core/Time.h"
#include "engine/device/Log.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneManager.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

class Host : public Component {};

// Gives each test a fresh active object with one Host on it. The host pointer is raw and is only
// valid while that component lives, whereas go tests false once its object is destroyed.
class RoutineTest : public EngineTest {
 public:
  void SetUp() override {
    EngineTest::SetUp();
    go = SceneObject::Create("host");
    host = go->AddComponent<Host>();
  }
  Ref<SceneObject> go;
  Host* host = nullptr;
};

// Sets *frame to the frame it resumed in.
Routine AfterWait(std::function<Routine()> wait, std::int64_t* frame) {
  // The factory is called inside the coroutine, so a child routine is created and awaited here. If
  // the wait never ends, *frame keeps the value the caller put there.
  co_await wait();
  *frame = Time::frameCount();
}

template <class W>
std::function<Routine()> Wait(W w) {
  // A coroutine lambda reads its captures from the closure, not from its own frame, so the closure
  // must outlive the wait. AfterWait ensures that by holding the std::function as a by-value
  // parameter. The lambda is mutable so that w is awaited as a non-const object.
  return [w]() mutable -> Routine { co_await w; };
}

TEST_F(RoutineTest, WaitsResumeAtTheirFrame) {
  bool flag = false;
  struct Case {
    const char* name;
    std::function<Routine()> wait;
    std::int64_t frame;  // routines start before frame 1; frames are 16 ms
  };
  auto op = std::make_shared<AsyncOperation>();
  const Case cases[] = {
      {"next frame", Wait(NextFrame{}), 1},
      {"0 seconds", Wait(WaitSeconds{0}), 1},
      {"50 ms", Wait(WaitSeconds{0.05f}), 4},  // 64 ms is the first frame at or past 50
      {"48 ms exactly", Wait(WaitSeconds{0.048f}), 3},
      {"realtime 32 ms", Wait(WaitRealSeconds{0.032f}), 2},
      {"end of frame", Wait(WaitFrameEnd{}), 1},
      {"until flag", Wait(WaitTrue{[&] { return flag; }}), 3},
      {"while not flag", Wait(WaitFalse{[&] { return !flag; }}), 3},
      {"operation", [op]() -> Routine { co_await op; }, 2},
      {"child routine", [] { return [](std::int64_t) -> Routine {
                                 // Two waits end in frames 1 and 2, and the parent goes on in the
                                 // same frame as the child's end, hence 2 and not 3.
                                 co_await NextFrame{};
                                 co_await NextFrame{};
                               }(0); }, 2},
  };
  // -1 marks a routine that never resumed, as no frame has that number.
  std::vector<std::int64_t> got(std::size(cases), -1);
  for (std::size_t i = 0; i < std::size(cases); ++i) host->StartRoutine(AfterWait(cases[i].wait, &got[i]));
  for (int f = 1; f <= 6; ++f) {
    // Completion falls outside a frame; the waiter is expected to resume in frame 2's own run.
    if (f == 2) op->Complete();  // between frames 1 and 2
    // Set before frame 3 runs, so both predicate waits see the change in that frame.
    if (f == 3) flag = true;
    backend.Frame(16);
  }
  for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(got[i], cases[i].frame) << cases[i].name;
}

TEST_F(RoutineTest, ScaledWaitsStretchWithTimeScale) {
  std::int64_t scaled = -1, real = -1;
  Time::SetTimeScale(0.5f);
  host->StartRoutine(AfterWait(Wait(WaitSeconds{0.1f}), &scaled));
  host->StartRoutine(AfterWait(Wait(WaitRealSeconds{0.1f}), &real));
  // At 10 ms a frame, 0.1 real seconds take 10 frames. At half scale each frame adds only 5 ms of
  // scaled time, so the scaled wait takes 20, the last frame run here.
  backend.RunFrames(20, 10);
  Time::SetTimeScale(1);
  EXPECT_EQ(real, 10);
  EXPECT_EQ(scaled, 20);
}

TEST_F(RoutineTest, StartingRunsUpToTheFirstWait) {
  std::vector<int> steps;
  auto r = [](std::vector<int>* s) -> Routine {
    s->push_back(1);
    co_await NextFrame{};
    s->push_back(2);
  };
  RoutineHandle h = host->StartRoutine(r(&steps));
  // No frame has run yet: the first step was done inside StartRoutine.
  EXPECT_EQ(steps, (std::vector<int>{1}));
  EXPECT_TRUE(RoutineScheduler::IsRunning(h));
  backend.Frame();
  EXPECT_EQ(steps, (std::vector<int>{1, 2}));
  EXPECT_FALSE(RoutineScheduler::IsRunning(h));
  EXPECT_EQ(host->RunningRoutineCount(), 0);
}

TEST_F(RoutineTest, EndOfFrameStartedInUpdateRunsThatFrame) {
  struct Updater : Component {
    std::int64_t startedAt = -1, ranAt = -1;
    void Update() override {
      // Update runs each frame, but the routine must be started only once for the frame numbers to
      // be comparable.
      if (startedAt >= 0) return;
      startedAt = Time::frameCount();
      // The lambda takes u as a parameter instead of capturing this: the temporary closure is gone
      // after this statement, while parameters are copied into the coroutine frame.
      StartRoutine([](Updater* u) -> Routine {
        co_await WaitFrameEnd{};
        u->ranAt = Time::frameCount();
        co_await WaitFrameEnd{};  // again: the next frame's end
        u->ranAt = Time::frameCount();
      }(this));
    }
  };
  auto* u = go->AddComponent<Updater>();
  backend.Frame();
  EXPECT_EQ(u->ranAt, u->startedAt);
  backend.Frame();
  EXPECT_EQ(u->ranAt, u->startedAt + 1);
}

// Counts how many routine frames were destroyed.
struct Witness {
  int* ended;
  ~Witness() { ++*ended; }
};

Routine Forever(int* ticks, int* ended) {
  // Lives in the coroutine frame. The loop never leaves by itself, so its destructor runs only
  // when that frame is destroyed.
  Witness w{ended};
  for (;;) {
    co_await NextFrame{};
    ++*ticks;
  }
}

TEST_F(RoutineTest, HostDestroyedOrDeactivatedEndsItsRoutines) {
  struct Case {
    const char* how;
    std::function<void(RoutineTest&)> act;
    bool ends;
    int ticks;  // after three more frames
  };
  const Case cases[] = {
      {"object destroyed", [](RoutineTest& t) { Destroy(*t.go); }, true, 2},  // at the frame's end
      {"component destroyed", [](RoutineTest& t) { DestroyImmediate(*t.host); }, true, 1},
      {"object deactivated", [](RoutineTest& t) { t.go->SetActive(false); }, true, 1},
      {"parent deactivated", [](RoutineTest& t) {
         auto p = SceneObject::Create("p");
         // The object's own active flag is not touched; it becomes inactive only through its new
         // parent.
         t.go->GetTransform().SetParent(&p->GetTransform());
         p->SetActive(false);
       }, true, 1},
      {"StopAllRoutines", [](RoutineTest& t) { t.host->StopAllRoutines(); }, true, 1},
      {"component disabled", [](RoutineTest& t) { t.host->SetEnabled(false); }, false, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    go = SceneObject::Create("host");
    host = go->AddComponent<Host>();
    int ticks = 0, ended = 0;
    host->StartRoutine(Forever(&ticks, &ended));
    backend.Frame();
    EXPECT_EQ(ticks, 1);
    c.act(*this);
    backend.RunFrames(3);
    EXPECT_EQ(ended, c.ends ? 1 : 0);
    EXPECT_EQ(ticks, c.ticks);
    // Cleans up hosts that outlived their case. The count must then be exactly 1, both for a
    // routine that ended earlier, which must not be destroyed twice, and for one that ends here.
    if (go) DestroyImmediate(*go);
    EXPECT_EQ(ended, 1);
  }
}

// Routines stopped in a scattered order, across the frames that close the
// gaps they leave, end exactly those routines and no others.
TEST_F(RoutineTest, StoppingInAnyOrderEndsOnlyThoseRoutines) {
  constexpr int kCount = 8;
  int ticks[kCount] = {}, ended[kCount] = {};
  RoutineHandle handles[kCount];
  for (int i = 0; i < kCount; ++i) handles[i] = host->StartRoutine(Forever(&ticks[i], &ended[i]));
  backend.Frame();
  // Each round stops some, then runs a frame (which closes the gaps).
  const std::vector<std::vector<int>> rounds = {{1, 6}, {7, 2}, {0}, {5}};
  std::vector<bool> stopped(kCount, false);
  for (const auto& round : rounds) {
    for (int i : round) {
      host->StopRoutine(handles[i]);
      stopped[i] = true;
    }
    // Taken after the stops and before the frame, so the check below measures this one frame.
    const int before[kCount] = {ticks[0], ticks[1], ticks[2], ticks[3], ticks[4], ticks[5], ticks[6], ticks[7]};
    backend.Frame();
    for (int i = 0; i < kCount; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(ended[i], stopped[i] ? 1 : 0);
      // A survivor must tick exactly once, neither skipped nor run twice while the gaps are
      // closed.
      EXPECT_EQ(ticks[i], before[i] + (stopped[i] ? 0 : 1));
      EXPECT_EQ(RoutineScheduler::IsRunning(handles[i]), !stopped[i]);
    }
  }
  // One started after the gaps closed stops by its own handle too.
  int lateTicks = 0, lateEnded = 0;
  RoutineHandle late = host->StartRoutine(Forever(&lateTicks, &lateEnded));
  backend.Frame();
  host->StopRoutine(late);
  // The rounds left 3 and 4 running. Stopping 3 by its early handle must still find the right
  // routine, which leaves 4 as the only one.
  host->StopRoutine(handles[3]);
  backend.Frame();
  EXPECT_EQ(lateEnded, 1);
  EXPECT_EQ(ended[3], 1);
  EXPECT_EQ(ended[4], 0);
  EXPECT_EQ(host->RunningRoutineCount(), 1);
}

TEST_F(RoutineTest, InactiveHostRefusesToStart) {
  go->SetActive(false);
  LogCapture log;
  int ticks = 0, ended = 0;
  EXPECT_FALSE(host->StartRoutine(Forever(&ticks, &ended)));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "host"));
  EXPECT_EQ(RoutineScheduler::RunningCount(), 0u);  // dropped, not parked
  go->SetActive(true);
  backend.RunFrames(2);
  // Activating the object again does not bring the refused routine back.
  EXPECT_EQ(ticks, 0);
}

TEST_F(RoutineTest, StopFromInsideAndParentStopsChild) {
  RoutineHandle self;
  int after = 0;
  self = host->StartRoutine([](Host* h, RoutineHandle* me, int* after) -> Routine {
    // This wait is needed before *me is read: StartRoutine runs the body up to here before it
    // returns the handle that is stored in self.
    co_await NextFrame{};
    // Stopping itself does not cut the running body short; it goes on to the next co_await and is
    // not resumed from there.
    h->StopRoutine(*me);
    co_await NextFrame{};  // never resumed
    ++*after;
  }(host, &self, &after));
  backend.RunFrames(3);
  EXPECT_EQ(after, 0);
  EXPECT_FALSE(RoutineScheduler::IsRunning(self));

  int ticks = 0, ended = 0;
  auto parent = [](int* t, int* e) -> Routine { co_await Forever(t, e); };
  RoutineHandle p = host->StartRoutine(parent(&ticks, &ended));
  backend.RunFrames(2);
  EXPECT_EQ(ticks, 2);
  host->StopRoutine(p);
  backend.RunFrames(2);
  EXPECT_EQ(ticks, 2);
  // Stopping the parent also destroys the frame of the child it was waiting for.
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(host->RunningRoutineCount(), 0);
}

TEST_F(RoutineTest, ChildThatNeverWaitsLetsTheParentGoOn) {
  std::vector<int> steps;
  host->StartRoutine([](std::vector<int>* s) -> Routine {
    s->push_back(1);
    co_await [](std::vector<int>* s2) -> Routine {
      s2->push_back(2);
      co_return;
    }(s);
    s->push_back(3);
  }(&steps));
  // All three steps ran inside StartRoutine, since a child that finishes without waiting costs the
  // parent no frame.
  EXPECT_EQ(steps, (std::vector<int>{1, 2, 3}));
}

TEST_F(RoutineTest, ErrorEndsOnlyThatRoutine) {
  LogCapture log;
  int ticks = 0, ended = 0;
  host->StartRoutine(Forever(&ticks, &ended));
  host->StartRoutine([]() -> Routine {
    co_await NextFrame{};
    throw std::runtime_error("bad routine");
  }());
  backend.RunFrames(2);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "bad routine"));
  // The other routine ticks in both frames, including the one in which the exception was thrown.
  EXPECT_EQ(ticks, 2);
  EXPECT_EQ(host->RunningRoutineCount(), 1);
}

TEST_F(RoutineTest, HostDestroyedByItsOwnRoutine) {
  int ended = 0;
  host->StartRoutine([](Ref<SceneObject> g, int* e) -> Routine {
    Witness w{e};
    co_await NextFrame{};
    // The body is still running while its host goes away, so it must reach the next co_await
    // before its frame can be destroyed. The Witness shows that this happens exactly once.
    DestroyImmediate(*g);  // ends this very routine
    co_await NextFrame{};
  }(go, &ended));
  backend.RunFrames(2);
  EXPECT_FALSE(go);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(RoutineScheduler::RunningCount(), 0u);
}

TEST_F(RoutineTest, AwaitingASceneLoad) {
  SceneManager::SetSceneFolder(ENGINE_TEST_DATA "/scenes");
  auto keep = SceneObject::Create("runner");
  // Loading Beta destroys the objects of the current scene and with them their routines, so the
  // waiting host has to be kept across the load.
  KeepAcrossScenes(*keep);
  auto* h = keep->AddComponent<Host>();
  std::int64_t done = -1;
  h->StartRoutine([](std::int64_t* d) -> Routine {
    auto op = SceneManager::LoadSceneAsync("Beta");
    co_await op;
    *d = Time::frameCount();
  }(&done));
  backend.RunFrames(3);
  EXPECT_EQ(done, 1);  // loaded in frame 1's load phase, resumed in its routine phase
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Beta");
}

}  // namespace
