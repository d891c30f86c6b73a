/*
 * Pins down when components hear their hooks and in what order the parts of a frame run. Most
 * tests build objects, run headless frames of a set length, and compare the recorded events, which
 * Take returns and clears. The rules they hold are that Awake and OnEnable run as soon as an
 * object is active, that Start waits for the next frame, and that Destroy waits for the end of
 * one. Handles to destroyed objects read as absent.
 */
#include <gtest/gtest.h>

#include "EngineTestUtil.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/device/Log.h"
#include "engine/scene/Object.h"

using namespace engine;
using enginetest::EngineTest;
using enginetest::Events;
using enginetest::Recorder;
using V = std::vector<std::string>;

class Lifecycle : public EngineTest {};

TEST_F(Lifecycle, AwakeAndEnableAtAddStartBeforeFirstUpdate) {
  auto go = SceneObject::Create("a");
  go->AddComponent<Recorder>();
  // Both hooks run inside AddComponent, before any frame.
  EXPECT_EQ(Take(), (V{"r:Awake", "r:OnEnable"}));
  backend.Frame(16);
  EXPECT_EQ(Take(), (V{"r:Start", "r:Update", "r:LateUpdate"}));
  backend.Frame(16);
  EXPECT_EQ(Take(), (V{"r:Update", "r:LateUpdate"}));
}

TEST_F(Lifecycle, InactiveObjectDefersAwakeUntilFirstActivation) {
  auto go = SceneObject::Create("a");
  go->SetActive(false);
  auto* r = go->AddComponent<Recorder>();
  backend.Frame(16);
  EXPECT_TRUE(Take().empty());
  go->SetActive(true);
  EXPECT_EQ(Take(), (V{"r:Awake", "r:OnEnable"}));
  go->SetActive(false);
  go->SetActive(true);
  EXPECT_EQ(Take(), (V{"r:OnDisable", "r:OnEnable"}));  // Awake only once
  backend.Frame(16);
  // Start has not been used up by the earlier switching off and on: it waits for the first frame
  // in which the component is enabled, and then runs once.
  EXPECT_EQ(Take(), (V{"r:Start", "r:Update", "r:LateUpdate"}));
  r->SetEnabled(false);
  backend.Frame(16);
  // OnDisable comes from SetEnabled at once. The frame itself adds nothing, not even an Update.
  EXPECT_EQ(Take(), (V{"r:OnDisable"}));
}

TEST_F(Lifecycle, ChildActivationFollowsParent) {
  auto parent = SceneObject::Create("p");
  parent->SetActive(false);
  auto child = SceneObject::Create("c", &parent->GetTransform());
  // The tag can be set after adding because the parent is inactive and Awake has not run yet. On
  // an active object Awake would already have been recorded under "r".
  child->AddComponent<Recorder>()->tag = "c";
  EXPECT_FALSE(child->ActiveInHierarchy());
  EXPECT_TRUE(child->ActiveSelf());
  parent->SetActive(true);
  EXPECT_EQ(Take(), (V{"c:Awake", "c:OnEnable"}));
  // A reparent under an inactive object disables.
  auto off = SceneObject::Create("off");
  off->SetActive(false);
  child->GetTransform().SetParent(&off->GetTransform());
  EXPECT_EQ(Take(), (V{"c:OnDisable"}));
}

TEST_F(Lifecycle, DisabledComponentAwakesButDoesNotEnable) {
  auto go = SceneObject::Create("a");
  go->SetActive(false);
  auto* r = go->AddComponent<Recorder>();
  r->SetEnabled(false);
  go->SetActive(true);
  // Awake depends on the object being active and not on the component being enabled, so it runs
  // here without OnEnable.
  EXPECT_EQ(Take(), (V{"r:Awake"}));
  backend.Frame(16);
  EXPECT_TRUE(Take().empty());
  r->SetEnabled(true);
  backend.Frame(16);
  EXPECT_EQ(Take(), (V{"r:OnEnable", "r:Start", "r:Update", "r:LateUpdate"}));
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrame) {
  auto go = SceneObject::Create("a");
  go->AddComponent<Recorder>();
  backend.Frame(16);
  Take();
  Destroy(*go);
  EXPECT_TRUE(go);  // still there until the end of the frame
  backend.Frame(16);
  // An object marked for destruction still takes part in the rest of the frame. Its OnDisable and
  // OnDestroy come after LateUpdate.
  EXPECT_EQ(Take(), (V{"r:Update", "r:LateUpdate", "r:OnDisable", "r:OnDestroy"}));
  EXPECT_FALSE(go);
  backend.Frame(16);
  EXPECT_TRUE(Take().empty());
}

