/*
 * Covers the small helpers used around scene objects: hiding by scale or by position, searching
 * and changing a subtree, vector and projection arithmetic, and turning numbers into text. Most
 * tests feed literal values and compare with results worked out by hand; the number filters are
 * also compared with regular expressions over every short text of a small alphabet. Two hooks
 * stand between the position helpers and the cameras, and the tests install them one after the
 * other to show what each helper needs. Random helpers are checked by their bounds over many
 * draws.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/device/Log.h"
#include "framework/core/CameraHooks.h"
#include "framework/core/EngineUtils.h"
#include "framework/core/LumoMath.h"
#include "framework/core/SceneObjectExtensions.h"
#include "framework/core/TextFormat.h"
#include "framework/core/Utilities.h"
#include "framework/core/V3Tools.h"

namespace {

using engine::Vector2;
using engine::Vector3;

class Part : public engine::Component {};

using SceneHelpersTest = EngineTest;

TEST_F(SceneHelpersTest, HideByScale) {
  auto go = engine::SceneObject::Create("badge");
  SceneObjectExtensions::SetActiveScale(*go, false);
  // Already hidden, so nothing is divided again. A second division would leave 1e-10, and one show
  // could not bring that back to 1.
  SceneObjectExtensions::SetActiveScale(*go, false);
  EXPECT_FLOAT_EQ(go->GetTransform().localScale().x, 1.0f / 100000.0f);  // divided once
  go->SetActive(false);
  // Showing does two things: it switches on the object's own active flag and multiplies the scale
  // back up. Without the check for an object already shown, the repeat below would leave 100000.
  SceneObjectExtensions::SetActiveScale(*go, true);
  EXPECT_TRUE(go->ActiveSelf());
  EXPECT_FLOAT_EQ(go->GetTransform().localScale().x, 1.0f);
  SceneObjectExtensions::SetActiveScale(*go, true);  // shown already: scale kept
  EXPECT_FLOAT_EQ(go->GetTransform().localScale().x, 1.0f);

  // An object counts as shown when x or y exceeds 0.001, and z has no say. Exactly 0.001 is still
  // hidden, 0.0011 in x alone is enough, and a z of 5 with x and y at 0 is not.
  struct Case {
    Vector3 scale;
    bool shown;
  } cases[] = {{{0.001f, 0.001f, 1}, false}, {{0.0011f, 0, 1}, true}, {{0, 0.5f, 0}, true}, {{0, 0, 5}, false}};
  for (const auto& c : cases) {
    go->GetTransform().SetLocalScale(c.scale);
    EXPECT_EQ(SceneObjectExtensions::activeScaleInHierarchy(*go), c.shown) << c.scale.x << "," << c.scale.y;
  }

  // Inside an inactive parent the object itself is switched on first.
  auto parent = engine::SceneObject::Create("tags");
  auto tag = engine::SceneObject::Create("tag", &parent->GetTransform());
  tag->SetActive(false);
  SceneObjectExtensions::SetActiveScaleIncludeHideHierarchy(*tag, true);
  EXPECT_TRUE(tag->ActiveSelf());
}

TEST_F(SceneHelpersTest, HideByPosition) {
  auto go = engine::SceneObject::Create("icon");
  go->GetTransform().SetLocalPosition({15000, 0, 0});
  SceneObjectExtensions::SetActivePos(*go, false);  // already counts as hidden
  EXPECT_FLOAT_EQ(go->GetTransform().localPosition().x, 15000);
  go->GetTransform().SetLocalPosition({1, 2, 3});
  // Hiding adds 20000 to x and y, so (1,2) becomes (20001,20002). The object at 15000 was left
  // alone because it already lay far enough out to count as hidden.
  SceneObjectExtensions::SetActivePos(*go, false);
  EXPECT_FLOAT_EQ(go->GetTransform().localPosition().x, 20001);
  EXPECT_FLOAT_EQ(go->GetTransform().localPosition().y, 20002);
  SceneObjectExtensions::SetActivePos(*go, false);
  // One show undoes two hides, since the second hide found the object already away and added
  // nothing.
  SceneObjectExtensions::SetActivePos(*go, true);
  EXPECT_FLOAT_EQ(go->GetTransform().localPosition().x, 1);
  EXPECT_FLOAT_EQ(go->GetTransform().localPosition().z, 3);
}

TEST_F(SceneHelpersTest, ComponentsOfASubtree) {
  auto go = engine::SceneObject::Create("root");
  int picked = 0;
  // With no Part in the tree there is nothing to pick, and the callback is not called.
  SceneObjectExtensions::RandInComponents<Part>(*go, [&](Part*) { ++picked; });
  EXPECT_EQ(picked, 0);

  auto* p1 = SceneObjectExtensions::AddComponentOnce<Part>(*go);
  EXPECT_EQ(SceneObjectExtensions::AddComponentOnce<Part>(*go), p1);
  EXPECT_EQ(SceneObjectUtil::AddComponent<Part>(nullptr), nullptr);
  auto child = engine::SceneObject::Create("c", &go->GetTransform());
  child->AddComponent<Part>();
  SceneObjectExtensions::RandInComponents<Part>(*go, [&](Part*) { ++picked; });
  // Two Parts are in the tree now, but one is drawn and the callback runs once; the walk below
  // visits both.
  EXPECT_EQ(picked, 1);
  int visited = 0;
  TransformExtensions::MapAllComponent<Part>(go->GetTransform(), [&](Part*) { ++visited; });
  EXPECT_EQ(visited, 2);
  // The root's own Part comes before the child's.
  EXPECT_TRUE(TransformExtensions::FirstComponent<Part>(go->GetTransform(), [&](Part* p) { EXPECT_EQ(p, p1); }));

  // Asking for the holder does not create one; it stays null until CreateRoutineHolder has run.
  EXPECT_EQ(SceneObjectExtensions::GetRoutineHolder(*go), nullptr);
  auto* holder = SceneObjectExtensions::CreateRoutineHolder(*go);
  EXPECT_EQ(SceneObjectExtensions::GetRoutineHolder(*go), holder);

  SceneObjectExtensions::DestroyImmComponent<Part>(*child);
  // The component is gone at once, without waiting for the end of the frame.
  EXPECT_EQ(child->Locate<Part>(), nullptr);
  EXPECT_EQ(ComponentExtensions::rectTransform(*p1), nullptr);
}

class FakeRenderer : public engine::Component {};

TEST_F(SceneHelpersTest, RendererSearchDepthFirstInChildOrder) {
  auto go = engine::SceneObject::Create("model");
  auto a = engine::SceneObject::Create("a", &go->GetTransform());
  auto a1 = engine::SceneObject::Create("a1", &a->GetTransform());
  auto b = engine::SceneObject::Create("b", &go->GetTransform());
  EXPECT_EQ(Lumo_Math::GetRendererInChildren<FakeRenderer>(*go), nullptr);
  auto* inB = b->AddComponent<FakeRenderer>();
  auto* deep = a1->AddComponent<FakeRenderer>();
  a->SetActive(false);  // inactive children are searched too
  // The renderer on a1 wins over the one on b, although b is nearer to the root and got its
  // renderer first: the whole branch under a is searched before its next sibling.
  EXPECT_EQ(Lumo_Math::GetRendererInChildren<FakeRenderer>(*go), deep);
  EXPECT_EQ(Lumo_Math::GetRendererInChildren<FakeRenderer>(*b), inB);
  auto* own = go->AddComponent<FakeRenderer>();
  // The object itself is looked at before its children.
  EXPECT_EQ(Lumo_Math::GetMeshRendererInChildren<FakeRenderer>(*go), own);
}

TEST(SceneObjectExtensionsMask, LayerContains) {
  const int mask = (1 << 0) | (1 << 5);
  EXPECT_TRUE(SceneObjectExtensions::LayerContains(mask, 5));
  EXPECT_FALSE(SceneObjectExtensions::LayerContains(mask, 4));
  // 40 lies outside the 32 bits of the mask. Shifting an int that far is undefined in C++, so the
  // range has to be checked before the shift.
  EXPECT_FALSE(SceneObjectExtensions::LayerContains(mask, 40));
}

TEST(ReflectionUtilsTest, RegisteredMembersOnly) {
  struct Panel {
    int hidden = 42;
  };
  // C++ cannot look up a member by name at run time, so a field has to be registered with its name
  // and member pointer before it can be read.
  ReflectionUtils::RegisterField<Panel>("hidden", &Panel::hidden);
  Panel p;
  EXPECT_EQ(ReflectionUtils::GetPrivateField<int>(p, "hidden"), 42);
  engine::LogCapture log;
  // Both the name and the type must match. A wrong type and an unknown name each give an empty
  // result and log one error.
  EXPECT_FALSE(ReflectionUtils::GetPrivateField<float>(p, "hidden"));
  EXPECT_FALSE(ReflectionUtils::GetPrivateField<int>(p, "missing"));
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
}

TEST_F(SceneHelpersTest, LayersDownTheHierarchyLeaveIndicators) {
  auto go = engine::SceneObject::Create("actor");
  auto sci = engine::SceneObject::Create("sci", &go->GetTransform());
  auto inner = engine::SceneObject::Create("inner", &sci->GetTransform());
  auto other = engine::SceneObject::Create("other", &go->GetTransform());
  sci->SetTag("SCI");
  // With the flag set, the walk stops at the object tagged SCI, so inner below it keeps layer 0
  // without a tag of its own. Without the flag the whole tree is changed.
  Lumo_Math::SetLayerRecursively(*go, 14, true);
  EXPECT_EQ(go->Layer(), 14);
  EXPECT_EQ(other->Layer(), 14);
  EXPECT_EQ(sci->Layer(), 0);
  EXPECT_EQ(inner->Layer(), 0);
  Lumo_Math::SetLayerRecursively(*go, 15, false);
  EXPECT_EQ(inner->Layer(), 15);
}

TEST(LumoMath, RoundingAndVectors) {
  // Halves go away from zero, so 2.5 gives 3 and -2.5 gives -3. A value beyond the int range stops
  // at the greatest int, as 1e12 does.
  struct Case {
    double x, round;
  } cases[] = {{2.5, 3}, {-2.5, -3}, {2.4, 2}, {-0.4, 0}, {0, 0}, {1e12, 2147483647}};
  for (const auto& c : cases) EXPECT_EQ(Lumo_Math::Round(c.x), c.round) << c.x;
  EXPECT_EQ(Lumo_Math::RoundToInt(-0.4), 0);
  EXPECT_EQ(Lumo_Math::ToString2({1, 2.5f, -0.1f}), "(1,2.5,-0.1)");
  // A quarter turn about Y takes +x to -z: x becomes cos 90° = 0 and z becomes -sin 90° = -1,
  // while y passes through.
  const Vector3 r = Lumo_Math::RotateY({1, 2, 0}, engine::math::PI / 2);
  EXPECT_NEAR(r.x, 0, 1e-6);
  EXPECT_NEAR(r.z, -1, 1e-6);
  EXPECT_FLOAT_EQ(r.y, 2);
  // The y gap of 18 is ignored: 3 squared plus 4 squared is 25.
  EXPECT_FLOAT_EQ(Lumo_Math::XZSqrMagnitude({1, 9, 1}, {4, -9, 5}), 25);
  EXPECT_FLOAT_EQ(Lumo_Math::Lerp(Vector3{0, 0, 0}, Vector3{2, 4, 6}, 2.0f).z, 6);  // clamped
}

TEST(LumoMath, OffCentreProjectionAndMirror) {
  const auto centred = Lumo_Math::OffsetXProjection(60, 16.0f / 9.0f, 0.3f, 1000, 0);
  EXPECT_FLOAT_EQ(centred.m[0][2], 0);
  EXPECT_FLOAT_EQ(centred.m[3][2], -1);
  EXPECT_FLOAT_EQ(centred.m[3][3], 0);
  // Element [0][2] is (right + left) / (right - left): 0 for a centred frustum and -1 once the
  // right edge is at 0. Offsets are held between -1 and 1, so 5 gives the same as 1, and -3 puts
  // the left edge on the axis for +1.
  const auto right = Lumo_Math::OffsetXProjection(60, 1, 0.3f, 1000, 1);
  const auto beyond = Lumo_Math::OffsetXProjection(60, 1, 0.3f, 1000, 5);
  EXPECT_FLOAT_EQ(right.m[0][2], -1);  // right edge on the axis
  EXPECT_FLOAT_EQ(beyond.m[0][2], right.m[0][2]);
  EXPECT_FLOAT_EQ(Lumo_Math::OffsetXProjection(60, 1, 0.3f, 1000, -3).m[0][2], 1);

  // Negating one axis turns the handedness over, which makes the determinant negative; a pure
  // rotation keeps it at +1.
  EXPECT_TRUE(Lumo_Math::isMirror(engine::Matrix4x4::Scale({-1, 1, 1})));
  EXPECT_FALSE(Lumo_Math::isMirror(engine::Matrix4x4::Rotate(engine::Quaternion::Euler(10, 70, 30))));
}

TEST_F(SceneHelpersTest, CameraOffCentreProjection) {
  auto go = engine::SceneObject::Create("cam");
  auto* camera = go->AddComponent<engine::Camera>();
  camera->fieldOfView = 60;
  camera->aspect = 1;
  camera->nearClipPlane = 0.3f;
  camera->farClipPlane = 1000;
  const float centred02 = camera->projectionMatrix().m[0][2];
  EXPECT_FLOAT_EQ(centred02, 0);

  // The camera's own planes and field of view go into the shifted frustum.
  Lumo_Math::SetOffsetX(*camera, 1);
  const auto shifted = camera->projectionMatrix();
  EXPECT_FLOAT_EQ(shifted.m[0][2], -1);
  // This is 2fn / (n - f) with near 0.3 and far 1000, so it fails if the camera's own planes are
  // not used.
  EXPECT_FLOAT_EQ(shifted.m[2][3], 2 * 1000 * 0.3f / (0.3f - 1000));

  // The arguments are left, right, bottom, top, near, far. The width is 4, so [0][0] = 2·1/4 = 0.5
  // and [0][2] = (3 - 1)/4 = 0.5. The depth is 10, so [2][2] = -(11 + 1)/10 = -1.2 and [2][3] =
  // -2·11·1/10 = -2.2.
  Lumo_Math::SetPerspectiveOffCenter(*camera, -1, 3, -2, 2, 1, 11);
  const auto m = camera->projectionMatrix();
  EXPECT_FLOAT_EQ(m.m[0][0], 0.5f);
  EXPECT_FLOAT_EQ(m.m[1][1], 0.5f);
  EXPECT_FLOAT_EQ(m.m[0][2], 0.5f);
  EXPECT_FLOAT_EQ(m.m[1][2], 0);
  EXPECT_FLOAT_EQ(m.m[2][2], -1.2f);
  EXPECT_FLOAT_EQ(m.m[2][3], -2.2f);
  EXPECT_FLOAT_EQ(m.m[3][2], -1);
  EXPECT_FLOAT_EQ(m.m[3][3], 0);
  EXPECT_FLOAT_EQ(m.m[0][1], 0);

  // A matrix set by hand stays until this call; afterwards the projection follows the camera's
  // fields again.
  camera->ResetProjectionMatrix();
  EXPECT_FLOAT_EQ(camera->projectionMatrix().m[0][2], 0);
}

TEST(UtilitiesTest, ClockwiseAngle) {
  // Angles run clockwise from straight up, over a full turn: right is 90 and left is 270, not -90.
  // The length of the arm does not matter, as (0,2) shows.
  struct Case {
    Vector2 c;
    float angle;
  } cases[] = {{{1, 0}, 90}, {{-1, 0}, 270}, {{0, 2}, 0}, {{0, -1}, 180}, {{1, 1}, 45}};
  for (const auto& k : cases)
    EXPECT_NEAR(Utilities::ClockwiseAngleOf3Points({0, 1}, {0, 0}, k.c), k.angle, 1e-3) << k.c.x << "," << k.c.y;
}

TEST(UtilitiesTest, NumericInputText) {
  // The float filter needs the whole text to fit, so a second point or a letter gives 0. The int
  // filter passes the text unchanged once it holds a digit anywhere, so abc12 survives. A lone
  // minus fits the float form, where digits are optional, but has no digit for the int form.
  struct Case {
    const char* in;
    const char* asFloat;
    const char* asInt;
  } cases[] = {{"-1.5", "-1.5", "-1.5"}, {"1.2.3", "0", "1.2.3"}, {"abc12", "0", "abc12"},
               {"abc", "0", "0"},       {"", "", ""},            {"7.", "7.", "7."},
               {"-", "-", "0"}};
  for (const auto& c : cases) {
    EXPECT_EQ(Utilities::CleanStringForFloat(c.in), c.asFloat) << c.in;
    EXPECT_EQ(Utilities::CleanStringForInt(c.in), c.asInt) << c.in;
  }
}

// The scans give what the regular expressions gave, on every short text over
// a small alphabet, and do not overflow the stack on long text.
TEST(UtilitiesTest, NumericInputTextMatchesTheExpressions) {
  const std::regex asFloat(R"(^-?[0-9]*(?:\.[0-9]*)?$)");
  const std::regex asInt(R"(([-+]?[0-9]+))");
  const std::string alphabet = "-+.1a ";
  std::vector<std::string> texts = {""};
  for (int len = 1; len <= 5; ++len) {
    // The list grows while it is read, so its old size is fixed first. Six letters give 6 + 36 +
    // 216 + 1296 + 7776 = 9330 texts besides the empty one.
    const std::size_t before = texts.size();
    for (std::size_t i = 0; i < before; ++i)
      if (texts[i].size() == static_cast<std::size_t>(len - 1))
        for (char c : alphabet) texts.push_back(texts[i] + c);
  }
  for (const std::string& t : texts) {
    // Empty text is the exception: the int filter returns it as it is, whereas the expression
    // finds no digit and would ask for 0.
    if (t.empty()) continue;
    EXPECT_EQ(Utilities::CleanStringForFloat(t), std::regex_match(t, asFloat) ? t : "0") << t;
    EXPECT_EQ(Utilities::CleanStringForInt(t), std::regex_search(t, asInt) ? t : "0") << t;
  }
  const std::string digits(200000, '7');
  EXPECT_EQ(Utilities::CleanStringForFloat(digits), digits);
  EXPECT_EQ(Utilities::CleanStringForFloat("-" + digits + "." + digits), "-" + digits + "." + digits);
  EXPECT_EQ(Utilities::CleanStringForFloat(digits + "x"), "0");
  EXPECT_EQ(Utilities::CleanStringForInt(std::string(200000, 'x') + "1"), std::string(200000, 'x') + "1");
  EXPECT_EQ(Utilities::CleanStringForInt(std::string(200000, 'x')), "0");
}

TEST(V3ToolsTest, Projections) {
  EXPECT_FLOAT_EQ(V3Tools::ExtractVertical({3, 4, 5}, {0, 1, 0}, 0).SqrMagnitude(), 0);
  EXPECT_FLOAT_EQ(V3Tools::ExtractHorizontal({3, 4, 5}, {0, 1, 0}, 0).SqrMagnitude(), 0);
  // The length of the axis has no effect: (0,2,0) still gives the vertical part 4, which the
  // factor 0.5 turns into 2.
  const Vector3 v = V3Tools::ExtractVertical({3, 4, 5}, {0, 2, 0}, 0.5f);
  EXPECT_FLOAT_EQ(v.y, 2);
  EXPECT_FLOAT_EQ(v.x, 0);
  const Vector3 h = V3Tools::ExtractHorizontal({3, 4, 0}, {0, 1, 0}, 2);
  EXPECT_FLOAT_EQ(h.x, 6);
  EXPECT_NEAR(h.y, 0, 1e-6);
  // A vector along the axis has no horizontal part; the result is zero, not a division by a zero
  // length.
  EXPECT_FLOAT_EQ(V3Tools::ExtractHorizontal({0, 4, 0}, {0, 1, 0}, 1).SqrMagnitude(), 0);
}

TEST(CameraHooksTest, UiPositionThroughBothCameras) {
  {
    engine::LogCapture log;
    // With no hook installed each helper returns the zero vector and logs one error.
    EXPECT_FLOAT_EQ(V3Tools::GetUIPosition({1, 2, 3}).SqrMagnitude(), 0);
    EXPECT_FLOAT_EQ(Utilities::GetScreenPosition({1, 2, 3}).SqrMagnitude(), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
  }
  auto city = ZVK::CameraHooks::WorldToScreen.Install([](Vector3 p) { return Vector3{p.x * 100, p.y * 100, 10}; });
  {
    // The city camera alone is not enough for a UI position.
    engine::LogCapture log;
    EXPECT_FLOAT_EQ(V3Tools::GetUIPosition({1, 2, 3}).SqrMagnitude(), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
  }
  auto ui = ZVK::CameraHooks::UIScreenToWorld.Install([](Vector3 s) { return Vector3{s.x / 50, s.y / 50, s.z}; });
  const Vector3 onUi = V3Tools::GetUIPosition({1, 2, 3});
  // (1,2,3) becomes (100,200,10) on the screen, and dividing by 50 gives (2,4). The depth of 10 is
  // not carried over; z comes out as 0.
  EXPECT_FLOAT_EQ(onUi.x, 2);
  EXPECT_FLOAT_EQ(onUi.y, 4);
  EXPECT_FLOAT_EQ(onUi.z, 0);
  // The screen position needs the first hook alone: 2 · 100 = 200.
  EXPECT_FLOAT_EQ(Utilities::GetScreenPosition({1, 2, 3}).y, 200);
}

TEST_F(SceneHelpersTest, RandomPointsStayInside) {
  auto go = engine::SceneObject::Create("box");
  go->GetTransform().SetPosition({10, 0, 0});
  go->GetTransform().SetLocalScale({2, 4, 6});
  for (int i = 0; i < 200; ++i) {
    const Vector3 p = Utils::EngineUtils::FindPointInCubeTransform(go->GetTransform());
    // The box reaches half its scale to either side of (10,0,0): 1, 2 and 3. The small margin
    // absorbs float rounding.
    EXPECT_LE(std::fabs(p.x - 10), 1.0f + 1e-4f);
    EXPECT_LE(std::fabs(p.y), 2.0f + 1e-4f);
    EXPECT_LE(std::fabs(p.z), 3.0f + 1e-4f);
    const Vector3 s = Utils::EngineUtils::FindPointInSphereTransform(go->GetTransform());
    EXPECT_LE((s - Vector3{10, 0, 0}).Magnitude(), 2.0f + 1e-4f);
  }
}

TEST(TextFormatTest, EngineDefaultNumberText) {
  // Floats show up to seven significant digits, so a third ends after seven 3s and 1234567 stays
  // plain, while 1e7 needs eight and turns to exponent form. Small values turn below 0.0001, and
  // the exponent has a sign and at least two digits.
  struct Case {
    float v;
    const char* text;
  } cases[] = {{0, "0"},           {1, "1"},         {2.5f, "2.5"},       {-0.1f, "-0.1"},
               {123.456f, "123.456"}, {1e7f, "1E+07"}, {1234567, "1234567"}, {0.0001f, "0.0001"},
               {0.00001f, "1E-05"},  {1.0f / 3, "0.3333333"}};
  for (const auto& c : cases) EXPECT_EQ(ZVK::FormatFloat(c.v), c.text) << c.v;
  // The sum is slightly above 0.3 in binary; rounding to fifteen digits hides that. 1e15 would
  // need sixteen, hence the exponent.
  EXPECT_EQ(ZVK::FormatDouble(0.1 + 0.2), "0.3");
  EXPECT_EQ(ZVK::FormatDouble(1e15), "1E+15");
}

}  // namespace
