#pragma once
// The cameras that the screen-position helpers project through. The city
// scene sets WorldToScreen while its camera manager lives; the panel manager
// sets UIScreenToWorld for the camera of the main UI canvas. Either one empty
// means "no such camera now".
#include <functional>

#include "engine/math/Vector3.h"

namespace ZVK {

struct CameraHooks {
  // A world point of the city to screen pixels (bottom left origin) and depth.
  static inline std::function<engine::Vector3(engine::Vector3)> WorldToScreen;
  // A screen point (with depth) to a world point on the UI plane.
  static inline std::function<engine::Vector3(engine::Vector3)> UIScreenToWorld;
};

}  // namespace ZVK
