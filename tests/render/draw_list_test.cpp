/*
 * Checks how the renderers in a scene become sorted draw lists, and the pieces that lists rest on:
 * sorting layers, colour packing and pooled render textures. Most tests place sprites before one
 * orthographic camera, run a headless frame and read the first pass of RenderSystem::LastFrame(),
 * either as object names in drawing order or as vertices and texture state. Objects must be in the
 * scene before the list is first read, because a list once built for a frame is kept until the
 * next frame. The layer, colour and pool tests need no scene and run without the fixture.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/ProjectSettings.h"
#include "engine/device/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"

using namespace engine;

namespace {

class DrawListTest : public ::testing::Test {
 protected:
  // The backend is started before any scene object is made. The camera sits at z = -10 with no
  // rotation, so a larger z is farther away, and it sees 3 units up and down and 4 to each side at
  // 800 x 600.
  void SetUp() override {
    backend.Init({.screenWidth = 800, .screenHeight = 600});
    texture = std::make_shared<Texture2D>("tex", 64, 32, std::vector<std::uint8_t>{});
    sprite = std::make_shared<Sprite>("spr", texture, SpriteRect{0, 0, 64, 32});
    auto cam = SceneObject::Create("Main Camera");
    camera = cam->AddComponent<Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 3;
    cam->GetTransform().SetPosition({0, 0, -10});
  }
  void TearDown() override { backend.Shutdown(); }

  // The returned pointer outlives the local handle, so it relies on the scene keeping the object
  // alive. It is good until the scene drops the object.
  SpriteRenderer* AddSprite(const std::string& name, std::string_view layer, int order, float z) {
    auto go = SceneObject::Create(name);
    go->GetTransform().SetPosition({0, 0, z});
    auto* r = go->AddComponent<SpriteRenderer>();
    r->sprite = sprite;
    r->SetSortingLayerName(layer);
    r->sortingOrder = order;
    return r;
  }

  // Runs a whole frame first, so changes made since the last read show up. It reads pass 0 only,
  // which is the full picture just when there is a single camera. Some tests call it for the frame
  // alone and ignore the names.
  std::vector<std::string> DrawOrder() {
    backend.Frame();
    std::vector<std::string> names;
    const DrawPass& pass = RenderSystem::LastFrame().passes()[0];
    for (std::size_t i = 0; i < pass.size(); ++i) names.push_back(pass.Sorted(i).state.source->Name());
    return names;
  }

  HeadlessBackend backend;
  std::shared_ptr<Texture2D> texture;
  std::shared_ptr<Sprite> sprite;
  Camera* camera = nullptr;
};

// IndexOf gives a position in drawing order, so a smaller index is drawn earlier. The misspelt
// name must share the index of "Default", and an unknown name gives -1.
TEST(SortingLayers, DefinedOnceInDrawOrderWithTheMisspeltAlias) {
  EXPECT_EQ(SortingLayers::All(), (std::vector<std::string>{"Default", "Sprite", "VFX", "StopPanel", "Tips"}));
  EXPECT_EQ(SortingLayers::IndexOf("Deafult"), SortingLayers::IndexOf("Default"));
  EXPECT_LT(SortingLayers::IndexOf("Default"), SortingLayers::IndexOf("Sprite"));
  EXPECT_LT(SortingLayers::IndexOf("StopPanel"), SortingLayers::IndexOf("Tips"));
  EXPECT_EQ(SortingLayers::IndexOf("Nope"), -1);
}

TEST(PackColor, RoundsEachChannelToTheNearestByteAndClamps) {
  // Every byte value survives a round trip through a float channel.
  for (std::uint32_t v = 0; v < 256; ++v) {
    const float f = static_cast<float>(v) / 255.0f;
    EXPECT_EQ(PackColor({f, 0, 0, 0}), v) << v;
    // Alpha lives in the top byte, so it is shifted down by 24; red is the lowest byte and needs
    // no shift.
    EXPECT_EQ(PackColor({0, 0, 0, f}) >> 24, v) << v;
  }
  struct Case {
    const char* name;
    Color c;
    std::uint32_t packed;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The first two cases straddle the rounding point: 127.49 goes down to 127 (0x7f), while 0.5 *
  // 255 = 127.5 goes up to 128 (0x80).
  const Case cases[] = {
      {"just under a half rounds down", {127.49f / 255, 0, 0, 0}, 0x7f},
      {"a half rounds up", {0.5f, 0, 0, 0}, 0x80},
      {"channels in r g b a byte order", {1, 0.5f, 0, 1}, 0xff0080ff},
      {"below zero and above one clamp", {-3, 7, 0, 0}, 0x0000ff00},
      {"not a number packs as zero", {nan, 1, nan, nan}, 0x0000ff00},
  };
  for (const Case& c : cases) EXPECT_EQ(PackColor(c.c), c.packed) << c.name;
}

// Each key is set against the next one. Order -100 in "Sprite" still draws after all of "Default",
// so layer beats order. The order 0 sprite at z = -5 is the nearest of all yet draws first, so
// order beats distance. The two with order 1 are 15 and 11 units from the camera, and the farther
// goes first.
TEST_F(DrawListTest, SortsByLayerThenOrderThenDistanceBackToFront) {
  // Added in a shuffled order; names say where each must land.
  AddSprite("6 tips", "Tips", -5, 0);
  AddSprite("2 default order 1 far", "Default", 1, 5);
  AddSprite("4 sprite", "Sprite", -100, 0);
  AddSprite("3 alias order 1 near", "Deafult", 1, 1);
  AddSprite("1 default order 0", "Default", 0, -5);
  AddSprite("5 vfx", "VFX", 0, 9);
  EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"1 default order 0", "2 default order 1 far",
                                                   "3 alias order 1 near", "4 sprite", "5 vfx", "6 tips"}));
}

// The unknown layer has index -1, so sorting by that raw index would put "b" first. Its place
// between "a" and "c" shows both the fallback to "Default" and that ties are stable.
TEST_F(DrawListTest, EqualKeysKeepSubmissionOrderAndUnknownLayerIsDefault) {
  LogCapture log;
  AddSprite("a", "Default", 0, 0);
  AddSprite("b", "NoSuchLayer", 0, 0);
  AddSprite("c", "Default", 0, 0);
  EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_TRUE(log.Contains("NoSuchLayer"));
}

TEST_F(DrawListTest, RenderQueueComesBeforeLayers) {
  auto* late = AddSprite("late queue", "Default", 0, 0);
  // The queue must change for this sprite alone. If "tips" got 3100 as well, the queues would tie
  // and the layers would put "tips" last.
  late->material()->SetRenderQueue(3100);
  AddSprite("tips", "Tips", 0, 0);
  EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"tips", "late queue"}));
}

TEST_F(DrawListTest, CullingMaskAndInactiveObjectsAreLeftOut) {
  AddSprite("seen", "Default", 0, 0);
  AddSprite("other layer", "Default", 0, 0)->GetSceneObject().SetLayer(LayerMask::NameToLayer("Role"));
  AddSprite("inactive", "Default", 0, 0)->GetSceneObject().SetActive(false);
  AddSprite("disabled", "Default", 0, 0)->SetEnabled(false);
  // The inverted mask lets through every layer but "Role", so only the second sprite is dropped by
  // the mask; the other two go because of their object or component state.
  camera->cullingMask = ~LayerMask::GetMask({"Role"});
  EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"seen"}));
}

// A headless run that shows nothing builds no list per frame; a read builds
// the frame's list from the scene as it stands, once, and a window (a
// presenter) has it built every frame again.
TEST_F(DrawListTest, FramesThatShowNothingBuildTheListOnlyWhenRead) {
  // Unlike DrawOrder this runs no frame, so any build it causes comes from the read itself.
  auto names = [] {
    std::vector<std::string> out;
    const DrawPass& pass = RenderSystem::LastFrame().passes()[0];
    for (std::size_t i = 0; i < pass.size(); ++i) out.push_back(pass.Sorted(i).state.source->Name());
    return out;
  };
  AddSprite("a", "Default", 0, 0);
  RenderSystem::SetBuildEveryFrame(false);
  // FrameCount counts lists built, not frames run: it stays put over the three frames below and
  // rises by one at the first read.
  const unsigned start = RenderSystem::FrameCount();
  backend.RunFrames(3);
  EXPECT_EQ(RenderSystem::FrameCount(), start);
  EXPECT_EQ(names(), (std::vector<std::string>{"a"}));
  EXPECT_EQ(names(), (std::vector<std::string>{"a"}));
  EXPECT_EQ(RenderSystem::FrameCount(), start + 1);  // read twice, built once

  AddSprite("b", "Default", 1, 0);
  EXPECT_EQ(names(), (std::vector<std::string>{"a"}));  // same frame: the list read already
  backend.Frame();
  EXPECT_EQ(names(), (std::vector<std::string>{"a", "b"}));

  int presented = 0;
  // Building every frame is still switched off here, so the two calls come from having a
  // presenter. The lambda holds a reference to a local, so it has to be removed before the test
  // returns.
  RenderSystem::SetPresenter([&](const DrawList&) { ++presented; });
  backend.RunFrames(2);
  EXPECT_EQ(presented, 2);
  RenderSystem::SetPresenter(nullptr);

  RenderSystem::SetBuildEveryFrame(true);
  // Taken afresh because the reads and presented frames above have moved the count.
  const unsigned before = RenderSystem::FrameCount();
  backend.RunFrames(2);
  EXPECT_EQ(RenderSystem::FrameCount(), before + 2);
}

TEST_F(DrawListTest, SpriteQuadFollowsPivotPixelsPerUnitFlipAndColour) {
  auto tex = std::make_shared<Texture2D>("t", 200, 100, std::vector<std::uint8_t>{});
  auto* r = AddSprite("s", "Default", 0, 0);
  // The rectangle covers x 100 to 200 of 200 and y 0 to 50 of 100, hence u from 0.5 to 1 and v
  // from 0 to 0.5. Flipping mirrors the positions and leaves each corner's uv alone, so vertex 2,
  // opposite the pivot corner, has x = -2 with u = 1.
  r->sprite = std::make_shared<Sprite>("s", tex, SpriteRect{100, 0, 100, 50}, std::array<float, 2>{0, 0}, 50.0f);
  r->color = {1, 0, 0, 0.5f};
  r->flipX = true;
  DrawOrder();
  const DrawPass& pass = RenderSystem::LastFrame().passes()[0];
  ASSERT_EQ(pass.size(), 1u);
  auto v = pass.Vertices(pass.Sorted(0));
  ASSERT_EQ(v.size(), 4u);
  // 100 x 50 px at 50 px per unit = 2 x 1 units, pivot bottom left, mirrored to negative x.
  EXPECT_FLOAT_EQ(v[0].position.x, 0);
  EXPECT_FLOAT_EQ(v[2].position.x, -2);
  EXPECT_FLOAT_EQ(v[2].position.y, 1);
  EXPECT_FLOAT_EQ(v[0].uv.x, 0.5f);
  EXPECT_FLOAT_EQ(v[2].uv.x, 1.0f);
  EXPECT_FLOAT_EQ(v[2].uv.y, 0.5f);
  EXPECT_EQ(v[0].color, PackColor({1, 0, 0, 0.5f}));
  EXPECT_EQ(pass.Sorted(0).state.texture.image, tex.get());
}

TEST_F(DrawListTest, TiledSpriteCutsTheLastRowAndColumn) {
  auto* r = AddSprite("tiled", "Default", 0, 0);  // 0.64 x 0.32 units per tile
  r->drawMode = SpriteDrawMode::Tiled;
  // 1.6 / 0.64 = 2.5 columns and 0.48 / 0.32 = 1.5 rows, so the last column and row are half
  // tiles. Their uvs stop at 0.5 rather than the picture being squeezed.
  r->size = {1.6f, 0.48f};
  DrawOrder();
  const DrawPass& pass = RenderSystem::LastFrame().passes()[0];
  ASSERT_EQ(pass.size(), 6u);  // 3 columns x 2 rows
  // Each tile is its own draw item, and items() is indexed here without sorting; the sixth is the
  // top right tile.
  const auto last = pass.Vertices(pass.items()[5]);
  EXPECT_NEAR(last[2].position.x, 0.8f, 1e-5f);   // right edge of the size, centred pivot
  EXPECT_NEAR(last[2].position.y, 0.24f, 1e-5f);
  EXPECT_NEAR(last[2].uv.x, 0.32f / 0.64f, 1e-5f);  // half a tile across
  EXPECT_NEAR(last[2].uv.y, 0.16f / 0.32f, 1e-5f);
}

TEST_F(DrawListTest, PropertyBlockOverridesTextureAndTintWithoutTouchingTheMaterial) {
  auto* r = AddSprite("s", "Default", 0, 0);
  // Taken before the block is set, to prove later that the tint never reached the material. The
  // tint shows in the vertex colour instead: 0.25 * 255 = 63.75 packs as alpha 64.
  auto shared = r->material();
  auto rt = RenderTexture::GetTemporary(64, 64, 24);
  PropertyBlock block;
  block.SetTexture("_MainTex", rt);
  block.SetColor("_Color", {1, 1, 1, 0.25f});
  r->SetPropertyBlock(block);
  DrawOrder();
  const DrawItem& item = RenderSystem::LastFrame().passes()[0].Sorted(0);
  EXPECT_EQ(item.state.texture.target, rt.get());
  EXPECT_EQ(RenderSystem::LastFrame().passes()[0].Vertices(item)[0].color >> 24, 64u);
  EXPECT_FALSE(shared->HasProperty("_Color"));
  RenderTexture::ReleaseTemporary(rt);
}

TEST_F(DrawListTest, MissingMaterialTextureDrawsThePlaceholderAndLogsOnce) {
  LogCapture log;
  auto go = SceneObject::Create("mesh");
  auto& mesh = go->AddComponent<MeshFilter>()->EnsureMesh();
  mesh.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}});
  // Index 7 is past the three vertices. Only that triangle is dropped, which leaves the 3 indices
  // checked below.
  mesh.SetTriangles({0, 1, 2, 0, 1, 7});  // the second triangle names no vertex
  auto* r = go->AddComponent<MeshRenderer>();
  r->material()->SetTexture("_MainTex", "Nowhere/none");
  // Two frames are drawn so that a warning repeated per frame would push the count above 2.
  DrawOrder();
  DrawOrder();
  const DrawItem& item = RenderSystem::LastFrame().passes()[0].Sorted(0);
  EXPECT_TRUE(item.state.texture.missing);
  EXPECT_EQ(item.indexCount, 3u);
  EXPECT_EQ(log.Count(LogLevel::Warning), 2u);  // the texture once, the triangles once
}

TEST_F(DrawListTest, RenderTextureCamerasDrawFirstThenByDepth) {
  auto second = SceneObject::Create("ui camera");
  auto* ui = second->AddComponent<Camera>();
  ui->depth = -1;
  auto third = SceneObject::Create("model camera");
  auto* model = third->AddComponent<Camera>();
  // Depth 50 would put this camera last if depth alone decided; its render texture target moves it
  // to the front. The other two then go by depth, with -1 ahead of the main camera.
  model->depth = 50;
  model->targetTexture = RenderTexture::GetTemporary(512, 512, 24);
  backend.Frame();
  auto passes = RenderSystem::LastFrame().passes();
  ASSERT_EQ(passes.size(), 3u);
  EXPECT_EQ(passes[0].camera, model);
  EXPECT_EQ(passes[0].viewport.width, 512);
  EXPECT_EQ(passes[1].camera, ui);
  EXPECT_EQ(passes[2].camera, camera);
  EXPECT_EQ(passes[2].viewport.width, 800);
}

// The pool is static and shared between tests. The count of 1 holds only if it starts empty, and
// ClearPool at the end leaves nothing behind for later tests.
TEST(RenderTexturePool, ReusesBySizeAndDepth) {
  auto a = RenderTexture::GetTemporary(512, 512, 24);
  const int id = a->id();
  RenderTexture::ReleaseTemporary(a);
  // If a second release added another entry, two later requests could be given the same texture.
  RenderTexture::ReleaseTemporary(a);  // twice is once
  EXPECT_EQ(RenderTexture::PooledCount(), 1);
  auto other = RenderTexture::GetTemporary(768, 768, 24);
  EXPECT_NE(other->id(), id);
  auto again = RenderTexture::GetTemporary(512, 512, 24);
  EXPECT_EQ(again->id(), id);
  EXPECT_EQ(RenderTexture::FindByName(again->name()), again);
  EXPECT_EQ(RenderTexture::FindByName("RenderTexture#x"), nullptr);
  RenderTexture::ClearPool();
}

}  // namespace

#include "engine/render/MaterialTextures.h"

namespace {
using namespace engine;

// The uv becomes uv * scale + offset: corner (1, 1) goes to (2.25, 1.5), and corner (0, 0) to the
// bare offset.
TEST_F(DrawListTest, MaterialTextureOffsetAndScaleMoveTheUvs) {
  auto* r = AddSprite("s", "Default", 0, 0);
  SetTextureScale(*r->material(), "_MainTex", {2, 1});
  SetTextureOffset(*r->material(), "_MainTex", {0.25f, 0.5f});
  // Reads through sharedMaterial() what was written through material(), so both must lead to the
  // same material by now.
  EXPECT_EQ(GetTextureScale(*r->sharedMaterial(), "_MainTex"), Vector2(2, 1));
  DrawOrder();
  const DrawPass& pass = RenderSystem::LastFrame().passes()[0];
  const auto v = pass.Vertices(pass.Sorted(0));
  EXPECT_FLOAT_EQ(v[2].uv.x, 1 * 2 + 0.25f);
  EXPECT_FLOAT_EQ(v[2].uv.y, 1 * 1 + 0.5f);
  EXPECT_FLOAT_EQ(v[0].uv.x, 0.25f);
}
}  // namespace

namespace {
using namespace engine;

TEST_F(DrawListTest, QuadsDeeperInABillboardContainerDrawBehind) {
  // The city's view: camera and billboard container share the rig's tilt and turn.
  const Vector3 angles{30, 45, 0};
  camera->GetTransform().SetEulerAngles(angles);
  // The rotation has to be set first, since forward() is read from it.
  camera->GetTransform().SetPosition(camera->GetTransform().forward() * -50.0f);
  auto container = SceneObject::Create("RenderContainer");
  container->GetTransform().SetEulerAngles(angles);
  container->GetTransform().SetPosition({3, 0, 2});
  // With the rotations equal, local z runs along the view and the local x and y offsets add no
  // depth. The container lies about 53.06 units away, so the quads are at about 53.063, 53.072 and
  // 53.092: gaps this small must still decide the order.
  auto quad = [&](const char* name, float localZ) {
    auto go = SceneObject::Create(name, &container->GetTransform());
    go->GetTransform().SetLocalPosition({0.2f, 0.5f, localZ});
    auto* r = go->AddComponent<SpriteRenderer>();
    r->sprite = sprite;
    return r;
  };
  quad("near 0.001", 0.001f);
  quad("far 0.030", 0.030f);
  quad("middle 0.010", 0.010f);
  EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"far 0.030", "middle 0.010", "near 0.001"}));
  // Depth is the distance along the view.
  EXPECT_GT(RenderSystem::LastFrame().passes()[0].Sorted(0).state.depth,
            RenderSystem::LastFrame().passes()[0].Sorted(2).state.depth);
}
}  // namespace
