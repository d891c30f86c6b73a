/*
 * Implements the vector, rounding, layer and projection helpers as static functions that keep no
 * state of their own. The layer functions that take names resolve them to indices first and then
 * walk the hierarchy from the given object downwards. Visibility is expressed through layers, so
 * hiding and showing an object means moving its subtree to another layer. The camera setters build
 * a matrix from their arguments and hand it to the camera.
 */
#include "framework/core/LumoMath.h"

#include <cmath>
#include <limits>

#include "engine/core/ProjectSettings.h"
#include "engine/device/Log.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "framework/core/TextFormat.h"

namespace {

// Saturates at the int limits and maps NaN to 0, because converting an out-of-range double to int
// is undefined behaviour in C++.
int Truncate32(double v) {
  if (std::isnan(v)) return 0;
  if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

// A negative result means the name is unknown. It is logged here, and callers must test for it
// before assigning the layer.
int LayerOf(std::string_view name) {
  const int layer = engine::LayerMask::NameToLayer(name);
  if (layer < 0) engine::Debug::LogError("Lumo_Math: no layer named " + std::string(name));
  return layer;
}

}  // namespace

engine::Vector2 Lumo_Math::Lerp(engine::Vector2 l, engine::Vector2 r, float t) {
  return {engine::math::Lerp(l.x, r.x, t), engine::math::Lerp(l.y, r.y, t)};
}
engine::Vector3 Lumo_Math::Lerp(engine::Vector3 l, engine::Vector3 r, float t) {
  return {engine::math::Lerp(l.x, r.x, t), engine::math::Lerp(l.y, r.y, t), engine::math::Lerp(l.z, r.z, t)};
}
engine::Vector4 Lumo_Math::Lerp(engine::Vector4 l, engine::Vector4 r, float t) {
  return {engine::math::Lerp(l.x, r.x, t), engine::math::Lerp(l.y, r.y, t), engine::math::Lerp(l.z, r.z, t),
          engine::math::Lerp(l.w, r.w, t)};
}

// A positive angle turns +z towards +x: with a quarter turn (0, 0, 1) becomes (1, 0, 0). The
// height y is kept.
engine::Vector3 Lumo_Math::RotateY(engine::Vector3 v, float angle) {
  const float s = std::sin(angle), c = std::cos(angle);
  return {s * v.z + c * v.x, v.y, c * v.z - s * v.x};
}

// Adding or subtracting 0.5 before truncation sends 2.5 to 3 and -2.5 to -3. The result is a
// double but still saturates at the int limits.
double Lumo_Math::Round(double x) { return Truncate32(x >= 0 ? x + 0.5 : x - 0.5); }
int Lumo_Math::RoundToInt(double x) { return Truncate32(x >= 0 ? x + 0.5 : x - 0.5); }

std::string Lumo_Math::ToString2(engine::Vector3 v) {
  return "(" + ZVK::FormatFloat(v.x) + "," + ZVK::FormatFloat(v.y) + "," + ZVK::FormatFloat(v.z) + ")";
}

bool Lumo_Math::IsSceneObjHidden(const engine::SceneObject& obj) {
  return engine::LayerMask::LayerToName(obj.Layer()) == "Hide";
}

void Lumo_Math::SetSceneObjVisible(engine::SceneObject& obj, bool bVisible) {
  // The two flags are opposites when the state already matches. Just the object's own layer is
  // examined, so children on a differing layer are not corrected in that case.
  if (bVisible != IsSceneObjHidden(obj)) return;  // already as asked
  if (!bVisible)
    SetLayer(obj, "Hide", true);
  else
    SetLayer(obj, "Actor", "Particles", true);
}

void Lumo_Math::SetVisibleSameAs(engine::SceneObject& obj, const engine::SceneObject& tarGo) {
  SetSceneObjVisible(obj, !IsSceneObjHidden(tarGo));
}

void Lumo_Math::SetLayer(engine::SceneObject& obj, std::string_view layerName, bool bFileSkillIndicator) {
  const int layer = LayerOf(layerName);
  // An unknown name leaves the whole hierarchy as it was.
  if (layer >= 0) SetLayerRecursively(obj, layer, bFileSkillIndicator);
}

void Lumo_Math::SetLayer(engine::SceneObject& obj, int layer, bool bFileSkillIndicator) {
  SetLayerRecursively(obj, layer, bFileSkillIndicator);
}

void Lumo_Math::SetLayer(engine::SceneObject& obj, std::string_view layerName, std::string_view layerNameParticles,
                         bool bFileSkillIndicator) {
  // Both names are resolved before anything is changed, so one missing name cannot leave the
  // subtree half converted, and each missing name gets its own log line.
  const int layer = LayerOf(layerName);
  const int particles = LayerOf(layerNameParticles);
  if (layer >= 0 && particles >= 0) SetLayerRecursively(obj, layer, particles, bFileSkillIndicator);
}

void Lumo_Math::SetLayer(engine::SceneObject& obj, int layer, int layerParticles, bool bFileSkillIndicator) {
  SetLayerRecursively(obj, layer, layerParticles, bFileSkillIndicator);
}

void Lumo_Math::SetLayerRecursively(engine::SceneObject& obj, int layer, bool bFileSkillIndicator) {
  // Returning before the loop skips the tagged object and everything below it, even descendants
  // without the tag.
  if (bFileSkillIndicator && obj.Tag() == "SCI") return;
  obj.SetLayer(layer);
  for (engine::Transform* child : obj.GetTransform().Children())
    SetLayerRecursively(child->GetSceneObject(), layer, bFileSkillIndicator);
}

bool Lumo_Math::HasParticleSystem(const engine::SceneObject& obj) {
  return obj.Locate<engine::ParticleSystem>() != nullptr;
}

void Lumo_Math::SetLayerRecursively(engine::SceneObject& obj, int layer, int layerParticles,
                                    bool bFileSkillIndicator) {
  if (bFileSkillIndicator && obj.Tag() == "SCI") return;
  const bool particles = HasParticleSystem(obj);
  // Chosen per object, so a plain child under a particle object still gets the ordinary layer.
  obj.SetLayer(particles ? layerParticles : layer);
  for (engine::Transform* child : obj.GetTransform().Children())
    SetLayerRecursively(child->GetSceneObject(), layer, layerParticles, bFileSkillIndicator);
}

// Elements are indexed row first, then column. The caller must keep left and right, bottom and
// top, and near and far distinct, since their differences are divisors.
engine::Matrix4x4 Lumo_Math::PerspectiveOffCenter(float left, float right, float bottom, float top, float near,
                                                  float far) {
  engine::Matrix4x4 m;
  for (auto& row : m.m)
    for (float& v : row) v = 0;
  m.m[0][0] = 2.0f * near / (right - left);
  m.m[1][1] = 2.0f * near / (top - bottom);
  m.m[0][2] = (right + left) / (right - left);
  m.m[1][2] = (top + bottom) / (top - bottom);
  // With the next two assignments this maps view depth z = -near to -1 and z = -far to 1 after the
  // division by w, which is -z.
  m.m[2][2] = (far + near) / (near - far);
  m.m[2][3] = 2.0f * far * near / (near - far);
  m.m[3][2] = -1.0f;
  return m;
}

engine::Matrix4x4 Lumo_Math::OffsetXProjection(float fovDeg, float aspect, float near, float far, float offsetX) {
  offsetX = engine::math::Clamp(offsetX, -1.0f, 1.0f);
  // Full height of the view at the near plane: 90 degrees with near 1 gives about 2.
  const float h = 2.0f * near * std::tan(fovDeg * 0.01745329f / 2.0f);
  const float w = h * aspect;
  // The width stays w while the window slides: w = 2 with offsetX 0.5 gives right 0.5 and left
  // -1.5.
  const float right = w * (1.0f - offsetX) / 2.0f;
  const float left = right - w;
  return PerspectiveOffCenter(left, right, -h / 2.0f, h / 2.0f, near, far);
}

// Uses the camera's field of view, aspect and clip planes as they are now; after changing one of
// them, call this again to get a matrix that matches.
void Lumo_Math::SetOffsetX(engine::Camera& camera, float offsetX) {
  camera.SetProjectionMatrix(
      OffsetXProjection(camera.fieldOfView, camera.aspect, camera.nearClipPlane, camera.farClipPlane, offsetX));
}

void Lumo_Math::SetPerspectiveOffCenter(engine::Camera& camera, float left, float right, float bottom, float top,
                                        float near, float far) {
  camera.SetProjectionMatrix(PerspectiveOffCenter(left, right, bottom, top, near, far));
}

// Compares the third column with the cross product of the first two. Identity gives 1, so false;
// negating the x column gives -1, so true; negating two columns cancels out. A dot product of
// exactly 0 counts as not mirrored.
bool Lumo_Math::isMirror(const engine::Matrix4x4& m) {
  const engine::Vector3 c0(m.m[0][0], m.m[1][0], m.m[2][0]);
  const engine::Vector3 c1(m.m[0][1], m.m[1][1], m.m[2][1]);
  const engine::Vector3 c2(m.m[0][2], m.m[1][2], m.m[2][2]);
  return engine::Vector3::Dot(c2.Normalized(), engine::Vector3::Cross(c0, c1).Normalized()) < 0;
}
