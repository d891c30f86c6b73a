#pragma once
// Routines of the asset layer that must outlive scene changes (bundle loads,
// built-in loads, the first-run copy) run on the persistent routine runner.
#include <functional>

#include "engine/routine/Routine.h"

namespace ZVK {

class PersistentRoutines {
 public:
  // Starts the routine (it runs at once up to its first wait).
  static engine::RoutineHandle Run(engine::Routine routine);
  static void Stop(engine::RoutineHandle handle);
  // Calls action at the end of the current frame.
  static engine::RoutineHandle EndOfFrame(std::function<void()> action);
};

}  // namespace ZVK
