#include <gtest/gtest.h>

#include "EngineTestUtil.h"
#include "engine/device/Log.h"
#include "engine/math/Math.h"
#include "engine/scene/Object.h"

using namespace engine;
using enginetest::EngineTest;

namespace {
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Math, EulerAppliesZThenXThenY) {
  struct Case {
    Vector3 euler, in, out;
  };
  // Left-handed, y up: +90 about y turns +x to -z; about x turns +y to +z; about z turns +x to +y.
  const Case cases[] = {
      {{0, 90, 0}, {1, 0, 0}, {0, 0, -1}},
      {{90, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
      // z first (x -> y), then x (y -> z), then y (z -> x)
      {{90, 90, 90}, {1, 0, 0}, {1, 0, 0}},
      {{90, 90, 0}, {0, 1, 0}, {1, 0, 0}},
      {{0, 90, 90}, {1, 0, 0}, {0, 1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
    ExpectNear(Quaternion::Euler(c.euler) * c.in, c.out);
  }
}

TEST(Math, EulerAnglesRoundTrip) {
  const Vector3 cases[] = {{10, 20, 30}, {350, 5, 100}, {45, 270, 0}, {0, 0, 359}, {80, 190, 12}};
  for (Vector3 e : cases) {
    Quaternion q = Quaternion::Euler(e);
    Vector3 back = q.EulerAngles();
    SCOPED_TRACE(testing::Message() << back.x << "," << back.y << "," << back.z);
    EXPECT_TRUE(Quaternion::Euler(back) == q);
    ExpectNear(back, e, 1e-2f);
  }
  // Gimbal lock keeps the rotation even though the angles differ.
  Quaternion lock = Quaternion::Euler(90, 30, 40);
  EXPECT_TRUE(Quaternion::Euler(lock.EulerAngles()) == lock);
}

TEST(Math, LookRotationAndInverse) {
  Quaternion q = Quaternion::LookRotation({1, 0, 0});
  ExpectNear(q * Vector3::forward(), {1, 0, 0});
  ExpectNear(q * Vector3::up(), {0, 1, 0});
  ExpectNear(Quaternion::Inverse(q) * (q * Vector3{1, 2, 3}), {1, 2, 3});
  Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 3, 4});
  ExpectNear(m.Inverse().MultiplyPoint3x4(m.MultiplyPoint3x4({5, 6, 7})), {5, 6, 7}, 1e-3f);
}

TEST(Math, ScalarHelpers) {
  EXPECT_FLOAT_EQ(math::Lerp(0, 10, 2), 10);
  EXPECT_FLOAT_EQ(math::Clamp(-1.0f, 0.0f, 1.0f), 0);
  EXPECT_FLOAT_EQ(math::DeltaAngle(350, 10), 20);
  EXPECT_EQ(math::RoundToInt(2.5f), 2);  // halves to even
  Color c;
  EXPECT_TRUE(Color::TryParseHtml("#FF000080", c));
  EXPECT_NEAR(c.a, 128 / 255.0f, 1e-6);
  EXPECT_FALSE(Color::TryParseHtml("#XYZ", c));
}

class TransformTest : public EngineTest {};

TEST_F(TransformTest, SetParentKeepsOrDropsTheWorldPose) {
  struct Case {
    bool keep;
    Vector3 localAfter, worldAfter;
  };
  // Parent at (10,0,0), turned 90 about y, scaled 2. Child at world (1,2,3).
  const Case cases[] = {
      {true, {-1.5f, 1, -4.5f}, {1, 2, 3}},   // world kept: local = inverse of the parent's pose
      {false, {1, 2, 3}, {16, 4, -2}},        // local kept: world = parent's pose applied
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keep ? "keep" : "drop");
    auto parent = SceneObject::Create("p");
    parent->GetTransform().SetPosition({10, 0, 0});
    parent->GetTransform().SetRotation(Quaternion::Euler(0, 90, 0));
    parent->GetTransform().SetLocalScale({2, 2, 2});
    auto child = SceneObject::Create("c");
    child->GetTransform().SetPosition({1, 2, 3});
    child->GetTransform().SetRotation(Quaternion::Euler(0, 30, 0));
    child->GetTransform().SetParent(&parent->GetTransform(), c.keep);
    ExpectNear(child->GetTransform().localPosition(), c.localAfter);
    ExpectNear(child->GetTransform().position(), c.worldAfter);
    if (c.keep) {
      EXPECT_NEAR(child->GetTransform().eulerAngles().y, 30, 1e-3);
      ExpectNear(child->GetTransform().lossyScale(), {1, 1, 1});
    } else {
      EXPECT_NEAR(child->GetTransform().eulerAngles().y, 120, 1e-3);
    }
    // Moving the parent moves the child; unparenting keeps it where it is.
    parent->GetTransform().SetPosition({20, 0, 0});
    Vector3 moved = child->GetTransform().position();
    child->GetTransform().SetParent(nullptr);
    ExpectNear(child->GetTransform().position(), moved);
    EXPECT_EQ(child->GetTransform().Parent(), nullptr);
    DestroyImmediate(*parent);
    DestroyImmediate(*child);
  }
}

TEST_F(TransformTest, HierarchyFindSiblingsAndCycles) {
  auto root = SceneObject::Create("root");
  auto a = SceneObject::Create("a", &root->GetTransform());
  auto b = SceneObject::Create("b", &a->GetTransform());
  auto c = SceneObject::Create("c", &root->GetTransform());
  EXPECT_EQ(root->Find("a/b"), b.Get());
  EXPECT_EQ(root->Find("a/x"), nullptr);
  EXPECT_EQ(root->GetTransform().ChildCount(), 2);
  c->GetTransform().SetAsFirstSibling();
  EXPECT_EQ(root->GetTransform().GetChild(0), &c->GetTransform());
  EXPECT_EQ(a->GetTransform().GetSiblingIndex(), 1);
  LogCapture log;
  a->GetTransform().SetParent(&b->GetTransform());  // would be a cycle
  EXPECT_EQ(a->GetTransform().Parent(), &root->GetTransform());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "descendant"));
  EXPECT_EQ(a->GetTransform().GetChild(5), nullptr);
}

