#pragma once
// Helpers shared by the store's sources.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/routine/Routine.h"
#include "framework/core/ApplicationUtils.h"
#include "framework/core/RoutineRunner.h"
#include "playerdata/store/RecordKind.h"

namespace playerdata::internal {

// Runs the action once at the end of the current frame on the persistent
// routine runner. Empty while the game is not in play.
inline engine::RoutineHandle EndOfFrame(std::function<void()> action) {
  if (!ZVK::ApplicationUtils::IsPlaying) return {};
  ZVK::RoutineRunner* runner = ZVK::RoutineRunner::Instance();
  if (runner == nullptr) return {};
  return ZVK::BehaviourExtensions::EndOfFrame(runner, std::move(action));
}

// A handle counts as pending only while its routine still runs: a routine
// ended by a reset of the engine must not block the next scheduling.
inline bool Pending(engine::RoutineHandle h) { return h && engine::RoutineScheduler::IsRunning(h); }

inline void Stop(engine::RoutineHandle& h) {
  if (h) ZVK::RoutineRunner::Stop(h);
  h = {};
}

// Sums that stay inside the 32-bit range instead of wrapping.
inline int ClampAdd(int a, long long b) {
  long long s = static_cast<long long>(a) + b;
  if (s > INT_MAX) return INT_MAX;
  if (s < INT_MIN) return INT_MIN;
  return static_cast<int>(s);
}

}  // namespace playerdata::internal
