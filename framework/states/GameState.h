/*
 * Declares two states that override the level callbacks and the exit, and leave start and the
 * per-frame calls at the defaults of IState.
 */
#pragma once
// Registered states that no transition of the game ever targets.
#include "framework/states/IState.h"

namespace ZVK {

class GameState : public IState {
 public:
  std::string GetSceneName() override { return ""; }
  void DoLevelBefore(StateDefine preType, const StateParam& objParam) override;
  void DoLevelWasLoaded(int level) override;
  void DoLevelAfter() override;
  bool DoExit(StateDefine nextType) override;
};

// Unlike GameState, it opens the loading screen on entry and exit and takes the progress to 100
// instead of 60.
class GameEndState : public IState {
 public:
  std::string GetSceneName() override { return "World"; }
  void DoLevelBefore(StateDefine preType, const StateParam& objParam) override;
  void DoLevelWasLoaded(int level) override;
  void DoLevelAfter() override;
  bool DoExit(StateDefine nextType) override;
};

}  // namespace ZVK
