#pragma once
// Moves the application from one state to the next in steps of at least one
// frame each: effect start, exit of the old state, load of the new scene and
// its bundle, unload of unreferenced assets, effect end, start of the new state.
#include <cstdint>
#include <memory>
#include <string>

#include "framework/Singleton.h"
#include "framework/states/IState.h"

namespace engine {
class AsyncOperation;
}
class UITransitionsFade;

namespace ZVK {

// Base of transition parameters; no state of the game receives one.
class BaseStateParam {
 public:
  virtual ~BaseStateParam() = default;
};

class StateTransform;

class TransformEffect {
 public:
  virtual ~TransformEffect() = default;
  virtual void DoInAction() {}
  virtual void DoInUpdate() {}
  virtual void DoOutAction() {}
  virtual void DoOutUpdate() {}
  virtual void Destroy() {}
  void NotifyInOver();   // transition goes on to StateExit
  void NotifyOutOver();  // transition goes on to StateStart
};

// Full-screen fade; with no panel set both halves report done at once.
class FadeInOutEffect : public TransformEffect {
 public:
  // The fade panel, set by whoever creates the effect with one.
  ::UITransitionsFade* ui = nullptr;
  void DoInAction() override;
  void DoInUpdate() override;
  void DoOutAction() override;
  void DoOutUpdate() override;
  void Destroy() override;
};

class StateTransform : public Singleton<StateTransform> {
 public:
  enum TransformType { Nothing = 0, FadeInOut = 1 };
  enum class TransformStep { SceneTransformStart = 0, StateExit = 1, LoadResource = 2, SceneTransformEnd = 3, StateStart = 4, Over = 5 };

  static constexpr int Action_SceneTransformStart = 1;
  static constexpr int Action_StateExit = 2;
  static constexpr int Action_LoadResource = 4;
  static constexpr int Action_StateStart = 8;
  static constexpr int Action_SceneTransformEnd = 16;
  static constexpr int Action_UnLoadAsset = 1024;
  static constexpr int Action_UnLoadSuccess = 2048;
  static constexpr int Action_OnLoad = 4096;

  StateTransform() = default;
  StateTransform(const StateTransform&) = delete;
  StateTransform& operator=(const StateTransform&) = delete;

  // The request the game uses: no effect, not forced.
  void TransformState(StateDefine _state, std::shared_ptr<BaseStateParam> _param);
  void TransformState(StateDefine _state, TransformType _type, bool _force, std::shared_ptr<BaseStateParam> _param);
  void TransformState(StateDefine _state, const std::string& _scene, StateParam _param, TransformType _type, bool _force);

  // One step per call; StateManager::Update calls it before the states.
  void Update();

  static bool IsTransform();
  // States call these from DoLevelWasLoaded and DoLevelAfter.
  static bool CompleteLoadScene(int level);
  static void NotifyLoadOver();

  void NotifySceneTransformStart() { step = TransformStep::StateExit; }
  void NotifySceneTransformEnd() { step = TransformStep::StateStart; }
  void Over();
  // Ends a running transition where it stands (restart paths): nothing more
  // of it runs, and the next request is taken.
  void Cancel();
  StateDefine GetNextState() const { return isTransform ? nextState : STATE_NONE; }
  static std::string CheckSceneName();
  float LoadLevelProcess() const;
  void Init() { action = 0; }
  void StartLoadScene(const std::string& scene, int mode) {}

  TransformStep GetStep() const { return step; }
  int GetAction() const { return action; }
  TransformType GetTransformType() const { return type; }
  TransformEffect* GetEffect() const { return effect.get(); }
  void SetEffect(std::unique_ptr<TransformEffect> e) { effect = std::move(e); }

 private:
  friend class TransformEffect;
  void StartUnloadRoutine();

  TransformType type = Nothing;
  std::unique_ptr<TransformEffect> effect;
  TransformStep step = TransformStep::SceneTransformStart;
  int action = 0;
  StateParam next_param;
  StateDefine nextState = STATE_NONE;
  std::string nextSceneName;
  std::shared_ptr<engine::AsyncOperation> async;
  bool isTransform = false;
  bool gSceneWasLoaded = false;
  // Counts requests, so an unload routine left over from a transition that
  // was started over cannot mark the new one done.
  std::uint64_t serial = 0;
  // The frame's call that requested the scene: the unload never starts in it.
  bool loadRequestedThisCall = false;
};

}  // namespace ZVK
