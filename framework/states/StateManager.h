#pragma once
// Registry of the application states and dispatcher of the active state's
// per-frame calls. The stepwise move between states is StateTransform's.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "framework/Singleton.h"
#include "framework/states/IState.h"

namespace ZVK {

class StateManager : public Singleton<StateManager> {
 public:
  using StateDefine = ZVK::StateDefine;

  StateManager();
  ~StateManager();
  StateManager(const StateManager&) = delete;
  StateManager& operator=(const StateManager&) = delete;

  // Registers the game's states and the scene-loaded hook, once.
  void Register();
  void Register(StateDefine type, std::shared_ptr<IState> st);
  void UnRegister(StateDefine type);
  bool IsHasState(StateDefine nextType) const;
  IState* GetState(StateDefine type) const;
  StateDefine GetStateType() const { return m_curStateType; }
  StateDefine GetPreStateType() const { return preStateType; }
  IState* GetActiveState() const { return activeState.get(); }
  std::string GetSceneName(StateDefine stateDefine) const;
  void SetActiveState(StateDefine nextType);

  // Transition steps (StateTransform).
  void DoStateExit(StateDefine nextType);
  void DoLevelBefore(const StateParam& objParam);
  void DoStateUpdateLoad();
  void DoLevelAfter();
  void DoStateStart();
  void OnLevelWasLoaded(int level);

  // Per frame (application object).
  void Update(int _delta_time);
  void LateUpdate();
  void FixedUpdate();
  void OnGUI();

  // Restart path: exits the current state, empties the registry and unhooks.
  void Clear();

  bool IsPauseUpdate() const { return is_pause_update; }
  void SetPauseUpdate(bool pause) { is_pause_update = pause; }
  bool IsRegistered() const { return isRegister; }

  static bool IsMenuState();
  static bool IsGameState();
  static bool IsBattleState();
  static bool IsAfterLoginState();

 private:
  void HookSceneLoaded();
  void UnhookSceneLoaded();

  std::shared_ptr<IState> activeState;
  std::map<StateDefine, std::shared_ptr<IState>> stateList;
  StateDefine preStateType = STATE_NONE;
  StateDefine m_curStateType = STATE_NONE;
  bool is_pause_update = false;
  bool isRegister = false;
  std::uint64_t sceneLoadedHook = 0;
  bool hooked = false;
};

}  // namespace ZVK
