/*
 * Drives the city scene by itself, from table loading and player data in Awake, through the city's
 * start in Start, to the ticks of each frame. Awake must come first, as Start builds the city on
 * the data it loads. started_ records that a city was found; without it the city's ticks are
 * skipped, while input, states and callbacks still run.
 */
#include "devtools/debug/TestTool.h"

#include "assets/core/AssetManager.h"
#include "tables/reader/CSVHelper.h"
#include "city/input/GameInputSystem.h"
#include "city/scene/CitySceneManager.h"
#include "engine/core/Time.h"
#include "engine/device/Log.h"
#include "engine/device/Screen.h"
#include "engine/resources/Asset.h"
#include "platform/sdk/SDKManager.h"
#include "playerdata/store/SaveTool.h"
#include "playerdata/store/UserData.h"

void TestTool::Awake() {
  CurLayer = 0;
  instance = engine::Ref<TestTool>(this);
  // Tables straight from the bundles: no login step has set a loader.
  tableLoader_ = CSVHelper::loadBytes.Install([](const std::string& path) -> std::optional<TableBytes> {
    auto text = ZVK::AssetManager::Instance().LoadAsset<engine::TextAsset>(path, ".bytes");
    if (!text) return std::nullopt;
    return text->bytes();
  });
  // The saves are loaded before UserData is set up, and both only after the table loader above is
  // in place.
  SaveTool::Instance().Load();
  UserData::Instance().InitData();
  UserData::Instance().DoInit();
}

void TestTool::Start() {
  if (CitySceneManager* city = CitySceneManager::Instance) {
    city->DoInit(true);
    started_ = true;
  } else {
    engine::Debug::LogError("TestTool: the scene has no CitySceneManager; nothing to drive");
  }
  LockScreenControl();
}

void TestTool::Update() {
  if (started_) {
    if (CitySceneManager* city = CitySceneManager::Instance) city->DoUpdate();
  }
  GameInputSystem::Instance().DoUpdata();
  // The application's states tick too, as under the login road.
  if (updateStates.IsSet()) updateStates(static_cast<int>(engine::Time::deltaTime() * 1000.0f));
  CallBackEvent::DoUpdate();
  ++frames_;
}

void TestTool::LateUpdate() {
  if (!started_) return;
  if (CitySceneManager* city = CitySceneManager::Instance) city->DoLateUpdate();
}

void TestTool::OnDestroy() {
  // User data is torn down while the table loader is still installed.
  UserData::Instance().DoDestory();
  tableLoader_.Reset();
  // Another driver may have taken the slot since; its entry must stay.
  if (instance.Get() == this) instance = {};
}

void TestTool::LockScreenControl() {
  // Only a setting of 1 uses layoutDirection, which is cast straight to the orientation enum and
  // so must hold one of its values.
  if (rotateSetting == 1) {
    engine::Screen::SetOrientation(static_cast<engine::ScreenOrientation>(layoutDirection));
    return;
  }
  engine::Screen::SetOrientation(engine::ScreenOrientation::AutoRotation);
  engine::Screen::SetAutorotateToLandscapeLeft(true);
  engine::Screen::SetAutorotateToLandscapeRight(true);
  engine::Screen::SetAutorotateToPortrait(true);
  engine::Screen::SetAutorotateToPortraitUpsideDown(true);
}
