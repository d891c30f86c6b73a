/*
 * Ties the camera component to the rest of the program: it publishes itself, offers a
 * world-to-screen hook and sets up audio once. ReadFields has to come before Awake, which hands
 * uiObj and bgmObj to the audio front.
 */
#include "city/camera/CameraManager.h"

#include "engine/render/Camera.h"
#include "engine/scene/FieldReader.h"
#include "framework/core/CameraHooks.h"
#include "platform/audio/AudioMiddleware.h"
#include "platform/audio/WAudioManager.h"

void CameraManager::ReadFields(const engine::FieldReader& fields) {
  MainCamera = engine::Ref<engine::SceneObject>(fields.GetNode("MainCamera"));
  uiObj = engine::Ref<engine::SceneObject>(fields.GetNode("uiObj"));
  bgmObj = engine::Ref<engine::SceneObject>(fields.GetNode("bgmObj"));
}

void CameraManager::Awake() {
  instance = this;
  engine::Ref<CameraManager> self = SelfRef<CameraManager>();
  // The camera is looked up on each call, so a missing one gives zero.
  worldToScreen = ZVK::CameraHooks::WorldToScreen.Install([self](engine::Vector3 world) {
    engine::SceneObject* go = self ? self->MainCamera.Get() : nullptr;
    engine::Camera* camera = go ? go->GetComponent<engine::Camera>() : nullptr;
    return camera ? camera->WorldToScreenPoint(world) : engine::Vector3::zero();
  });
  if (isAudioListenerInit) return;
  WAudioManager& audio = WAudioManager::Instance();
  audio.SetUIObj(uiObj);
  audio.SetBgmObj(bgmObj);
  AudioMiddleware::Get().LoadBank("Farm_Bank");
  isAudioListenerInit = true;
}

void CameraManager::OnDestroy() {
  // A newer camera may already have taken instance, so only its owner clears it.
  if (instance == this) instance = nullptr;
  worldToScreen.Reset();
}
