#pragma once
// What play needs beyond the panels: the random spawns into the world scene,
// the task tip lines' reach into the map and the task list, and the first
// login's welcome. Installed by InstallGameServices for the whole run.
#include <vector>

#include "engine/core/Hook.h"

[[nodiscard]] std::vector<engine::HookToken> InstallPlayHooks();