TEST_F(Lifecycle, DestroyImmediateAndDestroyedChildrenGoWithParent) {
  auto parent = SceneObject::Create("p");
  auto child = SceneObject::Create("c", &parent->GetTransform());
  auto* r = child->AddComponent<Recorder>();
  Ref<Recorder> rref(r);
  Take();
  DestroyImmediate(*parent);
  // Only the parent is destroyed by name. The child's component hears its hooks within the same
  // call, with no frame in between.
  EXPECT_EQ(Take(), (V{"r:OnDisable", "r:OnDestroy"}));
  EXPECT_FALSE(parent);
  EXPECT_FALSE(child);
  EXPECT_FALSE(rref);
}

TEST_F(Lifecycle, NeverAwokenComponentGetsNoOnDestroy) {
  auto go = SceneObject::Create("a");
  go->SetActive(false);
  go->AddComponent<Recorder>();
  // A component that never had Awake hears neither OnDisable nor OnDestroy, so it must not count
  // on them for cleaning up.
  DestroyImmediate(*go);
  EXPECT_TRUE(Take().empty());
}

TEST_F(Lifecycle, HandlesReadAbsentThroughEveryCopyAfterDestroy) {
  auto go = SceneObject::Create("a");
  auto* r = go->AddComponent<Recorder>();
  Ref<Recorder> a(r);
  Ref<Recorder> b = a;
  // A handle converts to its base type by itself, while the way back needs As.
  Ref<Component> asBase = a;
  Ref<SceneObject> obj = go;
  EXPECT_TRUE(a == b);
  EXPECT_TRUE(asBase.As<Recorder>() == a);

  Destroy(*r);  // the component only
  backend.Frame(16);
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);
  EXPECT_FALSE(asBase);
  EXPECT_EQ(a.Get(), nullptr);
  EXPECT_TRUE(a == nullptr);
  EXPECT_TRUE(obj);
  EXPECT_EQ(go->Locate<Recorder>(), nullptr);

  // A new object in the freed slot is not named by the old handles.
  auto again = SceneObject::Create("b");
  auto* r2 = again->AddComponent<Recorder>();
  EXPECT_FALSE(a);
  // The key tells the new component from the old one even if it takes over the same place in
  // memory.
  EXPECT_NE(a.Key(), Ref<Recorder>(r2).Key());
  DestroyImmediate(*go);
  EXPECT_FALSE(obj);
}

// A component that runs a scripted action in one of its hooks.
class Actor : public Component {
 public:
  // Any of these may be left empty. On an active object onAwake cannot be set in time this way,
  // since Awake has run before AddComponent returns.
  std::function<void(Actor&)> onUpdate, onStart, onAwake, onDestroy;
  int updates = 0;
  void Awake() override {
    if (onAwake) onAwake(*this);
  }
  void Start() override {
    if (onStart) onStart(*this);
  }
  void Update() override {
    // Counted before the script runs, so a script sees 1 in its first Update.
    ++updates;
    if (onUpdate) onUpdate(*this);
  }
  void OnDestroy() override {
    if (onDestroy) onDestroy(*this);
  }
};

TEST_F(Lifecycle, AddingAndDestroyingDuringUpdateKeepsIterationSound) {
  std::vector<Ref<SceneObject>> made;
  std::vector<Ref<SceneObject>> all;
  for (int i = 0; i < 20; ++i) {
    auto go = SceneObject::Create(std::string("o").append(std::to_string(i)));
    auto* a = go->AddComponent<Actor>();
    all.push_back(go);
    a->onUpdate = [&, i](Actor& self) {
      // Acts in the first Update only, so the second frame below makes and destroys nothing more.
      if (self.updates != 1) return;
      // every object makes one more and destroys its right neighbour at once
      auto n = SceneObject::Create("new");
      n->AddComponent<Actor>();
      made.push_back(n);
      // The neighbour dies while the update loop is still running, and the loop has to skip it.
      // The handle is tested first because the neighbour may already be gone.
      if (i + 1 < 20 && all[i + 1]) DestroyImmediate(*all[i + 1]);
    };
  }
  backend.Frame(16);
  // 0 ran, killed 1; 2 ran, killed 3; ...: ten survivors each made one
  int alive = 0;
  for (auto& r : all) alive += static_cast<bool>(r);
  EXPECT_EQ(alive, 10);
  EXPECT_EQ(made.size(), 10u);
  // Objects made during Update are not updated in the same frame, or this loop would find 1 here.
  for (auto& m : made) EXPECT_EQ(m->Locate<Actor>()->updates, 0);  // joined next frame
  backend.Frame(16);
  for (auto& m : made) EXPECT_EQ(m->Locate<Actor>()->updates, 1);
}

