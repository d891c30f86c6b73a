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

  // Seconds of logo time. Frame times come as floats, and a sum of them
  // drifts below the true total (80 frames of 50 ms add up to 3.9999974 s in
  // single precision), so the sum is kept in double and the marks are met
  // within a microsecond: a frame that reaches a mark acts on it.
  double timer = 0.0;
  bool is_audio_playa = false;
};

}  // namespace ZVK
