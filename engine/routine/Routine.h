#pragma once
// Timed routines as C++20 coroutines. A routine runs on a host (every Component
// is one), resumes after what it awaits, and ends when the host is destroyed
// or its object deactivated.
//
//   engine::Routine Blink(Lamp* lamp) {
//     for (;;) {
//       co_await engine::WaitSeconds{0.5f};
//       lamp->Toggle();
//     }
//   }
//   host->StartRoutine(Blink(this));
//
// Awaitables: WaitSeconds (scaled time), WaitRealSeconds, NextFrame,
// WaitFrameEnd, WaitTrue / WaitFalse (checked once per frame), a
// std::shared_ptr<AsyncOperation> (until done), another Routine (runs it on
// the same host, until it ends). Every wait but the end of frame resumes at the
// earliest in the next frame's routine phase. Starting a routine runs it at
// once up to its first wait.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/AsyncOperation.h"

namespace engine {

class RoutineHost;
class RoutineScheduler;
class Routine;

namespace detail {

struct RoutineAccess;

enum class WaitKind : std::uint8_t {
  None,        // runnable
  NextFrame,
  Seconds,     // scaled time reaches `until`
  Realtime,    // realtime reaches `until`
  EndOfFrame,
  Until,       // predicate true
  While,       // predicate false
  Operation,   // async operation done
  Child,       // child routine ended
};

struct RoutinePromise;

struct RoutineState {
  WaitKind wait = WaitKind::None;
  std::int64_t frame = 0;  // frame the wait began (or the end-of-frame it targets)
  double until = 0;
  std::function<bool()> predicate;
  AsyncOperationPtr operation;
  RoutinePromise* child = nullptr;
};

struct RoutinePromise {
  RoutineState state;
  RoutinePromise* parent = nullptr;
  RoutineHost* host = nullptr;
  std::uint64_t id = 0;
  std::size_t slot = 0;  // index in the scheduler's list, so ending one is constant time
  bool finished = false;
  bool running = false;  // inside resume()
  bool stop = false;     // stop requested while running

  Routine get_return_object();
  std::suspend_always initial_suspend() noexcept { return {}; }
  std::suspend_always final_suspend() noexcept {
    finished = true;
    return {};
  }
  void return_void() noexcept {}
  void unhandled_exception();
};

}  // namespace detail

// The return type of a routine function. Move-only; an unstarted routine
// destroys its coroutine when dropped.
class Routine {
 public:
  using promise_type = detail::RoutinePromise;
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Drop();
      h_ = o.h_;
      o.h_ = nullptr;
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Drop(); }

  explicit operator bool() const { return static_cast<bool>(h_); }

  // co_await otherRoutine: the child runs on the awaiting routine's host.
  bool await_ready() const noexcept { return !h_; }
  bool await_suspend(std::coroutine_handle<detail::RoutinePromise> parent);
  void await_resume() const noexcept {}

  Handle Release() {
    Handle h = h_;
    h_ = nullptr;
    return h;
  }

 private:
  void Drop() {
    if (h_) h_.destroy();
    h_ = nullptr;
  }
  Handle h_;
};

inline Routine detail::RoutinePromise::get_return_object() {
  return Routine(std::coroutine_handle<RoutinePromise>::from_promise(*this));
}

// Names a running routine, only to stop it. Empty (false) when nothing started.
struct RoutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(RoutineHandle a, RoutineHandle b) { return a.id == b.id; }
  friend bool operator!=(RoutineHandle a, RoutineHandle b) { return a.id != b.id; }
};

namespace detail {
// Base of the awaitables: records the wait on the routine and suspends.
struct WaitBase {
  bool await_ready() const noexcept { return false; }
  void await_resume() const noexcept {}
};
}  // namespace detail

struct WaitSeconds : detail::WaitBase {
  float seconds = 0;
  explicit WaitSeconds(float s) : seconds(s) {}
  void await_suspend(std::coroutine_handle<detail::RoutinePromise> h) const;
};

struct WaitRealSeconds : detail::WaitBase {
  float seconds = 0;
  explicit WaitRealSeconds(float s) : seconds(s) {}
  void await_suspend(std::coroutine_handle<detail::RoutinePromise> h) const;
};

struct NextFrame : detail::WaitBase {
  void await_suspend(std::coroutine_handle<detail::RoutinePromise> h) const;
};

struct WaitFrameEnd : detail::WaitBase {
  void await_suspend(std::coroutine_handle<detail::RoutinePromise> h) const;
};

struct WaitTrue : detail::WaitBase {
  std::function<bool()> predicate;
  explicit WaitTrue(std::function<bool()> p) : predicate(std::move(p)) {}
  void await_suspend(std::coroutine_handle<detail::RoutinePromise> h);
};

struct WaitFalse : detail::WaitBase {
  std::function<bool()> predicate;
  explicit WaitFalse(std::function<bool()> p) : predicate(std::move(p)) {}
  void await_suspend(std::coroutine_handle<detail::RoutinePromise> h);
};

struct WaitDone : detail::WaitBase {
  AsyncOperationPtr operation;
  explicit WaitDone(AsyncOperationPtr op) : operation(std::move(op)) {}
  void await_suspend(std::coroutine_handle<detail::RoutinePromise> h);
};

// co_await someAsyncOperationPtr;
inline WaitDone operator co_await(AsyncOperationPtr op) { return WaitDone(std::move(op)); }
template <class Op>
  requires std::is_base_of_v<AsyncOperation, Op> && (!std::is_same_v<Op, AsyncOperation>)
inline WaitDone operator co_await(std::shared_ptr<Op> op) {
  return WaitDone(std::static_pointer_cast<AsyncOperation>(std::move(op)));
}

// What owns routines. Component derives from it (and refuses to start
// routines while inactive). No virtual functions: it adds four bytes.
class RoutineHost {
 public:
  RoutineHost() = default;
  RoutineHost(const RoutineHost&) = delete;
  RoutineHost& operator=(const RoutineHost&) = delete;

  // Runs the routine at once up to its first wait.
  RoutineHandle StartRoutine(Routine routine);
  // Ends the routine (and the routines it awaits). Safe from inside it.
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();
  int RunningRoutineCount() const { return liveRoutines_; }

 protected:
  ~RoutineHost();

 private:
  friend class RoutineScheduler;
  friend struct detail::RoutineAccess;
  int liveRoutines_ = 0;
};

// Runs the routines in the frame; the runtime drives it.
class RoutineScheduler {
 public:
  // Routines whose wait is over, in the order they were started.
  static void RunRoutines();
  static void RunEndOfFrame();
  static std::size_t RunningCount();
  static bool IsRunning(RoutineHandle handle);
  // Stops every routine of every host.
  static void Clear();
};

}  // namespace engine
