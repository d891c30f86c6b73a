#pragma once
// Shows the logo, plays its sound at 0.3 s and moves on to login at 4 s.
#include "framework/states/IState.h"

namespace ZVK {

class LogoState : public IState {
 public:
  std::string GetSceneName() override { return "Logo"; }
  void DoLevelWasLoaded(int level) override;
  void DoLevelAfter() override;
  bool DoStart(StateDefine preType) override;
  void DoUpdate(int _delta_time) override;
  void NextState() {}

  float timer = 0.0f;
  bool is_audio_playa = false;
};

}  // namespace ZVK
