// The dialog screen drawn by the window backend offscreen with the sample
// town's first line: 阿福 speaking on the right, his portrait, the name plate,
// the text and the continue hint. Skipped where no window can be made.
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

TEST(DialogScreenshot, FirstLineOfTheSampleTown) {
  if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  engine::HeadlessBackend backend;
  backend.Init({.resourcesPath = GAME_PACKAGED_RESOURCES, .screenWidth = W, .screenHeight = H});
  engine::RegisterWidgetComponents();
  engine::ComponentRegistry::Register<StubBinds>("UIWidgetBinds");
  engine::ComponentRegistry::Register<StubBinds>("ButtonExtension");
  engine::SdlWindow window;
  if (!window.Open({.title = "dialog", .width = W, .height = H, .vsync = false, .hidden = true})) {
    backend.Shutdown();
    GTEST_SKIP() << "no window here: " << window.error();
  }
  {
    auto canvas = engine::Instantiate(engine::ObjectTemplate::FromJsonText(kCanvas, "canvas"));
    const std::string rel = "templates/ui/panels/UIDialog.prefab";
    auto panel = engine::Instantiate(engine::ObjectTemplate::FromJsonText(Read(rel), rel), &canvas->GetTransform());
    ASSERT_TRUE(panel);
    // What the screen does for a one-character line spoken on the right.
    panel->Find("Root/CharacterIconLeft")->SetActive(false);
    auto* right = panel->Find("Root/CharacterIconRight")->GetComponent<engine::RawImage>();
    right->texture = "Model/Role_10002/portrait";
    ASSERT_NE(right->ResolvedTexture(), nullptr);
    auto* arrow = panel->Find("Root/DialogBG/ArrowTip")->GetTransform().AsRect();
    arrow->SetAnchoredPosition({548, 271.3f});
    arrow->SetLocalEulerAngles({0, 180, 0});
    engine::SceneObject* name = panel->Find("Root/DialogBG/ArrowTip/PlayerName");
    name->GetTransform().SetLocalEulerAngles({0, 180, 0});
    name->GetComponent<engine::Text>()->SetText("阿福");
    panel->Find("Root/Dialog")->GetComponent<engine::Text>()->SetText("欢迎来到松果镇！我是阿福，这里很久没有新镇长了。");
    panel->Find("Root/DialogBG/ContinueTip")->SetActive(true);
    backend.Frame();
    backend.Frame();
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(window.ReadPixels(px, w, h));
    auto at = [&](int x, int y) {  // y from the bottom
      const std::size_t i = (static_cast<std::size_t>(H - 1 - y) * W + x) * 4;
      return std::array<int, 3>{px[i], px[i + 1], px[i + 2]};
    };
    // The text box is light across the bottom; the town's green shows above.
    const auto box = at(W / 2 - 300, 60);
    EXPECT_GT(box[0], 200);
    const auto sky = at(W / 2, H - 20);
    EXPECT_NEAR(sky[1], 0xCC, 3);
    // The portrait stands on the right, above the box's top edge, clear of the text.
    const auto portrait = at(W - 150, 230);
    EXPECT_GT(std::abs(portrait[1] - 0xCC) + std::abs(portrait[0] - 0x9C), 40);
    if (const char* dir = std::getenv("UI_TEST_SHOTS")) window.Screenshot(std::filesystem::path(dir) / "dialog.png");
  }
  window.Close();
  backend.Shutdown();
}

}  // namespace
