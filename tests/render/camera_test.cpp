#include <gtest/gtest.h>

#include <cmath>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/device/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/SceneObject.h"

using namespace engine;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    backend.Init({.screenWidth = 1920, .screenHeight = 1080});
    // The city rig: tilted 30 degrees, turned 45, set back 50 units along its view.
    rig = SceneObject::Create("rig");
    rig->GetTransform().SetEulerAngles({30, 45, 0});
    rig->GetTransform().SetPosition(rig->GetTransform().forward() * -50.0f);
    cam = SceneObject::Create("camera", &rig->GetTransform())->AddComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 5;
  }
  void TearDown() override { backend.Shutdown(); }
  HeadlessBackend backend;
  Ref<SceneObject> rig;
  Camera* cam = nullptr;
};

TEST_F(CameraTest, OrthographicWorldToScreenUsesHalfHeightInWorldUnits) {
  const Transform& t = cam->GetTransform();
  // The world origin lies on the view axis: the screen centre, 50 units away.
  ExpectNear(cam->WorldToScreenPoint({0, 0, 0}), {960, 540, 50});
  // k = 2 * size / H world units per pixel, the same on both axes.
  const float k = 2 * 5.0f / 1080;
  ExpectNear(cam->WorldToScreenPoint(t.right() * (k * 100)), {1060, 540, 50});
  ExpectNear(cam->WorldToScreenPoint(t.up() * (k * -540)), {960, 0, 50});
  // The view's left edge: half the width is size * aspect.
  ExpectNear(cam->WorldToScreenPoint(t.right() * (-5.0f * 1920 / 1080)), {0, 540, 50});
}

TEST_F(CameraTest, ScreenAndWorldRoundTripInBothProjections) {
  const Vector3 points[] = {{0, 0, 0}, {3, 0, -2}, {-7.5f, 1, 4}};
  for (bool ortho : {true, false}) {
    cam->orthographic = ortho;
    for (Vector3 p : points) {
      SCOPED_TRACE(testing::Message() << (ortho ? "ortho " : "persp ") << p.x << "," << p.y << "," << p.z);
      const Vector3 s = cam->WorldToScreenPoint(p);
      ExpectNear(cam->ScreenToWorldPoint(s), p);
      ExpectNear(cam->ViewportToScreenPoint(cam->WorldToViewportPoint(p)), s);
    }
  }
}

TEST_F(CameraTest, OrthographicRaysAreParallelAndStartOnTheNearPlane) {
  const Transform& t = cam->GetTransform();
  const Ray centre = cam->ScreenPointToRay({960, 540, 0});
  ExpectNear(centre.direction, t.forward());
  ExpectNear(centre.origin, t.position() + t.forward() * cam->nearClipPlane);
  const Ray corner = cam->ScreenPointToRay({0, 0, 0});
  ExpectNear(corner.direction, t.forward());
  ExpectNear(corner.origin - centre.origin, t.right() * (-5.0f * 1920 / 1080) + t.up() * -5.0f);
  // The ray through the origin's screen point hits the ground plane y = 0 at the origin.
  const Ray r = cam->ScreenPointToRay(cam->WorldToScreenPoint({2, 0, 3}));
  const float d = -r.origin.y / r.direction.y;
  ExpectNear(r.GetPoint(d), {2, 0, 3});
}

TEST_F(CameraTest, PerspectiveRaysFanOutByTheFieldOfView) {
  cam->orthographic = false;
  cam->fieldOfView = 60;
  rig->GetTransform().SetRotation(Quaternion::identity());
  rig->GetTransform().SetPosition({0, 0, 0});
  const Ray top = cam->ScreenPointToRay({960, 1080, 0});
  // 30 degrees above the axis at the top edge.
  EXPECT_NEAR(std::atan2(top.direction.y, top.direction.z) * math::Rad2Deg, 30, 1e-3f);
  const Ray right = cam->ScreenPointToRay({1920, 540, 0});
  EXPECT_NEAR(right.direction.x / right.direction.z, std::tan(30 * math::Deg2Rad) * 1920 / 1080, 1e-4f);
  // Depth of a screen point is the distance along the view, not the straight distance.
  EXPECT_NEAR(cam->WorldToScreenPoint({3, 4, 10}).z, 10, 1e-4f);
}

TEST_F(CameraTest, ViewportRectAndRenderTextureTargetsSetThePixelSpace) {
  cam->rect = {0.5f, 0, 0.5f, 1};
  EXPECT_EQ(cam->pixelRect(), Rect(960, 0, 960, 1080));
  ExpectNear(cam->WorldToScreenPoint({0, 0, 0}), {1440, 540, 50});
  cam->rect = {0, 0, 1, 1};
  cam->targetTexture = RenderTexture::GetTemporary(512, 512, 24);
  EXPECT_EQ(cam->pixelWidth(), 512);
  ExpectNear(cam->WorldToScreenPoint({0, 0, 0}), {256, 256, 50});
  // A square target: the half width equals the size.
  ExpectNear(cam->ScreenToWorldPoint({512, 256, 50}), cam->GetTransform().right() * 5.0f);
}

TEST_F(CameraTest, FollowsTheScreenWhenItTurns) {
  Screen::SetSize(1080, 1920);
  ExpectNear(cam->WorldToScreenPoint(cam->GetTransform().up() * 5.0f), {540, 1920, 50});
  ExpectNear(cam->WorldToScreenPoint(cam->GetTransform().right() * (5.0f * 1080 / 1920)), {1080, 960, 50});
}

}  // namespace
