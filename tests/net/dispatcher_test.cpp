// Handler registration and dispatch by message id.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/device/Log.h"
#include "net/client/SocketDispatcher.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Handler = SocketDispatcher::OnActionHandler;

// Each handler leaves one string in calls, so a single comparison checks who ran, in what order
// and with what payload. A and B add the payload size: Bytes(3) gives "A3", a dispatch without a
// payload "A0".
struct Recorder {
  std::vector<std::string> calls;
  void A(const Bytes& b) { calls.push_back("A" + std::to_string(b.size())); }
  void B(const Bytes& b) { calls.push_back("B" + std::to_string(b.size())); }
  void C(const Bytes&) { calls.push_back("C"); }
};

class Dispatcher : public ::testing::Test {
 protected:
  // The handler lists are static and shared by every test in the process, so each test starts by
  // emptying them; a leftover handler would change counts and calls.
  void SetUp() override { SocketDispatcher::Clear(); }
  // Registered handlers point at r, which dies with the fixture, so the lists must be emptied
  // before that.
  void TearDown() override { SocketDispatcher::Clear(); }
  Recorder r;
};

TEST_F(Dispatcher, HandlersRunInRegistrationOrder) {
  SocketDispatcher::AddEventListener(7, Handler(&r, &Recorder::A));
  SocketDispatcher::AddEventListener(7, Handler(&r, &Recorder::B));
  // Sits under another id and must stay silent: a "C" in calls would mean that ids mix.
  SocketDispatcher::AddEventListener(8, Handler(&r, &Recorder::C));
  SocketDispatcher::Dispatch(7, Bytes(3));
  EXPECT_EQ(r.calls, (std::vector<std::string>{"A3", "B3"}));
}

TEST_F(Dispatcher, SameHandlerTwiceIsCalledTwice) {
  SocketDispatcher::AddEventListener(7, Handler(&r, &Recorder::A));
  SocketDispatcher::AddEventListener(7, Handler(&r, &Recorder::A));
  SocketDispatcher::Dispatch(7);
  EXPECT_EQ(r.calls.size(), 2u);
  // A freshly built Handler matches the registered one, because target and method are compared,
  // not the object itself. One of the two entries stays, so the next dispatch takes the count from
  // 2 to 3.
  SocketDispatcher::RemoveEventListener(7, Handler(&r, &Recorder::A));  // removes one
  SocketDispatcher::Dispatch(7);
  EXPECT_EQ(r.calls.size(), 3u);
}

TEST_F(Dispatcher, RemovingWhatWasNeverAddedChangesNothing) {
  SocketDispatcher::AddEventListener(7, Handler(&r, &Recorder::A));
  // Three near misses: another method, an id without handlers, and another target. None may take
  // the one real entry.
  SocketDispatcher::RemoveEventListener(7, Handler(&r, &Recorder::B));
  SocketDispatcher::RemoveEventListener(9, Handler(&r, &Recorder::A));
  Recorder other;
  SocketDispatcher::RemoveEventListener(7, Handler(&other, &Recorder::A));  // same method, other target
  EXPECT_EQ(SocketDispatcher::HandlerCount(7), 1u);
}

TEST_F(Dispatcher, RemovingTheLastHandlerDropsLaterMessages) {
  SocketDispatcher::AddEventListener(7, Handler(&r, &Recorder::A));
  SocketDispatcher::RemoveEventListener(7, Handler(&r, &Recorder::A));
  EXPECT_EQ(SocketDispatcher::HandlerCount(7), 0u);
  SocketDispatcher::Dispatch(7, Bytes(1));
  EXPECT_TRUE(r.calls.empty());
}

TEST_F(Dispatcher, HandlerAddedDuringDispatchRunsForTheSameMessage) {
  const Handler late(&r, &Recorder::B);
  // A lambda cannot be compared, so Keyed gives it an identity made of the target and a number.
  // The list grows while it is being walked, and the new entry at its end is still reached.
  SocketDispatcher::AddEventListener(7, Handler::Keyed(&r, 1, [&](const Bytes&) {
    r.calls.push_back("adder");
    SocketDispatcher::AddEventListener(7, late);
  }));
  SocketDispatcher::Dispatch(7);
  EXPECT_EQ(r.calls, (std::vector<std::string>{"adder", "B0"}));
}

