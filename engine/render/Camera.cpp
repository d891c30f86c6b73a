#include "engine/render/Camera.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldReader.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Camera)

Matrix4x4 Camera::projectionMatrix() const {
  if (customProjection) return projection;
  if (orthographic) {
    const float h = orthographicSize, w = orthographicSize * aspect;
    return Matrix4x4::Ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
  }
  return Matrix4x4::Perspective(fieldOfView, aspect, nearClipPlane, farClipPlane);
}

void Camera::SetProjectionMatrix(const Matrix4x4& m) {
  projection = m;
  customProjection = true;
}

void Camera::ResetProjectionMatrix() { customProjection = false; }

void Camera::ReadFields(const FieldReader& fields) {
  fieldOfView = fields.GetFloat("fieldOfView", fieldOfView);
  aspect = fields.GetFloat("aspect", aspect);
  nearClipPlane = fields.GetFloat("nearClipPlane", nearClipPlane);
  farClipPlane = fields.GetFloat("farClipPlane", farClipPlane);
  orthographic = fields.GetBool("orthographic", orthographic);
  orthographicSize = fields.GetFloat("orthographicSize", orthographicSize);
}

}  // namespace engine
