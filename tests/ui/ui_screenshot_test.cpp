// A sample panel drawn by the window backend offscreen: Chinese text, an image,
// a filled bar and a scroll list clipped by its viewport, checked at chosen
// pixels. Skipped where no window can be made.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/device/Screen.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SoftwareRaster.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "engine/widgets/Widgets.h"

namespace {

constexpr int W = 480, H = 270;  // a 16:9 screen: 1080 canvas units tall, 4 units per pixel

constexpr const char* kPanel = R"({"name":"Canvas","rect":{"anchorMin":[0,0],"anchorMax":[0,0],"sizeDelta":[1920,1080]},
  "components":[{"type":"Canvas"},{"type":"CanvasScaler","uiScaleMode":"ShortSide"}],
  "children":[
   {"name":"BG","rect":{"anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]},"components":[{"type":"Image","color":"#203050FF"}]},
   {"name":"Title","rect":{"anchoredPosition":[0,400],"sizeDelta":[1200,160]},
    "components":[{"type":"Text","text":"欢迎来到小镇","fontSize":120,"alignment":"MiddleCenter","color":"#FFFFFFFF"}]},
   {"name":"Icon","rect":{"anchoredPosition":[-700,100],"sizeDelta":[200,200]},"components":[{"type":"Image","color":"#E04040FF"}]},
   {"name":"BarBg","rect":{"anchoredPosition":[0,150],"sizeDelta":[800,80]},"components":[{"type":"Image","color":"#000000FF"}]},
   {"name":"Bar","rect":{"anchoredPosition":[0,150],"sizeDelta":[800,80]},
    "components":[{"type":"Image","color":"#F0C020FF","imageType":"Filled","fillMethod":"Horizontal","fillAmount":0.25}]},
   {"name":"List","rect":{"anchoredPosition":[0,-250],"sizeDelta":[800,400]},"components":[{"type":"ScrollRect","content":"List/Viewport/Content","horizontal":false}],
    "children":[{"name":"Viewport","rect":{"anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]},"components":[{"type":"RectMask2D"}],
      "children":[{"name":"Content","rect":{"anchorMin":[0,1],"anchorMax":[1,1],"pivot":[0.5,1],"sizeDelta":[0,1000]},
        "components":[{"type":"VerticalLayoutGroup","spacing":20,"childControlHeight":false,"childForceExpandHeight":false}],
        "children":[
          {"name":"R0","rect":{"sizeDelta":[0,180]},"components":[{"type":"Image","color":"#40C040FF"}]},
          {"name":"R1","rect":{"sizeDelta":[0,180]},"components":[{"type":"Image","color":"#4080F0FF"}]},
          {"name":"R2","rect":{"sizeDelta":[0,180]},"components":[{"type":"Image","color":"#40C040FF"}]},
          {"name":"R3","rect":{"sizeDelta":[0,180]},"components":[{"type":"Image","color":"#4080F0FF"}]}]}]}]}]})";

struct Rgb {
  int r, g, b;
};

class UiScreenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    backend.Init({.screenWidth = W, .screenHeight = H});
    engine::RegisterWidgetTypes();
    if (!window.Open({.title = "ui", .width = W, .height = H, .vsync = false, .hidden = true}))
      GTEST_SKIP() << "no window here: " << window.error();
  }
  void TearDown() override {
    window.Close();
    backend.Shutdown();
  }
  Rgb At(const std::vector<std::uint8_t>& px, int x, int y) const {  // y from the bottom
    const std::size_t i = (static_cast<std::size_t>(H - 1 - y) * W + x) * 4;
    return {px[i], px[i + 1], px[i + 2]};
  }
  void Expect(const std::vector<std::uint8_t>& px, int x, int y, Rgb want, const char* what) {
    const Rgb got = At(px, x, y);
    EXPECT_NEAR(got.r, want.r, 24) << what << " at " << x << "," << y;
    EXPECT_NEAR(got.g, want.g, 24) << what << " at " << x << "," << y;
    EXPECT_NEAR(got.b, want.b, 24) << what << " at " << x << "," << y;
  }

  engine::HeadlessBackend backend;
  engine::SdlWindow window;
};

TEST_F(UiScreenshot, APanelWithTextImageBarAndClippedList) {
  auto root = engine::Instantiate(engine::ObjectTemplate::FromJsonText(kPanel, "sample"));
  ASSERT_TRUE(root);
  // Scrolled so that row 1 is cut by the viewport's top edge.
  root->Find("List/Viewport/Content")->GetRectTransform()->SetAnchoredPosition({0, 300});
  backend.Frame();
  backend.Frame();
  std::vector<std::uint8_t> px;
  int w = 0, h = 0;
  ASSERT_TRUE(window.ReadPixels(px, w, h));
  ASSERT_EQ(w, W);
  ASSERT_EQ(h, H);
  // Canvas unit (x, y) from the centre is pixel (240 + x/4, 135 + y/4).
  const Rgb bg{0x20, 0x30, 0x50}, bar{0xF0, 0xC0, 0x20}, green{0x40, 0xC0, 0x40}, blue{0x40, 0x80, 0xF0};
  Expect(px, 5, 5, bg, "background");
  Expect(px, 240 - 175, 135 + 25, {0xE0, 0x40, 0x40}, "icon");
  Expect(px, 240 - 90, 135 + 37, bar, "filled quarter of the bar");
  Expect(px, 240 + 50, 135 + 37, {0, 0, 0}, "unfilled bar");
  // The viewport spans y -450..-50 units (pixels 22..122); content scrolled 300 up:
  // row 1 (200..380 down the content) shows from the top edge to 80 units below it.
  Expect(px, 240, 135 - 15, blue, "row 1 inside the viewport");
  Expect(px, 240, 135 - 40, green, "row 2");
  Expect(px, 240, 135 - 5, bg, "row 1 above the viewport is clipped");
  // Chinese title: white ink inside its box.
  int ink = 0;
  for (int y = 135 + 80; y < 135 + 120; ++y)
    for (int x = 90; x < 390; ++x) ink += At(px, x, y).r > 200 && At(px, x, y).g > 200 && At(px, x, y).b > 200;
  EXPECT_GT(ink, 300);
  // The CPU rasteriser of headless screenshots draws the same list alike (text aside).
  std::vector<std::uint8_t> soft;
  engine::RasteriseDrawList(engine::RenderSystem::LastFrame(), W, H, soft);
  for (auto [x, y] : {std::pair{5, 5}, {65, 160}, {150, 172}, {290, 172}, {240, 120}, {240, 95}, {240, 130}})
    for (int c = 0; c < 3; ++c) {
      const std::size_t i = (static_cast<std::size_t>(H - 1 - y) * W + x) * 4;
      EXPECT_NEAR(soft[i + c], px[i + c], 24) << "channel " << c << " at " << x << "," << y;
    }
  if (const char* dir = std::getenv("UI_TEST_SHOTS")) window.Screenshot(std::filesystem::path(dir) / "ui-sample-panel.png");
}

}  // namespace
