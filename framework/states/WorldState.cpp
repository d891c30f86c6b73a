/*
 * Feeds the loading screen while the scene comes up, then drives the city through the
 * CitySceneManager::Instance pointer. That pointer is checked on each use, so the state keeps
 * running without a city. A transition calls DoLevelBefore, DoLevelWasLoaded, DoLevelAfter and
 * DoStart in that order, and the per-frame calls begin only after it ends.
 */
#include "framework/states/WorldState.h"

#include "city/scene/CitySceneManager.h"
#include "framework/core/EventManager.h"
#include "framework/states/AppManager.h"
#include "engine/device/Log.h"
#include "framework/states/StateTransform.h"
#include "platform/antiaddiction/AntiAddictionSystemManager.h"
#include "platform/audio/WAudioManager.h"
#include "platform/sdk/SDKManager.h"
#include "playerdata/store/DataSaveController.h"
#include "ui/manager/EUIType.h"
#include "ui/manager/UIManager.h"

namespace ZVK {

void WorldState::DoLevelBefore(StateDefine, const StateParam&) {
  UIManager::Instance()->OpenUI(EUIType::Loading);
  EventManager::Instance().Notify(EventDefine::LoadingProgress, 30);
}

void WorldState::DoLevelWasLoaded(int level) { StateTransform::CompleteLoadScene(level); }

void WorldState::DoLevelAfter() {
  EventManager::Instance().Notify(EventDefine::LoadingProgress, 100);
  // Without this call the transition would stay in its load step. The new step is acted on in the
  // next Update, so DoInit below still runs before DoStart.
  StateTransform::NotifyLoadOver();
  if (CitySceneManager* city = CitySceneManager::Instance)
    city->DoInit(false);
  else
    engine::Debug::LogError("World scene has no city scene manager");
}

bool WorldState::DoStart(StateDefine) {
  if (AppManager* app = AppManager::Find(); app && !app->login) {
    // Saved only on the entry that first sets the flag; later returns to the world skip the write.
    app->login = true;
    DataSaveController::Instance()->SaveSettingData();
  }
  SDKManager::Instance().LoadADVideo();
  // Must precede the new event, which would otherwise be stopped along with the old sounds.
  WAudioManager::Instance().StopAll(false);
  WAudioManager::Instance().PostEvent(false, 100001, false);
  UIManager::Instance()->OpenUI(EUIType::Menu);
  return true;
}

void WorldState::DoUpdate(int _delta_time) {
  if (CitySceneManager* city = CitySceneManager::Instance) city->DoUpdate();
  // Play time is counted here until the anti-addiction screen counts it.
  if (AntiAddictionSystemManager::HasInstance()) AntiAddictionSystemManager::Instance()->PlayTick();
}

void WorldState::DoLateUpdate() {
  if (CitySceneManager* city = CitySceneManager::Instance) city->DoLateUpdate();
}

}  // namespace ZVK
