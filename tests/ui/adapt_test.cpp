/*
 * Checks how panels keep clear of a screen notch and how a background is scaled to cover the
 * screen. The arithmetic is tested on the static functions first, then the same insets are read
 * back from the anchors of an opened panel. Notch flag and rate are static and shared by the
 * tests, so the fixture puts them back after each one.
 */
#include <gtest/gtest.h>

#include "engine/scene/ComponentRegistry.h"
#include "tests/ui/UiFixture.h"
#include "ui/adapt/UIScreenAdaptive.h"

namespace {

using uitest::UiTest;

class AdaptTest : public UiTest {
 protected:
  void TearDown() override {
    UIScreenAdaptive::isNotch = false;
    UIScreenAdaptive::notchRate = 0.05f;
    UiTest::TearDown();
  }
};

TEST_F(AdaptTest, SafeAreaInsetsByNotchAndOrientation) {
  bool landscape = true;
  // The hook reads the local variable by reference, so changing it inside the loop turns the
  // screen without installing another hook.
  const engine::HookToken h = UIScreenAdaptive::isHorizontal.Install([&] { return landscape; });
  struct Case {
    bool notch, landscape;
    UIRetract r;
  };
  // The inset goes on both ends of the long side: left and right in landscape, bottom and top in
  // portrait. Without a notch the full range from 0 to 1 remains.
  for (Case c : {Case{true, true, {0.03f, 0.97f, 0, 1}}, Case{true, false, {0, 1, 0.03f, 0.97f}}, Case{false, true, {0, 1, 0, 1}}}) {
    UIScreenAdaptive::isNotch = c.notch;
    landscape = c.landscape;
    const UIRetract r = UIScreenAdaptive::GetUIRetract();
    EXPECT_FLOAT_EQ(r.left, c.r.left);
    EXPECT_FLOAT_EQ(r.right, c.r.right);
    EXPECT_FLOAT_EQ(r.bottom, c.r.bottom);
    EXPECT_FLOAT_EQ(r.top, c.r.top);
  }
  UIScreenAdaptive::notchRate = 0.05f;
  // The opposite of the inset, for content that must reach the screen edge from inside the inset
  // area. At a rate of 0.05 that area is 0.9 wide, so 0.05 / 0.9 = 0.0556 of it is needed on each
  // side. The last case left the notch flag off, and the values come out all the same.
  EXPECT_NEAR(UIScreenAdaptive::GetUIAgainstRetract().left, -0.0556f, 1e-4f);
  EXPECT_NEAR(UIScreenAdaptive::GetUIAgainstRetract().right, 1.0556f, 1e-4f);
  UIScreenAdaptive::SetNotchScale(0.01f);
  // A rate of 0.01 is too small and is raised to 0.03.
  EXPECT_FLOAT_EQ(UIScreenAdaptive::notchRate, 0.03f);
  EXPECT_TRUE(UIScreenAdaptive::IsIPhoneX("iPhone11,8"));
  EXPECT_FALSE(UIScreenAdaptive::IsIPhoneX("iPhone9,1"));
}

TEST_F(AdaptTest, AContainerTakesTheInsetWhenTheNotchIsReported) {
  // Has to come before the panel is opened, as its layout names this type.
  engine::ComponentRegistry::Register<UIScreenAdaptive>("UIScreenAdaptive");
  Panel(100012, R"({"name":"P","rect":{"anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]},"components":[{"type":"UIWidgetBinds"}],
    "children":[{"name":"Safe","rect":{"anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]},"components":[{"type":"UIScreenAdaptive"}]}]})");
  UIBase* p = ui()->OpenUI(100012);
  Frames();
  engine::RectTransform* safe = p->Root()->Find("Safe")->GetRectTransform();
  EXPECT_EQ(safe->anchorMin(), (engine::Vector2{0, 0}));
  UIScreenAdaptive::SetHasNotch(true);  // the native answer arrives later
  // The panel is already open when the notch is reported, so the container has to pick the change
  // up in a later frame without being opened again.
  Frames();
  EXPECT_EQ(safe->anchorMin(), (engine::Vector2{0.03f, 0}));
  EXPECT_EQ(safe->anchorMax(), (engine::Vector2{0.97f, 1}));
}

TEST_F(AdaptTest, ABackgroundCoversTheScalersRect) {
  engine::ComponentRegistry::Register<UIBgAdaptive>("UIBgAdaptive");
  Panel(100012, R"({"name":"P","rect":{"anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]},"components":[{"type":"UIWidgetBinds"}],
    "children":[{"name":"Bg","rect":{"sizeDelta":[1000,500]},"components":[{"type":"UIBgAdaptive"}]}]})");
  UIBase* p = ui()->OpenUI(100012);
  Frames(2);
  // Height needs 1080 / 500 = 2.16 and width 1920 / 1000 = 1.92. The larger factor wins, as the
  // smaller one would leave a strip uncovered.
  EXPECT_NEAR(p->Root()->Find("Bg")->GetTransform().localScale().x, 2.16f, 1e-4f);
}

}  // namespace
