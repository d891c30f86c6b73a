#pragma once
// The screen adaptation's questions to the native tool library and its
// answers: whether the screen has a notch and how deep the safe area is.
// Installed once by InstallGameServices.
#include <vector>

#include "engine/core/Hook.h"

[[nodiscard]] std::vector<engine::HookToken> InstallDeviceHooks();
