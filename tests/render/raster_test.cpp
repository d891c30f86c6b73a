/*
 * Draws one frame of coloured quads with the CPU rasteriser and checks single pixels of the
 * result. Two overlapping quads test sorting and alpha blending, and a second camera fills a
 * render texture that a third quad shows. The frame must be run before its draw list is
 * rasterised, and the texture stays held until that is done.
 */
#include <gtest/gtest.h>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SoftwareRaster.h"
#include "engine/scene/SceneObject.h"

using namespace engine;

namespace {

TEST(SoftwareRaster, DrawsPassesInOrderWithBlendingAndRenderTextures) {
  HeadlessBackend backend;
  backend.Init({.screenWidth = 100, .screenHeight = 100});
  auto cam = SceneObject::Create("cam");
  cam->GetTransform().SetPosition({0, 0, -10});
  auto* c = cam->AddComponent<Camera>();
  c->orthographic = true;
  c->orthographicSize = 0.5f;  // one unit across the screen
  c->backgroundColor = {0, 0, 1, 1};
  c->cullingMask = ~(1 << 17);

  auto quad = [](const char* name, Vector3 pos, float half, Color color, int order) {
    auto go = SceneObject::Create(name);
    go->GetTransform().SetPosition(pos);
    auto& m = go->AddComponent<MeshFilter>()->EnsureMesh();
    m.SetVertices({{-half, -half, 0}, {-half, half, 0}, {half, half, 0}, {half, -half, 0}});
    m.SetUV({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    m.SetColors({color, color, color, color});
    m.SetTriangles({0, 1, 2, 0, 2, 3});
    auto* r = go->AddComponent<MeshRenderer>();
    r->sortingOrder = order;
    return r;
  };
  quad("red", {-0.25f, 0, 0}, 0.2f, {1, 0, 0, 1}, 0);
  quad("half white", {-0.1f, 0, 0}, 0.2f, {1, 1, 1, 0.5f}, 1);
  // A render texture filmed green, shown on a quad at the right.
  auto rt = RenderTexture::GetTemporary(8, 8);
  auto rtCam = SceneObject::Create("rt cam");
  // Stands 100 units away from the quads, so its texture holds nothing but the green background.
  rtCam->GetTransform().SetPosition({100, 0, -10});
  auto* rc = rtCam->AddComponent<Camera>();
  rc->orthographic = true;
  rc->backgroundColor = {0, 1, 0, 1};
  rc->targetTexture = rt;
  auto* shown = quad("shows rt", {0.3f, 0.3f, 0}, 0.1f, {1, 1, 1, 1}, 0);
  PropertyBlock b;
  b.SetTexture("_MainTex", rt);
  shown->SetPropertyBlock(b);

  backend.Frame();
  std::vector<std::uint8_t> px;
  RasteriseDrawList(RenderSystem::LastFrame(), 100, 100, px);
  auto at = [&](int x, int y) {  // y from the bottom
    // Rows are stored from the top with four bytes a pixel: (2, 2) is row 97, byte 38808.
    const std::size_t i = (static_cast<std::size_t>(99 - y) * 100 + x) * 4;
    return std::array<int, 3>{px[i], px[i + 1], px[i + 2]};
  };
  EXPECT_EQ(at(2, 2), (std::array<int, 3>{0, 0, 255}));
  EXPECT_EQ(at(10, 50), (std::array<int, 3>{255, 0, 0}));
  // One unit spans 100 pixels with x = 0 at pixel 50, so red covers 5 to 45 and half white 20 to
  // 60. Pixel 30 lies in both, and the higher sorting order puts white on top.
  EXPECT_EQ(at(30, 50), (std::array<int, 3>{255, 128, 128}));  // half white over red
  EXPECT_EQ(at(55, 50), (std::array<int, 3>{128, 128, 255}));  // half white over blue
  EXPECT_EQ(at(80, 80), (std::array<int, 3>{0, 255, 0}));
  RenderTexture::ReleaseTemporary(rt);
  backend.Shutdown();
}

}  // namespace
