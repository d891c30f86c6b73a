/*
 * Turns the component's object, and shifts an optional model, by the gyroscope rate on every
 * update, then pulls both part of the way back to a stored rest pose. StartGyro must come first:
 * it stores that pose and enables GyroInput, and until then Update changes nothing. GyroInput is
 * static, so its enabled flag and rate are shared by all controllers.
 */
#include "platform/notify/BrixCameraGyroController.h"

#include "engine/core/Time.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/SceneObject.h"

void BrixCameraGyroController::ReadFields(const engine::FieldReader& fields) {
  cameraVertRotateRateScale = fields.GetFloat("cameraVertRotateRateScale", cameraVertRotateRateScale);
  cameraHoriRotateRateScale = fields.GetFloat("cameraHoriRotateRateScale", cameraHoriRotateRateScale);
  cameraRestoreRate = fields.GetFloat("cameraRestoreRate", cameraRestoreRate);
  modelVertRotateRateScale = fields.GetFloat("modelVertRotateRateScale", modelVertRotateRateScale);
  modelHoriRotateRateScale = fields.GetFloat("modelHoriRotateRateScale", modelHoriRotateRateScale);
  modelRestoreRate = fields.GetFloat("modelRestoreRate", modelRestoreRate);
  ModelTransform = engine::Ref<engine::SceneObject>(fields.GetNode("ModelTransform"));
}

void BrixCameraGyroController::StartGyro() {
  _isStartGyro = true;
  Init();
}

// The pose held at this moment becomes the rest pose, so starting again in mid-sway moves the
// point that both drift back to.
void BrixCameraGyroController::Init() {
  if (engine::SceneObject* model = ModelTransform.Get()) _modelInitPos = model->GetTransform().localPosition();
  _cameraInitRotation = GetTransform().localRotation();
  _cameraLastRotation = _cameraInitRotation;
  GyroInput::enabled = true;
}

void BrixCameraGyroController::StopGyro() {
  _isStartGyro = false;
  GyroInput::enabled = false;
}

void BrixCameraGyroController::CameraRotateControl() {
  if (!_isStartGyro || !GyroInput::enabled) return;
  const engine::Vector3 r = GyroInput::rotationRateUnbiased;
  const float dt = engine::Time::deltaTime();
  engine::Transform& t = GetTransform();
  // Not scaled by the frame time: the rate turns the object at once.
  t.Rotate({cameraVertRotateRateScale * -r.x, cameraHoriRotateRateScale * -r.y, 0});
  // Closes a share of the remaining angle: with a restore rate of 2 and a frame of 0.02 s, 4 % of
  // it. A rate of 0 gives no drift back.
  t.SetLocalRotation(engine::Quaternion::Slerp(t.localRotation(), _cameraInitRotation, cameraRestoreRate * dt));
  if (engine::SceneObject* model = ModelTransform.Get()) {
    engine::Transform& m = model->GetTransform();
    const engine::Vector3 p = m.localPosition();
    const engine::Vector3 moved{p.x + modelHoriRotateRateScale * -r.y, p.y + modelVertRotateRateScale * -r.x, p.z};
    m.SetLocalPosition(engine::Vector3::Lerp(moved, _modelInitPos, modelRestoreRate * dt));
  }
}
