// The reward popup drawn by the window backend offscreen: opened through the
// panel manager with its own layout, six rewards popped onto the grid under a
// title. Skipped where no window can be made.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "engine/widgets/Widgets.h"
#include "quests/reward/UIReward.h"
#include "tests/ui/UiFixture.h"
#include "ui/manager/EUIType.h"
#include "ui/manager/UIManager.h"

namespace {

constexpr int W = 960, H = 540;

std::string Read(const std::string& rel) {
  std::ifstream in(std::filesystem::path(GAME_CONTENT_DIR) / rel);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Light ground under the root canvas, so the popup's box stands out.
constexpr const char* kRoot = R"({"name":"UIRoot","components":[{"type":"UIRoot",
  "ui_canvas_main_front":"Canvas","EventSystem":"EventSystem"}],
  "children":[{"name":"EventSystem","components":[{"type":"EventSystem"}]},
    {"name":"Canvas","rect":{"anchorMin":[0,0],"anchorMax":[0,0],"sizeDelta":[1920,1080]},
     "components":[{"type":"Canvas"},{"type":"CanvasScaler","uiScaleMode":"ShortSide"},{"type":"GraphicRaycaster"}],
     "children":[{"name":"Ground","rect":{"anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]},
       "components":[{"type":"Image","color":"#9CCC65FF","raycastTarget":false}]}]}]})";

class RewardPopupScreenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::Screen::ResetForTests();
    backend.Init({.resourcesPath = GAME_PACKAGED_RESOURCES, .screenWidth = W, .screenHeight = H});
    uitest::RegisterAll();
    if (!window.Open({.title = "reward popup", .width = W, .height = H, .vsync = false, .hidden = true}))
      GTEST_SKIP() << "no window here: " << window.error();
    layouts[EUIType::UIReward] = Read("templates/ui/panels/UIReward.prefab");
    layouts[UIReward::kRewardIconAsset] = Read("templates/ui/UIRewardIcon.prefab");
    tokens.push_back(UIManager::hooks.row.Install([](int id) -> std::optional<UIRow> {
      if (id != EUIType::UIReward) return std::nullopt;
      UIRow r;
      r.id = id;
      r.layer_order = 2;
      return r;
    }));
    tokens.push_back(UIManager::hooks.loadTemplate.Install([this](int id) -> engine::ObjectTemplate {
      auto it = layouts.find(id);
      if (it == layouts.end()) return {};
      return engine::ObjectTemplate::FromJsonText(it->second, "layout " + std::to_string(id));
    }));
    tokens.push_back(UIManager::hooks.createRoot.Install(
        [] { return engine::Instantiate(engine::ObjectTemplate::FromJsonText(kRoot, "root")); }));
    tokens.push_back(UIReward::RegisterPanel());
  }
  void TearDown() override {
    tokens.clear();
    window.Close();
    backend.Shutdown();
  }
  engine::HeadlessBackend backend;
  engine::SdlWindow window;
  std::vector<engine::HookToken> tokens;
  std::map<int, std::string> layouts;
};

TEST_F(RewardPopupScreenshot, SixRewardsUnderTheTitle) {
  UIManager::Instance()->OpenUI(EUIType::UIReward);
  backend.RunFrames(2, 16);
  IntDict rewards;
  for (int id : {103, 101, 4001, 4002, 4003, 4101}) rewards.insert(id, 3);
  UIReward::Instance().Init(1, rewards, "商人给你的礼物");
  ASSERT_EQ(UIReward::Instance().IconCount(), 6u);
  // Every icon and the close button have popped in and settled.
  backend.RunFrames(90, 16);
  std::vector<std::uint8_t> px;
  int w = 0, h = 0;
  ASSERT_TRUE(window.ReadPixels(px, w, h));
  auto at = [&](int x, int y) {  // y from the bottom
    const std::size_t i = (static_cast<std::size_t>(H - 1 - y) * W + x) * 4;
    return std::array<int, 3>{px[i], px[i + 1], px[i + 2]};
  };
  // The ground shows at the corner; the box is drawn over the middle.
  const auto corner = at(5, 5);
  EXPECT_NEAR(corner[1], 0xCC, 20);
  int boxed = 0;
  for (int y = H / 4; y < 3 * H / 4; y += 2)
    for (int x = W / 3; x < 2 * W / 3; x += 2) {
      const auto c = at(x, y);
      if (std::abs(c[0] - 0x9C) + std::abs(c[1] - 0xCC) + std::abs(c[2] - 0x65) > 60) ++boxed;
    }
  EXPECT_GT(boxed, 2000);
  if (const char* dir = std::getenv("UI_TEST_SHOTS")) window.Screenshot(std::filesystem::path(dir) / "reward-popup.png");
}

}  // namespace
