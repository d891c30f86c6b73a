#pragma once
// The overhead widgets' component types for templates, and the item scene
// hook they answer (the point tip of a target the camera moved to).
#include <vector>

#include "engine/core/Hook.h"

namespace overhead {

void RegisterComponents();
// Keep the tokens while the city runs; dropping them restores the previous hooks.
[[nodiscard]] std::vector<engine::HookToken> Install();

}  // namespace overhead
