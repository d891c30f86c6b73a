/*
 * Stateless helpers for creating objects, measuring angles, projecting positions and checking
 * typed numbers.
 */
#include "framework/core/Utilities.h"

#include <cmath>

#include "engine/device/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "framework/core/CameraHooks.h"

engine::Ref<engine::SceneObject> Utilities::CreateInstance(const engine::ObjectTemplate& tmpl,
                                                           engine::Transform* parent, bool isActive) {
  engine::Ref<engine::SceneObject> go = engine::Instantiate(tmpl, parent);
  if (go) go->SetActive(isActive);
  return go;
}

float Utilities::ClockwiseAngleOf3Points(engine::Vector2 A, engine::Vector2 B, engine::Vector2 C) {
  const engine::Vector2 u = A - B;
  const engine::Vector2 v = C - B;
  // The cross product's sign gives the turning direction, positive being counter-clockwise with y
  // up. For B at the origin, A (0,1) and C (1,0) it is -1, so a is -90 and the result 90; with C
  // at (-1,0), a is 90 and the result 270.
  const float s = (u.x * v.y - u.y * v.x) >= 0 ? 1.0f : -1.0f;
  float angle = 0;
  const float denom = std::sqrt(u.SqrMagnitude() * v.SqrMagnitude());
  // If A or C coincides with B the angle stays 0 instead of dividing by zero. The clamp matters
  // because rounding can push the ratio just past 1, where acos returns NaN.
  if (denom >= 1e-15f)
    angle = std::acos(engine::math::Clamp(engine::Vector2::Dot(u, v) / denom, -1.0f, 1.0f)) * engine::math::Rad2Deg;
  const float a = s * angle;
  if (a > 0) return 360.0f - a;
  return a == 0 ? 0.0f : -a;
}

engine::Vector2 Utilities::GetScreenPosition(engine::Vector3 position) {
  if (!ZVK::CameraHooks::WorldToScreen.IsSet()) {
    engine::Debug::LogError("Utilities.GetScreenPosition: the city camera is missing");
    return engine::Vector2::zero();
  }
  const engine::Vector3 p = ZVK::CameraHooks::WorldToScreen(position);
  return {p.x, p.y};
}

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

// Plain scans rather than regular expressions: the library's matcher recurses
// once per character and overflows the stack on long input.
std::string Utilities::CleanStringForFloat(const std::string& input) {
  if (input.empty()) return {};
  // The whole text is -?[0-9]*(\.[0-9]*)?
  std::size_t i = 0;
  // Every part is optional, so "-" and "." pass unchanged, while "1.2.3" stops at the second point
  // and gives "0".
  if (input[i] == '-') ++i;
  while (i < input.size() && IsDigit(input[i])) ++i;
  if (i < input.size() && input[i] == '.') {
    ++i;
    while (i < input.size() && IsDigit(input[i])) ++i;
  }
  return i == input.size() ? input : "0";
}

std::string Utilities::CleanStringForInt(const std::string& input) {
  // Text with a digit comes back whole, not trimmed to its number: "ab12" stays "ab12".
  if (input.empty()) return {};
  // [-+]?[0-9]+ is found somewhere exactly when some character is a digit.
  for (const char c : input)
    if (IsDigit(c)) return input;
  return "0";
}
