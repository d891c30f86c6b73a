#pragma once
// The answers of the higher subsystems to the hooks of the lower ones (tips,
// panels, the reward popup, the social screens). Everything is installed
// while a GameHooks lives; main keeps one for the whole run.
#include <vector>

#include "engine/core/Hook.h"

class GameHooks {
 public:
  GameHooks();
  GameHooks(const GameHooks&) = delete;
  GameHooks& operator=(const GameHooks&) = delete;

 private:
  std::vector<engine::HookToken> tokens;
};
