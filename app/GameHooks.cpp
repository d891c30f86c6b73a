#include "app/GameHooks.h"

#include "quests/reward/UIReward.h"

GameHooks::GameHooks() {
  tokens.push_back(UIReward::RegisterScreen());
}
