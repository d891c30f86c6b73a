/*
 * Drives C++20 coroutines from the frame loop. An awaitable's await_suspend notes in the promise
 * what the routine waits for; RunRoutines and RunEndOfFrame later resume those whose wait is over.
 * Register puts a routine into the shared list and id map, and Finish takes it out and destroys
 * its frame. A new routine, started or awaited, runs at once up to its first wait. Nothing here
 * locks, so all calls belong on one thread.
 */
#include "engine/routine/Routine.h"

#include <unordered_map>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/device/Log.h"

namespace engine {

struct detail::RoutineAccess {
  static int& Live(RoutineHost& h) { return h.liveRoutines_; }
};

namespace {

using detail::RoutinePromise;
using detail::WaitKind;
using Handle = std::coroutine_handle<RoutinePromise>;

struct SchedulerState {
  std::vector<RoutinePromise*> list;  // start order; null where one ended
  std::unordered_map<std::uint64_t, RoutinePromise*> byId;
  // Ids start at 1 and are not reused, so an old handle finds nothing; 0 means not registered.
  std::uint64_t lastId = 0;
  std::int64_t endOfFrameDone = -1;  // frame whose end-of-frame pass has begun
  std::size_t ended = 0;             // null slots in list
  bool passRunning = false;
};

void InstallHooks();

SchedulerState& S() {
  static SchedulerState s;
  // Hooks are installed once, on first use. InstallHooks must not lead back into S(), as
  // re-entering a static's initialiser is undefined.
  static bool installed = (InstallHooks(), true);
  (void)installed;
  return s;
}

void Finish(RoutinePromise* p);

// The old wait is cleared before resuming, because the routine writes its next one while it runs.
// Callers must not touch p afterwards: it may have been destroyed.
void Resume(RoutinePromise* p) {
  auto& st = p->state;
  st.wait = WaitKind::None;
  st.predicate = nullptr;
  st.operation.reset();
  // While this is set, Finish only marks the routine, so a routine that stops itself does not free
  // the frame it is running in. The check after the resume then does the real ending.
  p->running = true;
  Handle::from_promise(*p).resume();
  p->running = false;
  if (p->finished || p->stop) Finish(p);
}

// Forgets the routine's id and host, so a host that goes away meanwhile is
// never touched again. Idempotent.
void Detach(RoutinePromise* p) {
  auto& s = S();
  if (p->id) s.byId.erase(p->id);
  p->id = 0;
  // The host pointer is cleared right after, so the count drops once even when Finish runs twice
  // for the same routine.
  if (p->host) --detail::RoutineAccess::Live(*p->host);
  p->host = nullptr;
}

// Ends a routine: its child first, then it, then wakes a parent waiting on it.
void Finish(RoutinePromise* p) {
  auto& s = S();
  if (p->running) {  // it is on the stack: destroy it when it next suspends
    if (!p->finished) p->stop = true;
    Detach(p);
    return;
  }
  if (RoutinePromise* child = p->state.child) {
    p->state.child = nullptr;
    // Cut first, so that the ending child does not try to wake this routine.
    child->parent = nullptr;
    Finish(child);
  }
  Detach(p);
  if (p->slot < s.list.size() && s.list[p->slot] == p) {
    // The slot is emptied and not erased, since a pass may be walking the list by index.
    s.list[p->slot] = nullptr;
    ++s.ended;
  }
  RoutinePromise* parent = p->parent;
  // Read now, because the promise lives inside the frame destroyed below.
  const bool completed = p->finished && !p->stop;
  p->parent = nullptr;
  Handle::from_promise(*p).destroy();

  if (parent && parent->state.wait == WaitKind::Child && parent->state.child == p) {
    parent->state.child = nullptr;
    // After a child that was stopped, the parent is not resumed here; with its wait cleared, the
    // next RunRoutines pass to reach it goes on with it.
    parent->state.wait = WaitKind::None;
    // A child that ended by itself wakes its parent in the same pass; inside the
    // parent's own co_await (a child that never suspended) the parent just goes on.
    if (completed && !parent->running && !parent->stop) Resume(parent);
  }
}

void Register(RoutinePromise* p, RoutineHost* host) {
  auto& s = S();
  p->host = host;
  p->id = ++s.lastId;
  ++detail::RoutineAccess::Live(*host);
  p->slot = s.list.size();
  s.list.push_back(p);
  s.byId.emplace(p->id, p);
}

// The frame test makes each wait last at least until a later frame: one begun in frame 10 can end
// in frame 11 at the earliest, even for zero seconds. A missing predicate or operation counts as
// fulfilled.
bool Ready(const RoutinePromise& p, std::int64_t frame) {
  const auto& st = p.state;
  switch (st.wait) {
    case WaitKind::None: return true;
    case WaitKind::NextFrame: return frame > st.frame;
    // A microsecond of slack: frame times arrive as float seconds.
    case WaitKind::Seconds: return frame > st.frame && Time::timeAsDouble() >= st.until - 1e-6;
    case WaitKind::Realtime: return frame > st.frame && Time::realtimeSinceStartupAsDouble() >= st.until - 1e-6;
    case WaitKind::Until: return frame > st.frame && (!st.predicate || st.predicate());
    case WaitKind::While: return frame > st.frame && (!st.predicate || !st.predicate());
    case WaitKind::Operation: return frame > st.frame && (!st.operation || st.operation->isDone());
    // Not decided here: RunEndOfFrame resumes the first kind, the child's Finish the second.
    case WaitKind::EndOfFrame:
    case WaitKind::Child: return false;
  }
  return false;
}

void Compact() {
  auto& s = S();
  // Moving entries during a pass would make its index skip routines, so the passes compact before
  // and after.
  if (s.passRunning || s.ended == 0) return;
  std::erase(s.list, nullptr);
  // Finish finds a routine by its slot, so the slots must follow the move.
  for (std::size_t i = 0; i < s.list.size(); ++i) s.list[i]->slot = i;
  s.ended = 0;
}

void InstallHooks() {
  Runtime::AddPhaseHook(FramePhase::Routines, [] { RoutineScheduler::RunRoutines(); });
  Runtime::AddPhaseHook(FramePhase::EndOfFrameRoutines, [] { RoutineScheduler::RunEndOfFrame(); });
  Runtime::AddResetHook([] { RoutineScheduler::Clear(); }, 10);
}

RoutinePromise& PromiseOf(std::coroutine_handle<RoutinePromise> h) { return h.promise(); }

}  // namespace

void detail::RoutinePromise::unhandled_exception() {
  std::string what = "unknown error";
  try {
    // Rethrows the current exception just to read its text. As nothing leaves this method, the
    // error ends this routine alone and the pass goes on.
    throw;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  Log(LogLevel::Error, "Routine ended by an error: " + what);
}

// ---- awaitables ----

void WaitSeconds::await_suspend(std::coroutine_handle<detail::RoutinePromise> h) const {
  auto& st = PromiseOf(h).state;
  st.wait = WaitKind::Seconds;
  st.frame = Time::frameCount();
  // Must use the same clock that Ready compares with for this kind of wait.
  st.until = Time::timeAsDouble() + seconds;
}

void WaitRealSeconds::await_suspend(std::coroutine_handle<detail::RoutinePromise> h) const {
  auto& st = PromiseOf(h).state;
  st.wait = WaitKind::Realtime;
  st.frame = Time::frameCount();
  st.until = Time::realtimeSinceStartupAsDouble() + seconds;
}

void NextFrame::await_suspend(std::coroutine_handle<detail::RoutinePromise> h) const {
  auto& st = PromiseOf(h).state;
  st.wait = WaitKind::NextFrame;
  st.frame = Time::frameCount();
}

void WaitFrameEnd::await_suspend(std::coroutine_handle<detail::RoutinePromise> h) const {
  auto& st = PromiseOf(h).state;
  st.wait = WaitKind::EndOfFrame;
  // This frame's end unless its end-of-frame pass has begun already.
  const std::int64_t frame = Time::frameCount();
  // In frame 7 this gives 7 before the end-of-frame pass and 8 once it has begun.
  st.frame = S().endOfFrameDone >= frame ? frame + 1 : frame;
}

void WaitTrue::await_suspend(std::coroutine_handle<detail::RoutinePromise> h) {
  auto& st = PromiseOf(h).state;
  st.wait = WaitKind::Until;
  st.frame = Time::frameCount();
  // Moved into the promise, which keeps it until the routine resumes.
  st.predicate = std::move(predicate);
}

void WaitFalse::await_suspend(std::coroutine_handle<detail::RoutinePromise> h) {
  auto& st = PromiseOf(h).state;
  st.wait = WaitKind::While;
  st.frame = Time::frameCount();
  st.predicate = std::move(predicate);
}

void WaitDone::await_suspend(std::coroutine_handle<detail::RoutinePromise> h) {
  auto& st = PromiseOf(h).state;
  st.wait = WaitKind::Operation;
  st.frame = Time::frameCount();
  st.operation = std::move(operation);
}

// Returning false lets the parent go on without suspending. From Release on, the child's frame
// belongs to the scheduler, or is destroyed here when there is no host.
bool Routine::await_suspend(std::coroutine_handle<detail::RoutinePromise> parentHandle) {
  RoutinePromise& parent = parentHandle.promise();
  Handle child = Release();
  RoutinePromise& c = child.promise();
  if (!parent.host) {  // not run by a host: nothing can drive the child
    child.destroy();
    return false;
  }
  Register(&c, parent.host);
  // These links must stand before the child runs: if it ends at once, Finish clears
  // parent.state.child, and the result below depends on that.
  c.parent = &parent;
  parent.state.wait = WaitKind::Child;
  parent.state.child = &c;
  Resume(&c);
  // A child that ended without waiting lets the parent go on at once.
  return parent.state.child != nullptr;
}

// ---- hosts ----

RoutineHost::~RoutineHost() { StopAllRoutines(); }

RoutineHandle RoutineHost::StartRoutine(Routine routine) {
  if (!routine) return {};
  Handle h = routine.Release();
  RoutinePromise* p = &h.promise();
  Register(p, this);
  // Copied before Resume, since the routine may end and be destroyed there. The handle returned
  // then simply matches nothing.
  RoutineHandle handle{p->id};
  Resume(p);
  return handle;
}

void RoutineHost::StopRoutine(RoutineHandle handle) {
  if (!handle) return;
  auto& s = S();
  auto it = s.byId.find(handle.id);
  // A handle that has ended or belongs to another host is ignored.
  if (it == s.byId.end() || it->second->host != this) return;
  Finish(it->second);
}

void RoutineHost::StopAllRoutines() {
  if (liveRoutines_ <= 0) return;
  auto& s = S();
  // Children go with their parents; stop top-level ones first, then leftovers.
  for (std::size_t i = 0; i < s.list.size() && liveRoutines_ > 0; ++i) {
    RoutinePromise* p = s.list[i];
    if (p && p->host == this && !p->parent && !p->stop) Finish(p);
  }
  // Catches children whose parent is on the stack: Finish only marked that parent and did not
  // reach its child.
  for (std::size_t i = 0; i < s.list.size() && liveRoutines_ > 0; ++i) {
    RoutinePromise* p = s.list[i];
    if (p && p->host == this && !p->stop) Finish(p);
  }
  Compact();
}

// ---- scheduler ----

void RoutineScheduler::RunRoutines() {
  auto& s = S();
  Compact();
  const std::int64_t frame = Time::frameCount();
  // Holds Compact back, even when a resumed routine stops others.
  s.passRunning = true;
  // Routines started during the pass land beyond n; they have already run to their first wait and
  // are looked at next frame.
  const std::size_t n = s.list.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Fetched by index each time, as a resumed routine may grow the list and move its storage.
    RoutinePromise* p = s.list[i];
    if (!p || p->running || p->stop || p->state.wait == WaitKind::Child || p->state.wait == WaitKind::EndOfFrame)
      continue;
    if (Ready(*p, frame)) Resume(p);
  }
  s.passRunning = false;
  Compact();
}

void RoutineScheduler::RunEndOfFrame() {
  auto& s = S();
  Compact();
  const std::int64_t frame = Time::frameCount();
  // Set before anything resumes: a routine that waits for the frame end again inside this pass
  // gets the next frame and is not run twice.
  s.endOfFrameDone = frame;
  s.passRunning = true;
  const std::size_t n = s.list.size();
  for (std::size_t i = 0; i < n; ++i) {
    RoutinePromise* p = s.list[i];
    if (!p || p->running || p->stop || p->state.wait != WaitKind::EndOfFrame) continue;
    if (p->state.frame <= frame) Resume(p);
  }
  s.passRunning = false;
  Compact();
}

// Counts awaited children as well as the routines that await them.
std::size_t RoutineScheduler::RunningCount() { return S().byId.size(); }

bool RoutineScheduler::IsRunning(RoutineHandle handle) { return handle && S().byId.count(handle.id) > 0; }

void RoutineScheduler::Clear() {
  auto& s = S();
  // Parents first, as each takes its waiting child along; the second loop ends what is left.
  for (std::size_t i = 0; i < s.list.size(); ++i)
    if (RoutinePromise* p = s.list[i]; p && !p->parent) Finish(p);
  for (std::size_t i = 0; i < s.list.size(); ++i)
    if (RoutinePromise* p = s.list[i]) Finish(p);
  Compact();
  // Otherwise a lower frame number after the reset would look as if its end had already passed.
  s.endOfFrameDone = -1;
}

}  // namespace engine
