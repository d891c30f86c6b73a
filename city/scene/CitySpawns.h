#pragma once
// The random spawns' reach into the world scene: free cells of an area from
// the ground grid, and placing or removing a spawned copy on the current map.
// Installed by app/ for the whole run; each answers nothing without a scene.
#include <vector>

#include "engine/core/Hook.h"

namespace cityspawns {

[[nodiscard]] std::vector<engine::HookToken> Install();

}  // namespace cityspawns
