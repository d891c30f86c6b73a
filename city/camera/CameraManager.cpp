#include "city/camera/CameraManager.h"

#include "engine/scene/FieldReader.h"
#include "platform/audio/AudioMiddleware.h"
#include "platform/audio/WAudioManager.h"

void CameraManager::ReadFields(const engine::FieldReader& fields) {
  MainCamera = engine::Ref<engine::SceneObject>(fields.GetNode("MainCamera"));
  uiObj = engine::Ref<engine::SceneObject>(fields.GetNode("uiObj"));
  bgmObj = engine::Ref<engine::SceneObject>(fields.GetNode("bgmObj"));
}

void CameraManager::Awake() {
  instance = this;
  if (isAudioListenerInit) return;
  WAudioManager& audio = WAudioManager::Instance();
  audio.SetUIObj(uiObj);
  audio.SetBgmObj(bgmObj);
  AudioMiddleware::Get().LoadBank("Farm_Bank");
  isAudioListenerInit = true;
}

void CameraManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}