TEST_F(Lifecycle, ObjectsMadeInStartStartBeforeThisFramesUpdates) {
  auto go = SceneObject::Create("a");
  Actor* made = nullptr;
  go->AddComponent<Actor>()->onStart = [&](Actor&) {
    // The new object appears while the Start calls are running. It gets its own Start in that same
    // round, and so an Update in this frame.
    made = SceneObject::Create("b")->AddComponent<Actor>();
  };
  backend.Frame(16);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->updates, 1);
}

TEST_F(Lifecycle, DestroyInAwakeMakesAddComponentReturnNull) {
  auto go = SceneObject::Create("a");
  go->AddComponent<Actor>();
  struct SelfDestruct : Component {
    void Awake() override { DestroyImmediate(*this); }
  };
  // The component destroyed only itself, so the object and its Actor remain. Callers that add such
  // a type must be ready for null.
  EXPECT_EQ(go->AddComponent<SelfDestruct>(), nullptr);
  EXPECT_NE(go->Locate<Actor>(), nullptr);
}

TEST_F(Lifecycle, DestroyFromOnDestroyRunsInTheSamePass) {
  auto a = SceneObject::Create("a");
  auto b = SceneObject::Create("b");
  // The second Destroy is asked for while the first is being carried out at the end of the frame.
  // It is handled there and not put off to the next frame.
  a->AddComponent<Actor>()->onDestroy = [&](Actor&) {
    if (b) Destroy(*b);
  };
  Destroy(*a);
  backend.Frame(16);
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);
}

TEST_F(Lifecycle, ErrorInAHookIsLoggedAndTheFrameGoesOn) {
  LogCapture log;
  auto go = SceneObject::Create("thrower");
  // The exception is caught around the single hook, so the other object still gets its Update.
  go->AddComponent<Actor>()->onUpdate = [](Actor&) { throw std::runtime_error("boom"); };
  auto other = SceneObject::Create("other");
  auto* ok = other->AddComponent<Actor>();
  backend.Frame(16);
  EXPECT_EQ(ok->updates, 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "boom"));
}

TEST_F(Lifecycle, TimedDestroyWaitsForScaledTime) {
  auto go = SceneObject::Create("a");
  Destroy(*go, 0.1f);
  // 5 frames of 16 ms make 80 ms, short of the 100 ms asked for. Two more make 112 ms.
  backend.RunFrames(5, 16);  // 80 ms
  EXPECT_TRUE(go);
  backend.RunFrames(2, 16);
  EXPECT_FALSE(go);
}

TEST_F(Lifecycle, PhaseOrderWithinOneFrame) {
  std::vector<std::string> order;
  struct Probe : Component {
    std::vector<std::string>* out;
    void Update() override { out->push_back("update"); }
    void LateUpdate() override { out->push_back("late"); }
    void FixedUpdate() override { out->push_back("fixed"); }
    void OnDestroy() override { out->push_back("destroy"); }
  };
  struct Starter : Component {
    std::vector<std::string>* out;
    void Start() override {
      out->push_back("start");
      // The list is passed as a parameter and not captured. A coroutine keeps copies of its
      // parameters, but a lambda's captures live in the lambda, which is gone by the time the
      // routine resumes.
      StartRoutine([](std::vector<std::string>* o) -> Routine {
        co_await WaitFrameEnd{};
        o->push_back("endofframe");
      }(out));
    }
  };
  // With a fixed step of 20 ms, each 20 ms frame owes exactly one step, so "fixed" appears once.
  Time::SetFixedDeltaTime(0.02f);
  auto go = SceneObject::Create("probe");
  go->AddComponent<Probe>()->out = &order;
  backend.Frame(20);  // started: from now on in every list
  order.clear();

  int ids[4];
  ids[0] = Runtime::AddPhaseHook(FramePhase::Input, [&] { order.push_back("input"); });
  ids[1] = Runtime::AddPhaseHook(FramePhase::Render, [&] { order.push_back("render"); });
  ids[2] = Runtime::AddPhaseHook(FramePhase::SceneLoads, [&] { order.push_back("loads"); }, -1);
  ids[3] = Runtime::AddPhaseHook(FramePhase::Routines, [&] { order.push_back("routines"); }, -1);
  // Made after the list was cleared, so its Start falls into the measured frame. The probe's own
  // start lies before it.
  SceneObject::Create("starter")->AddComponent<Starter>()->out = &order;
  Destroy(*go);
  backend.Frame(20);
  // The hooks write to the local `order`, so they must be removed before it goes out of scope.
  for (int id : ids) Runtime::RemovePhaseHook(id);
  // The waiting routine resumes after rendering, and the destruction asked for before the frame
  // comes last of all.
  EXPECT_EQ(order, (V{"fixed", "input", "loads", "start", "update", "routines", "late", "render", "endofframe",
                      "destroy"}));
}

