#pragma once
// Instantiation under a parent, the clockwise angle at a point, the screen
// position of a city point, and sanitising of numeric input text.
#include <string>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

class Utilities {
 public:
  // A copy of the template under parent, local placement kept, active or not.
  static engine::Ref<engine::SceneObject> CreateInstance(const engine::ObjectTemplate& tmpl, engine::Transform* parent,
                                                         bool isActive);
  // The clockwise angle from BA to BC in degrees, in [0, 360), y up.
  static float ClockwiseAngleOf3Points(engine::Vector2 A, engine::Vector2 B, engine::Vector2 C);
  // (x, y) of the city point on the screen; zero (logged) without a city camera.
  static engine::Vector2 GetScreenPosition(engine::Vector3 position);
  // The input when it reads as a decimal number (or is empty), else "0".
  static std::string CleanStringForFloat(const std::string& input);
  // The input when it contains an integer anywhere (or is empty), else "0".
  static std::string CleanStringForInt(const std::string& input);
};
