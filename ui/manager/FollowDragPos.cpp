/*
 * Moves a widget under the finger by turning a screen point into a world point on the widget's own
 * plane. Enabling connects the drag gesture and lists the component; disabling undoes both. Each
 * drag goes through the front canvas camera's view ray if there is one, and otherwise through the
 * root canvas's own pixel mapping.
 */
#include "ui/manager/FollowDragPos.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/widgets/Canvas.h"
#include "ui/manager/UIManager.h"

namespace {
std::vector<FollowDragPos*>& Followers() {
  // Holds raw pointers, so OnDisable has to take a component out before it goes away.
  static std::vector<FollowDragPos*> all;
  return all;
}
}  // namespace

void FollowDragPos::OnEnable() {
  if (!rect) rect = GetSceneObject().Locate<engine::RectTransform>();
  drag_ = engine::Gestures::On(engine::GestureEvent::Drag, [this](const engine::Gesture& g) { OnDrag(g); });
  Followers().push_back(this);
}

void FollowDragPos::OnDisable() {
  drag_.Disconnect();
  std::erase(Followers(), this);
}

std::span<FollowDragPos* const> FollowDragPos::Following() { return Followers(); }

std::optional<engine::Vector3> FollowDragPos::ScreenToPlane(const engine::Camera& cam, engine::Vector2 screen,
                                                            engine::Vector3 planePoint, engine::Vector3 planeNormal) {
  const engine::Ray ray = cam.ScreenPointToRay({screen.x, screen.y, 0});
  const float along = engine::Vector3::Dot(ray.direction, planeNormal);
  // A ray nearly parallel to the plane would make the division below blow up.
  if (std::fabs(along) < 1e-6f) return std::nullopt;
  // With the ray from (0,0,-10) along (0,0,1) and the plane through (0,0,5) facing (0,0,1), t is
  // 15 / 1 and the hit is (0,0,5). Flipping the normal changes both signs and gives the same t. A
  // negative t lies behind the ray's origin and gives no point.
  const float t = engine::Vector3::Dot(planePoint - ray.origin, planeNormal) / along;
  if (t < 0) return std::nullopt;
  return ray.origin + ray.direction * t;
}

void FollowDragPos::OnDrag(const engine::Gesture& g) {
  engine::Transform& t = rect ? static_cast<engine::Transform&>(*rect) : GetTransform();
  UIManager* ui = UIManager::Find();
  UIRoot* root = ui ? ui->Root() : nullptr;
  engine::SceneObject* camObject = root ? root->camera_canvas_main_front.Get() : nullptr;
  if (engine::Camera* cam = camObject ? camObject->Locate<engine::Camera>() : nullptr) {
    if (auto p = ScreenToPlane(*cam, g.position, t.position(), t.forward())) t.SetPosition(*p);
    // Once a camera is found the canvas mapping is not tried, so a ray that misses leaves the
    // widget where it was.
    return;
  }
  // A front canvas drawn straight onto the screen has no camera: its own
  // mapping of screen pixels is the view, and the widget keeps its depth.
  if (auto p = ScreenToCanvasPlane(GetSceneObject(), g.position)) t.SetPosition(*p);
}

std::optional<engine::Vector3> FollowDragPos::ScreenToCanvasPlane(engine::SceneObject& widget, engine::Vector2 screen) {
  engine::Canvas* canvas = widget.LocateAbove<engine::Canvas>();
  if (canvas) canvas = canvas->rootCanvas();
  if (!canvas) return std::nullopt;
  const engine::Transform& plane = canvas->GetTransform();
  // Depth is measured in the root canvas's local space, the same space as the mapped finger point,
  // so both can go back to world together.
  const float depth = plane.InverseTransformPoint(widget.GetTransform().position()).z;
  const engine::Vector2 local = canvas->ScreenToCanvas(screen);
  return plane.TransformPoint({local.x, local.y, depth});
}
