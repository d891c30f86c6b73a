#pragma once
// Hosts the city: builds it after the scene loads, starts the world music,
// opens the main screen and ticks the city every frame.
#include "framework/states/IState.h"

namespace ZVK {

class WorldState : public IState {
 public:
  std::string GetSceneName() override { return "World"; }
  void DoLevelBefore(StateDefine preType, const StateParam& objParam) override;
  void DoLevelWasLoaded(int level) override;
  void DoLevelAfter() override;
  bool DoStart(StateDefine preType) override;
  void DoUpdate(int _delta_time) override;
  void DoLateUpdate() override;
};

}  // namespace ZVK
