/*
 * Wraps callbacks in coroutines and starts them on a host component. The lambdas in the unnamed
 * namespace are the shapes: wait once, or loop by time or by frame, with an action or with a
 * predicate that can end the loop. RoutineRunner puts routines on its singleton and only while the
 * application is playing, whereas BehaviourExtensions goes through Start, which needs a live host
 * from the caller. DelayAction is such a host and passes itself.
 */
#include "framework/core/RoutineRunner.h"

#include "engine/device/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "framework/core/ApplicationUtils.h"
#include "framework/core/GameRandom.h"

namespace ZVK {

ENGINE_REGISTER_COMPONENT(RoutineRunner)
ENGINE_REGISTER_COMPONENT(DelayAction)
ENGINE_REGISTER_COMPONENT(RoutineHolder)

namespace {

// Coroutine lambdas rather than functions: clang 14 cannot emit coroutine
// functions under UBSan with coverage; lambdas are fine.
const auto DelayRoutine = [](float time, Action action) -> engine::Routine {
  // The callback is a by-value parameter, so the coroutine frame owns it across the wait; a
  // reference could dangle once the caller returns.
  co_await engine::WaitSeconds{time};
  if (action) action();
};

const auto RandomDelayRoutine = [](float time1, float time2, Action action) -> engine::Routine {
  // One draw for the single wait, while RandomLoopUntilRoutine draws anew in each round.
  co_await engine::WaitSeconds{GameRandom::Range(time1, time2)};
  if (action) action();
};

const auto LoopUntilRoutine = [](float time, Predicate func) -> engine::Routine {
  for (;;) {
    // The wait precedes the call, so nothing runs at the start: with time 0.5 and a predicate that
    // is true on its third call, the routine ends after about 1.5 seconds.
    co_await engine::WaitSeconds{time};
    if (!func || func()) co_return;
  }
};

const auto RandomLoopUntilRoutine = [](float time1, float time2, Predicate func) -> engine::Routine {
  for (;;) {
    co_await engine::WaitSeconds{GameRandom::Range(time1, time2)};
    if (!func || func()) co_return;
  }
};

// The loop has no exit of its own; stopping its handle or the end of its host finishes it.
const auto LoopRoutine = [](float time, Action action) -> engine::Routine {
  for (;;) {
    co_await engine::WaitSeconds{time};
    if (action) action();
  }
};

const auto FrameUntilRoutine = [](Predicate func) -> engine::Routine {
  for (;;) {
    co_await engine::NextFrame{};
    if (!func || func()) co_return;
  }
};

const auto FrameRoutine = [](Action action) -> engine::Routine {
  for (;;) {
    co_await engine::NextFrame{};
    if (action) action();
  }
};

const auto EndOfFrameRoutine = [](Action action) -> engine::Routine {
  co_await engine::WaitFrameEnd{};
  if (action) action();
};

engine::RoutineHandle Start(engine::Component* host, engine::Routine routine) {
  if (host == nullptr || host->IsDestroyed()) {
    engine::Debug::LogError("BehaviourExtensions: no live host to run the routine on");
    return {};
  }
  return host->StartRoutine(std::move(routine));
}

}  // namespace

// ---- RoutineRunner

engine::RoutineHandle RoutineRunner::Run(engine::Routine routine) {
  // Tested before Instance(), so the singleton is not asked for outside play.
  if (!ApplicationUtils::IsPlaying) return {};
  RoutineRunner* runner = Instance();
  if (runner == nullptr) return {};
  return runner->StartRoutine(std::move(routine));
}

void RoutineRunner::Stop(engine::RoutineHandle handle) {
  if (!ApplicationUtils::IsPlaying || !handle) return;
  // Asked first, so a late stop does not go through Instance() for routines that are already gone.
  if (!HasInstance()) return;  // its routines ended with it
  Instance()->StopRoutine(handle);
}

engine::RoutineHandle RoutineRunner::Delay(float time, Action action) {
  // Run tests IsPlaying too; testing here as well avoids building a coroutine that would not be
  // started.
  if (!ApplicationUtils::IsPlaying || !action) return {};
  return Run(DelayRoutine(time, std::move(action)));
}

engine::RoutineHandle RoutineRunner::DelayOneFrame(Action action) {
  if (!ApplicationUtils::IsPlaying || !action) return {};
  return Run(EndOfFrameRoutine(std::move(action)));
}

// ---- BehaviourExtensions

engine::RoutineHandle BehaviourExtensions::Delay(engine::Component* host, float time, Action action) {
  // This comes before any look at the host: Delay(nullptr, 0, a) still calls a, while
  // Delay(nullptr, 0.5f, a) logs an error. The empty handle therefore does not mean that the
  // action was not run.
  if (time <= 0) {
    if (action) action();
    return {};
  }
  if (!action) return {};
  return Start(host, DelayRoutine(time, std::move(action)));
}

// There is no shortcut for short times here: even a range of 0 to 0 goes through a routine and
// needs a live host.
engine::RoutineHandle BehaviourExtensions::Delay(engine::Component* host, float time1, float time2, Action action) {
  if (!action) return {};
  return Start(host, RandomDelayRoutine(time1, time2, std::move(action)));
}

engine::RoutineHandle BehaviourExtensions::Loop(engine::Component* host, float time, Predicate func) {
  if (!func) return {};
  return Start(host, LoopUntilRoutine(time, std::move(func)));
}

// A bool as third argument selects this overload and a float the random-wait one; an int converts
// to both equally well and does not compile.
engine::RoutineHandle BehaviourExtensions::Loop(engine::Component* host, float time, bool runImeadiately,
                                                Predicate func) {
  if (!func) return {};
  // The same func is moved into the loop afterwards, so state it changed in this call carries
  // over. With time 2 and a func that stays false, the calls come at about 0, 2 and 4 seconds.
  if (runImeadiately && func()) return {};
  return Loop(host, time, std::move(func));
}

engine::RoutineHandle BehaviourExtensions::Loop(engine::Component* host, float time1, float time2, Predicate func) {
  if (!func) return {};
  return Start(host, RandomLoopUntilRoutine(time1, time2, std::move(func)));
}

engine::RoutineHandle BehaviourExtensions::Loop(engine::Component* host, float time, Action action) {
  if (!action) return {};
  return Start(host, LoopRoutine(time, std::move(action)));
}

engine::RoutineHandle BehaviourExtensions::Frame(engine::Component* host, Predicate func) {
  if (!func) return {};
  return Start(host, FrameUntilRoutine(std::move(func)));
}

engine::RoutineHandle BehaviourExtensions::Frame(engine::Component* host, Action action) {
  if (!action) return {};
  return Start(host, FrameRoutine(std::move(action)));
}

engine::RoutineHandle BehaviourExtensions::EndOfFrame(engine::Component* host, Action action) {
  if (!action) return {};
  return Start(host, EndOfFrameRoutine(std::move(action)));
}

// ---- DelayAction

engine::RoutineHandle DelayAction::Run(float time, Action action) {
  return BehaviourExtensions::Delay(this, time, std::move(action));
}

DelayAction* DelayAction::Run(engine::SceneObject& target, float time, Action action) {
  // A reused component keeps its earlier delays running beside the new one. With time <= 0 the
  // component is still added, and the action has run before this returns.
  DelayAction* d = target.Locate<DelayAction>();
  if (d == nullptr) d = target.AddComponent<DelayAction>();
  if (d != nullptr) d->Run(time, std::move(action));
  return d;
}

}  // namespace ZVK
