// A reward drawn flying by the window backend offscreen: ten grain icons burst
// out over the town and head for a counter's place in the top bar.
// Skipped where no window can be made.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "framework/core/EventDefine.h"
#include "tests/harness/OffscreenWindow.h"
#include "ui/feedback/UIEffectSystem.h"
#include "ui/feedback/UIRewardTool.h"
#include "ui/manager/UIBase.h"

namespace {

constexpr int W = 960, H = 540;

// The ground, and a dark strip where the top bar's counters will sit.
constexpr const char* kCanvas = R"({"name":"Canvas","rect":{"anchorMin":[0,0],"anchorMax":[0,0],"sizeDelta":[1920,1080]},
  "components":[{"type":"Canvas"},{"type":"CanvasScaler","uiScaleMode":"ShortSide"}],
  "children":[{"name":"Ground","rect":{"anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]},
    "components":[{"type":"Image","color":"#9CCC65FF"}]},
   {"name":"TopBar","rect":{"anchorMin":[0,1],"anchorMax":[1,1],"pivot":[0.5,1],"sizeDelta":[0,110]},
    "components":[{"type":"Image","color":"#3E2723C0"}],
    "children":[{"name":"Diamond","rect":{"anchorMin":[1,0.5],"anchorMax":[1,0.5],"anchoredPosition":[-260,0],"sizeDelta":[90,90]},
      "components":[{"type":"Image","sprite":"UI/Texture/Icon/103"}]}]}]})";

class RewardFlyScreenshot : public harness::OffscreenWindowTest {
 protected:
  void SetUp() override {
    Open("reward", W, H, [] {
      engine::RegisterWidgetTypes();
      engine::ComponentRegistry::Register<UIWidgetBinds>("UIWidgetBinds");
      RegisterRewardIconComponents();
    });
  }
  void TearDown() override {
    ZVK::EventManager::Instance().RemoveAllEventListener(EventDefine::RewardGetFlyIconTargetPos);
    tokens.clear();
    OffscreenWindowTest::TearDown();
  }
  std::vector<engine::HookToken> tokens;
};

TEST_F(RewardFlyScreenshot, ARewardHeadsForTheTopBar) {
  auto canvas = AddCanvas(kCanvas);
  ASSERT_TRUE(canvas);
  auto fx = Add("templates/ui/panels/UIEffectSystem.prefab", &canvas->GetTransform());
  ASSERT_TRUE(fx);
  UIEffectSystem::Instance().DoStart(fx->Locate<UIWidgetBinds>());
  const engine::ObjectTemplate icon =
      engine::ObjectTemplate::FromJsonText(harness::ReadContent("templates/ui/UIFlyIcon.prefab"), "UIFlyIcon.prefab");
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
  harness::Pixels px;
  ASSERT_TRUE(Read(px));
  auto at = [&](int x, int y) { return px.FromBottom(x, y); };  // y from the bottom
  // The top bar is dark; something other than ground shows below it (the icons).
  EXPECT_LT(at(20, H - 20)[1], 0x9C);
  int notGround = 0;
  for (int y = 0; y < H - 60; y += 2)
    for (int x = 0; x < W; x += 2) {
      const auto c = at(x, y);
      if (std::abs(c[0] - 0x9C) + std::abs(c[1] - 0xCC) + std::abs(c[2] - 0x65) > 60) ++notGround;
    }
  EXPECT_GT(notGround, 50);
  KeepShot("UI_TEST_SHOTS", "reward-flyout.png");
}

}  // namespace
