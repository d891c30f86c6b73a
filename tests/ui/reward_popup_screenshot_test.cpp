// The reward popup drawn by the window backend offscreen: opened through the
// panel manager with its own layout, six rewards popped onto the grid under a
// title. Skipped where no window can be made.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "quests/reward/UIReward.h"
#include "tests/harness/OffscreenWindow.h"
#include "tests/ui/UiFixture.h"
#include "ui/manager/EUIType.h"
#include "ui/manager/UIManager.h"

namespace {

constexpr int W = 960, H = 540;

// Light ground under the root canvas, so the popup's box stands out.
constexpr const char* kRoot = R"({"name":"UIRoot","components":[{"type":"UIRoot",
  "ui_canvas_main_front":"Canvas","EventSystem":"EventSystem"}],
  "children":[{"name":"EventSystem","components":[{"type":"EventSystem"}]},
    {"name":"Canvas","rect":{"anchorMin":[0,0],"anchorMax":[0,0],"sizeDelta":[1920,1080]},
     "components":[{"type":"Canvas"},{"type":"CanvasScaler","uiScaleMode":"ShortSide"},{"type":"GraphicRaycaster"}],
     "children":[{"name":"Ground","rect":{"anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]},
       "components":[{"type":"Image","color":"#9CCC65FF","raycastTarget":false}]}]}]})";

class RewardPopupScreenshot : public harness::OffscreenWindowTest {
 protected:
  void SetUp() override {
    engine::Screen::ResetForTests();
    Open("reward popup", W, H, uitest::RegisterAll);
    if (IsSkipped()) return;
    layouts[EUIType::UIReward] = harness::ReadContent("templates/ui/panels/UIReward.prefab");
    layouts[UIReward::kRewardIconAsset] = harness::ReadContent("templates/ui/UIRewardIcon.prefab");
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
    OffscreenWindowTest::TearDown();
  }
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
  harness::Pixels px;
  ASSERT_TRUE(Read(px));
  auto at = [&](int x, int y) { return px.FromBottom(x, y); };  // y from the bottom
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
  KeepShot("UI_TEST_SHOTS", "reward-popup.png");
}

}  // namespace
