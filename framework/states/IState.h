#pragma once
// One application state: logo, login, world (and two that are never entered).
#include <any>
#include <string>

namespace ZVK {

enum StateDefine : int {
  STATE_NONE = 0,
  STATE_LOGO = 1,
  STATE_LOGIN = 2,
  TAG_GAME_STATE_START = 3,
  STATE_TUTORIAL = 4,
  STATE_PRACTICE = 5,
  STATE_WORLD = 6,
  TAG_BATTLE_STATE_START = 7,
  STATE_GAME = 8,
  END_GAME = 9,
  TAG_BATTLE_STATE_END = 10,
  TAG_GAME_START_END = 11,
  STATE_FARM = 12,
};

// The member's name, or its number when the value has no member.
std::string StateDefineName(StateDefine s);

// Parameter handed to the next state's DoLevelBefore; empty when none.
using StateParam = std::any;

class IState {
 public:
  virtual ~IState() = default;
  virtual std::string GetSceneName() = 0;
  virtual void DoLevelBefore(StateDefine preType, const StateParam& objParam) {}
  virtual void DoUpdateLoad() {}
  // After the scene is loaded and unused assets are unloaded; the state must
  // call StateTransform::NotifyLoadOver (now or later) to go on.
  virtual void DoLevelAfter() {}
  // The engine reported a loaded scene; the state calls CompleteLoadScene.
  virtual void DoLevelWasLoaded(int level) {}
  virtual bool DoStart(StateDefine preType) { return true; }
  virtual void DoFixedUpdate() {}
  virtual void DoUpdate(int _delta_time) {}
  virtual void DoLateUpdate() {}
  virtual void DoGUI() {}
  virtual bool DoExit(StateDefine nextType) { return true; }
};

}  // namespace ZVK
