// Shadows from a light's depth pass and a mirror floor that leaves out what lies
// below it, drawn by the CPU rasteriser (headless screenshots).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "ShadowMirrorScene.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SoftwareRaster.h"

using namespace engine;
using namespace shadow_scene;

namespace {

constexpr int W = 120, H = 120;

// Each case runs its frames, calls Draw to fill pixels, and then samples them through At or Floor.
// Sampling before Draw would read an empty buffer or the previous case's picture.
class ShadowMirror : public ::testing::Test {
 protected:
  void SetUp() override { backend.Init({.screenWidth = W, .screenHeight = H}); }
  void TearDown() override { backend.Shutdown(); }
  void Restart() {  // the next case on an empty scene
    backend.Shutdown();
    backend.Init({.screenWidth = W, .screenHeight = H});
  }
  // The pixels are always rasterised; the PNG is written only when the environment names a folder.
  void Draw(const char* shot) {
    RasteriseDrawList(RenderSystem::LastFrame(), W, H, pixels);
    if (const char* dir = std::getenv("RENDER_TEST_SHOTS"))
      WriteDrawListPng(RenderSystem::LastFrame(), W, H, std::filesystem::path(dir) / shot);
  }
  // Does no range check, so callers must stay within 0 to W and 0 to H, upper ends excluded.
  std::array<int, 3> At(float x, float y) {  // y from the bottom
    const int px = static_cast<int>(x), py = static_cast<int>(y);
    const std::size_t i = (static_cast<std::size_t>(H - 1 - py) * W + px) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2]};
  }
  // Screen pixel of a floor point seen by the top camera (3 units each way).
  std::array<int, 3> Floor(float x, float z) { return At((x / 3 + 1) * 0.5f * W, (z / 3 + 1) * 0.5f * H); }
  HeadlessBackend backend;
  std::vector<std::uint8_t> pixels;
};

TEST_F(ShadowMirror, TheFloorIsDarkerWhereTheRoofShadesIt) {
  struct Case {
    const char* name;
    bool casts, receives, lightOn;
    bool shaded;
  } cases[] = {
      {"caster over receiver", true, true, true, true},
      {"roof casts nothing", false, true, true, false},
      {"floor receives nothing", true, false, true, false},
      {"no depth pass drawn", true, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShadowScene s = BuildShadowScene();
    s.roof->shadowCastingMode = c.casts ? ShadowCastingMode::On : ShadowCastingMode::Off;
    s.floor->receiveShadows = c.receives;
    // Without its depth camera the light has no depth pass, so the floor must stay white although
    // roof and floor both take part in shadows.
    s.lightUpdate->depthCamera.Get()->SetEnabled(c.lightOn);
    backend.Frame();
    backend.Frame();  // the light's matrix is published in the first frame's update
    Draw((std::string("shadow-") + c.name + ".png").c_str());
    // The shadow falls beside the roof as seen from above: the roof covers (0, 0) while its shade
    // is looked for at (0, 1). The other two points lie outside the shade and must stay white in
    // every case.
    const auto under = Floor(0, 1), open = Floor(0, -1.5f), side = Floor(2, 1);
    EXPECT_EQ(open, (std::array<int, 3>{255, 255, 255}));
    EXPECT_EQ(side, (std::array<int, 3>{255, 255, 255}));  // beside the shadow, lit
    if (c.shaded)
      EXPECT_EQ(under, (std::array<int, 3>{128, 128, 128}));
    else
      EXPECT_EQ(under, (std::array<int, 3>{255, 255, 255}));
    EXPECT_EQ(Floor(0, 0), (std::array<int, 3>{255, 0, 0}));  // the roof itself, seen from above, unshaded
    Restart();
  }
}

TEST_F(ShadowMirror, ACastersClearTexelsCastNoShadow) {
  // The rows put the cut between alpha 100 and 200: a texel below it lets the light through, one
  // above it blocks the light fully. There is no partial shade.
  struct Case {
    const char* name;
    std::uint8_t holeAlpha;
    bool holeShaded;
  } cases[] = {
      {"clear hole", 0, false},
      {"faint hole, below the cut", 100, false},
      {"mostly opaque, above the cut", 200, true},
      {"opaque", 255, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShadowScene s = BuildShadowScene();
    GiveRoofAHole(s, c.holeAlpha);
    backend.Frame();
    backend.Frame();
    Draw((std::string("shadow-hole-") + std::to_string(c.holeAlpha) + ".png").c_str());
    const std::array<int, 3> lit{255, 255, 255}, shaded{128, 128, 128};
    EXPECT_EQ(Floor(0, 1), c.holeShaded ? shaded : lit) << "under the hole";
    // The rim stays opaque in every row, so these three points prove that the hole alone lets
    // light through and that the shadow has not simply moved or vanished.
    EXPECT_EQ(Floor(0, 0.6f), shaded) << "under the rim in front of the hole";
    EXPECT_EQ(Floor(0.4f, 1), shaded) << "under the rim beside the hole";
    EXPECT_EQ(Floor(0, 1.4f), shaded) << "under the rim behind the hole";
    EXPECT_EQ(Floor(0, -1.5f), lit);
    Restart();
  }
}

TEST_F(ShadowMirror, TheMirrorShowsWhatIsAboveTheFloorOnly) {
  struct Case {
    const char* name;
    float height;
    bool reflected;
  } cases[] = {
      {"above", 1, true},
      {"below", -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MirrorScene s = BuildMirrorScene(c.height);
    backend.Frame();
    Draw((std::string("mirror-") + c.name + ".png").c_str());
    ASSERT_TRUE(s.mirror->m_ReflectionCamera.Get());
    const Vector2 spot = ReflectionSpot(s, {0, c.height, 0}, W, H);
    // At would index outside the buffer for a spot off the screen, so the test stops here first.
    ASSERT_GT(spot.x, 0);
    ASSERT_LT(spot.x, W);
    ASSERT_GT(spot.y, 0);
    ASSERT_LT(spot.y, H);
    const auto px = At(spot.x, spot.y);
    if (c.reflected) {
      // Red at half strength over the white floor.
      EXPECT_NEAR(px[0], 255, 4);
      EXPECT_NEAR(px[1], 128, 4);
    } else {
      // A white or grey floor has equal red and green, while a half strength red reflection would
      // leave 255 against 128. Comparing the channels therefore finds red without fixing the
      // floor's brightness.
      EXPECT_NEAR(px[0], px[1], 4) << "red shows through the floor";
    }
    // Scenes are not removed by going out of scope here, so the next case needs the restart to
    // begin without this one's square.
    Restart();
  }
}

}  // namespace
