// A sparkle effect playing over a pool of water that mirrors the town, with
// ripples batched on the water and a liquid gauge in the corner: drawn by the
// window offscreen and by the CPU rasteriser. Set FX_TEST_SHOTS to a folder to
// keep the pictures.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>

#include "engine/render/Camera.h"
#include "engine/render/PropertyBlock.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SoftwareRaster.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Template.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/Widgets.h"
#include "mapitems/effects/DynamicBatching.h"
#include "mapitems/effects/MoskSpriteAnimations.h"
#include "mapitems/effects/RegisterEffects.h"
#include "mapitems/effects/SceneEffects.h"
#include "tests/harness/OffscreenWindow.h"

namespace {
using namespace engine;

constexpr int W = 640, H = 400;

// The effect's pool timer belongs to the map items; here it only has to exist.
class StubRecycle final : public Component {};

std::filesystem::path ShotDir() {
  if (const char* dir = std::getenv("FX_TEST_SHOTS")) return dir;
  return std::filesystem::current_path();
}

constexpr const char* kGauge = R"({"name":"Canvas","rect":{"anchorMin":[0,0],"anchorMax":[0,0],"sizeDelta":[1920,1080]},
  "components":[{"type":"Canvas"},{"type":"CanvasScaler","uiScaleMode":"ShortSide"}],
  "children":[{"name":"Gauge","rect":{"anchorMin":[0,1],"anchorMax":[0,1],"pivot":[0,1],"anchoredPosition":[40,-40],
    "sizeDelta":[200,200]},
    "components":[{"type":"RawImage","texture":"UI/Texture/SmallIcon/101"},
      {"type":"RawImageWaterWave","heightPercent":0.45,"waveHeightParame":0.08,"defaultColor":"#29B6F6FF"}]}]})";

// The CPU picture is checked even where no window can be made.
class EffectsScreenshot : public harness::OffscreenWindowTest {
 protected:
  void SetUp() override {
    TryOpen("effects", W, H, [] {
      RegisterWidgetTypes();
      RegisterEffectComponents();
      ComponentRegistry::Register<StubRecycle>("AutoRecycleOBJ");
    });
  }
};

Ref<SceneObject> Floor(float halfX, float nearZ, float farZ) {
  auto go = SceneObject::Create("Water");
  auto& m = go->AddComponent<MeshFilter>()->EnsureMesh();
  m.SetVertices({{-halfX, 0, nearZ}, {-halfX, 0, farZ}, {halfX, 0, farZ}, {halfX, 0, nearZ}});
  m.SetUV({{0, 0}, {0, 4}, {4, 4}, {4, 0}});
  m.SetTriangles({0, 1, 2, 0, 2, 3});
  auto* r = go->AddComponent<MeshRenderer>();
  auto mat = std::make_shared<Material>("Water", Shader::Find("Sprites/Default"));
  mat->SetTexture("_MainTex", "Effect/water_floor");
  r->SetSharedMaterial(mat);
  r->sortingOrder = -10;
  return go;
}

