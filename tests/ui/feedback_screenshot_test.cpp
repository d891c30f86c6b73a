// The feedback layouts drawn by the window backend offscreen: the overlay, the
// buy confirm, the notice and a floating tip over a light background.
// Skipped where no window can be made.
#include <gtest/gtest.h>

#include "tests/harness/OffscreenWindow.h"

namespace {

constexpr int W = 960, H = 540;

class FeedbackScreenshot : public harness::OffscreenWindowTest {
 protected:
  void SetUp() override { Open("feedback", W, H, harness::RegisterWidgetsWithStubBinds); }
};

TEST_F(FeedbackScreenshot, OverlayBuyConfirmNoticeAndFloatingTip) {
  auto canvas = AddCanvas(harness::GroundCanvas("#9CCC65FF"));
  ASSERT_TRUE(canvas);
  auto blur = Add("templates/ui/panels/UIBlur.prefab", &canvas->GetTransform());
  auto tip = Add("templates/ui/panels/UITip.prefab", &canvas->GetTransform());
  ASSERT_TRUE(blur && tip);
  blur->Find("CanvasGroup")->Locate<engine::CanvasGroup>()->alpha = 1;
  engine::SceneObject* buy = tip->Find("BuyTip");
  buy->GetTransform().SetLocalScale({1, 1, 1});
  tip->Find("NoticeTip")->SetActive(false);
  tip->Find("BuyTip/Box/BuyTipDes")->Locate<engine::Text>()->SetText("花费钻石立即完成生产?");
  tip->Find("BuyTip/Box/BuyTipConfirmBtn/Price/BuyTipConfirmBtnMoney")->Locate<engine::Text>()->SetText("25");
  auto floating = Add("templates/ui/UIFloatTip.prefab", &tip->GetTransform());
  ASSERT_TRUE(floating);
  floating->GetTransform().SetLocalPosition({0, 380, 0});
  floating->LocateInTree<engine::Text>()->SetText("仓库已满，请先升级仓库");
  harness::Pixels px;
  ASSERT_TRUE(Settle(px));
  auto at = [&](int x, int y) { return px.FromBottom(x, y); };  // y from the bottom
  // The overlay darkens the ground; the dialog box is light in the middle.
  const auto corner = at(5, 5);
  EXPECT_LT(corner[1], 0x9C);
  const auto box = at(W / 2 - 150, H / 2 + 60);
  EXPECT_GT(box[0], 180);
  KeepShot("UI_TEST_SHOTS", "feedback-panels.png");
}

}  // namespace
