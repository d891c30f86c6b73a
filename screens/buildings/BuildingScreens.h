#pragma once
// Installs the building screens (their panel hooks by UI id) and the quests'
// check of which building screen is open; app/ keeps the tokens.
#include <vector>

#include "engine/core/Hook.h"

[[nodiscard]] std::vector<engine::HookToken> InstallBuildingScreens();
