#pragma once
// Sways an object (a camera, and optionally a model) with the phone's
// gyroscope and lets both drift back to their rest pose.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

// The gyroscope as the sway reads it. Desktops have none: it stays still
// unless a backend or a test feeds it.
struct GyroInput {
  static inline bool enabled = false;
  static inline engine::Vector3 rotationRateUnbiased;  // radians per second
};

class BrixCameraGyroController : public engine::Component {
 public:
  void StartGyro();
  void StopGyro();
  void Init();
  void CameraRotateControl();
  void Update() override { CameraRotateControl(); }
  void ReadFields(const engine::FieldReader& fields) override;

  engine::Quaternion _cameraInitRotation = engine::Quaternion::identity();
  engine::Quaternion _cameraLastRotation = engine::Quaternion::identity();
  float cameraVertRotateRateScale = 0;
  float cameraHoriRotateRateScale = 0;
  float cameraRestoreRate = 0;
  float CameraMaxRotateRate = 3.1415927f;
  engine::Ref<engine::SceneObject> ModelTransform;
  engine::Vector3 _modelInitPos;
  float modelVertRotateRateScale = 0;
  float modelHoriRotateRateScale = 0;
  float modelRestoreRate = 0;
  bool _isStartGyro = false;
};
