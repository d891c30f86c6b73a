/*
 * Passes starts, stops and delayed actions straight on to RoutineRunner and keeps no state of its
 * own, so handles belong to that runner.
 */
#include "assets/core/PersistentRoutines.h"

#include "framework/core/RoutineRunner.h"

namespace ZVK {

engine::RoutineHandle PersistentRoutines::Run(engine::Routine routine) { return RoutineRunner::Run(std::move(routine)); }

void PersistentRoutines::Stop(engine::RoutineHandle handle) { RoutineRunner::Stop(handle); }

engine::RoutineHandle PersistentRoutines::EndOfFrame(std::function<void()> action) {
  return RoutineRunner::DelayOneFrame(std::move(action));
}

}  // namespace ZVK
