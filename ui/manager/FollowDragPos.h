#pragma once
// A widget that follows the finger during any drag: each drag moves it to
// the point under the finger on its own plane, seen by the front main
// canvas's camera (a front canvas drawn straight onto the screen maps the
// finger through the canvas). Connected only while enabled, so a template
// that carries it disabled follows only once something turns it on.
#include <optional>
#include <span>

#include "engine/input/Gestures.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {
class Camera;
class RectTransform;
class SceneObject;
}

class FollowDragPos : public engine::Component {
 public:
  engine::RectTransform* rect = nullptr;
  void OnEnable() override;
  void OnDisable() override;
  // The point on the plane through `planePoint` facing `planeNormal` under
  // the screen point, or none when the view ray runs along the plane.
  static std::optional<engine::Vector3> ScreenToPlane(const engine::Camera& cam, engine::Vector2 screen,
                                                      engine::Vector3 planePoint, engine::Vector3 planeNormal);
  // The point under the screen point on the widget's root canvas, at the
  // widget's depth; none outside a canvas.
  static std::optional<engine::Vector3> ScreenToCanvasPlane(engine::SceneObject& widget, engine::Vector2 screen);
  // The enabled followers, in order of enabling (a scenario's state dump).
  static std::span<FollowDragPos* const> Following();

 private:
  void OnDrag(const engine::Gesture& g);
  engine::GestureConnection drag_;
};
