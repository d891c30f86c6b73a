/*
 * Prepares and opens the test city. Constructing the object registers component names and installs
 * the hooks; the static Start sets up the assets and loads the scene. main constructs the object
 * first, so the names are known before the scene loads.
 */
#include "app/TestCity.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "assets/core/AssetInfo.h"
#include "assets/core/AssetManager.h"
#include "assets/core/AssetManagerSetup.h"
#include "city/scene/CitySceneManager.h"
#include "devtools/debug/TestComponents.h"
#include "devtools/debug/TestTool.h"
#include "engine/backend/headless/Scenario.h"
#include "engine/device/DeveloperGate.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneManager.h"
#include "framework/states/StateManager.h"
#include "ui/adapt/UIScreenAdaptive.h"

TestCity::TestCity() {
  // What demo scenes and templates may carry.
  if (!engine::ComponentRegistry::IsRegistered("TestTool")) engine::ComponentRegistry::Register<TestTool>("TestTool");
  // Each name is checked first, so one registered earlier keeps its component.
  if (!engine::ComponentRegistry::IsRegistered("LoadExamples"))
    engine::ComponentRegistry::Register<LoadExamples>("LoadExamples");
  if (!engine::ComponentRegistry::IsRegistered("TempModelAni"))
    engine::ComponentRegistry::Register<TempModelAni>("TempModelAni");
  if (!engine::ComponentRegistry::IsRegistered("AnimatorEvent"))
    engine::ComponentRegistry::Register<AnimatorEvent>("AnimatorEvent");
  if (!engine::ComponentRegistry::IsRegistered("EditorStatsTips"))
    engine::ComponentRegistry::Register<EditorStatsTips>("EditorStatsTips");
  tokens.push_back(TestTool::updateStates.Install([](int ms) { ZVK::StateManager::Instance().Update(ms); }));
  // Tool and city are looked up anew for each dump; with neither present it gives running false,
  // frames 0 and items 0.
  tokens.push_back(engine::Scenario::RegisterStateDump("testcity", [] {
    TestTool* tool = TestTool::instance.Get();
    nlohmann::json j;
    j["running"] = tool != nullptr;
    j["frames"] = tool ? tool->frames() : 0;
    j["items"] = CitySceneManager::Instance ? CitySceneManager::Instance->GetAllItems().size() : 0;
    return j.dump();
  }));
}

bool TestCity::Start() {
  // Tested before any setup, so a refusal leaves nothing half done; main sets the gate before this
  // call and turns false into exit code 2.
  if (!engine::DeveloperGate::IsOn()) {
    std::fprintf(stderr, "game: --test-city is a developer tool; add --developer\n");
    return false;
  }
  UIScreenAdaptive::Init();
  ZVK::AssetManager::Instance().Register();
  AssetManagerSetup::Setup();
  ZVK::AssetInfo::Load(false);
  // Comes last, once the asset manager and asset info are set up.
  engine::SceneManager::LoadScene("TestCity");
  return true;
}