TEST_F(Lifecycle, FixedStepsFollowTheOwedTime) {
  struct Fixed : Component {
    int n = 0;
    void FixedUpdate() override { ++n; }
  };
  Time::SetFixedDeltaTime(0.02f);
  auto* f = SceneObject::Create("f")->AddComponent<Fixed>();
  struct Case {
    float ms;
    int steps;
  };
  // 10 ms owes none, the next 10 one; 50 ms two (10 left), then 30 two.
  for (Case c : {Case{10, 0}, Case{10, 1}, Case{50, 2}, Case{30, 2}}) {
    // Counts the steps of this frame alone, while the time left over is carried from case to case.
    int before = f->n;
    backend.Frame(c.ms);
    EXPECT_EQ(f->n - before, c.steps) << c.ms << " ms";
  }
  Time::SetTimeScale(0);
  backend.Frame(100);
  // The four cases made 0 + 1 + 2 + 2 = 5 steps. At time scale 0 no time is owed, so 100 ms add
  // none.
  EXPECT_EQ(f->n, 5);
  Time::SetTimeScale(1);
}

TEST_F(Lifecycle, TimeAdvancesScaledAndUnscaled) {
  Time::SetTimeScale(0.5f);
  backend.RunFrames(2, 100);
  EXPECT_EQ(Time::frameCount(), 2);
  // Two frames of 100 ms at half speed make 0.1 s of scaled time. The unscaled and real times keep
  // the full 0.2 s.
  EXPECT_NEAR(Time::time(), 0.1f, 1e-5);
  EXPECT_NEAR(Time::unscaledTime(), 0.2f, 1e-5);
  EXPECT_NEAR(Time::deltaTime(), 0.05f, 1e-6);
  EXPECT_NEAR(Time::realtimeSinceStartup(), 0.2f, 1e-5);
  Time::SetTimeScale(1);
}

TEST_F(Lifecycle, ApplicationEventsReachLiveComponents) {
  struct App : Component {
    std::vector<std::string>* out;
    void OnPause(bool p) override { out->push_back(p ? "pause" : "resume"); }
    void OnFocus(bool f) override { out->push_back(f ? "focus" : "blur"); }
    void OnQuit() override { out->push_back("quit"); }
  };
  std::vector<std::string> got;
  auto on = SceneObject::Create("a");
  on->AddComponent<App>()->out = &got;
  auto off = SceneObject::Create("off");
  off->SetActive(false);
  off->AddComponent<App>()->out = &got;  // never awoken: hears nothing
  Runtime::SendApplicationPause(true);
  Runtime::SendApplicationPause(false);
  Runtime::SendApplicationFocus(false);
  Runtime::SendApplicationQuit();
  EXPECT_EQ(got, (V{"pause", "resume", "blur", "quit"}));
  DestroyImmediate(*on);  // before `got` goes
  DestroyImmediate(*off);
}

TEST_F(Lifecycle, QuitSentBeforeShutdownIsNotSentAgain) {
  // The launcher quits while still connected, then shuts the backend down.
  struct App : Component {
    int* quits;
    void OnQuit() override { ++*quits; }
  };
  int quits = 0;
  auto on = SceneObject::Create("a");
  on->AddComponent<App>()->quits = &quits;
  backend.SendQuit();
  backend.SendQuit();
  // The first SendQuit is remembered, so a repeated one reaches no component.
  EXPECT_EQ(quits, 1);
  // The component holds the address of the local `quits`, so it has to go before the test returns
  // and TearDown shuts the engine down.
  DestroyImmediate(*on);
}
