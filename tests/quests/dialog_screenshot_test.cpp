// The dialog screen drawn by the window backend offscreen with the sample
// town's first line: 阿福 speaking on the right, his portrait, the name plate,
// the text and the continue hint. Skipped where no window can be made.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/harness/OffscreenWindow.h"

namespace {

constexpr int W = 960, H = 540;

class DialogScreenshot : public harness::OffscreenWindowTest {
 protected:
  void SetUp() override { Open("dialog", W, H, harness::RegisterWidgetsWithStubBinds); }
};

TEST_F(DialogScreenshot, FirstLineOfTheSampleTown) {
  auto canvas = AddCanvas(harness::GroundCanvas("#9CCC65FF"));
  auto panel = Add("templates/ui/panels/UIDialog.prefab", &canvas->GetTransform());
  ASSERT_TRUE(panel);
  // What the screen does for a one-character line spoken on the right.
  panel->Find("Root/CharacterIconLeft")->SetActive(false);
  auto* right = panel->Find("Root/CharacterIconRight")->Locate<engine::RawImage>();
  right->texture = "Model/Role_10002/portrait";
  ASSERT_NE(right->ResolvedTexture(), nullptr);
  auto* arrow = panel->Find("Root/DialogBG/ArrowTip")->GetTransform().AsRect();
  arrow->SetAnchoredPosition({548, 271.3f});
  arrow->SetLocalEulerAngles({0, 180, 0});
  engine::SceneObject* name = panel->Find("Root/DialogBG/ArrowTip/PlayerName");
  name->GetTransform().SetLocalEulerAngles({0, 180, 0});
  name->Locate<engine::Text>()->SetText("阿福");
  panel->Find("Root/Dialog")->Locate<engine::Text>()->SetText("欢迎来到松果镇！我是阿福，这里很久没有新镇长了。");
  panel->Find("Root/DialogBG/ContinueTip")->SetActive(true);
  harness::Pixels px;
  ASSERT_TRUE(Settle(px));
  auto at = [&](int x, int y) { return px.FromBottom(x, y); };  // y from the bottom
  // The text box is light across the bottom; the town's green shows above.
  const auto box = at(W / 2 - 300, 60);
  EXPECT_GT(box[0], 200);
  const auto sky = at(W / 2, H - 20);
  EXPECT_NEAR(sky[1], 0xCC, 3);
  // The portrait stands on the right, above the box's top edge, clear of the text.
  const auto portrait = at(W - 150, 230);
  EXPECT_GT(std::abs(portrait[1] - 0xCC) + std::abs(portrait[0] - 0x9C), 40);
  KeepShot("UI_TEST_SHOTS", "dialog.png");
}

}  // namespace
