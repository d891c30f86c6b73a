// The drag-following widget: the point under the finger on the widget's own
// plane, seen by a camera, and its drag connection living only while enabled.
#include <gtest/gtest.h>

#include <optional>

#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "ui/manager/FollowDragPos.h"

namespace {

TEST(FollowDragPos, TheFingerMeetsTheWidgetsPlane) {
  auto camObject = engine::SceneObject::Create("Camera");
  auto* cam = camObject->AddComponent<engine::Camera>();
  cam->orthographic = true;
  cam->orthographicSize = 5;
  camObject->GetTransform().SetPosition({0, 0, -10});
  const engine::Rect px = cam->pixelRect();
  const engine::Vector2 centre{px.x + px.width / 2, px.y + px.height / 2};
  const engine::Vector2 top{centre.x, px.y + px.height};
  struct Case {
    const char* name;
    engine::Vector2 screen;
    engine::Vector3 point, normal;
    std::optional<engine::Vector3> expected;
  } cases[] = {
      {"centre on a facing plane", centre, {0, 0, 3}, {0, 0, 1}, engine::Vector3{0, 0, 3}},
      {"top edge", top, {0, 0, 0}, {0, 0, -1}, engine::Vector3{0, 5, 0}},
      {"a plane along the view", centre, {0, 0, 0}, {1, 0, 0}, std::nullopt},
      {"a plane behind the camera", centre, {0, 0, -20}, {0, 0, 1}, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto got = FollowDragPos::ScreenToPlane(*cam, c.screen, c.point, c.normal);
    ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.name;
    if (!got) continue;
    EXPECT_NEAR(got->x, c.expected->x, 1e-3f) << c.name;
    EXPECT_NEAR(got->y, c.expected->y, 1e-3f) << c.name;
    EXPECT_NEAR(got->z, c.expected->z, 1e-3f) << c.name;
  }
  engine::DestroyImmediate(*camObject);
}

}  // namespace
