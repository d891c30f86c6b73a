// The feedback layouts drawn by the window backend offscreen: the overlay, the
// buy confirm, the notice and a floating tip over a light background.
// Skipped where no window can be made.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "engine/widgets/Widgets.h"

namespace {

constexpr int W = 960, H = 540;

std::string Read(const std::string& rel) {
  std::ifstream in(std::filesystem::path(GAME_CONTENT_DIR) / rel);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

constexpr const char* kCanvas = R"({"name":"Canvas","rect":{"anchorMin":[0,0],"anchorMax":[0,0],"sizeDelta":[1920,1080]},
  "components":[{"type":"Canvas"},{"type":"CanvasScaler","uiScaleMode":"ShortSide"}],
  "children":[{"name":"Ground","rect":{"anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]},
    "components":[{"type":"Image","color":"#9CCC65FF"}]}]})";

class StubBinds final : public engine::Component {
 public:
  void ReadFields(const engine::FieldReader&) override {}
};

class FeedbackScreenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    backend.Init({.resourcesPath = GAME_PACKAGED_RESOURCES, .screenWidth = W, .screenHeight = H});
    engine::RegisterWidgetComponents();
    engine::ComponentRegistry::Register<StubBinds>("UIWidgetBinds");
    engine::ComponentRegistry::Register<StubBinds>("ButtonExtension");
    if (!window.Open({.title = "feedback", .width = W, .height = H, .vsync = false, .hidden = true}))
      GTEST_SKIP() << "no window here: " << window.error();
  }
  void TearDown() override {
    window.Close();
    backend.Shutdown();
  }
  engine::Ref<engine::SceneObject> Add(const std::string& rel, engine::Transform* parent) {
    return engine::Instantiate(engine::ObjectTemplate::FromJsonText(Read(rel), rel), parent);
  }
  engine::HeadlessBackend backend;
  engine::SdlWindow window;
};

TEST_F(FeedbackScreenshot, OverlayBuyConfirmNoticeAndFloatingTip) {
  auto canvas = engine::Instantiate(engine::ObjectTemplate::FromJsonText(kCanvas, "canvas"));
  ASSERT_TRUE(canvas);
  auto blur = Add("templates/ui/panels/UIBlur.prefab", &canvas->GetTransform());
  auto tip = Add("templates/ui/panels/UITip.prefab", &canvas->GetTransform());
  ASSERT_TRUE(blur && tip);
  blur->Find("CanvasGroup")->GetComponent<engine::CanvasGroup>()->alpha = 1;
  engine::SceneObject* buy = tip->Find("BuyTip");
  buy->GetTransform().SetLocalScale({1, 1, 1});
  tip->Find("NoticeTip")->SetActive(false);
  tip->Find("BuyTip/Box/BuyTipDes")->GetComponent<engine::Text>()->SetText("花费钻石立即完成生产?");
  tip->Find("BuyTip/Box/BuyTipConfirmBtn/Price/BuyTipConfirmBtnMoney")->GetComponent<engine::Text>()->SetText("25");
  auto floating = Add("templates/ui/UIFloatTip.prefab", &tip->GetTransform());
  ASSERT_TRUE(floating);
  floating->GetTransform().SetLocalPosition({0, 380, 0});
  floating->GetComponentInChildren<engine::Text>()->SetText("仓库已满，请先升级仓库");
  backend.Frame();
  backend.Frame();
  std::vector<std::uint8_t> px;
  int w = 0, h = 0;
  ASSERT_TRUE(window.ReadPixels(px, w, h));
  auto at = [&](int x, int y) {  // y from the bottom
    const std::size_t i = (static_cast<std::size_t>(H - 1 - y) * W + x) * 4;
    return std::array<int, 3>{px[i], px[i + 1], px[i + 2]};
  };
  // The overlay darkens the ground; the dialog box is light in the middle.
  const auto corner = at(5, 5);
  EXPECT_LT(corner[1], 0x9C);
  const auto box = at(W / 2 - 150, H / 2 + 60);
  EXPECT_GT(box[0], 180);
  if (const char* dir = std::getenv("UI_TEST_SHOTS")) window.Screenshot(std::filesystem::path(dir) / "feedback-panels.png");
}

}  // namespace
