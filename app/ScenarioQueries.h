#pragma once
// What scenarios ask of the town: where a tap selects a map item or reaches
// a button of its lifted-item widget ("tap item"), where the ground some
// cells on lies ("move cells"), and what is moving ("until still": the
// camera, a panel's tween). Installed for the run's length.
#include <vector>

#include "engine/core/Hook.h"

class ScenarioQueries {
 public:
  ScenarioQueries();

 private:
  std::vector<engine::HookToken> tokens_;
};
