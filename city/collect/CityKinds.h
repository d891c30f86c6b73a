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
// Adds the collect queue to the manager's object when it has none.
CollectManager* EnsureCollectManager(CitySceneManager& manager);
std::vector<engine::HookToken> Install(CitySceneManager& manager);
}  // namespace citykinds
