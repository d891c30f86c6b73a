/*
 * Keeps a single replayer callback in a function-local static and forwards each run to it.
 */
#include "engine/render/FrameReplay.h"

#include <utility>

namespace engine {

namespace {
FrameReplay::Replayer& Current() {
  static FrameReplay::Replayer r;
  return r;
}
}  // namespace

// Installing an empty Replayer uninstalls: Run then returns nullopt.
FrameReplay::Replayer FrameReplay::Install(Replayer replayer) { return std::exchange(Current(), std::move(replayer)); }

std::optional<ReplayTimes> FrameReplay::Run(const DrawList& list, int frames) {
  if (!Current() || frames < 1) return std::nullopt;
  return Current()(list, frames);
}

}  // namespace engine
