/*
 * Splits a vector by projection into its parts along and across a direction, and chains two camera
 * hooks to carry a city point onto the UI plane.
 */
#include "framework/core/V3Tools.h"

#include "engine/device/Log.h"
#include "framework/core/CameraHooks.h"

engine::Vector3 V3Tools::ExtractVertical(engine::Vector3 v, engine::Vector3 verticalAxis, float weight) {
  if (weight == 0.0f) return engine::Vector3::zero();
  return engine::Vector3::Project(v, verticalAxis) * weight;
}

engine::Vector3 V3Tools::ExtractHorizontal(engine::Vector3 v, engine::Vector3 normal, float weight) {
  if (weight == 0.0f) return engine::Vector3::zero();
  // Orthonormalise (normal, v): t is the unit direction of v within the plane.
  const float nLen = normal.Magnitude();
  if (nLen < 1e-5f) return v * weight;  // no plane: all of v lies in it
  const engine::Vector3 n = normal / nLen;
  // With v (3, 4, 0), normal (0, 2, 0) and weight 0.5, n is (0, 1, 0), inPlane (3, 0, 0), t (1, 0,
  // 0) and the result (1.5, 0, 0).
  const engine::Vector3 inPlane = v - n * engine::Vector3::Dot(v, n);
  const float len = inPlane.Magnitude();
  // A v parallel to the normal leaves no direction in the plane; this return avoids dividing by a
  // length near zero.
  if (len < 1e-5f) return engine::Vector3::zero();
  const engine::Vector3 t = inPlane / len;
  return t * (engine::Vector3::Dot(v, t) * weight);
}

engine::Vector3 V3Tools::GetUIPosition(engine::Vector3 world_pos) {
  if (!ZVK::CameraHooks::WorldToScreen.IsSet() || !ZVK::CameraHooks::UIScreenToWorld.IsSet()) {
    engine::Debug::LogError("V3Tools.GetUIPosition: the city camera or the UI camera is missing");
    return engine::Vector3::zero();
  }
  const engine::Vector3 screen = ZVK::CameraHooks::WorldToScreen(world_pos);
  const engine::Vector3 ui = ZVK::CameraHooks::UIScreenToWorld(screen);
  return {ui.x, ui.y, 0};
}
