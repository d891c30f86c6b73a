#pragma once
// The login scene's state: a numbered step machine driven by event 50, with
// loading progress on event 100, from the first-run copy to the world state.
#include <functional>
#include <limits>
#include <set>
#include <string>

#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "framework/core/EventManager.h"
#include "framework/states/IState.h"

namespace ZVK {

class LoginState : public IState, public EventOwner {
 public:
  std::string GetSceneName() override { return "Login"; }
  void DoLevelBefore(StateDefine preType, const StateParam& objParam) override;
  void DoLevelWasLoaded(int level) override;
  void DoLevelAfter() override;
  bool DoStart(StateDefine preType) override;
  bool DoExit(StateDefine nextType) override;

  // Event 50: runs the step given as the first argument.
  void State(const EventArgs& args);
  // Full restart: tears everything down and boots from "Start" again.
  void Destory();

  engine::Ref<engine::SceneObject> resUpdateMono;
  engine::Ref<engine::SceneObject> networkMono;
  engine::RoutineHandle frameCor;
  int state = -1;
  float startTime = std::numeric_limits<float>::max();
  std::string deviceID;

 private:
  // One function per step; each owns the work of its row.
  void Step0_CopyStreamingAssets();
  void Step1_UpdateCheck();
  void Step2_Connect();
  void Step3_RequestBaseData();
  void Step4_RequestDetailData();
  void Step5_RequestItemData();
  void Step6_RequestTaskData();
  void Step7_RequestSceneData();
  void Step8_RequestDeleteData();
  void Step9_ClearNotice();
  void Step18_InitPlayerData();
  void Step19_WarmUpAndEnterWorld();
  void Step20_AntiAddiction();
  void Step99_RestartPrompt();

  // Maps asked for in this login: a map whose reply did not count as
  // received is not asked for again, so the download always ends.
  std::set<int> askedSceneMaps;
  std::set<int> askedDeleteMaps;

  static void Progress(int percent);
  // Calls the action once, on the next frame, on the global routine runner.
  static engine::RoutineHandle RunNextFrameOnce(std::function<void()> action);
  static void NextStep(int step);
  EventManager::EventDelegate Listener();
};

}  // namespace ZVK
