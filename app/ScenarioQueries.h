#pragma once
// What scenarios ask of the town: where a tap selects a map item ("tap item")
// and what is moving ("until still": the camera, a panel's tween). Installed
// for the run's length.
#include <vector>

#include "engine/core/Hook.h"

class ScenarioQueries {
 public:
  ScenarioQueries();

 private:
  std::vector<engine::HookToken> tokens_;
};
