/*
 * Keeps one object per registered state in a map and forwards calls to the one held in
 * activeState. StateTransform drives a change of state through DoStateExit, SetActiveState,
 * DoLevelBefore, DoStateUpdateLoad, DoLevelAfter and DoStateStart, in that order, while a hook on
 * the engine's scene-loaded signal feeds OnLevelWasLoaded. DoUpdate, DoLateUpdate and
 * DoFixedUpdate are held back while a transition runs; DoGUI is not. The forwarders copy the
 * shared pointer first, so a state that is unregistered or replaced during its own call stays
 * alive until it returns.
 */
#include "framework/states/StateManager.h"

#include "engine/device/Log.h"
#include "engine/scene/SceneManager.h"
#include "framework/states/GameState.h"
#include "framework/states/LoginState.h"
#include "framework/states/LogoState.h"
#include "framework/states/StateTransform.h"
#include "framework/states/WorldState.h"

namespace ZVK {

std::string StateDefineName(StateDefine s) {
  switch (s) {
    case STATE_NONE: return "STATE_NONE";
    case STATE_LOGO: return "STATE_LOGO";
    case STATE_LOGIN: return "STATE_LOGIN";
    case TAG_GAME_STATE_START: return "TAG_GAME_STATE_START";
    case STATE_TUTORIAL: return "STATE_TUTORIAL";
    case STATE_PRACTICE: return "STATE_PRACTICE";
    case STATE_WORLD: return "STATE_WORLD";
    case TAG_BATTLE_STATE_START: return "TAG_BATTLE_STATE_START";
    case STATE_GAME: return "STATE_GAME";
    case END_GAME: return "END_GAME";
    case TAG_BATTLE_STATE_END: return "TAG_BATTLE_STATE_END";
    case TAG_GAME_START_END: return "TAG_GAME_START_END";
    case STATE_FARM: return "STATE_FARM";
  }
  // A value without a case is printed as its number, so a log line still identifies it.
  return std::to_string(static_cast<int>(s));
}

StateManager::StateManager() { Register(); }

// The process is ending: the engine's signals may already be gone, so no unhooking here.
StateManager::~StateManager() = default;

void StateManager::Register() {
  // Clear resets this flag so that a restart can register again; any other repeat call would swap
  // the state objects for fresh ones.
  if (isRegister) return;
  isRegister = true;
  Register(STATE_LOGO, std::make_shared<LogoState>());
  Register(STATE_LOGIN, std::make_shared<LoginState>());
  Register(STATE_WORLD, std::make_shared<WorldState>());
  Register(STATE_GAME, std::make_shared<GameState>());
  Register(END_GAME, std::make_shared<GameEndState>());
  HookSceneLoaded();
}

void StateManager::Register(StateDefine type, std::shared_ptr<IState> st) {
  if (type <= 0 || !st) return;
  // emplace leaves an existing entry alone, so the old one is erased first and the latest
  // registration wins. If the replaced state is active, activeState keeps it alive.
  stateList.erase(type);
  stateList.emplace(type, std::move(st));
}

void StateManager::UnRegister(StateDefine type) {
  if (type > 0) stateList.erase(type);
}

bool StateManager::IsHasState(StateDefine nextType) const { return stateList.count(nextType) != 0; }

IState* StateManager::GetState(StateDefine type) const {
  auto it = stateList.find(type);
  return it == stateList.end() ? nullptr : it->second.get();
}

std::string StateManager::GetSceneName(StateDefine stateDefine) const {
  auto it = stateList.find(stateDefine);
  if (it == stateList.end()) {
    engine::Debug::LogError("状态没有注册场景：stateDefine=" + StateDefineName(stateDefine));
    return "";
  }
  return it->second->GetSceneName();
}

void StateManager::SetActiveState(StateDefine nextType) {
  auto it = stateList.find(nextType);
  // An unregistered type changes nothing: the former state object stays active.
  if (it == stateList.end()) return;
  activeState = it->second;
  m_curStateType = nextType;
}

void StateManager::DoStateExit(StateDefine nextType) {
  // The old type is saved before it is cleared, because DoLevelBefore and DoStart later receive it
  // as the previous state. While DoExit runs, GetStateType therefore returns STATE_NONE.
  preStateType = m_curStateType;
  m_curStateType = STATE_NONE;
  // Keep the state alive through its own exit even if it clears the registry.
  auto st = activeState;
  if (st) st->DoExit(nextType);
}

void StateManager::DoLevelBefore(const StateParam& objParam) {
  if (auto st = activeState) st->DoLevelBefore(preStateType, objParam);
}

void StateManager::DoStateUpdateLoad() {
  if (auto st = activeState) st->DoUpdateLoad();
}

void StateManager::DoLevelAfter() {
  if (auto st = activeState) st->DoLevelAfter();
}

void StateManager::DoStateStart() {
  if (auto st = activeState) st->DoStart(preStateType);
}

void StateManager::OnLevelWasLoaded(int level) {
  if (auto st = activeState) st->DoLevelWasLoaded(level);
}

void StateManager::Update(int _delta_time) {
  // The transition advances even while updates are paused. Its last step clears the transform
  // flag, so an unpaused state gets its first DoUpdate in that same call.
  StateTransform::Instance().Update();
  if (is_pause_update) return;
  if (auto st = activeState; st && !StateTransform::IsTransform()) st->DoUpdate(_delta_time);
}

void StateManager::LateUpdate() {
  if (auto st = activeState; st && !StateTransform::IsTransform()) st->DoLateUpdate();
}

void StateManager::FixedUpdate() {
  if (auto st = activeState; st && !StateTransform::IsTransform()) st->DoFixedUpdate();
}

void StateManager::OnGUI() {
  if (auto st = activeState) st->DoGUI();
}

void StateManager::Clear() {
  // A transition left running would refuse the next boot's first request.
  StateTransform::Instance().Cancel();
  isRegister = false;
  // The exiting state is given its own type as the next one. This call also writes preStateType,
  // so the reset to STATE_NONE has to come after it.
  DoStateExit(m_curStateType);
  stateList.clear();
  preStateType = STATE_NONE;
  activeState.reset();
  UnhookSceneLoaded();
}

bool StateManager::IsMenuState() { return Instance().m_curStateType == STATE_WORLD; }
bool StateManager::IsGameState() {
  int t = Instance().m_curStateType;
  // Both ends count: 4 and 10 are inside, while 11 is not, although IsAfterLoginState accepts it.
  return t >= 4 && t <= 10;
}
bool StateManager::IsBattleState() {
  int t = Instance().m_curStateType;
  return t == 8 || t == 9;
}
bool StateManager::IsAfterLoginState() { return Instance().m_curStateType > 3; }

void StateManager::HookSceneLoaded() {
  // A second connection would report each loaded scene twice, and only the last handle would be
  // kept for disconnecting.
  if (hooked) return;
  hooked = true;
  sceneLoadedHook = engine::SceneManager::sceneLoaded.Connect(
      [this](const std::string& name) { OnLevelWasLoaded(engine::SceneManager::BuildIndexOf(name)); });
}

void StateManager::UnhookSceneLoaded() {
  if (!hooked) return;
  hooked = false;
  engine::SceneManager::sceneLoaded.Disconnect(sceneLoadedHook);
}

}  // namespace ZVK
