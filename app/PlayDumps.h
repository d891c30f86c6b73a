#pragma once
// Scenario state dumps of play: "play" gives each map item of the current map
// by instance id (item id, taken by the collect queue, the screen point of its
// centre), the selected item and each character's work, so a scenario can wait for a chop to
// start or a tree to fall.
#include <vector>

#include "engine/core/Hook.h"

[[nodiscard]] std::vector<engine::HookToken> RegisterPlayDumps();
