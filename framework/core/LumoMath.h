#pragma once
// Vector arithmetic on the engine's float vectors, ground-plane (x, z)
// measures, rounding, layer show/hide of a hierarchy, an off-centre
// perspective projection and a mirror test of matrices.
#include <string>
#include <string_view>

#include "engine/core/Hook.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"

class Lumo_Math {
 public:
  static float Dot3(engine::Vector3 a, engine::Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  static float Dot3(engine::Vector3 a, engine::Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  static float DotXZ(engine::Vector3 a, engine::Vector3 b) { return a.x * b.x + a.z * b.z; }
  static engine::Vector3 Mul(engine::Vector3 a, engine::Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static engine::Vector3 Mul(engine::Vector3 a, engine::Vector3 b, float f) {
    return {a.x * b.x * f, a.y * b.y * f, a.z * b.z * f};
  }
  static engine::Vector2 Lerp(engine::Vector2 l, engine::Vector2 r, float t);
  static engine::Vector3 Lerp(engine::Vector3 l, engine::Vector3 r, float t);
  static engine::Vector4 Lerp(engine::Vector4 l, engine::Vector4 r, float t);
  // About the vertical axis by `angle` radians.
  static engine::Vector3 RotateY(engine::Vector3 v, float angle);
  // Halves away from zero, truncated to a 32-bit integer.
  static double Round(double x);
  static int RoundToInt(double x);
  static engine::Vector3 toVec3(engine::Vector4 v) { return {v.x, v.y, v.z}; }
  static engine::Vector4 toVec4(engine::Vector3 v, float a) { return {v.x, v.y, v.z, a}; }
  static engine::Vector2 xz(engine::Vector3 v) { return {v.x, v.z}; }
  static float XZSqrMagnitude(engine::Vector3 a, engine::Vector3 b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return dx * dx + dz * dz;
  }
  // "(x,y,z)"
  static std::string ToString2(engine::Vector3 v);

  // The object's renderer of type R if it has one, else the first found depth
  // first among its children in child order (inactive ones included); null
  // when none. R is the renderer type searched for (any renderer, a mesh
  // renderer, a skinned mesh renderer).
  template <class R>
  static R* GetRendererInChildren(const engine::SceneObject& obj) {
    if (R* r = obj.Locate<R>()) return r;
    for (engine::Transform* child : obj.GetTransform().Children())
      if (R* r = GetRendererInChildren<R>(child->GetSceneObject())) return r;
    return nullptr;
  }
  template <class MeshRenderer>
  static MeshRenderer* GetMeshRendererInChildren(const engine::SceneObject& obj) {
    return GetRendererInChildren<MeshRenderer>(obj);
  }
  template <class SkinnedMeshRenderer>
  static SkinnedMeshRenderer* GetSkinnedMeshRendererInChildren(const engine::SceneObject& obj) {
    return GetRendererInChildren<SkinnedMeshRenderer>(obj);
  }

  // Layers by name: hidden objects sit on "Hide"; shown ones on "Actor",
  // their particle systems on "Particles". Subtrees tagged "SCI" are left
  // alone when bFileSkillIndicator is set.
  static bool IsSceneObjHidden(const engine::SceneObject& obj);
  static void SetSceneObjVisible(engine::SceneObject& obj, bool bVisible);
  static void SetVisibleSameAs(engine::SceneObject& obj, const engine::SceneObject& tarGo);
  static void SetLayer(engine::SceneObject& obj, std::string_view layerName, bool bFileSkillIndicator);
  static void SetLayer(engine::SceneObject& obj, int layer, bool bFileSkillIndicator);
  static void SetLayer(engine::SceneObject& obj, std::string_view layerName, std::string_view layerNameParticles,
                       bool bFileSkillIndicator);
  static void SetLayer(engine::SceneObject& obj, int layer, int layerParticles, bool bFileSkillIndicator);
  static void SetLayerRecursively(engine::SceneObject& obj, int layer, bool bFileSkillIndicator);
  static void SetLayerRecursively(engine::SceneObject& obj, int layer, int layerParticles, bool bFileSkillIndicator);

  // The standard off-centre perspective frustum (as glFrustum).
  static engine::Matrix4x4 PerspectiveOffCenter(float left, float right, float bottom, float top, float near,
                                                float far);
  // The projection of a perspective camera whose view is shifted sideways
  // (a camera's projection is set to it once the engine has cameras):
  // 0 centred, 1 the view's right edge on the axis, -1 its left edge.
  static engine::Matrix4x4 OffsetXProjection(float fovDeg, float aspect, float near, float far, float offsetX);
  // Shifts the camera's view sideways (offsetX clamped to [-1, 1]).
  static void SetOffsetX(engine::Camera& camera, float offsetX);
  // Sets the camera's projection to the off-centre frustum.
  static void SetPerspectiveOffCenter(engine::Camera& camera, float left, float right, float bottom, float top,
                                      float near, float far);
  static bool isMirror(const engine::Matrix4x4& m);

  // Whether an object carries a particle system; the effects layer installs
  // it once its particle component exists. Unset: nothing counts as one.
  static inline engine::Hook<bool(const engine::SceneObject&)> HasParticleSystem;
};