TEST_F(EffectsScreenshot, ASparkleOverWaterThatMirrorsTheTown) {
  // The camera looks down on a pool; the town stands behind it.
  auto camGo = SceneObject::Create("Main Camera");
  camGo->SetTag("MainCamera");
  camGo->GetTransform().SetPosition({0, 3.2f, -7});
  camGo->GetTransform().SetEulerAngles({18, 0, 0});
  auto* cam = camGo->AddComponent<Camera>();
  cam->fieldOfView = 50;
  cam->backgroundColor = {0.62f, 0.80f, 0.93f, 1};
  auto floor = Floor(7, -4, 6);
  auto* mirror = camGo->AddComponent<PlanarRefectionManager>();
  mirror->m_ReflectionPlane = floor;
  mirror->m_FloorMaterial = floor->Locate<MeshRenderer>()->sharedMaterial();
  mirror->m_ReflectionFactor = 0.45f;

  auto house = SceneObject::Create("House");
  auto* hr = house->AddComponent<SpriteRenderer>();
  hr->sprite = Resources::Load<Sprite>("Builder/Buildings/5001_10_b");
  ASSERT_TRUE(hr->sprite) << "the art is built into " << GAME_PACKAGED_RESOURCES;
  house->GetTransform().SetPosition({-1.6f, 1.7f, 4});

  // Ripples lying on the water, one batched mesh.
  auto rippleMat = std::make_shared<Material>("Ripple", Shader::Find("Sprites/Default"));
  rippleMat->SetTexture("_MainTex", "Effect/Sheet/water_ripple");
  const Vector3 ripples[] = {{1.5f, 0.01f, -1}, {-2.5f, 0.01f, -2}, {3, 0.01f, 1.5f}, {0, 0.01f, 0.5f}};
  for (int i = 0; i < 4; ++i) {
    auto go = SceneObject::Create("Ripple");
    go->SetActive(false);
    go->GetTransform().SetPosition(ripples[i]);
    go->GetTransform().SetEulerAngles({90, 0, 0});
    go->GetTransform().SetLocalScale({1.6f, 1.6f, 1});
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(rippleMat);
    auto* a = go->AddComponent<Mosk_QuadSpriteAnimations>();
    a->_FramesX = 4;
    a->_FramesY = 2;
    Mosk_SpriteAnimations::FrameClipData clip;
    clip._Frames = {0, 1, 2, 3, 4, 5, 6, 7};
    clip._FrameTime = 0.09f;
    a->_Clips = {clip};
    a->GenerateQuad();
    go->AddComponent<DynamicBatchNode>()->_SortingOrder = 1;
    go->SetActive(true);
  }

  // The effect template, mid-play.
  auto fx = Instantiate(ObjectTemplate::FromJsonText(harness::ReadContent("templates/mapitems/FxSparkle.prefab"), "FxSparkle"));
  ASSERT_TRUE(fx);
  fx->GetTransform().SetPosition({1.4f, 0.6f, 0.5f});
  fx->GetTransform().SetLocalScale({2.2f, 2.2f, 2.2f});
  auto gauge = Instantiate(ObjectTemplate::FromJsonText(kGauge, "gauge"));
  ASSERT_TRUE(gauge);

  for (int i = 0; i < 18; ++i) backend.Frame(16);

  // The batch draws the ripples once; the effect's particles and sheet are out.
  ASSERT_EQ(DynamicBatchManager::Instance()->m_BatchDict.size(), 1u);
  EXPECT_EQ(DynamicBatchManager::Instance()->m_BatchDict.begin()->second->m_Mesh->vertices().size(), 16u);
  EXPECT_GT(fx->Find("Burst")->Locate<ParticleSystem>()->particleCount(), 0);
  EXPECT_TRUE(fx->Find("Glint")->ActiveSelf());

  // The mirror pass comes first, then the camera's own, then the widgets.
  const auto passes = RenderSystem::LastFrame().passes();
  ASSERT_GE(passes.size(), 3u);
  EXPECT_EQ(passes[0].target, mirror->m_RenderTarget.get());
  EXPECT_EQ(passes[1].camera, cam);
  // The water draws itself and its mirror on screen, but only itself into the mirror's texture.
  auto drawsOfWater = [&](const DrawPass& p) {
    int n = 0;
    for (const DrawItem& item : p.items()) n += item.state.source == floor->Locate<MeshRenderer>();
    return n;
  };
  EXPECT_EQ(drawsOfWater(passes[0]), 1);
  EXPECT_EQ(drawsOfWater(passes[1]), 2);

  std::vector<std::uint8_t> cpu;
  RasteriseDrawList(RenderSystem::LastFrame(), W, H, cpu);
  ASSERT_TRUE(WriteDrawListPng(RenderSystem::LastFrame(), W, H, ShotDir() / "effects-cpu.png"));
  auto at = [](const std::vector<std::uint8_t>& px, int x, int y) {  // y from the bottom
    const std::size_t i = (static_cast<std::size_t>(H - 1 - y) * W + x) * 4;
    return std::array<int, 3>{px[i], px[i + 1], px[i + 2]};
  };
  // Below the house, on the water, its mirror image lightens the deep blue; far to the right there is only sky.
  const Vector3 under = cam->WorldToScreenPoint({-1.6f, 0, 2.6f});
  const Vector3 open = cam->WorldToScreenPoint({5.5f, 0, 2.6f});
  const auto mirrored = at(cpu, static_cast<int>(under.x), static_cast<int>(under.y));
  const auto plain = at(cpu, static_cast<int>(open.x), static_cast<int>(open.y));
  EXPECT_NE(mirrored, plain);
  if (windowed) {
    std::vector<std::uint8_t> gl;
    int w = 0, h = 0;
    ASSERT_TRUE(window.ReadPixels(gl, w, h));
    ASSERT_EQ(w, W);
    window.Screenshot(ShotDir() / "effects-window.png");
    EXPECT_NE(at(gl, static_cast<int>(under.x), static_cast<int>(under.y)),
              at(gl, static_cast<int>(open.x), static_cast<int>(open.y)));
  }
}

