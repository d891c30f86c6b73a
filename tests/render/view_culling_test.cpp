// Camera passes leave out sprites whose box lies wholly outside the view: what
// touches or crosses the frame's edge is still listed and drawn, what moves,
// changes or changes layer into view is listed the next frame, and boxes are
// taken again only when something they depend on changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/ProjectSettings.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SoftwareRaster.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"

using namespace engine;

namespace {

// 800 x 600 screen, orthographic size 3 at the origin: the view spans x -4..4, y -3..3.
class ViewCulling : public ::testing::Test {
 protected:
  void SetUp() override {
    backend.Init({.screenWidth = 800, .screenHeight = 600});
    // Only the red and alpha bytes are set, which gives an opaque red picture. It is encoded as a
    // PNG because one test rasterises the sprite and reads its pixels.
    std::vector<std::uint8_t> red(64 * 32 * 4);
    for (std::size_t i = 0; i < red.size(); i += 4) red[i] = red[i + 3] = 255;
    std::string png;
    ASSERT_TRUE(EncodePng(red.data(), 64, 32, png));
    texture = std::make_shared<Texture2D>("red", 64, 32, std::vector<std::uint8_t>(png.begin(), png.end()));
    sprite = std::make_shared<Sprite>("red", texture, SpriteRect{0, 0, 64, 32});  // 0.64 x 0.32 units
    auto cam = SceneObject::Create("Main Camera");
    camera = cam->AddComponent<Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 3;
    cam->GetTransform().SetPosition({0, 0, -10});
  }
  void TearDown() override { backend.Shutdown(); }

  SpriteRenderer* AddSprite(const std::string& name, Vector3 at, Transform* parent = nullptr) {
    auto go = SceneObject::Create(name, parent);
    go->GetTransform().SetPosition(at);
    auto* r = go->AddComponent<SpriteRenderer>();
    r->sprite = sprite;
    return r;
  }

  // Runs one frame and returns the names of the sprites in its first pass, which is the only
  // camera's. The names are sorted, so comparisons don't depend on draw order.
  std::vector<std::string> Listed() {
    backend.Frame();
    std::vector<std::string> names;
    const DrawPass& pass = RenderSystem::LastFrame().passes()[0];
    for (std::size_t i = 0; i < pass.size(); ++i) names.push_back(pass.Sorted(i).state.source->Name());
    std::sort(names.begin(), names.end());
    return names;
  }
  bool IsListed(const std::string& name) {
    const auto names = Listed();
    return std::find(names.begin(), names.end(), name) != names.end();
  }

