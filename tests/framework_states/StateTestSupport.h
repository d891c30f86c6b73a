/*
 * Lets tests watch state changes through real scene loads. Scene files written to a temporary
 * folder are what the engine loads, Driver passes each frame's time to the state machine, and the
 * machine calls RecordingState. That state logs the calls and also reports its loading steps back
 * to StateTransform.
 */
#pragma once
// Helpers of the state tests: a headless engine over a scene folder of tiny
// scenes, a driver that feeds the state machine every frame, and a state
// that records what it was called with and when.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Time.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneManager.h"
#include "framework/states/AppManager.h"
#include "framework/states/StateManager.h"
#include "framework/states/StateTransform.h"

namespace statetest {

namespace fs = std::filesystem;

// The tag and process id keep test groups and parallel runs apart. A leftover folder of the same
// name is removed first, so no old scenes or saved settings survive.
inline fs::path MakeSceneFolder(const std::string& tag, const std::vector<std::string>& names) {
  fs::path dir = fs::temp_directory_path() / ("states_" + tag + "_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "Scenes");
  // Each scene gets one root object, "LoginRoot" for "Login". The name goes into the JSON
  // unescaped, so it must not contain quotes or backslashes. The temporary stream closes the file
  // at the end of the statement.
  for (const auto& n : names) std::ofstream(dir / "Scenes" / (n + ".json")) << R"({"objects":[{"name":")" << n << R"(Root"}]})";
  return dir;
}

// The headless engine over that folder, with the game's five build scenes.
inline void StartEngine(engine::HeadlessBackend& backend, const fs::path& dir) {
  engine::HeadlessConfig cfg;
  cfg.persistentFolder = dir / "persistent";
  cfg.sceneFolder = dir / "Scenes";
  backend.Init(cfg);
  engine::SceneManager::SetSceneFolder(dir / "Scenes");
  engine::SceneManager::SetBuildScenes({"Start", "Main", "Logo", "Login", "World"});
}

// Feeds StateManager::Update every frame, as the application object does.
class Driver : public engine::Component {
 public:
  void Update() override { ZVK::StateManager::Instance().Update(ZVK::AppManager::FrameMilliseconds(engine::Time::deltaTime())); }
};

inline Driver* StartDriver() {
  auto go = engine::SceneObject::Create("Driver");
  // Without this the driver would go with the first scene change and the state machine would no
  // longer be fed.
  engine::KeepAcrossScenes(*go);
  return go->AddComponent<Driver>();
}

// One logged call. What arg holds depends on the call: a state, a level or milliseconds, and 0
// where there is nothing to note.
struct Call {
  std::string what;
  std::int64_t frame;
  float time;
  int arg;
};

class RecordingState : public ZVK::IState {
 public:
  explicit RecordingState(std::string scene) : scene_(std::move(scene)) {}
  std::string GetSceneName() override { return scene_; }
  void DoLevelBefore(ZVK::StateDefine pre, const ZVK::StateParam&) override { Add("before", pre); }
  void DoUpdateLoad() override {
    Add("updateload");
    if (reportLoadInside) {
      // Cleared before reporting, so the load is reported from inside DoUpdateLoad once per
      // request, even if the report leads back here.
      reportLoadInside = false;
      ZVK::StateTransform::CompleteLoadScene(0);
    }
  }
  void DoLevelAfter() override {
    Add("after");
    ZVK::StateTransform::NotifyLoadOver();
  }
  void DoLevelWasLoaded(int level) override {
    Add("loaded", level);
    ZVK::StateTransform::CompleteLoadScene(level);
  }
  bool DoStart(ZVK::StateDefine pre) override {
    Add("start", pre);
    return true;
  }
  void DoUpdate(int ms) override { Add("update", ms); }
  void DoLateUpdate() override { Add("late"); }
  bool DoExit(ZVK::StateDefine next) override {
    Add("exit", next);
    // Notes which state the machine names while the old one is still leaving.
    seenTypeInExit = ZVK::StateManager::Instance().GetStateType();
    return true;
  }

  // Returns null if there was no such call. The pointer goes into calls and may dangle after the
  // next recorded call.
  const Call* First(const std::string& what) const {
    for (const auto& c : calls)
      if (c.what == what) return &c;
    return nullptr;
  }
  int Count(const std::string& what) const {
    int n = 0;
    for (const auto& c : calls) n += c.what == what;
    return n;
  }

  std::vector<Call> calls;
  bool reportLoadInside = false;
  ZVK::StateDefine seenTypeInExit = ZVK::STATE_NONE;

 private:
  void Add(const char* what, int arg = 0) { calls.push_back({what, engine::Time::frameCount(), engine::Time::time(), arg}); }
  std::string scene_;
};

}  // namespace statetest
