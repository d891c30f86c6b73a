#include "framework/states/GameRestart.h"

#include "assets/setup/LoginSteps.h"
#include "tables/CSVManager.h"
#include "city/scene/CitySceneManager.h"
#include "devtools/debug/Debugger.h"
#include "engine/device/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneManager.h"
#include "framework/states/AppManager.h"
#include "framework/states/StateManager.h"
#include "login/Login.h"
#include "platform/antiaddiction/AntiAddictionSystemManager.h"
#include "platform/audio/WAudioManager.h"
#include "playerdata/store/UserData.h"
#include "ui/manager/UIManager.h"

namespace ZVK {

void FullRestart(RestartCause cause) {
  engine::Debug::Log(cause == RestartCause::Update ? "Full restart after an update" : "Full restart after the connection ended");
  // The play time of this session goes into the record first, so that the
  // flush below carries it while the connection may still be open.
  if (AntiAddictionSystemManager::HasInstance()) AntiAddictionSystemManager::Instance()->EndSession();
  Login::CloseSession();
  if (cause == RestartCause::Connection)
    if (UIManager* ui = UIManager::Find()) ui->CloseAllUI(UIManager::Normal);
  if (CitySceneManager* city = CitySceneManager::Instance) city->DoDisable();
  StateManager::Instance().Clear();
  WAudioManager::Instance().Clear();
  LoginSteps::RestartCleanAssets();
  if (Debugger::HasInstance()) Debugger::Instance()->ForceDestory();
  if (AppManager* app = AppManager::Find()) app->ForceDestroy();
  UserData::Instance().DoDestory();
  CSVManager::Instance().UnLoadALLTable();
  LoginSteps::RestartClearAssetRegistry();
  // Its destruction removes the hub's handlers and connection listeners.
  if (Login* hub = engine::FindInScenes<Login>()) engine::DestroyImmediate(hub->GetSceneObject());
  engine::SceneManager::LoadScene("Start");
}

engine::HookToken InstallConnectionRestart() {
  return Login::fullRestart.Install([] { FullRestart(RestartCause::Connection); });
}

}  // namespace ZVK