  HeadlessBackend backend;
  std::shared_ptr<Texture2D> texture;
  std::shared_ptr<Sprite> sprite;
  Camera* camera = nullptr;
};

TEST_F(ViewCulling, SpritesTouchingOrCrossingTheEdgeAreListedThoseOutsideAreNot) {
  struct Case {
    const char* name;
    Vector3 at;  // the sprite's centre; its box reaches 0.32 across and 0.16 up
    bool listed;
  };
  // The edge itself counts as in view. At x = 4.32 the box starts at 4.32 - 0.32 = 4.00, just on
  // the edge, and is listed; at 4.34 it starts at 4.02 and is not. In the corner case the box
  // reaches -3.98 across and -2.99 up, so it overlaps on both axes.
  const Case cases[] = {
      {"centre", {0, 0, 0}, true},
      {"crossing the right edge", {4.2f, 0, 0}, true},
      {"touching the right edge", {4.32f, 0, 0}, true},
      {"past the right edge", {4.34f, 0, 0}, false},
      {"crossing the top edge", {0, 3.1f, 0}, true},
      {"past the top edge", {0, 3.17f, 0}, false},
      {"past the left edge", {-4.4f, 0, 0}, false},
      {"past the bottom edge", {0, -3.2f, 0}, false},
      {"in the corner", {-4.3f, -3.15f, 0}, true},
      {"beyond the corner", {-4.4f, -3.2f, 0}, false},
      {"far along the view", {1, 1, 500}, true},  // only the sides cull
  };
  // All the sprites share one frame, so a single comparison finds both missing and extra names.
  for (const Case& c : cases) AddSprite(c.name, c.at);
  std::vector<std::string> want;
  for (const Case& c : cases)
    if (c.listed) want.push_back(c.name);
  std::sort(want.begin(), want.end());
  EXPECT_EQ(Listed(), want);
}

TEST_F(ViewCulling, ASpriteCrossingTheEdgeIsStillDrawnToTheLastColumn) {
  AddSprite("crossing", {4.1f, 0, 0});  // spans x 3.78..4.42: the frame's last 22 columns
  backend.Frame();
  std::vector<std::uint8_t> rgba;
  RasteriseDrawList(RenderSystem::LastFrame(), 800, 600, rgba);
  // Four bytes per pixel, 800 pixels per row; row 300 is the middle of the screen, where the
  // sprite lies.
  auto px = [&](int x, int y) { return &rgba[(static_cast<std::size_t>(y) * 800 + x) * 4]; };
  // At 100 pixels per unit the sprite starts at column (3.78 + 4) x 100 = 778, so the last column
  // must still be red.
  EXPECT_EQ(px(799, 300)[0], 255);
  EXPECT_EQ(px(799, 300)[2], 0);
  EXPECT_NE(px(700, 300)[0], 255);  // the background left of it
}

// What brings a sprite into view or takes it out, one frame after another.
TEST_F(ViewCulling, MovingOrChangingIntoViewListsItTheNextFrame) {
  auto parent = SceneObject::Create("parent");
  AddSprite("child", {5, 0, 0}, &parent->GetTransform());
  auto* moved = AddSprite("moved", {6, 0, 0});
  // Starts with its lower edge at 3.5 - 0.16 = 3.34, above the view. The 200-pixel sprite set
  // later is 2 units high, which brings that edge down to 2.5.
  auto* wider = AddSprite("wider", {0, 3.5f, 0});
  auto* flipped = AddSprite("flipped", {-4.1f, 2, 0});
  // The pivot is on the sprite's right edge, so flipping mirrors the box to the other side of it,
  // to about -4.1..-3.46, which crosses the left edge of the view.
  flipped->sprite = std::make_shared<Sprite>("left pivot", texture, SpriteRect{0, 0, 64, 32},
                                             std::array<float, 2>{1, 0.5f});  // spans x -4.74..-4.1
  auto* tiled = AddSprite("tiled", {0, -3.4f, 0});
  tiled->drawMode = SpriteDrawMode::Tiled;
  // Top edge at -3.4 + 0.16 = -3.24, below the view; a height of 1.2 raises it to -2.8.
  tiled->size = {0.64f, 0.32f};
  // Left edge at 4.5 - 0.32 = 4.18; three times as wide it starts at 3.54, in view.
  auto* scaled = AddSprite("scaled", {4.5f, -1, 0});
  auto* relayered = AddSprite("relayered", {1, 1, 0});
  relayered->GetSceneObject().SetLayer(LayerMask::NameToLayer("Role"));
  // This sprite is already inside the view and is kept out by its layer alone.
  camera->cullingMask = ~LayerMask::GetMask({"Role"});
  auto* hidden = AddSprite("hidden", {0, 5, 0});
  // Nothing may be listed at the start, or a later step could pass without its change having had
  // any effect.
  EXPECT_EQ(Listed(), std::vector<std::string>{});

  struct Step {
    const char* what;
    std::function<void()> act;
    const char* name;
    bool listed;
  };
  // The steps build on each other: the last one needs "moved" where the third step left it, at x =
  // -6, and moves the camera there.
  const Step steps[] = {
      {"the parent moves the child in", [&] { parent->GetTransform().SetPosition({-2, 0, 0}); }, "child", true},
      {"the sprite moves in", [&] { moved->GetTransform().SetPosition({3, 0, 0}); }, "moved", true},
      {"the sprite moves out again", [&] { moved->GetTransform().SetPosition({-6, 0, 0}); }, "moved", false},
      {"a taller sprite reaches in",
       [&] { wider->sprite = std::make_shared<Sprite>("tall", texture, SpriteRect{0, 0, 64, 200}); }, "wider", true},
      {"flipping puts it on the near side", [&] { flipped->flipX = true; }, "flipped", true},
      {"a tiled size reaches in", [&] { tiled->size = {0.64f, 1.2f}; }, "tiled", true},
      {"a scale reaches in", [&] { scaled->GetTransform().SetLocalScale({3, 1, 1}); }, "scaled", true},
      {"a layer the camera sees", [&] { relayered->GetSceneObject().SetLayer(0); }, "relayered", true},
      {"moved in while disabled, then enabled",
       [&] {
         hidden->SetEnabled(false);
         // Frames run while it is disabled, both before and after the move, so enabling it has to
         // pick up a position that changed while it was off.
         backend.Frame();
         hidden->GetTransform().SetPosition({0, 0, 0});
         backend.Frame();
         hidden->SetEnabled(true);
       },
       "hidden", true},
      {"the camera turns to what was out", [&] { camera->GetTransform().SetPosition({-6, 0, -10}); }, "moved", true},
  };
  for (const Step& s : steps) {
    s.act();
    // The check runs a frame of its own, so it sees the scene just after the step.
    EXPECT_EQ(IsListed(s.name), s.listed) << s.what;
  }
}

// A renderer that counts how often its box is taken.
class CountingRenderer : public Renderer {
 public:
  // Turns on culling for this renderer, so that its box is asked for at all.
  CountingRenderer() { cullsToView_ = true; }
  int boundsTaken = 0;
  bool shapeChanged = false;
  Bounds bounds() const override {
    // bounds() is const, so the count goes up through a cast; the objects themselves are not
    // const.
    ++const_cast<CountingRenderer*>(this)->boundsTaken;
    return Bounds(GetTransform().position(), {1, 1, 0});
  }
  void Submit(DrawPass&) override {}

