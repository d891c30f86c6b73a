#include "city/scene/CitySceneManager.h"

#include "engine/device/Log.h"

void CitySceneManager::Awake() { Instance = this; }

void CitySceneManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void CitySceneManager::DoInit(bool testLoad) {
  isTestLoad = testLoad;
  isInit = true;
  engine::Debug::Log("city scene ready");
}

void CitySceneManager::DoUpdate() { ++updates; }

void CitySceneManager::DoLateUpdate() {}

void CitySceneManager::DoDisable() {
  isInit = false;
  if (Instance == this) Instance = nullptr;
}
