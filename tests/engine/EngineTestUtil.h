#pragma once
// Shared helpers of the engine tests: a fresh engine per test and a component
// that records its lifecycle calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace enginetest {

inline std::vector<std::string>& Events() {
  static std::vector<std::string> events;
  return events;
}

// Records "<tag>:<Hook>" for the lifecycle hooks (fixed steps left out).
class Recorder : public engine::Component {
 public:
  std::string tag = "r";
  void Awake() override { Add("Awake"); }
  void OnEnable() override { Add("OnEnable"); }
  void Start() override { Add("Start"); }
  void Update() override { Add("Update"); }
  void LateUpdate() override { Add("LateUpdate"); }
  void OnDisable() override { Add("OnDisable"); }
  void OnDestroy() override { Add("OnDestroy"); }
  void Add(const char* hook) { Events().push_back(tag + ":" + hook); }
};

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Events().clear();
    backend.Init();
  }
  void TearDown() override {
    backend.Shutdown();
    Events().clear();
  }
  // Events since the last call.
  std::vector<std::string> Take() {
    auto e = Events();
    Events().clear();
    return e;
  }
  engine::HeadlessBackend backend;
};

}  // namespace enginetest
