/*
 * Checks how the event bus stores, orders, calls and drops listeners. Most tests register probes
 * under one id, dispatch, and compare the shared log of probe ids with the expected call order, so
 * a wrong order, a missing call and a double call all show in one comparison. Probes can run an
 * action inside their call, which is how changes to the bus, nested dispatches, destroyed owners
 * and exceptions are brought into the middle of a walk. A randomised test compares the bus with a
 * simple list model.
 */
#include "framework/core/EventManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "framework/core/ApplicationUtils.h"

namespace {

using ZVK::EventArgs;
using ZVK::EventManager;
using Delegate = EventManager::EventDelegate;

constexpr int kId = 7;

// A listener with a tracked lifetime: through its EventOwner base the bus can tell that it is
// gone. Compare Plain, which has no such base and must outlive every dispatch that could reach it.
struct Probe : ZVK::EventOwner {
  Probe(int id_, std::vector<int>* log_) : id(id_), log(log_) {}
  void On(const EventArgs&) {
    // Logged before the action runs, so a probe that removes itself or throws still shows up as
    // called.
    log->push_back(id);
    if (action) action();
  }
  // Builds a new delegate on each call. Removal works with it because delegates compare by target
  // and method, not by instance.
  Delegate D() { return Delegate(this, &Probe::On); }
  int id;
  std::vector<int>* log;
  std::function<void()> action;
};

// A plain target without lifetime tracking.
struct Plain {
  void On(const EventArgs&) { ++calls; }
  int calls = 0;
};

// Members are destroyed in reverse order, so the probes go first, while the log they point to and
// the bus still exist.
class EventManagerTest : public ::testing::Test {
 public:
  EventManager bus;
  std::vector<int> log;
  std::vector<std::unique_ptr<Probe>> probes;

