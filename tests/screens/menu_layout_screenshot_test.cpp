// The HUD's two layouts drawn by the window backend offscreen over a grass
// ground, with the function panel open and energy short of its maximum, so
// the parts that are hidden or empty after login are seen too. The picture is
// kept beside the test for a person to look at. Skipped where no window can
// be made.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/harness/OffscreenWindow.h"

namespace {

constexpr int W = 1280, H = 720;

class MenuLayoutScreenshot : public harness::OffscreenWindowTest {
 protected:
  void SetUp() override { Open("menu", W, H, harness::RegisterWidgetsWithStubBinds); }
  void SetText(engine::SceneObject& root, const char* path, const char* text) {
    engine::SceneObject* o = root.Find(path);
    ASSERT_NE(o, nullptr) << path;
    o->Locate<engine::Text>()->SetText(text);
  }
};

TEST_F(MenuLayoutScreenshot, FunctionPanelOpenAndEnergyCountingDown) {
  auto canvas = AddCanvas(harness::GroundCanvas("#8BC34AFF"));
  ASSERT_TRUE(canvas);
  auto menu = Add("templates/ui/panels/Menu.prefab", &canvas->GetTransform());
  auto top = Add("templates/ui/panels/UIMenuTop.prefab", &canvas->GetTransform());
  ASSERT_TRUE(menu && top);
  menu->Find("FunctionPanel")->GetTransform().SetLocalScale({1, 1, 1});
  menu->Find("StoreBoxBtn/StoreBoxTip")->GetTransform().SetLocalScale({1, 1, 1});
  menu->Find("TrophyAwardBtn/TrophyAwardTip")->SetActive(true);
  SetText(*menu, "TrophyAwardBtn/TrophyAwardTip/TrophyAwardTipDes", "3");
  SetText(*menu, "StoreBoxBtn/StoreBoxVolume/StoreBoxVolumeTip", "96 / 100");
  SetText(*top, "NameExp/PlayerID", "松果镇长");
  SetText(*top, "PlayerInfoBtn/LevelBadge/PlayerLevel", "12");
  SetText(*top, "NameExp/ExpBar/PlayerExp", "75 / 160");
  SetText(*top, "EnergyBtn/EnergyBar/PlayerEnergy", "42 / 60");
  SetText(*top, "EnergyBtn/EnergyCountDownBg/EnergyCountDown", "04:37");
  SetText(*top, "DiamondBtn/PlayerDiamond", "1280");
  top->Find("EnergyBtn/EnergyBar/PlayerEnergySlider")->Locate<engine::Image>()->SetFillAmount(0.7f);
  top->Find("NameExp/ExpBar/PlayerExpSlider")->Locate<engine::Image>()->SetFillAmount(75.0f / 160);
  harness::Pixels px;
  ASSERT_TRUE(Settle(px));
  auto at = [&](int x, int y) { return px.FromTop(x, y); };
  auto grass = [](std::array<int, 3> p) { return p[1] > p[0] + 25 && p[1] > p[2] + 25; };
  // The function panel's light box, left of the "more" button.
  const auto panel = at(1280 - (200 + 900) * 2 / 3, (700 - 95 + 12) * 2 / 3);
  EXPECT_GT(panel[0], 200) << "function panel";
  // The countdown's line in the energy pill, and the near-full warning over the storage button.
  EXPECT_FALSE(grass(at((960 - 110) * 2 / 3, (14 + 96 - 20) * 2 / 3))) << "energy countdown";
  EXPECT_FALSE(grass(at(1280 - 440 * 2 / 3, 720 - (110 + 96) * 2 / 3))) << "storage warning";
  window.Screenshot(std::filesystem::path(MENU_LAYOUT_SHOT_OUT));
}

}  // namespace
