/*
 * Turns a camera's settings and its object's pose into matrices, maps points between world,
 * viewport and screen space, and keeps the ordered list of enabled cameras. The mapping methods
 * chain: world to view to clip to viewport to screen, and back through the inverses, so a change
 * to pixelRect or MappingProjection moves both directions together. Matrices are computed on
 * request from the public fields, so there is no cache to refresh. Enabling and disabling maintain
 * the list that AllCameras and main read, while drawing is handed to RenderSystem.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <vector>

#include "engine/device/Screen.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/SceneObject.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Camera)

namespace {
// A function-local static is built on first use, so the list exists whichever source file first
// asks for it.
std::vector<Camera*>& CameraList() {
  static std::vector<Camera*> list;
  return list;
}

Matrix4x4 Projection(const Camera& c, float aspect) {
  if (c.orthographic) {
    // orthographicSize is half the height: size 5 with aspect 2 spans -10..10 across and -5..5 up.
    const float h = c.orthographicSize, w = c.orthographicSize * aspect;
    return Matrix4x4::Ortho(-w, w, -h, h, c.nearClipPlane, c.farClipPlane);
  }
  return Matrix4x4::Perspective(c.fieldOfView, aspect, c.nearClipPlane, c.farClipPlane);
}
}  // namespace

Matrix4x4 Camera::projectionMatrix() const {
  if (customProjection) return projection;
  return Projection(*this, aspect);
}

// Takes the aspect from the current pixel rect, so points map correctly even when the aspect field
// lags behind the target: an 800 by 600 rect gives 1.33. A rect without height would divide by
// zero and falls back to the field.
Matrix4x4 Camera::MappingProjection() const {
  if (customProjection) return projection;
  if (fixedAspect) return Projection(*this, aspect);
  const Rect r = pixelRect();
  return Projection(*this, r.height > 0 ? r.width / r.height : aspect);
}

// From here on, changes to field of view, clip planes or aspect have no effect on the matrix until
// ResetProjectionMatrix clears the flag.
void Camera::SetProjectionMatrix(const Matrix4x4& m) {
  projection = m;
  customProjection = true;
}

void Camera::ResetProjectionMatrix() { customProjection = false; }

Matrix4x4 Camera::worldToCameraMatrix() const {
  const Transform& t = GetTransform();
  // Rigid pose only (scale does not stretch the view); flip z so the view looks down -z.
  Matrix4x4 pose = Matrix4x4::TRS(t.position(), t.rotation(), Vector3::one());
  // The flip is applied after the inverse pose: a point 10 units ahead has z = 10 in the object's
  // space and z = -10 in view space.
  return Matrix4x4::Scale({1, 1, -1}) * pose.Inverse();
}

int Camera::targetWidth() const { return targetTexture ? targetTexture->width() : Screen::width(); }
int Camera::targetHeight() const { return targetTexture ? targetTexture->height() : Screen::height(); }

// Clamps the edges rather than the width, so a rect hanging off the target loses only the part
// outside. On an 800 pixel wide target, x = -0.25 with width 1 gives edges 0 and 0.75, hence 600
// pixels from 0. A rect wholly outside gets size 0, not a negative one.
Rect Camera::pixelRect() const {
  const float w = static_cast<float>(targetWidth()), h = static_cast<float>(targetHeight());
  const float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
  const float x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f), y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f);
  return {x0 * w, y0 * h, std::max(0.0f, x1 - x0) * w, std::max(0.0f, y1 - y0) * h};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  const Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(world);
  const Vector4 clip = MappingProjection() * Vector4{view.x, view.y, view.z, 1};
  const float w = clip.w != 0 ? clip.w : 1e-20f;
  return {(clip.x / w + 1) * 0.5f, (clip.y / w + 1) * 0.5f, -view.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
  const Rect r = pixelRect();
  return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
  const Rect r = pixelRect();
  // An empty rect yields 0 instead of a division by zero; z passes through unchanged.
  return {r.width != 0 ? (s.x - r.x) / r.width : 0, r.height != 0 ? (s.y - r.y) / r.height : 0, s.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
  // Unproject on the near and far planes in view space, then take the point whose
  // distance along the view is v.z.
  const Matrix4x4 invP = MappingProjection().Inverse();
  // Viewport 0..1 becomes clip -1..1, undoing the mapping in WorldToViewportPoint.
  const float nx = v.x * 2 - 1, ny = v.y * 2 - 1;
  const Vector3 a = invP.MultiplyPoint({nx, ny, -1}), b = invP.MultiplyPoint({nx, ny, 1});
  // View z is negative ahead of the camera, hence -v.z. With planes at 0.3 and 1000 and v.z = 10,
  // t = (-10 + 0.3) / (-1000 + 0.3), about 0.0097. t is not clamped, so distances outside the
  // planes extrapolate along the same line.
  const float t = (b.z - a.z) != 0 ? (-v.z - a.z) / (b.z - a.z) : 0;
  return cameraToWorldMatrix().MultiplyPoint3x4(a + (b - a) * t);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }

Ray Camera::ViewportPointToRay(Vector3 v) const {
  // From the near plane through the far plane, as the engine's rays start.
  const Matrix4x4 inv = (MappingProjection() * worldToCameraMatrix()).Inverse();
  const float nx = v.x * 2 - 1, ny = v.y * 2 - 1;
  const Vector3 a = inv.MultiplyPoint({nx, ny, -1});
  const Vector3 b = inv.MultiplyPoint({nx, ny, 1});
  Vector3 dir = (b - a).Normalized();
  // If both unprojected points coincide there is no direction to normalise, so the camera's
  // forward is used.
  if (dir.SqrMagnitude() == 0) dir = GetTransform().forward();
  return {a, dir};
}

Ray Camera::ScreenPointToRay(Vector3 s) const { return ViewportPointToRay(ScreenToViewportPoint(s)); }

// The span views the live list, so enabling or disabling a camera while iterating over it can
// invalidate it.
std::span<Camera* const> Camera::AllCameras() { return CameraList(); }

Camera* Camera::main() {
  for (Camera* c : CameraList())
    if (c->GetSceneObject().HasTag("MainCamera")) return c;
  return nullptr;
}

void Camera::OnEnable() {
  RenderSystem::EnsureInstalled();
  // listIndex_ is -1 while unlisted, so a repeated enable does not add the camera twice.
  if (listIndex_ >= 0) return;
  listIndex_ = static_cast<int>(CameraList().size());
  CameraList().push_back(this);
}

void Camera::OnDisable() {
  if (listIndex_ < 0) return;
  auto& list = CameraList();
  list.erase(list.begin() + listIndex_);
  // Erasing shifts later cameras down by one, so their stored indices are renumbered; otherwise
  // their own OnDisable would erase the wrong entry.
  for (std::size_t i = listIndex_; i < list.size(); ++i) list[i]->listIndex_ = static_cast<int>(i);
  listIndex_ = -1;
}

void Camera::CopyFrom(const Camera& o) {
  fieldOfView = o.fieldOfView;
  aspect = o.aspect;
  fixedAspect = o.fixedAspect;
  nearClipPlane = o.nearClipPlane;
  farClipPlane = o.farClipPlane;
  orthographic = o.orthographic;
  orthographicSize = o.orthographicSize;
  cullingMask = o.cullingMask;
  depth = o.depth;
  clearFlags = o.clearFlags;
  backgroundColor = o.backgroundColor;
  rect = o.rect;
  targetTexture = o.targetTexture;
  depthTextureMode = o.depthTextureMode;
  projection = o.projection;
  customProjection = o.customProjection;
  GetTransform().SetPosition(o.GetTransform().position());
  GetTransform().SetRotation(o.GetTransform().rotation());
}

void Camera::Render() { RenderSystem::RenderCamera(*this); }

void Camera::ReadFields(const FieldReader& fields) {
  fieldOfView = fields.GetFloat("fieldOfView", fieldOfView);
  // Only an aspect given in the data pins it; without one, fixedAspect is left as it was.
  if (fields.Has("aspect")) {
    aspect = fields.GetFloat("aspect", aspect);
    fixedAspect = true;
  }
  nearClipPlane = fields.GetFloat("nearClipPlane", nearClipPlane);
  farClipPlane = fields.GetFloat("farClipPlane", farClipPlane);
  orthographic = fields.GetBool("orthographic", orthographic);
  orthographicSize = fields.GetFloat("orthographicSize", orthographicSize);
  cullingMask = fields.GetInt("cullingMask", cullingMask);
  depth = fields.GetFloat("depth", depth);
  backgroundColor = fields.GetColor("backgroundColor", backgroundColor);
  // Skybox is treated as a solid colour clear, and a name not matched below leaves clearFlags
  // unchanged.
  const std::string clear = fields.GetString("clearFlags");
  if (clear == "Depth") clearFlags = CameraClearFlags::Depth;
  else if (clear == "Nothing") clearFlags = CameraClearFlags::Nothing;
  else if (clear == "SolidColor" || clear == "Skybox") clearFlags = CameraClearFlags::SolidColor;
  if (fields.Has("rect")) {
    // The vector holds x, y, width and height in that order.
    const Vector4 r = fields.GetVector4("rect", {0, 0, 1, 1});
    rect = {r.x, r.y, r.z, r.w};
  }
}

}  // namespace engine
