#pragma once
// The frame. Step(dt) runs, in this order:
//   fixed updates (as many fixed steps as the scaled time owes)
//   -> input -> finished scene loads and their signals
//   -> Start of components that have not started -> Updates -> routines
//   -> LateUpdates -> render -> end of frame (end-of-frame routines, then deferred destroys).
// Engine modules plug their work into the phases with AddPhaseHook.
#include <functional>

namespace engine {

enum class FramePhase {
  FixedUpdate,
  Input,
  SceneLoads,
  Start,
  Update,
  Routines,
  LateUpdate,
  Render,
  EndOfFrameRoutines,
  DeferredDestroy,
  Count,
  None,  // between frames
};

class Runtime {
 public:
  using HookId = int;

  // Runs one frame of dtSeconds real time. Refused (logged) from inside a frame.
  static void Step(float dtSeconds);

  // Tests: destroys every object, clears scenes, routines, time and requests.
  static void Reset();

  // Within a phase, hooks run by ascending order, then in the order added.
  static HookId AddPhaseHook(FramePhase phase, std::function<void()> fn, int order = 0);
  // Removes a hook of any kind by its id.
  static void RemovePhaseHook(HookId id);
  // Run by Reset, ascending order.
  static HookId AddResetHook(std::function<void()> fn, int order = 0);

  // Application events from the backend; forwarded to every live component.
  static HookId AddPauseHook(std::function<void(bool)> fn);
  static HookId AddFocusHook(std::function<void(bool)> fn);
  // Quit hooks run by ascending order; preferences are saved after them all.
  static HookId AddQuitHook(std::function<void()> fn, int order = 0);
  static void SendApplicationPause(bool paused);
  static void SendApplicationFocus(bool focused);
  // OnQuit to every component, then saves preferences. The backend
  // calls it once when it stops (after Application::Quit or the window closing).
  static void SendApplicationQuit();

  static FramePhase CurrentPhase();
  static bool InFrame();
};

}  // namespace engine
