#pragma once
// What play needs beyond the panels: the models' sounds to the audio front,
// the random spawns into the world scene, and the play-time checks of the
// anti-addiction rules. Installed by InstallGameServices for the whole run.
#include <vector>

#include "engine/core/Hook.h"

[[nodiscard]] std::vector<engine::HookToken> InstallPlayHooks();
