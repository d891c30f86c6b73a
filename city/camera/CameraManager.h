#pragma once
// The world scene's camera rig. When it is created it hands the scene's UI
// and music sound objects to the audio front and loads the game's sound bank.
#include "engine/core/Hook.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

class CameraManager : public engine::Component {
 public:
  // Set while the world scene's camera exists.
  static inline CameraManager* instance = nullptr;

  void Awake() override;
  void OnDestroy() override;
  void ReadFields(const engine::FieldReader& fields) override;

  // The object of the camera that draws the city.
  engine::Ref<engine::SceneObject> MainCamera;
  engine::Ref<engine::SceneObject> uiObj;
  engine::Ref<engine::SceneObject> bgmObj;
  bool isAudioListenerInit = false;

 private:
  // The city camera's answer to the screen-position helpers, while it lives.
  engine::HookToken worldToScreen;
};
