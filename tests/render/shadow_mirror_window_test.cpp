// Shadows and the mirror floor drawn through OpenGL in an offscreen window, checked
// at the same pixels as the CPU rasteriser. Skipped where no window can be made.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>

#include "ShadowMirrorScene.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/sdl/SdlWindow.h"

using namespace engine;
using namespace shadow_scene;

namespace {

constexpr int W = 120, H = 120;

class ShadowMirrorWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL reads the variable when its video starts, so it must be set before Open. A driver chosen
    // by the caller is kept.
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    backend.Init({.screenWidth = W, .screenHeight = H});
    // A skip in SetUp leaves out the test body, but TearDown still runs.
    if (!window.Open({.title = "test", .width = W, .height = H, .vsync = false, .hidden = true}))
      GTEST_SKIP() << "no window here: " << window.error();
  }
  void TearDown() override {
    window.Close();
    backend.Shutdown();
  }
  void Draw(const std::string& shot) {
    int w = 0, h = 0;
    ASSERT_TRUE(window.ReadPixels(pixels, w, h));
    // At computes its offsets from W and H, so a picture of another size would be sampled at the
    // wrong places.
    ASSERT_EQ(w, W);
    ASSERT_EQ(h, H);
    if (const char* dir = std::getenv("RENDER_TEST_SHOTS")) window.Screenshot(std::filesystem::path(dir) / shot);
  }
  std::array<int, 3> At(float x, float y) {  // y from the bottom
    const int px = static_cast<int>(x), py = static_cast<int>(y);
    const std::size_t i = (static_cast<std::size_t>(H - 1 - py) * W + px) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2]};
  }
  // Floor(0, 1) becomes x = 60 and y = 80, counted from the bottom left.
  std::array<int, 3> Floor(float x, float z) { return At((x / 3 + 1) * 0.5f * W, (z / 3 + 1) * 0.5f * H); }
  // Allows 6 steps a channel for rounding in OpenGL, so a wanted 128 accepts 122 to 134, still far
  // from the lit 255.
  void ExpectNear(std::array<int, 3> got, std::array<int, 3> want) {
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[c], want[c], 6) << "channel " << c;
  }
  void Frames() {
    for (int i = 0; i < 2; ++i) {  // the light's matrix is published in the first frame's update
      window.PumpEvents();
      backend.Frame();
    }
  }
  HeadlessBackend backend;
  SdlWindow window;
  std::vector<std::uint8_t> pixels;
};

TEST_F(ShadowMirrorWindow, TheFloorIsDarkerWhereTheRoofShadesIt) {
  ShadowScene s = BuildShadowScene();
  // A light whose depth pass has never been drawn shades nothing.
  s.lightUpdate->depthCamera.Get()->SetEnabled(false);
  // The depth camera is off before the first frame, so these frames run without any depth pass
  // behind them. Enabling it earlier would lose that case.
  Frames();
  Draw("gl-shadow-no-light.png");
  ExpectNear(Floor(0, 1), {255, 255, 255});
  ExpectNear(Floor(0, -1.5f), {255, 255, 255});
  s.lightUpdate->depthCamera.Get()->SetEnabled(true);
  Frames();
  Draw("gl-shadow-on.png");
  ExpectNear(Floor(0, 1), {128, 128, 128});
  ExpectNear(Floor(0, -1.5f), {255, 255, 255});
  ExpectNear(Floor(2, 1), {255, 255, 255});
  ExpectNear(Floor(0, 0), {255, 0, 0});
  // The same scene goes on with the light still enabled, so the depth pass has to be drawn anew
  // without the roof for the shade to disappear.
  s.roof->shadowCastingMode = ShadowCastingMode::Off;
  Frames();
  Draw("gl-shadow-off.png");
  ExpectNear(Floor(0, 1), {255, 255, 255});

}

TEST_F(ShadowMirrorWindow, ACastersClearTexelsCastNoShadow) {
  ShadowScene s = BuildShadowScene();
  GiveRoofAHole(s, 0);
  Frames();
  Draw("gl-shadow-hole.png");
  // The hole's centre is lit while the three rim points around it stay at half brightness, the
  // same points as in the CPU test.
  ExpectNear(Floor(0, 1), {255, 255, 255});
  ExpectNear(Floor(0, 0.6f), {128, 128, 128});
  ExpectNear(Floor(0.4f, 1), {128, 128, 128});
  ExpectNear(Floor(0, 1.4f), {128, 128, 128});
}

TEST_F(ShadowMirrorWindow, TheMirrorShowsWhatIsAboveTheFloorOnly) {
  MirrorScene s = BuildMirrorScene(1);
  Frames();
  Draw("gl-mirror-above.png");
  const Vector2 above = ReflectionSpot(s, {0, 1, 0}, W, H);
  const auto px = At(above.x, above.y);
  EXPECT_NEAR(px[0], 255, 6);
  EXPECT_NEAR(px[1], 128, 6);
  // The same square below the floor: not in the mirror.
  s.thing->GetTransform().SetPosition({0, -1, 0});
  // The move shows only in a new frame, and Draw must then refill pixels before At reads them.
  Frames();
  Draw("gl-mirror-below.png");
  // The spot is worked out again for the new height, since the one found for the square above the
  // floor no longer applies.
  const Vector2 below = ReflectionSpot(s, {0, -1, 0}, W, H);
  const auto under = At(below.x, below.y);
  EXPECT_NEAR(under[0], under[1], 6) << "red shows through the floor";
}

}  // namespace
