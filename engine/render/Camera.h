#pragma once
// A camera's projection: perspective or orthographic, with a projection
// matrix that can be set by hand (an off-centre view) and reset to the one
// its settings give. Drawing and the screen mapping come with the renderer.
#include "engine/math/Matrix4x4.h"
#include "engine/scene/Component.h"

namespace engine {

class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float aspect = 16.0f / 9.0f;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the visible height

  // The matrix set by SetProjectionMatrix, else the one the settings give.
  Matrix4x4 projectionMatrix() const;
  void SetProjectionMatrix(const Matrix4x4& m);
  // Back to the matrix the settings give.
  void ResetProjectionMatrix();
  bool HasCustomProjection() const { return customProjection; }

  void ReadFields(const FieldReader& fields) override;

 private:
  Matrix4x4 projection;
  bool customProjection = false;
};

}  // namespace engine
