#pragma once
// Joins the map items' kind models to the city scene: adding and removing
// items for collects and boxes, the collect queue beside the scene manager,
// and the models' hooks that reach the queue and the characters. The tokens
// undo it; the world scene's wiring holds them while the scene lives.
#include <vector>

#include "engine/core/Hook.h"

class CitySceneManager;
class CollectManager;

namespace citykinds {
// The collect queue of the current world scene, added to the scene manager's
// object the first time it is asked for; none without a scene manager.
CollectManager* Queue();
// Installed once by app/; every hook reads the current scene manager.
std::vector<engine::HookToken> Install();
}  // namespace citykinds
