#pragma once
// The cameras that the screen-position helpers project through. The city
// scene's camera manager installs WorldToScreen while it lives; the panel
// manager installs UIScreenToWorld for the camera of the main UI canvas.
// Either one unset means "no such camera now".
#include "engine/core/Hook.h"
#include "engine/math/Vector3.h"

namespace ZVK {

class CameraHooks {
 public:
  // A world point of the city to screen pixels (bottom left origin) and depth.
  static inline engine::Hook<engine::Vector3(engine::Vector3)> WorldToScreen{
      engine::Need::required, "CameraHooks::WorldToScreen"};
  // A screen point (with depth) to a world point on the UI plane.
  static inline engine::Hook<engine::Vector3(engine::Vector3)> UIScreenToWorld{
      engine::Need::required, "CameraHooks::UIScreenToWorld"};
};

}  // namespace ZVK
