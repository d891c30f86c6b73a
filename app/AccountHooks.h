#pragma once
// The account screens' side of the composition: the login, anti-addiction
// and settings screens, their window components, and the hooks that join
// them to the login hub, the gate and the application object.
#include <vector>

#include "engine/core/Hook.h"

void RegisterAccountComponents();
std::vector<engine::HookToken> InstallAccountHooks();
