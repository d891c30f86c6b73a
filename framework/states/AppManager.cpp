/*
 * Boots the services and then passes the engine's frame, pause and quit callbacks on to them.
 * Awake installs two hooks and starts the platform bridge; the bridge's hook leads to StartSDK,
 * which prepares audio, assets and states and ends by asking for the logo state. From then on
 * Update feeds the state manager, while the screen size is polled for a change of orientation.
 * Both hooks live in member tokens, so destroying the object also takes them out.
 */
#include "framework/states/AppManager.h"

#include <cmath>
#include <exception>

#include "city/input/GameInputSystem.h"
#include "devtools/fps/FPSUtils.h"
#include "engine/core/Time.h"
#include "engine/device/Application.h"
#include "engine/device/Log.h"
#include "engine/device/Preferences.h"
#include "engine/device/Screen.h"
#include "engine/device/DeviceInfo.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneManager.h"
#include "framework/core/EventManager.h"
#include "assets/core/AssetInfo.h"
#include "assets/core/AssetManager.h"
#include "assets/core/AssetManagerSetup.h"
#include "assets/setup/BaseSetup.h"
#include "assets/setup/LoginSteps.h"
#include "platform/quality/QualitySettingsManager.h"
#include "framework/states/GameRestart.h"
#include "framework/states/StateManager.h"
#include "framework/states/StateTransform.h"
#include "platform/audio/WAudioManager.h"
#include "platform/native/BrixTool.h"
#include "platform/notify/LocalNotification.h"
#include "platform/sdk/SDKManager.h"
#include "playerdata/store/SaveTool.h"
#include "playerdata/store/UserData.h"
#include "ui/adapt/UIScreenAdaptive.h"

namespace ZVK {

// Works in double and drops the fraction: a frame of 0.0167 s gives 16, and one shorter than a
// millisecond gives 0.
int AppManager::FrameMilliseconds(float seconds) {
  return static_cast<int>(std::trunc(static_cast<double>(seconds) * 1000.0));
}

void AppManager::Awake() {
  engine::Application::SetTargetFrameRate(60);
  engine::Application::SetRunInBackground(true);
  BaseSetup::Setup();
  restartHook = InstallConnectionRestart();
  // The bridge's access through Instance marks this object persistent.
  sdkStartHook = SDKManager::Instance().appStart.Install([] {
    // The object is looked up when the hook fires instead of being captured, and a null result
    // skips the start.
    if (AppManager* app = AppManager::Instance()) app->StartSDK();
  });
  // Runs after the hook is installed, so that a start reported during this very call still finds
  // its handler.
  SDKManager::Instance().Init_Awake();
}

void AppManager::StartSDK() {
  UIScreenAdaptive::Init();
  WAudioManager& audio = WAudioManager::Instance();
  audio.Init();
  // The logo sound and the login music come before the city camera offers
  // its objects: these go with the application object, and the first wins.
  audio.SetUIObj(engine::SceneObject::Create("UIAudio", &GetTransform()));
  audio.SetBgmObj(engine::SceneObject::Create("BgmAudio", &GetTransform()));
  audio.LoadBank("Farm_Bank", false, false, false);
  AssetManager::Instance().Register();
  AssetManagerSetup::Setup();
  AssetInfo::Load(false);
  StateManager::Instance().Register();
  // Comes last because the logo state plays its sound and opens its screen through services
  // prepared above.
  StateTransform::Instance().TransformState(STATE_LOGO, nullptr);
}

void AppManager::Start() {
  deviceID = engine::DeviceInfo::deviceId();
  QualitySettingsManager::Instance().Init();
  LockScreenControl();
  LoadSetting();
}

// Input is handled before the states and the orientation check comes after them, so a rotation
// event goes out once the states have run for this frame. The states get whole milliseconds, the
// audio manager the unrounded seconds.
void AppManager::Update() {
  GameInputSystem::Instance().DoUpdata();
  StateManager::Instance().Update(FrameMilliseconds(engine::Time::deltaTime()));
  CallBackEvent::DoUpdate();
  com::tessaly::BrixTool::BrixToolPlatform::DoUpdate();
  WAudioManager::Instance().DoUpdate(engine::Time::deltaTime());
  ScreenRotateControl();
  FPSUtils::Update();
}

void AppManager::LateUpdate() { StateManager::Instance().LateUpdate(); }

void AppManager::FixedUpdate() { StateManager::Instance().FixedUpdate(); }

// The save call runs on pausing and on resuming alike, since only the notification call is given
// the flag.
void AppManager::OnPause(bool paused) {
  SaveTool::Instance().DoOnApplicationQuit();
  LocalNotification::DoOnApplicationPause(paused);
}

void AppManager::OnQuit() {
  SingletonBehaviour<AppManager>::OnQuit();
  SaveTool::Instance().DoOnApplicationQuit();
  // No frame end follows: what the last frame changed goes now.
  UserData::Instance().FlushPendingUploads();
  try {
    engine::Application::Quit();
  } catch (const std::exception& e) {
    // A std::exception from the quit request is logged here and does not leave the callback.
    engine::Debug::LogError(std::string("AppManager.OnQuit: ") + e.what() + " ");
  }
}

void AppManager::LockScreenControl() {
  engine::Screen::SetOrientation(engine::ScreenOrientation::AutoRotation);
  engine::Screen::SetAutorotateToLandscapeLeft(true);
  engine::Screen::SetAutorotateToLandscapeRight(true);
  engine::Screen::SetAutorotateToPortrait(true);
  engine::Screen::SetAutorotateToPortraitUpsideDown(true);
}

void AppManager::SaveSetting(const std::string& type, int state) { engine::Preferences::SetInt(type, state); }

// Notifies only when the orientation differs from UserData::isHorizontal, so a steady screen sends
// nothing. A square screen counts as horizontal: 1080 by 1920 gives false, 1000 by 1000 gives
// true. The flag is written before the event, so listeners that read it see the new value.
void AppManager::ScreenRotateControl() {
  const int w = engine::Screen::width();
  const int h = engine::Screen::height();
  if (w < h && UserData::isHorizontal) {
    UserData::isHorizontal = false;
    EventManager::Instance().Notify(EventDefine::ScreenRotate, false);
  } else if (w >= h && !UserData::isHorizontal) {
    UserData::isHorizontal = true;
    EventManager::Instance().Notify(EventDefine::ScreenRotate, true);
  }
}

void AppManager::LoadSetting() {
  WAudioManager& audio = WAudioManager::Instance();
  // A stored value below 1, or none at all, means full volume (100); 1 or more means mute (0).
  audio.SetGlobalRTPCValue("BR_Music", engine::Preferences::GetInt("Music", 0) < 1 ? 100.0f : 0.0f);
  audio.SetGlobalRTPCValue("BR_SFX", engine::Preferences::GetInt("SFX", 0) < 1 ? 100.0f : 0.0f);
  UserData::Instance().LoadSettingData();
}

AppManager* AppManager::Find() { return engine::FindInScenes<AppManager>(true); }

// Immediate, so that the object and its hook tokens are gone before FullRestart goes on to unload
// the tables and load the scene "Start".
void AppManager::ForceDestroy() { engine::DestroyImmediate(GetSceneObject()); }

void App::Start() { engine::SceneManager::LoadScene("Main"); }

void RegisterStateComponents() {
  engine::ComponentRegistry::Register<App>("App");
  engine::ComponentRegistry::Register<AppManager>("AppManager");
}

}  // namespace ZVK