 protected:
  // Reports a change once and clears the flag, so one change leads to one new box and not one per
  // frame.
  bool ShapeChanged() override { return std::exchange(shapeChanged, false); }
};

TEST_F(ViewCulling, BoxesAreTakenAgainOnlyWhenTheirRendererMovesOrChanges) {
  auto parent = SceneObject::Create("parent");
  auto go = SceneObject::Create("counted", &parent->GetTransform());
  auto* r = go->AddComponent<CountingRenderer>();
  auto still = SceneObject::Create("still");
  still->GetTransform().SetPosition({1, 0, 0});
  backend.RunFrames(3);
  // Three frames, one box: the first frame's result is kept for the other two.
  EXPECT_EQ(r->boundsTaken, 1);
  go->GetTransform().SetPosition({1, 0, 0});
  backend.RunFrames(2);
  EXPECT_EQ(r->boundsTaken, 2);
  parent->GetTransform().SetPosition({0, 1, 0});
  backend.RunFrames(2);
  // The child's own transform was not set here, but its world position moved with the parent, so
  // its box is taken again.
  EXPECT_EQ(r->boundsTaken, 3);
  r->shapeChanged = true;
  backend.RunFrames(2);
  EXPECT_EQ(r->boundsTaken, 4);
  camera->GetTransform().SetPosition({2, 0, -10});  // the view moving is not the renderer moving
  still->GetTransform().SetPosition({3, 0, 0});
  backend.RunFrames(2);
  // Neither the camera's move nor that of an unrelated object adds to the count.
  EXPECT_EQ(r->boundsTaken, 4);
}

}  // namespace
