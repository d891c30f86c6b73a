// Widget text takes the scale of every node above it, in size and in place:
// a box popping from 0 grows its caption with it, and a box shrunk to 0 (a
// closed tip) leaves nothing drawn on screen, in the draw list or in pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/device/Screen.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SoftwareRaster.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "engine/widgets/Widgets.h"

namespace {

constexpr int kW = 960, kH = 540;

struct Drawn {
  int quads = 0;      // overlay items of the label
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // their extent in screen pixels
  int inked = 0;      // pixels the CPU rasteriser covered
};

class WidgetTextScale : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Screen::ResetForTests();
    engine::HeadlessConfig config;
    config.screenWidth = kW;
    config.screenHeight = kH;
    backend.Init(config);
    engine::RegisterWidgetTypes();
  }
  void TearDown() override {
    if (root) engine::DestroyImmediate(*root.Get());
    backend.Shutdown();
  }

  static std::string Scale(float x, float y) {
    return "[" + std::to_string(x) + "," + std::to_string(y) + ",1]";
  }

  // A label 300 px right and 200 px up of its box's pivot, inside Outer/Inner at the given scales.
  Drawn Draw(float outerX, float outerY, float inner) {
    const std::string json = R"({"name":"Root","children":[
      {"name":"Canvas","rect":{"anchorMin":[0,0],"anchorMax":[0,0],"sizeDelta":[1920,1080]},
       "components":[{"type":"Canvas"},{"type":"CanvasScaler","uiScaleMode":"ShortSide"}],
       "children":[{"name":"Outer","rect":{"anchoredPosition":[-400,-100],"sizeDelta":[600,400],"scale":)" +
                             Scale(outerX, outerY) + R"(},"children":[
         {"name":"Inner","rect":{"sizeDelta":[600,400],"scale":)" + Scale(inner, inner) + R"(},"children":[
           {"name":"Label","rect":{"anchoredPosition":[300,200],"sizeDelta":[400,60]},
            "components":[{"type":"Text","text":"登录成功","fontSize":40,"alignment":"MiddleCenter"}]}]}]}]}]})";
    root = engine::Instantiate(engine::ObjectTemplate::FromJsonText(json, "test"));
    backend.Frame();
    Drawn d;
    d.x0 = d.y0 = std::numeric_limits<float>::max();
    d.x1 = d.y1 = std::numeric_limits<float>::lowest();
    const engine::DrawList& frame = engine::RenderSystem::LastFrame();
    if (const engine::DrawPass* overlay = frame.Overlay())
      for (const engine::DrawItem& item : overlay->items()) {
        ++d.quads;
        for (const engine::DrawVertex& v : overlay->Vertices(item)) {
          d.x0 = std::min(d.x0, v.position.x), d.x1 = std::max(d.x1, v.position.x);
          d.y0 = std::min(d.y0, v.position.y), d.y1 = std::max(d.y1, v.position.y);
        }
      }
    std::vector<std::uint8_t> rgba;
    engine::RasteriseDrawList(frame, kW, kH, rgba);
    for (std::size_t i = 3; i < rgba.size(); i += 4) d.inked += rgba[i] > 0 && rgba[i - 1] > 128;
    engine::DestroyImmediate(*root.Get());
    root = {};
    return d;
  }

  engine::HeadlessBackend backend;
  engine::Ref<engine::SceneObject> root;
};

TEST_F(WidgetTextScale, TextFollowsTheScaleOfEveryParent) {
  const Drawn full = Draw(1, 1, 1);
  ASSERT_GT(full.quads, 0);
  ASSERT_GT(full.inked, 0);
  const float fullW = full.x1 - full.x0, fullH = full.y1 - full.y0;
  ASSERT_GT(fullW, 0);

  struct Case {
    const char* what;
    float outerX, outerY, inner;
    float factor;  // expected size against scale 1; 0: nothing drawn
  } cases[] = {
      {"scale 1", 1, 1, 1, 1},
      {"half", 0.5f, 0.5f, 1, 0.5f},
      {"nested halves", 0.5f, 0.5f, 0.5f, 0.25f},
      {"nested up and down", 2, 2, 0.25f, 0.5f},
      {"closed box", 0, 0, 1, 0},
      {"inner closed", 1, 1, 0, 0},
      {"squeezed flat", 1, 0, 1, 0},
      {"nearly closed", 0.001f, 0.001f, 1, 0.001f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Drawn d = Draw(c.outerX, c.outerY, c.inner);
    if (c.factor <= 0) {
      EXPECT_EQ(d.quads, 0) << "a box scaled to nothing draws no glyphs";
      EXPECT_EQ(d.inked, 0);
      continue;
    }
    ASSERT_GT(d.quads, 0);
    EXPECT_NEAR((d.x1 - d.x0) / fullW, c.factor, 0.02f + 1.0f / fullW);
    EXPECT_NEAR((d.y1 - d.y0) / fullH, c.factor, 0.02f + 1.0f / fullH);
    if (c.factor >= 0.25f) EXPECT_GT(d.inked, 0);
    EXPECT_LT(d.inked, full.inked * c.factor * c.factor * 1.5f + 50);
  }
}

TEST_F(WidgetTextScale, ScaledTextStaysWhereItsScaledBoxPutsIt) {
  // The label's centre moves towards the outer pivot by the scale, like the box around it:
  // from scale 1 and 0.5 the pivot follows, and scale 0.25 must land where that predicts.
  const Drawn full = Draw(1, 1, 1), half = Draw(0.5f, 0.5f, 1), quarter = Draw(0.25f, 0.25f, 1);
  ASSERT_GT(full.quads, 0);
  ASSERT_GT(half.quads, 0);
  ASSERT_GT(quarter.quads, 0);
  auto cx = [](const Drawn& d) { return (d.x0 + d.x1) / 2; };
  auto cy = [](const Drawn& d) { return (d.y0 + d.y1) / 2; };
  const float px = 2 * cx(half) - cx(full), py = 2 * cy(half) - cy(full);
  EXPECT_GT(std::abs(cx(full) - px), 50) << "the label sits away from the pivot";
  EXPECT_NEAR(cx(quarter), px + 0.25f * (cx(full) - px), 2);
  EXPECT_NEAR(cy(quarter), py + 0.25f * (cy(full) - py), 2);
}

}  // namespace
