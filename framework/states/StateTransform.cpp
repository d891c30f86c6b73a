/*
 * Runs a change of state as a step machine: TransformState records the request, and each Update
 * call executes the current step. With type Nothing, call 1 leaves SceneTransformStart, call 2
 * swaps the states and call 3 requests the scene. LoadResource then repeats until the scene is
 * reported through CompleteLoadScene, the unload routine is done and the new state's DoLevelAfter
 * has called NotifyLoadOver. Three more calls pass the end step, start the state and clear
 * isTransform. The bits in action make one-time work run once per request, however often its step
 * repeats.
 */
#include "framework/states/StateTransform.h"

#include "engine/core/AsyncOperation.h"
#include "engine/routine/Routine.h"
#include "engine/scene/SceneManager.h"
#include "assets/core/AssetManager.h"
#include "framework/core/RoutineRunner.h"
#include "framework/states/StateManager.h"
#include "ui/panels/UITransitionsFade.h"

namespace ZVK {

void TransformEffect::NotifyInOver() { StateTransform::Instance().step = StateTransform::TransformStep::StateExit; }
void TransformEffect::NotifyOutOver() { StateTransform::Instance().step = StateTransform::TransformStep::StateStart; }

void FadeInOutEffect::DoInAction() {
  if (ui) ui->ActionIn();
}
void FadeInOutEffect::DoInUpdate() {
  if (!ui || ui->IsOver()) NotifyInOver();
}
void FadeInOutEffect::DoOutAction() {
  if (ui) ui->ActionOut();
}
void FadeInOutEffect::DoOutUpdate() {
  if (!ui || ui->IsOver()) NotifyOutOver();
}
void FadeInOutEffect::Destroy() {
  if (ui) ui->Close();
}

void StateTransform::TransformState(StateDefine _state, std::shared_ptr<BaseStateParam> _param) {
  TransformState(_state, Nothing, false, std::move(_param));
}

void StateTransform::TransformState(StateDefine _state, TransformType _type, bool _force,
                                    std::shared_ptr<BaseStateParam> _param) {
  // An unregistered state yields an empty name here, and the overload below then drops the
  // request.
  std::string scene = StateManager::Instance().GetSceneName(_state);
  StateParam param;
  if (_param) param = std::move(_param);
  TransformState(_state, scene, std::move(param), _type, _force);
}

void StateTransform::TransformState(StateDefine _state, const std::string& _scene, StateParam _param,
                                    TransformType _type, bool _force) {
  // An unforced request during a transition is dropped, not queued. A forced one starts over from
  // the first step with the action bits cleared.
  if (isTransform && !_force) return;
  if (!StateManager::Instance().IsHasState(_state)) return;
  isTransform = true;
  step = TransformStep::SceneTransformStart;
  action = 0;
  ++serial;
  nextState = _state;
  nextSceneName = _scene;
  next_param = std::move(_param);
  type = _type;
}

bool StateTransform::IsTransform() { return Instance().isTransform; }

bool StateTransform::CompleteLoadScene(int level) {
  Instance().gSceneWasLoaded = true;
  return true;
}

void StateTransform::NotifyLoadOver() { Instance().step = TransformStep::SceneTransformEnd; }

void StateTransform::Over() {
  if (effect) effect->Destroy();
  effect.reset();
  isTransform = false;
}

void StateTransform::Cancel() {
  Over();
  step = TransformStep::SceneTransformStart;
  action = 0;
  next_param.reset();
  nextState = STATE_NONE;
  gSceneWasLoaded = false;
  async.reset();
  // An unload routine still waiting belongs to the cancelled transition.
  ++serial;
}

std::string StateTransform::CheckSceneName() { return Instance().nextSceneName; }

// Zero until a load has been requested, then five times the operation's progress with no clamp:
// 0.5 gives 2.5. Once the unload routine has an operation of its own, that one is measured
// instead.
float StateTransform::LoadLevelProcess() const { return async ? async->progress() * 5.0f : 0.0f; }

void StateTransform::Update() {
  if (!isTransform) return;
  StateManager& states = StateManager::Instance();
  switch (step) {
    case TransformStep::SceneTransformStart:
      if (!(action & Action_SceneTransformStart)) {
        action |= Action_SceneTransformStart;
        step = TransformStep::StateExit;
        if (type == FadeInOut) effect = std::make_unique<FadeInOutEffect>();
        if (type != Nothing && effect) effect->DoInAction();
      }
      if (effect) effect->DoInUpdate();
      break;

    case TransformStep::StateExit:
      if (!(action & Action_StateExit)) {
        action |= Action_StateExit;
        // The exit goes to whatever activeState holds, so it must come before SetActiveState; the
        // other way round the new state would be told to exit.
        states.DoStateExit(nextState);
        states.SetActiveState(nextState);
        step = TransformStep::LoadResource;
      }
      break;

    case TransformStep::LoadResource: {
      loadRequestedThisCall = false;
      if (!(action & Action_LoadResource)) {
        action |= Action_LoadResource;
        StateParam param = std::move(next_param);
        next_param.reset();
        states.DoLevelBefore(param);
        // Cleared just before the request, so a scene that finished loading earlier cannot count
        // as this one.
        gSceneWasLoaded = false;
        AssetManager::Instance().LoadSceneBundle(nextSceneName);
        async = engine::SceneManager::LoadSceneAsync(nextSceneName);
        loadRequestedThisCall = true;
      }
      states.DoStateUpdateLoad();
      // A load reported inside the request itself still waits for the next
      // frame, like any other.
      if (!gSceneWasLoaded || loadRequestedThisCall) break;
      if (!(action & Action_UnLoadAsset)) {
        action |= Action_UnLoadAsset;
        StartUnloadRoutine();
      }
      // The unload routine sets Action_UnLoadSuccess some frames later. Action_OnLoad is set
      // before the call, so the state gets DoLevelAfter once even if it puts off NotifyLoadOver.
      if ((action & Action_UnLoadSuccess) && !(action & Action_OnLoad)) {
        action |= Action_OnLoad;
        states.DoLevelAfter();
      }
      break;
    }

    case TransformStep::SceneTransformEnd:
      if (!(action & Action_SceneTransformEnd)) {
        action |= Action_SceneTransformEnd;
        if (type == Nothing)
          step = TransformStep::StateStart;
        else if (effect)
          effect->DoOutAction();
      }
      // With an effect, the step stays here and polls once per frame until the effect calls
      // NotifyOutOver.
      if (effect) effect->DoOutUpdate();
      break;

    case TransformStep::StateStart:
      if (!(action & Action_StateStart)) {
        action |= Action_StateStart;
        // Set before calling into the state: a forced request made from DoStart sets its own step,
        // which a later assignment would overwrite.
        step = TransformStep::Over;
        states.DoStateStart();
      }
      break;

    case TransformStep::Over:
      if (effect) effect->Destroy();
      effect.reset();
      // Dropped one call after DoStart, so an unforced request made inside DoStart is still
      // refused.
      isTransform = false;
      break;
  }
}

namespace {
// Waits out the old scene's teardown, unloads what nothing references any
// more, then marks the transition's unload done.
engine::Routine UnloadRoutine(StateTransform* self, std::uint64_t id, std::uint64_t* serial, int* action,
                              std::shared_ptr<engine::AsyncOperation>* async) {
  co_await engine::WaitSeconds{0.15f};
  co_await engine::NextFrame{};
  auto op = AssetManager::Instance().UnloadUnusedAssets();
  // Without an operation there is nothing to wait for. Otherwise it is also stored in the
  // transition's async, so LoadLevelProcess follows the unload.
  if (op) {
    *async = op;
    co_await op;
  }
  // Memory is released as it goes; the frame the collector took stays.
  co_await engine::NextFrame{};
  co_await engine::NextFrame{};
  // If the routine was started for request 7 and serial has since become 8, the bit stays unset
  // and the newer transition waits for its own routine.
  if (*serial == id) *action |= StateTransform::Action_UnLoadSuccess;
  co_await engine::NextFrame{};
}
}  // namespace

// serial goes in twice: by value as this request's id and by address for the comparison at the
// end. The routine holds raw addresses of members, so this object must outlive it.
void StateTransform::StartUnloadRoutine() { RoutineRunner::Run(UnloadRoutine(this, serial, &serial, &action, &async)); }

}  // namespace ZVK
