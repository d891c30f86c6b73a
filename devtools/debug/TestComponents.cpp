#include "devtools/debug/TestComponents.h"

#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/widgets/Animator.h"
#include "framework/core/GameRandom.h"
#include "map/camera/CameraManager.h"

void EditorStatsTips::Start() { engine::Destroy(this); }

void LoadExamples::LoadExample(const std::string& level) { engine::SceneManager::LoadScene(level); }

void TempModelAni::Start() {
  ani = Locate<engine::Animator>();
  if (!ani) ani = AddComponent<engine::Animator>();
}

void TempModelAni::Update() {
  if (!engine::Input::MousePressed(0)) return;
  const engine::Vector3 p = engine::Input::mousePosition();
  TapAt(p.x, p.y);
}

bool TempModelAni::TapAt(float screenX, float screenY) {
  CameraManager* cams = CameraManager::instance;
  engine::SceneObject* camObject = cams ? cams->MainCamera.Get() : nullptr;
  engine::Camera* cam = camObject ? camObject->Locate<engine::Camera>() : nullptr;
  if (!cam || !ani) return false;
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(cam->ScreenPointToRay({screenX, screenY, 0}), hit)) return false;
  if (!hit.object || hit.object->Name() != "Seagull") return false;
  // A cross-fade of 0.01 s is a cut at our frame rates.
  lastDance_ = ZVK::GameRandom::Range(0, 2) == 0 ? "Dance1" : "Dance2";
  ani->Play(lastDance_);
  return true;
}
