/*
 * Runs the frame as a fixed sequence of phases, each a list of hooks kept sorted by order, and
 * passes reset, pause, focus and quit events to lists of their own. All of it shares one state
 * object, whose current phase tells whether a frame is running and where a newly added hook must
 * go. Step drives the phases; RunPhase calls the hooks and then takes in those added meanwhile.
 */
#include "engine/core/Runtime.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "engine/core/Time.h"
#include "engine/device/Log.h"
#include "engine/device/Preferences.h"

namespace engine {
namespace {

struct Hook {
  Runtime::HookId id;
  int order;
  std::function<void()> fn;
};

template <class F>
struct Listener {
  Runtime::HookId id;
  F fn;
};

struct RuntimeState {
  std::array<std::vector<Hook>, static_cast<std::size_t>(FramePhase::Count)> phases;
  std::vector<Hook> resets;
  std::vector<Listener<std::function<void(bool)>>> pause, focus;
  std::vector<Hook> quit;
  // One counter serves every kind of hook, so an id names a single hook across all lists. The
  // first id is 1, which leaves 0 to mean refused.
  Runtime::HookId lastId = 0;
  FramePhase current = FramePhase::None;
  // Scaled time not yet used up by fixed steps, carried from frame to frame.
  double fixedAccumulator = 0;
  // Hooks added to the phase that is running: inserting into its list would
  // move the function being called, so they join when the phase ends.
  std::vector<std::pair<FramePhase, Hook>> addedWhileRunning;
};

// Built on first call, so hooks can be registered during static initialisation of other files.
RuntimeState& S() {
  static RuntimeState s;
  return s;
}

void AddSorted(std::vector<Hook>& list, Hook h) {
  // upper_bound lands after entries of equal order, which keeps them in the order added: a new 0
  // in a list of 0, 0, 5 goes to index 2.
  auto it = std::upper_bound(list.begin(), list.end(), h.order,
                             [](int order, const Hook& other) { return order < other.order; });
  list.insert(it, std::move(h));
}

void RunPhase(FramePhase phase) {
  auto& s = S();
  s.current = phase;
  auto& list = s.phases[static_cast<std::size_t>(phase)];
  // Hooks are registered at start-up; index access keeps a hook added meanwhile safe.
  for (std::size_t i = 0; i < list.size(); ++i) list[i].fn();
  // A hook added during its own phase first runs the next time that phase does; for FixedUpdate
  // that can be the next step of the same frame.
  if (!s.addedWhileRunning.empty()) {
    auto added = std::move(s.addedWhileRunning);
    s.addedWhileRunning.clear();
    for (auto& [p, h] : added) AddSorted(s.phases[static_cast<std::size_t>(p)], std::move(h));
  }
}

}  // namespace

void Runtime::Step(float dt) {
  auto& s = S();
  // A nested call would overwrite the current phase and spend the fixed time of the frame already
  // running.
  if (s.current != FramePhase::None) {
    Log(LogLevel::Error, "Runtime::Step called from inside a frame; ignored");
    return;
  }
  Time::Internal::BeginFrame(dt);

  // As many fixed steps as the scaled time owes.
  s.fixedAccumulator += Time::deltaTime();
  // With a fixed step of 0.02, a scaled 0.05 runs two steps and leaves 0.01 for the next frame.
  // The small tolerance still grants a step when rounding leaves the sum just short.
  const double fixedDt = Time::fixedDeltaTime();
  while (s.fixedAccumulator + 1e-7 >= fixedDt) {
    s.fixedAccumulator -= fixedDt;
    Time::Internal::BeginFixedStep();
    RunPhase(FramePhase::FixedUpdate);
    Time::Internal::EndFixedStep();
  }

  RunPhase(FramePhase::Input);
  RunPhase(FramePhase::SceneLoads);
  RunPhase(FramePhase::Start);
  RunPhase(FramePhase::Update);
  RunPhase(FramePhase::Routines);
  RunPhase(FramePhase::LateUpdate);
  RunPhase(FramePhase::Render);
  RunPhase(FramePhase::EndOfFrameRoutines);
  RunPhase(FramePhase::DeferredDestroy);
  s.current = FramePhase::None;
}

void Runtime::Reset() {
  auto& s = S();
  // The hooks run before time is cleared, and they stay registered for later resets.
  for (std::size_t i = 0; i < s.resets.size(); ++i) s.resets[i].fn();
  s.fixedAccumulator = 0;
  s.current = FramePhase::None;
  Time::Internal::Reset();
}

Runtime::HookId Runtime::AddPhaseHook(FramePhase phase, std::function<void()> fn, int order) {
  // None lies after Count, so this refuses both; neither has a list to index.
  if (phase >= FramePhase::Count) return 0;
  HookId id = ++S().lastId;
  if (S().current == phase)
    S().addedWhileRunning.emplace_back(phase, Hook{id, order, std::move(fn)});
  else
    AddSorted(S().phases[static_cast<std::size_t>(phase)], {id, order, std::move(fn)});
  return id;
}

void Runtime::RemovePhaseHook(HookId id) {
  // Searches every list because the id does not tell its kind; an unknown id, or 0, removes
  // nothing.
  auto& s = S();
  for (auto& list : s.phases) std::erase_if(list, [id](const Hook& h) { return h.id == id; });
  std::erase_if(s.addedWhileRunning, [id](const auto& h) { return h.second.id == id; });
  std::erase_if(s.resets, [id](const Hook& h) { return h.id == id; });
  std::erase_if(s.pause, [id](const auto& h) { return h.id == id; });
  std::erase_if(s.focus, [id](const auto& h) { return h.id == id; });
  std::erase_if(s.quit, [id](const auto& h) { return h.id == id; });
}

Runtime::HookId Runtime::AddResetHook(std::function<void()> fn, int order) {
  HookId id = ++S().lastId;
  AddSorted(S().resets, {id, order, std::move(fn)});
  return id;
}

Runtime::HookId Runtime::AddPauseHook(std::function<void(bool)> fn) {
  HookId id = ++S().lastId;
  S().pause.push_back({id, std::move(fn)});
  return id;
}

Runtime::HookId Runtime::AddFocusHook(std::function<void(bool)> fn) {
  HookId id = ++S().lastId;
  S().focus.push_back({id, std::move(fn)});
  return id;
}

Runtime::HookId Runtime::AddQuitHook(std::function<void()> fn, int order) {
  HookId id = ++S().lastId;
  AddSorted(S().quit, {id, order, std::move(fn)});
  return id;
}

void Runtime::SendApplicationPause(bool paused) {
  auto& l = S().pause;
  for (std::size_t i = 0; i < l.size(); ++i) l[i].fn(paused);
}

void Runtime::SendApplicationFocus(bool focused) {
  auto& l = S().focus;
  for (std::size_t i = 0; i < l.size(); ++i) l[i].fn(focused);
}

void Runtime::SendApplicationQuit() {
  auto& l = S().quit;
  for (std::size_t i = 0; i < l.size(); ++i) l[i].fn();
  // Saved last, so preferences changed by the quit hooks are included.
  Preferences::SaveIfChanged();
}

FramePhase Runtime::CurrentPhase() { return S().current; }
bool Runtime::InFrame() { return S().current != FramePhase::None; }

}  // namespace engine
