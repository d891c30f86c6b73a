// Panel helpers: the aspect test, colours from hex, the named-child search and
// the scale pop that overshoots and settles.
#include <gtest/gtest.h>

#include <memory>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/device/Log.h"
#include "engine/resources/Asset.h"
#include "engine/widgets/Widgets.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "ui/tween/UIUtility.h"

namespace {

TEST(UIUtilityPure, AspectAndHexColours) {
  struct Aspect {
    float w, h;
    bool is4x3;
  } aspects[] = {{1024, 768, true}, {1920, 1080, false}, {2340, 1080, false}, {1280, 853.33f, true}, {100, 0, false}};
  for (const Aspect& a : aspects) EXPECT_EQ(UIUtility::Check4x3(a.w, a.h), a.is4x3) << a.w << "x" << a.h;
  // The text is read as red, green, blue, alpha with two hex digits each, so the 80 in FF8000FF is
  // 128 and gives 128/255 for green. Too few digits, as in FF80, or a letter outside A to F makes
  // the parse fail.
  struct Hex {
    const char* text;
    bool ok;
    float r, g, b, a;
  } hexes[] = {{"FF8000FF", true, 1, 128 / 255.0f, 0, 1}, {"00000080", true, 0, 0, 0, 128 / 255.0f}, {"FF80", false, 0, 0, 0, 0},
               {"GG8000FF", false, 0, 0, 0, 0}};
  for (const Hex& h : hexes) {
    // Half grey is a value that no good row produces, so a refused text that still wrote to the
    // colour would show.
    engine::Color c{0.5f, 0.5f, 0.5f, 0.5f};
    EXPECT_EQ(UIUtility::HexToColor(h.text, c), h.ok) << h.text;
    if (h.ok) {
      EXPECT_FLOAT_EQ(c.r, h.r) << h.text;
      EXPECT_FLOAT_EQ(c.g, h.g) << h.text;
      EXPECT_FLOAT_EQ(c.a, h.a) << h.text;
    } else {
      EXPECT_FLOAT_EQ(c.r, 0.5f) << h.text;  // left alone
    }
  }
}

class UIUtilityScene : public ::testing::Test {
 protected:
  // The backend has to be up before a test creates scene objects. The objects are locals of the
  // test body, so they are released before TearDown shuts the backend down.
  void SetUp() override { backend.Init(); }
  void TearDown() override { backend.Shutdown(); }
  engine::HeadlessBackend backend;
};

TEST_F(UIUtilityScene, FindsInactiveChildrenAndPopsWithAnOvershoot) {
  auto root = engine::SceneObject::Create("root");
  auto a = engine::SceneObject::Create("a");
  auto b = engine::SceneObject::Create("Target");
  a->GetTransform().SetParent(&root->GetTransform());
  b->GetTransform().SetParent(&a->GetTransform());
  // The middle object is switched off on purpose: the search has to go down through inactive
  // parents to reach Target, two levels below the root.
  a->SetActive(false);
  EXPECT_EQ(UIUtility::FindByName(&root->GetTransform(), "Target"), &b->GetTransform());
  // Names are compared with their case, so the lower-case spelling finds nothing.
  EXPECT_EQ(UIUtility::FindByName(&root->GetTransform(), "target"), nullptr);
  UIUtility::SetObjActive(a.Get(), true);
  EXPECT_TRUE(a->ActiveSelf());
  UIUtility::SetObjActive(nullptr, true);  // nothing

  int done = 0;
  float peak = 0;
  UIUtility::TweenScale(&root->GetTransform(), {0, 0, 0}, {1, 1, 1}, 0.2f, 0, [&] { ++done; }, false);
  // Sixty steps of 0.01 s run 0.6 s, three times the 0.2 s asked for, so the pop has settled by
  // the end. The peak is sampled after each step because the final scale alone would not show the
  // overshoot.
  for (int i = 0; i < 60; ++i) {
    engine::Runtime::Step(0.01f);
    peak = std::max(peak, root->GetTransform().localScale().x);
  }
  // Past the target by up to a tenth (the way back starts within the frame the way out ends).
  EXPECT_GT(peak, 1.05f);
  // The overshoot is capped at 1.1; the extra 0.0001 leaves room for float rounding.
  EXPECT_LE(peak, 1.1001f);
  EXPECT_NEAR(root->GetTransform().localScale().x, 1, 1e-4f);
  // The steps go on after the pop has ended, so this also shows that the callback does not fire
  // again.
  EXPECT_EQ(done, 1);
}

TEST_F(UIUtilityScene, SlidesInPastItsPlaceAndBackOnRealTime) {
  auto go = engine::SceneObject::CreateRect("panel");
  engine::RectTransform* r = go->GetTransform().AsRect();
  int done = 0;
  engine::Time::SetTimeScale(0);  // the game clock stands; the slide runs on
  // The vector is the way to travel, not a target. The panel rests at (0, 0), so it starts at 0 -
  // (-200) = 200 and moves down to its place.
  UIUtility::TweenMovement(&go->GetTransform(), {0, -200}, 0.4f, 0, true, [&] { ++done; });
  // The start position is set within the call, before a frame runs, so the panel is not drawn once
  // in its final place.
  EXPECT_EQ(r->anchoredPosition(), (engine::Vector2{0, 200}));
  // The test adds no CanvasGroup itself; the slide needs one for its fade and has to supply it.
  auto* group = go->Locate<engine::CanvasGroup>();
  ASSERT_NE(group, nullptr);
  EXPECT_FLOAT_EQ(group->alpha, 0);
  // Tracks the furthest point below the resting place. The overshoot is a tenth of the way, 200 /
  // 10 = 20, hence -20; the tolerance of 1 is there because the turning point can fall between two
  // frames.
  float lowest = 200;
  for (int i = 0; i < 40; ++i) {  // 0.4 s
    engine::Runtime::Step(0.01f);
    lowest = std::min(lowest, r->anchoredPosition().y);
  }
  EXPECT_NEAR(lowest, -20, 1.0f);
  // The fade outlasts the way out: after 0.4 s the alpha is about 0.4 / 0.6 = 0.67, so the full
  // fade takes 0.6 s, one and a half times the duration passed in.
  EXPECT_NEAR(group->alpha, 0.4f / 0.6f, 0.03f);
  // Another 0.25 s brings the total to 0.65 s, just past the 0.6 s at which both the way back and
  // the fade are over.
  for (int i = 0; i < 25; ++i) engine::Runtime::Step(0.01f);
  EXPECT_NEAR(r->anchoredPosition().y, 0, 1e-3f);
  EXPECT_FLOAT_EQ(group->alpha, 1);
  EXPECT_EQ(done, 1);
  // The time scale is global, so it is put back before the rest of the test goes on.
  engine::Time::SetTimeScale(1);
  // Without time to move it is shown in its place at once.
  UIUtility::TweenMovement(&go->GetTransform(), {50, 0}, 0, 0, true, [&] { ++done; });
  EXPECT_EQ(r->anchoredPosition(), (engine::Vector2{0, 0}));
  EXPECT_FLOAT_EQ(group->alpha, 1);
  // The callback also runs within the call when the duration is zero; no step was made since the
  // last count.
  EXPECT_EQ(done, 2);
}

TEST_F(UIUtilityScene, SwitchesSpritesAndTemplatePaths) {
  engine::RegisterWidgetTypes();
  auto go = engine::SceneObject::CreateRect("icon");
  auto* image = go->AddComponent<engine::Image>();
  image->sprite = "old";
  // The pivot is given as fractions of the 64 by 32 rect. In pixels it would be (16, 16), so the
  // check further down tells the two apart.
  auto sprite = std::make_shared<engine::Sprite>("gem", nullptr, engine::SpriteRect{0, 0, 64, 32},
                                                 std::array<float, 2>{0.25f, 0.5f});
  // The hook captures the sprite by reference. The token is declared after the sprite and is
  // therefore destroyed first, so the hook does not outlive what it refers to.
  engine::HookToken token = UIUtility::hooks.loadSprite.Install(
      [&](int asset, const std::string& name) -> std::shared_ptr<engine::Sprite> {
        return asset == 300 && name == "gem" ? sprite : nullptr;
      });
  engine::LogCapture log;
  // The hook answers null for this name. The failed load is logged and the image keeps its old
  // sprite instead of going blank.
  UIUtility::SetSpriteName(image, 300, "stone");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "_sprite is null!"));
  EXPECT_EQ(image->sprite, "old");
  UIUtility::SetSpriteName(image, 300, "gem");
  EXPECT_EQ(image->sprite, "gem");
  EXPECT_EQ(image->spriteAsset, sprite);
  const engine::Vector2 pivot = UIUtility::GetSpritePivotNormalize(sprite.get());
  EXPECT_FLOAT_EQ(pivot.x, 0.25f);
  EXPECT_FLOAT_EQ(pivot.y, 0.5f);
  EXPECT_EQ(UIUtility::GetUIUrl("UIReward"), "Prefab_UI_Panel/UIReward");
  EXPECT_EQ(UIUtility::GetAssetName("UIReward"), "UIReward");
  // A graphic switches itself; a component switches its object.
  UIUtility::SetObjActive(static_cast<engine::Graphic*>(image), false);
  EXPECT_FALSE(image->Enabled());
  EXPECT_TRUE(go->ActiveSelf());
  // The same pointer is cast to another base to pick the other overload: the Graphic one cleared
  // the component's own flag, this one switches the whole object.
  UIUtility::SetObjActive(static_cast<engine::Component*>(image), false);
  EXPECT_FALSE(go->ActiveSelf());
  UIUtility::SetObjActive(&go->GetTransform(), true);
  EXPECT_TRUE(go->ActiveSelf());
  // The search includes the transform it starts from, as the icon object is itself the starting
  // point. An unknown name gives null.
  EXPECT_EQ(UIUtility::Find<engine::Image>(&go->GetTransform(), "icon"), image);
  EXPECT_EQ(UIUtility::Find<engine::Image>(&go->GetTransform(), "none"), nullptr);
}

}  // namespace
