// Panel helpers: the aspect test, colours from hex, the named-child search and
// the scale pop that overshoots and settles.
#include <gtest/gtest.h>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Runtime.h"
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
  struct Hex {
    const char* text;
    bool ok;
    float r, g, b, a;
  } hexes[] = {{"FF8000FF", true, 1, 128 / 255.0f, 0, 1}, {"00000080", true, 0, 0, 0, 128 / 255.0f}, {"FF80", false, 0, 0, 0, 0},
               {"GG8000FF", false, 0, 0, 0, 0}};
  for (const Hex& h : hexes) {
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
  a->SetActive(false);
  EXPECT_EQ(UIUtility::FindByName(&root->GetTransform(), "Target"), &b->GetTransform());
  EXPECT_EQ(UIUtility::FindByName(&root->GetTransform(), "target"), nullptr);
  UIUtility::SetObjActive(a.Get(), true);
  EXPECT_TRUE(a->ActiveSelf());
  UIUtility::SetObjActive(nullptr, true);  // nothing

  int done = 0;
  float peak = 0;
  UIUtility::TweenScale(&root->GetTransform(), {0, 0, 0}, {1, 1, 1}, 0.2f, 0, [&] { ++done; }, false);
  for (int i = 0; i < 60; ++i) {
    engine::Runtime::Step(0.01f);
    peak = std::max(peak, root->GetTransform().localScale().x);
  }
  // Past the target by up to a tenth (the way back starts within the frame the way out ends).
  EXPECT_GT(peak, 1.05f);
  EXPECT_LE(peak, 1.1001f);
  EXPECT_NEAR(root->GetTransform().localScale().x, 1, 1e-4f);
  EXPECT_EQ(done, 1);
}

}  // namespace