TEST_F(EffectsScreenshot, TheCollectEffectsGroundGlintsAreOneBatchedMesh) {
  // The shipped collect effect lays sheet-animated glints on the ground; the
  // batcher draws them as one mesh with the sheet's texture, and their own
  // sprites stay out of the frame.
  auto camGo = SceneObject::Create("Main Camera");
  camGo->GetTransform().SetPosition({0, 3, -4});
  camGo->GetTransform().SetEulerAngles({35, 0, 0});
  auto* cam = camGo->AddComponent<Camera>();
  cam->orthographic = true;
  cam->orthographicSize = 1.2f;
  cam->backgroundColor = {0.45f, 0.68f, 0.36f, 1};
  auto fx = Instantiate(ObjectTemplate::FromJsonText(harness::ReadContent("templates/mapitems/FxCollect.prefab"), "FxCollect"));
  ASSERT_TRUE(fx);
  fx->GetTransform().SetPosition({0, 0.35f, 0});
  fx->GetTransform().SetEulerAngles({35, 0, 0});
  fx->GetTransform().SetLocalScale({2.5f, 2.5f, 2.5f});
  for (int i = 0; i < 6; ++i) backend.Frame(16);

  ASSERT_EQ(DynamicBatchManager::Instance()->m_BatchDict.size(), 1u) << "the glints of one sheet share a batch";
  DynamicBatchObject* batch = DynamicBatchManager::Instance()->m_BatchDict.begin()->second.Get();
  ASSERT_TRUE(batch);
  EXPECT_EQ(batch->m_Mesh->vertices().size(), 12u) << "three glints, four corners each";
  {
    PropertyBlock block;
    batch->Locate<MeshRenderer>()->GetPropertyBlock(block);
    const auto* texture = block.GetImage("_MainTex");
    ASSERT_TRUE(texture && *texture) << "the batch draws without the sheet";
    EXPECT_EQ(texture->get(), fx->Find("GroundGlint1")->Locate<SpriteRenderer>()->sprite->texture().get());
  }
  for (const char* glint : {"GroundGlint1", "GroundGlint2", "GroundGlint3"}) {
    SceneObject* g = fx->Find(glint);
    ASSERT_TRUE(g) << glint;
    EXPECT_FALSE(g->Locate<SpriteRenderer>()->engine::Component::Enabled()) << glint << " draws itself too";
  }
  int batchDraws = 0, glintSprites = 0;
  for (const DrawItem& item : RenderSystem::LastFrame().passes()[0].items()) {
    batchDraws += item.state.source == batch->Locate<MeshRenderer>();
    glintSprites += item.state.source == fx->Find("GroundGlint1")->Locate<SpriteRenderer>();
  }
  EXPECT_EQ(batchDraws, 1);
  EXPECT_EQ(glintSprites, 0);
  const auto before = std::vector<Vector2>(batch->m_Mesh->uv().begin(), batch->m_Mesh->uv().end());
  for (int i = 0; i < 6; ++i) backend.Frame(16);
  EXPECT_NE(std::vector<Vector2>(batch->m_Mesh->uv().begin(), batch->m_Mesh->uv().end()), before)
      << "the glints' sheet moved on";
  ASSERT_TRUE(WriteDrawListPng(RenderSystem::LastFrame(), W, H, ShotDir() / "collect-glints-cpu.png"));
  if (windowed) window.Screenshot(ShotDir() / "collect-glints-window.png");
}

}  // namespace
