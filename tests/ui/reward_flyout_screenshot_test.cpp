// A reward drawn flying by the window backend offscreen: ten grain icons burst
// out over the town and head for a counter's place in the top bar.
// Skipped where no window can be made.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/core/Runtime.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "engine/widgets/Widgets.h"
#include "framework/core/EventDefine.h"
#include "ui/feedback/UIEffectSystem.h"
#include "ui/feedback/UIRewardTool.h"
#include "ui/manager/UIBase.h"

namespace {

constexpr int W = 960, H = 540;

std::string Read(const std::string& rel) {
  std::ifstream in(std::filesystem::path(GAME_CONTENT_DIR) / rel);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The ground, and a dark strip where the top bar's counters will sit.
constexpr const char* kCanvas = R"({"name":"Canvas","rect":{"anchorMin":[0,0],"anchorMax":[0,0],"sizeDelta":[1920,1080]},
  "components":[{"type":"Canvas"},{"type":"CanvasScaler","uiScaleMode":"ShortSide"}],
  "children":[{"name":"Ground","rect":{"anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]},
    "components":[{"type":"Image","color":"#9CCC65FF"}]},
   {"name":"TopBar","rect":{"anchorMin":[0,1],"anchorMax":[1,1],"pivot":[0.5,1],"sizeDelta":[0,110]},
    "components":[{"type":"Image","color":"#3E2723C0"}],
    "children":[{"name":"Diamond","rect":{"anchorMin":[1,0.5],"anchorMax":[1,0.5],"anchoredPosition":[-260,0],"sizeDelta":[90,90]},
      "components":[{"type":"Image","sprite":"UI/Texture/Icon/103"}]}]}]})";

class RewardFlyScreenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    backend.Init({.resourcesPath = GAME_PACKAGED_RESOURCES, .screenWidth = W, .screenHeight = H});
    engine::RegisterWidgetComponents();
    engine::ComponentRegistry::Register<UIWidgetBinds>("UIWidgetBinds");
    RegisterRewardIconComponents();
    if (!window.Open({.title = "reward", .width = W, .height = H, .vsync = false, .hidden = true}))
      GTEST_SKIP() << "no window here: " << window.error();
  }
  void TearDown() override {
    ZVK::EventManager::Instance().RemoveAllEventListener(EventDefine::RewardGetFlyIconTargetPos);
    tokens.clear();
    window.Close();
    backend.Shutdown();
  }
  engine::HeadlessBackend backend;
  engine::SdlWindow window;
  std::vector<engine::HookToken> tokens;
};

TEST_F(RewardFlyScreenshot, ARewardHeadsForTheTopBar) {
  auto canvas = engine::Instantiate(engine::ObjectTemplate::FromJsonText(kCanvas, "canvas"));
  ASSERT_TRUE(canvas);
  auto fx = engine::Instantiate(
      engine::ObjectTemplate::FromJsonText(Read("templates/ui/panels/UIEffectSystem.prefab"), "fx"), &canvas->GetTransform());
  ASSERT_TRUE(fx);
  UIEffectSystem::Instance().DoStart(fx->GetComponent<UIWidgetBinds>());
  const engine::ObjectTemplate icon =
      engine::ObjectTemplate::FromJsonText(Read("templates/ui/UIFlyIcon.prefab"), "UIFlyIcon.prefab");
  tokens.push_back(UIRewardTool::hooks.takeIcon.Install([&](int, engine::Vector3 pos, engine::Transform* parent) {
    auto go = engine::Instantiate(icon, parent);
    go->GetTransform().SetPosition(pos);
    return go;
  }));
  tokens.push_back(UIRewardTool::hooks.iconPath.Install(
      [](int id) -> std::optional<std::string> { return "UI/Texture/Icon/" + std::to_string(id); }));
  tokens.push_back(UIRewardTool::hooks.playSound.Install([](int) {}));
  engine::Ref<engine::SceneObject> counter(canvas->Find("TopBar/Diamond"));
  ZVK::EventManager::Instance().AddEventListener(
      EventDefine::RewardGetFlyIconTargetPos, ZVK::EventManager::EventDelegate::Keyed(this, 1, [counter](const ZVK::EventArgs&) {
        ZVK::EventManager::Instance().Notify(EventDefine::MenuFlyIconTargetPos, counter);
      }));
  UIRewardTool* tool = UIRewardTool::Instance();
  backend.Frame();
  engine::Transform* root = UIEffectSystem::Instance().GetRoot();
  ASSERT_NE(root, nullptr);
  // From a field in the lower middle of the screen.
  const engine::Vector3 start = root->position() + engine::Vector3{-150, -150, 0};
  tool->FlyRewardIcon(true, start, 4001, 10, false);
  // Into the flight: icons are spread between the field and the counter.
  for (int i = 0; i < 130; ++i) backend.Frame();
  ASSERT_GT(tool->IconsInScene, 0);
  std::vector<std::uint8_t> px;
  int w = 0, h = 0;
  ASSERT_TRUE(window.ReadPixels(px, w, h));
  auto at = [&](int x, int y) {  // y from the bottom
    const std::size_t i = (static_cast<std::size_t>(H - 1 - y) * W + x) * 4;
    return std::array<int, 3>{px[i], px[i + 1], px[i + 2]};
  };
  // The top bar is dark; something other than ground shows below it (the icons).
  EXPECT_LT(at(20, H - 20)[1], 0x9C);
  int notGround = 0;
  for (int y = 0; y < H - 60; y += 2)
    for (int x = 0; x < W; x += 2) {
      const auto c = at(x, y);
      if (std::abs(c[0] - 0x9C) + std::abs(c[1] - 0xCC) + std::abs(c[2] - 0x65) > 60) ++notGround;
    }
  EXPECT_GT(notGround, 50);
  if (const char* dir = std::getenv("UI_TEST_SHOTS")) window.Screenshot(std::filesystem::path(dir) / "reward-flyout.png");
}

}  // namespace
