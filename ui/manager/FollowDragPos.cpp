#include "ui/manager/FollowDragPos.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "ui/manager/UIManager.h"

void FollowDragPos::OnEnable() {
  if (!rect) rect = GetSceneObject().GetComponent<engine::RectTransform>();
  drag_ = engine::Gestures::On(engine::GestureEvent::Drag, [this](const engine::Gesture& g) { OnDrag(g); });
}

void FollowDragPos::OnDisable() { drag_.Disconnect(); }

std::optional<engine::Vector3> FollowDragPos::ScreenToPlane(const engine::Camera& cam, engine::Vector2 screen,
                                                            engine::Vector3 planePoint, engine::Vector3 planeNormal) {
  const engine::Ray ray = cam.ScreenPointToRay({screen.x, screen.y, 0});
  const float along = engine::Vector3::Dot(ray.direction, planeNormal);
  if (std::fabs(along) < 1e-6f) return std::nullopt;
  const float t = engine::Vector3::Dot(planePoint - ray.origin, planeNormal) / along;
  if (t < 0) return std::nullopt;
  return ray.origin + ray.direction * t;
}

void FollowDragPos::OnDrag(const engine::Gesture& g) {
  UIManager* ui = UIManager::Find();
  UIRoot* root = ui ? ui->Root() : nullptr;
  engine::SceneObject* camObject = root ? root->camera_canvas_main_front.Get() : nullptr;
  engine::Camera* cam = camObject ? camObject->GetComponent<engine::Camera>() : nullptr;
  if (!cam) return;
  engine::Transform& t = rect ? static_cast<engine::Transform&>(*rect) : GetTransform();
  if (auto p = ScreenToPlane(*cam, g.position, t.position(), t.forward())) t.SetPosition(*p);
}
