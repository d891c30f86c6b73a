// The drag-following widget: the point under the finger on the widget's own
// plane, seen by a camera, and its drag connection living only while enabled.
#include <gtest/gtest.h>

#include <optional>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Template.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Widgets.h"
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
  // The camera sits at z -10 and looks along +z, so a plane at z 3 is in front of it and one at z
  // -20 is behind.
  camObject->GetTransform().SetPosition({0, 0, -10});
  // Screen points are derived from the camera's own pixel rectangle, which keeps the cases
  // independent of the window size.
  const engine::Rect px = cam->pixelRect();
  const engine::Vector2 centre{px.x + px.width / 2, px.y + px.height / 2};
  // orthographicSize is half the view height, so the top edge of the screen maps to y 5 in the
  // world.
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
  // With the normal along x the plane runs parallel to the view ray, so there is no single meeting
  // point even though the ray lies in that plane. The facing planes have normals of both signs, so
  // the sign must not matter.
  for (const Case& c : cases) {
    const auto got = FollowDragPos::ScreenToPlane(*cam, c.screen, c.point, c.normal);
    // Compares presence first, so that both optionals can be read once the line below has skipped
    // the empty ones.
    ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.name;
    if (!got) continue;
    EXPECT_NEAR(got->x, c.expected->x, 1e-3f) << c.name;
    EXPECT_NEAR(got->y, c.expected->y, 1e-3f) << c.name;
    EXPECT_NEAR(got->z, c.expected->z, 1e-3f) << c.name;
  }
  engine::DestroyImmediate(*camObject);
}

// A widget on a root canvas drawn straight onto the screen, its follower off
// as a template carries it: the finger drags across; only once the follower
// is on does the widget come under the finger, keeping its depth.
TEST(FollowDragPos, AWidgetFollowsTheFingerOnlyWhileItsFollowerIsOn) {
  engine::HeadlessBackend backend;
  backend.Init({.screenWidth = 1280, .screenHeight = 720});
  engine::RegisterWidgetTypes();
  // Makes the type name known to the template loader, and has to come before the template below is
  // instantiated.
  engine::ComponentRegistry::Register<FollowDragPos>("FollowDragPos");
  auto canvasObject = engine::Instantiate(engine::ObjectTemplate::FromJsonText(R"({"name": "Canvas",
    "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0.5, 0.5], "sizeDelta": [1920, 1080]},
    "components": [{"type": "Canvas"}, {"type": "CanvasScaler", "uiScaleMode": "ShortSide"}],
    "children": [{"name": "Cell", "rect": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5],
      "anchoredPosition": [-300, -200], "sizeDelta": [150, 180]},
      "components": [{"type": "FollowDragPos", "enabled": false}]}]})",
                                                                          "follow"));
  ASSERT_TRUE(canvasObject);
  // Runs one frame so the canvas is scaled and laid out before its positions are read.
  backend.Frame();
  engine::SceneObject* cell = canvasObject->Find("Cell");
  auto* follow = cell ? cell->Locate<FollowDragPos>() : nullptr;
  auto* canvas = canvasObject->Locate<engine::Canvas>();
  ASSERT_TRUE(follow && canvas);
  // Gives the widget a depth of its own, off the canvas plane, so the test can tell whether
  // following keeps z or flattens it to 0.
  cell->GetTransform().SetLocalPosition({-300, -200, 7});
  // Goes from the widget's world position to canvas space and from there to screen pixels, the
  // same units the finger events use.
  auto onScreen = [&] {
    const engine::Vector3 local = canvas->GetTransform().InverseTransformPoint(cell->GetTransform().position());
    return canvas->CanvasToScreen({local.x, local.y});
  };
  // Presses, then moves in eight equal steps with a frame for each. From (200, 200) to (600, 400)
  // the first step lands on (250, 225) and the eighth on the target. The button stays down, so
  // each drag needs a release before the next one.
  auto drag = [&](engine::Vector2 from, engine::Vector2 to) {
    engine::Input::Queue({engine::InputEvent::Kind::MouseDown, from, 0, ""});
    // The press gets a frame of its own, so the moves arrive as a drag already begun.
    backend.Frame();
    for (int i = 1; i <= 8; ++i) {
      engine::Input::Queue({engine::InputEvent::Kind::MouseMove, from + (to - from) * (i / 8.0f), 0, ""});
      backend.Frame();
    }
  };
  auto release = [&](engine::Vector2 at) {
    engine::Input::Queue({engine::InputEvent::Kind::MouseUp, at, 0, ""});
    backend.Frame();
  };
  const engine::Vector2 rest = onScreen();
  // The drag starts at a free point, not on the widget, since following depends on the finger and
  // not on having grabbed the widget.
  drag({200, 200}, {600, 400});
  EXPECT_NEAR(onScreen().x, rest.x, 1e-3f) << "a follower that is off leaves the widget be";
  EXPECT_NEAR(onScreen().y, rest.y, 1e-3f);
  release({600, 400});
  // A follower that was never enabled must not have joined the list of followers.
  EXPECT_TRUE(FollowDragPos::Following().empty());

  follow->SetEnabled(true);
  // Enabling alone connects the follower, with no frame needed in between.
  ASSERT_EQ(FollowDragPos::Following().size(), 1u);
  drag({200, 200}, {640, 420});
  // Half a pixel of tolerance covers the conversions between screen, canvas and world, which go
  // both ways here.
  EXPECT_NEAR(onScreen().x, 640, 0.5f) << "under the finger";
  EXPECT_NEAR(onScreen().y, 420, 0.5f);
  EXPECT_NEAR(cell->GetTransform().localPosition().z, 7, 1e-3f) << "on its own plane";
  release({640, 420});

  follow->SetEnabled(false);
  // Disabling must take it off the list at once. Otherwise the list would still hold the widget
  // after it is destroyed below.
  EXPECT_TRUE(FollowDragPos::Following().empty());
  // The objects go before the backend they were running on is shut down.
  engine::DestroyImmediate(*canvasObject);
  backend.Shutdown();
}

}  // namespace