TEST_F(TransformTest, RectAnchoredPositionFollowsTheParentRect) {
  auto canvas = SceneObject::CreateRect("canvas");
  RectTransform* parent = canvas->GetRectTransform();
  ASSERT_NE(parent, nullptr);
  parent->SetSizeDelta({1920, 1080});
  auto panel = SceneObject::CreateRect("panel", parent);
  RectTransform* r = panel->GetRectTransform();
  // anchored to the top-right corner, pivot at its own top right
  r->SetAnchorMin({1, 1});
  r->SetAnchorMax({1, 1});
  r->SetPivot({1, 1});
  r->SetSizeDelta({200, 100});
  r->SetAnchoredPosition({-10, -20});
  ExpectNear(r->localPosition(), {950, 520, 0});
  EXPECT_EQ(r->rect(), (Rect{-200, -100, 200, 100}));
  // stretched anchors take the parent's size plus the delta
  r->SetAnchorMin({0, 0});
  r->SetAnchorMax({1, 1});
  r->SetSizeDelta({-40, -40});
  EXPECT_EQ(r->rect().size(), (Vector2{1880, 1040}));
  parent->SetSizeDelta({1000, 1000});
  EXPECT_EQ(r->rect().size(), (Vector2{960, 960}));
  // the position follows the parent's rectangle too
  r->SetPivot({0.5f, 0.5f});
  r->SetAnchoredPosition({0, 0});
  ExpectNear(r->position(), {0, 0, 0});
  r->SetLocalPosition({5, 6, 7});
  EXPECT_EQ(r->anchoredPosition(), (Vector2{5, 6}));
  EXPECT_FALSE(SceneObject::Create("plain")->GetRectTransform());
}
