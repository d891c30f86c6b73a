#pragma once
// A camera: perspective or orthographic projection (a hand-set matrix overrides
// it), what it sees (culling mask), where it draws (the screen's viewport rect or
// a render texture) and in which order (depth). Screen points are pixels from
// the bottom left of its target; viewport points are 0..1 over its rect; z of a
// screen or viewport point is the distance along the view. Looks along +z of
// its object.
#include <memory>
#include <span>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/scene/Component.h"

namespace engine {

class RenderTexture;

struct Ray {
  Vector3 origin;
  Vector3 direction{0, 0, 1};  // unit length
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

// Extra textures a camera is asked to produce, as flags.
enum DepthTextureMode : int { DepthTextureNone = 0, DepthTextureDepth = 1, DepthTextureDepthNormals = 2,
                              DepthTextureMotionVectors = 4 };

class Camera;
// A component on a camera's object that wants to run just before that camera
// renders (every frame it renders, enabled or asked through Render()).
class CameraRenderListener {
 public:
  virtual ~CameraRenderListener() = default;
  virtual void OnPreRender(Camera& camera) = 0;
};

class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float aspect = 16.0f / 9.0f;  // follows the target each frame unless fixedAspect
  bool fixedAspect = false;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the visible height

  int cullingMask = -1;  // layers drawn
  float depth = 0;       // lower draws first
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  Rect rect{0, 0, 1, 1};  // normalised viewport on the target
  std::shared_ptr<RenderTexture> targetTexture;
  int depthTextureMode = DepthTextureNone;  // DepthTextureMode flags
  // World plane (normal xyz, offset w): what lies on its negative side is not drawn.
  bool useClipPlane = false;
  Vector4 clipPlane;

  // Takes every setting of `other`, and its pose.
  void CopyFrom(const Camera& other);
  // Renders this camera once now, enabled or not: during the frame's render
  // phase its pass joins the frame before the pass being built; at other times
  // it is drawn with the next frame.
  void Render();

  // The matrix set by SetProjectionMatrix, else the one the settings give.
  Matrix4x4 projectionMatrix() const;
  void SetProjectionMatrix(const Matrix4x4& m);
  // Back to the matrix the settings give.
  void ResetProjectionMatrix();
  bool HasCustomProjection() const { return customProjection; }

  // World to view space (view looks down -z, as the projection expects).
  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 cameraToWorldMatrix() const { return worldToCameraMatrix().Inverse(); }

  // The target's size (the render texture, else the screen) and the viewport in it.
  int targetWidth() const;
  int targetHeight() const;
  Rect pixelRect() const;
  int pixelWidth() const { return static_cast<int>(pixelRect().width); }
  int pixelHeight() const { return static_cast<int>(pixelRect().height); }

  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;
  Ray ScreenPointToRay(Vector3 screen) const;
  Ray ViewportPointToRay(Vector3 viewport) const;

  // Enabled cameras on active objects, in order of enabling.
  static std::span<Camera* const> AllCameras();
  // The enabled camera tagged "MainCamera", else null.
  static Camera* main();

  void OnEnable() override;
  void OnDisable() override;
  void ReadFields(const FieldReader& fields) override;

 private:
  // The projection used for the screen mapping: the pixel rect's aspect unless fixed.
  Matrix4x4 MappingProjection() const;
  Matrix4x4 projection;
  bool customProjection = false;
  int listIndex_ = -1;
};

}  // namespace engine