  // The returned reference stays valid when more probes are added, since the vector moves the
  // pointers and not the probes. With ids added from 1 upwards, id n sits at probes[n - 1].
  Probe& Add(int id) {
    probes.push_back(std::make_unique<Probe>(id, &log));
    bus.AddEventListener(kId, probes.back()->D());
    return *probes.back();
  }
};

TEST_F(EventManagerTest, CallsLastAddedFirst) {
  Add(1);
  Add(2);
  Add(3);
  bus.NotifyEvent(kId);
  EXPECT_EQ(log, (std::vector<int>{3, 2, 1}));
}

// The second add of an equal delegate has no effect, so a single removal is enough to bring the
// count to 0.
TEST_F(EventManagerTest, EqualDelegateIsAddedOnceAndRemovedOnce) {
  Probe& p = Add(1);
  bus.AddEventListener(kId, p.D());
  bus.NotifyEvent(kId);
  EXPECT_EQ(log, (std::vector<int>{1}));

  bus.RemoveEventListener(kId, p.D());
  log.clear();
  bus.NotifyEvent(kId);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(bus.ListenerCount(kId), 0u);
  EXPECT_TRUE(bus.IsHasEventListener(kId));  // the list stays
  EXPECT_FALSE(bus.IsHasEventListener(kId + 1));
}

TEST_F(EventManagerTest, DelegateIdentity) {
  Plain a, b;
  void (*freeFn)(const EventArgs&) = [](const EventArgs&) {};
  // Keyed delegates compare by target and key and ignore the callback: the two lambdas in a keyed
  // pair have different types, yet equal keys make them equal. An empty delegate equals nothing,
  // not even another empty one.
  struct Case {
    const char* name;
    Delegate x, y;
    bool equal;
  } cases[] = {
      {"same method, same target", Delegate(&a, &Plain::On), Delegate(&a, &Plain::On), true},
      {"same method, two targets", Delegate(&a, &Plain::On), Delegate(&b, &Plain::On), false},
      {"same free function", Delegate(freeFn), Delegate(freeFn), true},
      {"keyed, same key", Delegate::Keyed(&a, 1, [](const EventArgs&) {}),
       Delegate::Keyed(&a, 1, [](const EventArgs&) {}), true},
      {"keyed, other key", Delegate::Keyed(&a, 1, [](const EventArgs&) {}),
       Delegate::Keyed(&a, 2, [](const EventArgs&) {}), false},
      {"keyed vs member", Delegate::Keyed(&a, 0, [](const EventArgs&) {}), Delegate(&a, &Plain::On), false},
      {"empty delegates", Delegate(), Delegate(), false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.x == c.y, c.equal) << c.name;

  bus.AddEventListener(kId, Delegate(&a, &Plain::On));
  bus.AddEventListener(kId, Delegate(&b, &Plain::On));
  bus.NotifyEvent(kId);
  EXPECT_EQ(a.calls, 1);
  EXPECT_EQ(b.calls, 1);
}

// Listeners 1..4 added in that order (called 4, 3, 2, 1); one of them acts
// during its call. Each case gives the calls of the first and second dispatch.
TEST_F(EventManagerTest, ListenersChangingTheBusDuringDispatch) {
  struct Case {
    const char* name;
    int actor;  // listener that acts
    std::function<void(EventManagerTest&)> act;
    std::vector<int> first, second;
  };
  // A removal takes effect at once, even in the running dispatch, while an addition waits for the
  // next one. So a listener that removes and re-adds itself is not called twice in the first
  // dispatch, but moves to the end of the list and comes first in the second: 3, 4, 2, 1.
  const std::vector<Case> cases = {
      {"removes itself", 3, [](EventManagerTest& t) { t.bus.RemoveEventListener(kId, t.probes[2]->D()); },
       {4, 3, 2, 1}, {4, 2, 1}},
      {"removes one already called", 2, [](EventManagerTest& t) { t.bus.RemoveEventListener(kId, t.probes[3]->D()); },
       {4, 3, 2, 1}, {3, 2, 1}},
      {"removes one not called yet", 3, [](EventManagerTest& t) { t.bus.RemoveEventListener(kId, t.probes[0]->D()); },
       {4, 3, 2}, {4, 3, 2}},
      {"removes two not called yet", 4,
       [](EventManagerTest& t) {
         t.bus.RemoveEventListener(kId, t.probes[1]->D());
         t.bus.RemoveEventListener(kId, t.probes[2]->D());
       },
       {4, 1}, {4, 1}},
      {"adds a new one", 3,
       [](EventManagerTest& t) {
         if (t.probes.size() == 4) t.Add(5);
       },
       {4, 3, 2, 1}, {5, 4, 3, 2, 1}},
      {"removes itself and adds itself again", 3,
       [](EventManagerTest& t) {
         t.bus.RemoveEventListener(kId, t.probes[2]->D());
         t.bus.AddEventListener(kId, t.probes[2]->D());
       },
       {4, 3, 2, 1}, {3, 4, 2, 1}},
      {"removes all", 3, [](EventManagerTest& t) { t.bus.RemoveAllEventListener(kId); }, {4, 3}, {}},
      {"removes all, then adds one", 3,
       [](EventManagerTest& t) {
         t.bus.RemoveAllEventListener(kId);
         t.bus.AddEventListener(kId, t.probes[0]->D());
       },
       {4, 3}, {1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The bus is shared by the cases, so its list is emptied before the old probes are destroyed.
    bus.RemoveAllEventListener(kId);
    probes.clear();
    log.clear();
    for (int i = 1; i <= 4; ++i) Add(i);
    bool acted = false;
    // The actor is a 1-based id. The flag limits the change to the first dispatch; the second then
    // shows its lasting effect.
    probes[c.actor - 1]->action = [&] {
      if (acted) return;
      acted = true;
      c.act(*this);
    };
    bus.NotifyEvent(kId);
    EXPECT_EQ(log, c.first);
    log.clear();
    bus.NotifyEvent(kId);
    EXPECT_EQ(log, c.second);
  }
}

// Random adds, removes and dispatches against the plain list the bus
// describes (append unless an equal one is there, remove the last equal one,
// call last-added first), over enough listeners to grow the lookup index and
// with colliding identities (one target, many keys; many targets, one key).
TEST_F(EventManagerTest, MatchesAPlainListUnderRandomAddsAndRemoves) {
  // Sized once and never grown, because the delegates hold pointers to the elements.
  std::vector<Plain> targets(24);
  auto delegate = [&](int n, std::vector<int>* calls) {
    // Splits n from 0 to 71 into 24 targets and 3 keys: n = 50 gives target 2 with key 2. Equal n
    // always gives an equal delegate, so a freshly built one can remove an older one.
    Plain* t = &targets[static_cast<std::size_t>(n % 24)];
    const auto key = static_cast<std::uintptr_t>(n / 24);
    return Delegate::Keyed(t, key, [calls, n](const EventArgs&) { calls->push_back(n); });
  };
  std::vector<int> model;
  std::vector<int> calls;
  std::uint32_t seed = 12345;
  // A fixed seed and wrapping unsigned arithmetic repeat the same steps on every run. The low 8
  // bits are dropped because they cycle quickly in a generator of this kind.
  auto next = [&seed](std::uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % n;
  };
  for (int step = 0; step < 4000; ++step) {
    const int n = static_cast<int>(next(72));
    // Two in five steps add, two remove and one dispatches, so the list neither fills up nor stays
    // empty.
    switch (next(5)) {
      case 0:
      case 1:
        bus.AddEventListener(kId, delegate(n, &calls));
        if (std::find(model.begin(), model.end(), n) == model.end()) model.push_back(n);
        break;
      case 2:
      case 3:
        bus.RemoveEventListener(kId, delegate(n, &calls));
        // The base of a reverse iterator lies one past its element, so it is advanced once first.
        // With {5, 8} and the iterator on 8, base() is the end and next(it).base() is 8.
        if (auto it = std::find(model.rbegin(), model.rend(), n); it != model.rend())
          model.erase(std::next(it).base());
        break;
      default: {
        calls.clear();
        bus.NotifyEvent(kId);
        const std::vector<int> expected(model.rbegin(), model.rend());
        ASSERT_EQ(calls, expected) << "step " << step;
      }
    }
    ASSERT_EQ(bus.ListenerCount(kId), model.size()) << "step " << step;
  }
}

// The outer walk logs 3 and 2, the inner one runs fully and logs 3 and 1, then the outer one
// resumes with 1. Listener 2 is missing from the inner walk because it was removed just before.
TEST_F(EventManagerTest, NestedDispatchOfTheSameIdCompletesFirst) {
  Add(1);
  Probe& p2 = Add(2);
  Add(3);
  int depth = 0;
  p2.action = [&] {
    if (depth++ == 0) {
      bus.RemoveEventListener(kId, p2.D());  // removal inside, before the inner walk
      bus.NotifyEvent(kId);
    }
  };
  bus.NotifyEvent(kId);
  EXPECT_EQ(log, (std::vector<int>{3, 2, 3, 1, 1}));
  EXPECT_EQ(bus.ListenerCount(kId), 2u);
}

TEST_F(EventManagerTest, DestroyedOwnerNeverRuns) {
  Add(1);
  Add(2);
  probes[0].reset();  // listener 1 goes away without removing itself
  bus.NotifyEvent(kId);
  EXPECT_EQ(log, (std::vector<int>{2}));
  EXPECT_EQ(bus.ListenerCount(kId), 1u);
}

TEST_F(EventManagerTest, OwnerDestroyedDuringDispatchIsNotCalled) {
  Add(1);
  Probe& p2 = Add(2);
  // Listener 2 runs first and destroys listener 1, the next in line, so the walk must check the
  // owner right before each call.
  p2.action = [&] { probes[0].reset(); };
  bus.NotifyEvent(kId);
  EXPECT_EQ(log, (std::vector<int>{2}));
}

// The second probe has the same address and method as the dead one, so by target and method alone
// it would pass for a duplicate. The add must still register it, and the dead entry must not run.
TEST_F(EventManagerTest, NewObjectAtADeadOwnersAddressCanRegister) {
  alignas(Probe) unsigned char storage[sizeof(Probe)];
  auto* first = new (storage) Probe(1, &log);
  bus.AddEventListener(kId, first->D());
  first->~Probe();
  auto* second = new (storage) Probe(2, &log);  // same address, same method
  bus.AddEventListener(kId, second->D());
  bus.NotifyEvent(kId);
  EXPECT_EQ(log, (std::vector<int>{2}));
  second->~Probe();
}

TEST_F(EventManagerTest, GlobalReceiverRunsAfterListenersAlsoWithoutList) {
  Add(1);
  std::vector<int> ids;
  bus.eventReceiver = [&](int id, const EventArgs&) {
    ids.push_back(id);
    // Negative ids mark the receiver's entries, so one log shows that it runs after the listeners.
    log.push_back(-id);
  };
  bus.NotifyEvent(kId);
  bus.NotifyEvent(99);
  EXPECT_EQ(log, (std::vector<int>{1, -kId, -99}));
  EXPECT_FALSE(bus.IsHasEventListener(99));
}

TEST_F(EventManagerTest, ThrowingListenerEndsDispatchAndLeavesBusUsable) {
  Add(1);
  Probe& p2 = Add(2);
  Add(3);
  // The removal comes before the throw, so the second dispatch checks two things: the removal
  // held, and the bus did not stay stuck in its dispatching state.
  p2.action = [&] {
    bus.RemoveEventListener(kId, p2.D());
    throw std::runtime_error("boom");
  };
  EXPECT_THROW(bus.NotifyEvent(kId), std::runtime_error);
  EXPECT_EQ(log, (std::vector<int>{3, 2}));
  log.clear();
  bus.NotifyEvent(kId);
  EXPECT_EQ(log, (std::vector<int>{3, 1}));
}

TEST_F(EventManagerTest, ArgumentsAreReadByPositionAndType) {
  int got = -1;
  bool wrongTypeIsNull = false, missingIsNull = false;
  Plain owner;
  bus.AddEventListener(EventDefine::LOGIN_STATE, Delegate::Keyed(&owner, 0, [&](const EventArgs& a) {
                         got = ZVK::EventArgOr<int>(a, 0, -1);
                         wrongTypeIsNull = ZVK::EventArg<std::string>(a, 0) == nullptr;
                         missingIsNull = ZVK::EventArg<int>(a, 1) == nullptr;
                       }));
  bus.Notify(EventDefine::LOGIN_STATE, 3);
  EXPECT_EQ(got, 3);
  EXPECT_TRUE(wrongTypeIsNull);
  EXPECT_TRUE(missingIsNull);

  std::string text;
  // Same owner and key as the listener above, but under another id: duplicates count within one
  // id.
  bus.AddEventListener(EventDefine::LoadingProgressText, Delegate::Keyed(&owner, 0, [&](const EventArgs& a) {
                         text = ZVK::EventArgOr<std::string>(a, 0, "?");
                       }));
  // Passed as a string literal and read back as std::string.
  bus.Notify(EventDefine::LoadingProgressText, "下载中");
  EXPECT_EQ(text, "下载中");
}

TEST_F(EventManagerTest, NothingRunsWhenNotPlaying) {
  Add(1);
  ZVK::ApplicationUtils::IsPlaying = false;
  bus.NotifyEvent(kId);
  // The flag is shared by the whole process, so it is set back at once; otherwise later tests
  // would dispatch nothing.
  ZVK::ApplicationUtils::IsPlaying = true;
  EXPECT_TRUE(log.empty());
}

TEST(EventManagerSingleton, OneBusForTheProcess) {
  EXPECT_EQ(&EventManager::Instance(), &EventManager::Instance());
}

TEST(EventDefineIds, NumbersOtherSubsystemsRelyOn) {
  EXPECT_EQ(EventDefine::LOGIN_STATE, 50);
  EXPECT_EQ(EventDefine::LoadingProgress, 100);
  EXPECT_EQ(EventDefine::ScreenRotate, 800001);
  // Two names with one number are one event to the bus: a listener added under either name hears
  // both.
  EXPECT_EQ(EventDefine::GetUIRoleModelRT, EventDefine::CloseUIRoleModelRT);
  EXPECT_EQ(EventDefine::FriendWaitForCheckFriendsList, EventDefine::FriendBlockFriendsList);
  EXPECT_EQ(EventDefine::ChangePlayerIcon, 2999002);
}

}  // namespace
