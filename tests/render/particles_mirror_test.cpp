// Particles, cameras rendered on request from a pre-render step, textures the
// game paints, and mirror sampling by screen position.
#include <gtest/gtest.h>

#include <array>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ShaderGlobals.h"
#include "engine/render/SoftwareRaster.h"
#include "engine/scene/SceneObject.h"

using namespace engine;

namespace {

class RenderFx : public ::testing::Test {
 protected:
  void SetUp() override { backend.Init({.screenWidth = 100, .screenHeight = 100}); }
  void TearDown() override { backend.Shutdown(); }
  Camera* OrthoCamera(const char* name, Vector3 at, float half = 0.5f) {
    auto go = SceneObject::Create(name);
    go->GetTransform().SetPosition(at);
    auto* c = go->AddComponent<Camera>();
    c->orthographic = true;
    c->orthographicSize = half;
    return c;
  }
  MeshRenderer* Quad(const char* name, Vector3 at, float half, Color color) {
    auto go = SceneObject::Create(name);
    go->GetTransform().SetPosition(at);
    auto& m = go->AddComponent<MeshFilter>()->EnsureMesh();
    m.SetVertices({{-half, -half, 0}, {-half, half, 0}, {half, half, 0}, {half, -half, 0}});
    m.SetUV({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    m.SetColors({color, color, color, color});
    m.SetTriangles({0, 1, 2, 0, 2, 3});
    return go->AddComponent<MeshRenderer>();
  }
  std::array<int, 3> Pixel(int x, int y) {  // y from the bottom
    std::vector<std::uint8_t> px;
    RasteriseDrawList(RenderSystem::LastFrame(), 100, 100, px);
    const std::size_t i = (static_cast<std::size_t>(99 - y) * 100 + x) * 4;
    return {px[i], px[i + 1], px[i + 2]};
  }
  HeadlessBackend backend;
};

TEST_F(RenderFx, ParticlesLiveTheirLifeAndEmissionEnds) {
  auto go = SceneObject::Create("Sparks");
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->maxParticles = 10;
  ps->Emit(25);
  EXPECT_EQ(ps->particleCount(), 10);  // capped
  ps->startLifetime = 0.5f;
  ps->Clear();
  ps->Emit(4);
  backend.Frame(300);
  EXPECT_EQ(ps->particleCount(), 4);
  backend.Frame(300);
  EXPECT_EQ(ps->particleCount(), 0);

  struct Case {
    const char* name;
    bool looping;
    float seconds;
    int emittedAtLeast, emittedAtMost;
    bool stillEmitting;
  } cases[] = {
      {"one second at 20 a second", false, 1.5f, 19, 21, false},
      {"looping goes on", true, 1.5f, 29, 31, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* p = SceneObject::Create("Rain")->AddComponent<ParticleSystem>();
    p->rateOverTime = 20;
    p->duration = 1;
    p->looping = c.looping;
    p->startLifetime = 100;
    p->Play();
    for (float t = 0; t < c.seconds; t += 0.05f) p->Simulate(0.05f);
    EXPECT_GE(p->particleCount(), c.emittedAtLeast);
    EXPECT_LE(p->particleCount(), c.emittedAtMost);
    EXPECT_EQ(p->isEmitting(), c.stillEmitting);
    EXPECT_TRUE(p->isPlaying());  // its particles still live
    p->Stop();
    const int n = p->particleCount();
    p->Simulate(1);
    EXPECT_EQ(p->particleCount(), n);  // stopped: no new ones, the living stay
  }
}

TEST_F(RenderFx, ParticlesFaceTheCamera) {
  Camera* cam = OrthoCamera("cam", {0, 0, -10}, 2);
  cam->GetTransform().SetEulerAngles({0, 0, 90});  // rolled: the quads roll with it
  auto* ps = SceneObject::Create("Sparks")->AddComponent<ParticleSystem>();
  ps->startSpeed = 0;
  ps->startSize = 1;
  ps->endSizeScale = 1;
  ps->Emit(1);
  backend.Frame();
  const DrawPass& pass = RenderSystem::LastFrame().passes()[0];
  ASSERT_EQ(pass.size(), 1u);
  const auto v = pass.Vertices(pass.items()[0]);
  ASSERT_EQ(v.size(), 4u);
  const Vector3 right = cam->GetTransform().right(), up = cam->GetTransform().up();
  EXPECT_NEAR(Vector3::Dot(v[3].position - v[0].position, right), 1, 1e-4);
  EXPECT_NEAR(Vector3::Dot(v[1].position - v[0].position, up), 1, 1e-4);
  EXPECT_NEAR(Vector3::Dot(v[1].position - v[0].position, right), 0, 1e-4);
}

// Renders a disabled camera into a texture just before its own camera renders.
class Mirror : public Component, public CameraRenderListener {
 public:
  Camera* other = nullptr;
  int calls = 0;
  void OnPreRender(Camera&) override {
    ++calls;
    other->Render();
  }
};

TEST_F(RenderFx, ACameraAskedFromAPreRenderStepDrawsFirst) {
  Camera* main = OrthoCamera("main", {0, 0, -10});
  auto rt = std::make_shared<RenderTexture>(8, 8);
  Camera* side = OrthoCamera("side", {100, 0, -10});
  side->targetTexture = rt;
  side->backgroundColor = {0, 1, 0, 1};
  side->SetEnabled(false);
  auto* mirror = main->GetSceneObject().AddComponent<Mirror>();
  mirror->other = side;
  backend.Frame();
  const auto passes = RenderSystem::LastFrame().passes();
  ASSERT_EQ(passes.size(), 2u);
  EXPECT_EQ(passes[0].camera, side);
  EXPECT_EQ(passes[1].camera, main);
  EXPECT_EQ(mirror->calls, 1);
  // Asked outside the render phase: drawn with the next frame, once.
  side->Render();
  backend.Frame();
  EXPECT_EQ(RenderSystem::LastFrame().passes().size(), 3u);
  backend.Frame();
  EXPECT_EQ(RenderSystem::LastFrame().passes().size(), 2u);
}

TEST_F(RenderFx, PaintedTexturesAndScreenPlacedMirrors) {
  Camera* main = OrthoCamera("main", {0, 0, -10});
  main->backgroundColor = {0, 0, 0, 1};
  // A 2 x 1 texture painted red | blue (row 0 at the bottom).
  auto rt = std::make_shared<RenderTexture>(2, 1);
  ASSERT_FALSE(rt->SetPixels({1, 2, 3}));
  ASSERT_TRUE(rt->SetPixels({255, 0, 0, 255, 0, 0, 255, 255}));
  // Left half: the texture as is. Right half: a mirror over the same texture, half strong.
  auto* plain = Quad("plain", {-0.25f, 0, 0}, 0.25f, Color::white());
  PropertyBlock b;
  b.SetTexture("_MainTex", rt);
  plain->SetPropertyBlock(b);
  auto* floor = Quad("floor", {0.25f, 0, 0}, 0.25f, {0, 1, 0, 1});
  auto mat = std::make_shared<Material>("Floor", Shader::Find("Sprites/Default"));
  mat->SetTexture("_ReflectionTex", rt->name());
  floor->SetSharedMaterial(mat);
  ShaderGlobals::SetGlobalFloat("_reflectionFactor", 0.5f);
  backend.Frame();
  EXPECT_EQ(Pixel(10, 50), (std::array<int, 3>{255, 0, 0}));
  EXPECT_EQ(Pixel(40, 50), (std::array<int, 3>{0, 0, 255}));
  // Screen x 0.6 samples the mirror at 0.4 (the red half), 0.9 at 0.1 (red): red over green, half.
  EXPECT_EQ(Pixel(60, 50), (std::array<int, 3>{128, 127, 0}));
  EXPECT_EQ(Pixel(90, 50), (std::array<int, 3>{128, 127, 0}));
  // A stronger material value wins over the global one.
  mat->SetFloat("_reflectionFactor", 1);
  backend.Frame();
  EXPECT_EQ(Pixel(60, 50), (std::array<int, 3>{255, 0, 0}));
  // The global values go with the engine reset.
  Runtime::Reset();
  EXPECT_FALSE(ShaderGlobals::HasGlobal("_reflectionFactor"));
}

}  // namespace