TEST_F(Dispatcher, HandlerRemovingItselfMakesTheNextOneSkipThisMessage) {
  const Handler self = Handler::Keyed(&r, 2, [&](const Bytes&) {
    r.calls.push_back("self");
    // The empty body does not matter here: the same target and key 2 are enough to find the
    // running handler.
    SocketDispatcher::RemoveEventListener(7, Handler::Keyed(&r, 2, [](const Bytes&) {}));
  });
  SocketDispatcher::AddEventListener(7, self);
  SocketDispatcher::AddEventListener(7, Handler(&r, &Recorder::A));
  SocketDispatcher::AddEventListener(7, Handler(&r, &Recorder::B));
  // The list is self, A, B. Once self is gone, A moves from position 1 to 0 while the walk goes on
  // to position 1, now B, so A misses this message.
  SocketDispatcher::Dispatch(7);
  EXPECT_EQ(r.calls, (std::vector<std::string>{"self", "B0"}));
  r.calls.clear();
  SocketDispatcher::Dispatch(7);
  EXPECT_EQ(r.calls, (std::vector<std::string>{"A0", "B0"}));
}

TEST_F(Dispatcher, FailingHandlerEndsThisMessageOnly) {
  engine::LogCapture log;
  SocketDispatcher::AddEventListener(7, Handler::Keyed(&r, 3, [](const Bytes&) { throw std::runtime_error("boom"); }));
  SocketDispatcher::AddEventListener(7, Handler(&r, &Recorder::A));
  // The exception does not leave Dispatch: its text goes to the error log, and A, next in the
  // list, is not reached.
  SocketDispatcher::Dispatch(7);
  EXPECT_TRUE(r.calls.empty());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "boom"));
  SocketDispatcher::AddEventListener(8, Handler(&r, &Recorder::C));
  SocketDispatcher::Dispatch(8);
  EXPECT_EQ(r.calls, (std::vector<std::string>{"C"}));
}

// A handler that takes itself off the lists (by removal, or by clearing
// them all) still runs to its end on what it captured; it is freed once the
// dispatch returns (the sanitizers see a use after free otherwise).
TEST_F(Dispatcher, HandlerDroppedWhileRunningFinishesOnWhatItCaptured) {
  // Lambdas without captures convert to plain function pointers, so both ways fit one table and
  // share the loop body.
  const struct {
    const char* name;
    void (*drop)(const Handler&);
  } ways[] = {
      {"removes itself", [](const Handler& h) { SocketDispatcher::RemoveEventListener(7, h); }},
      {"clears every list", [](const Handler&) { SocketDispatcher::Clear(); }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    r.calls.clear();
    const auto drop = way.drop;
    const std::string note(64, 'n');  // long enough to live on the heap
    // Built before registration, since the handler needs something equal to itself to capture and
    // hand to drop.
    const Handler key = Handler::Keyed(&r, 4, [](const Bytes&) {});
    // Everything but this is captured by value, so reading note after drop(key) reads the
    // closure's own storage, which must still exist then.
    SocketDispatcher::AddEventListener(7, Handler::Keyed(&r, 4, [this, drop, key, note](const Bytes&) {
      drop(key);
      r.calls.push_back(note.substr(0, 2));
    }));
    SocketDispatcher::Dispatch(7);
    EXPECT_EQ(r.calls, (std::vector<std::string>{"nn"}));
    EXPECT_EQ(SocketDispatcher::HandlerCount(7), 0u);
  }
}

// An owner destroyed without removing its handler: later messages skip it
// (the sanitizers see a use after free otherwise) and still reach the rest.
TEST_F(Dispatcher, HandlerOfADestroyedOwnerIsSkipped) {
  // Unlike Recorder, this type derives from ZVK::EventOwner. The name is 40 characters long so
  // that On would touch freed heap memory if it ran after the owner's end.
  struct Owner : ZVK::EventOwner {
    std::vector<std::string>* out = nullptr;
    std::string name = std::string(40, 'o');
    void On(const Bytes&) { out->push_back(name.substr(0, 1)); }
  };
  auto owner = std::make_unique<Owner>();
  owner->out = &r.calls;
  SocketDispatcher::AddEventListener(7, Handler(owner.get(), &Owner::On));
  SocketDispatcher::AddEventListener(7, Handler(&r, &Recorder::C));
  SocketDispatcher::Dispatch(7);
  // The handler is deliberately left registered. The first dispatch gave "o" and "C"; the second
  // may add only "C".
  owner.reset();
  SocketDispatcher::Dispatch(7);
  EXPECT_EQ(r.calls, (std::vector<std::string>{"o", "C", "C"}));
}

}  // namespace
