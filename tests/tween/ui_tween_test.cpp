// Tween components: easing table, stepping styles, kill, Begin, and the
// concrete tweens' value rules.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/widgets/Widgets.h"
#include "ui/tween/Ease.h"
#include "ui/tween/UITweens.h"

using namespace TweenAni;
using engine::Vector3;

namespace {

// Checks the tween components from the bottom up: easing functions, the stepping of a tween's
// factor, then the value rules of concrete tweens. An easing turns a factor into a value, and a
// tween moves its factor by time and hands the eased result to OnUpdate. The stepping tests use a
// recording tween on a hand-driven clock, which makes each sample and completion exact. Concrete
// tweens are sampled directly, begun on an object, or called through their static helpers, which
// need no backend.
TEST(EaseTypeTest, ValuesAtChosenPoints) {
  struct Case {
    // Kept as an int so that numbers outside the table can be cast too: 99 and -1 act as a
    // straight line held within 0 and 1, giving 1 at 2.0 and 0.6 at 0.6.
    int type;
    float t;
    float want;
  } cases[] = {
      {22, 0.3f, 0.3f},  {22, 1.7f, 1.0f},   {0, 0.3f, 0.3f},    {33, -0.5f, 0.0f},  {34, 0.4f, 0.4f},
      {99, 2.0f, 1.0f},  {-1, 0.6f, 0.6f},   {1, 0.5f, 0.25f},   {2, 0.5f, 0.75f},   {3, 0.75f, 0.875f},
      {5, 0.5f, 0.875f}, {9, 0.25f, 0.03125f}, {15, 0.5f, 0.5f}, {17, 0.1f, 0.5f}, {20, 1.0f, 1.0f},
      {25, 1.0f, 1.0f},  {25, 1 / 2.75f, 1.0f}, {24, 0.0f, 0.0f}, {26, 0.5f, 0.5f},
      {27, 0.5f, -0.0876975f}, {28, 0.5f, 1.0876975f}, {28, 1.0f, 1.0f}, {29, 0.25f, -0.0996818f},
      {30, 0.0f, 0.0f},  {30, 1.0f, 1.0f},   {31, 0.0f, 0.0f},   {31, 1.0f, 1.0f},   {32, 1.0f, 1.0f},
      {31, 0.075f, 1.0f}, {23, 1.0f, 1.0f},  {23, 0.0f, 0.0f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(Ease::EasingFromType(0, 1, c.t, static_cast<EaseType>(c.type)), c.want, 2e-5f)
        << "type " << c.type << " at " << c.t;
  // start + (end - start) * f
  EXPECT_NEAR(Ease::EasingFromType(10, 20, 0.5f, EaseType::easeInQuad), 12.5f, 1e-5f);
  // This easing passes its end value on the way, so code that receives eased values cannot assume
  // they stay between start and end.
  EXPECT_GT(Ease::EasingFromType(0, 1, 0.8f, EaseType::easeOutBack), 1.0f);
  // Angles take the shorter way round: 350 to 10 is a turn of +20, half of it 360; 10 to 350 is
  // -20, half of it 0. The result is not wrapped, hence 360 and not 0.
  EXPECT_NEAR(Ease::clerp(350, 10, 0.5f), 360, 1e-4f);
  EXPECT_NEAR(Ease::clerp(10, 350, 0.5f), 0, 1e-4f);
  // A punch swings about zero and is exactly 0 at both ends, whatever its amplitude.
  EXPECT_EQ(Ease::punch(3, 0), 0);
  EXPECT_EQ(Ease::punch(3, 1), 0);
}

// A float tween that records its samples.
class Probe final : public Tween<float> {
 public:
  // Each pair holds the eased factor and whether that sample was the completing one.
  std::vector<std::pair<float, bool>> samples;

 protected:
  void OnUpdate(float f, bool done) override {
    value_ = f;
    samples.push_back({f, done});
  }
};

class TweenerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    backend.Init();
    go = engine::SceneObject::Create("Probe");
    probe = go->AddComponent<Probe>();
    probe->SetEnabled(false);
    // The fixture is the listener's key, so a test can add and remove a listener under another key
    // without touching this one. Tweener::current names the reporting tween only while listeners
    // run.
    probe->onFinished->Add(this, [this](Tweener* t) {
      ++finished;
      sawCurrent = Tweener::current == t;
    });
  }
  void TearDown() override { backend.Shutdown(); }
  // Steps the tween by hand on a clock of our own.
  void Step(float dt) {
    // The clock moves before the update, so the tween sees the time at the end of the step. Delays
    // are measured on this clock, not on the engine's.
    now += dt;
    probe->Atom_Update(now, dt);
  }
  engine::HeadlessBackend backend;
  engine::Ref<engine::SceneObject> go;
  Probe* probe = nullptr;
  float now = 0;
  int finished = 0;
  bool sawCurrent = false;
};

TEST_F(TweenerTest, StylesStepTheFactor) {
  struct Case {
    const char* name;
    Tweener::Style style;
    bool reverse;
    float step;
    float wantFactor;
    Tweener::Direction wantDir;
  } cases[] = {
      {"pingpong over 1", Tweener::Style::PingPong, false, 1.3f, 0.7f, Tweener::Direction::Reverse},
      {"pingpong under 0", Tweener::Style::PingPong, true, 0.2f, 0.2f, Tweener::Direction::Forward},
      {"loop wraps", Tweener::Style::Loop, false, 1.25f, 0.25f, Tweener::Direction::Forward},
      {"loop reverse never wraps", Tweener::Style::Loop, true, 0.5f, -0.5f, Tweener::Direction::Reverse},
  };
  for (const Case& c : cases) {
    probe->style = c.style;
    probe->duration = 1;
    probe->ResetToBeginning(true);
    // A reset may leave the factor at either end, depending on the direction; setting it to 0
    // gives all cases the same start.
    probe->SetTweenFactor(0);
    probe->Play(!c.reverse);  // first step at zero time
    if (c.reverse && c.style == Tweener::Style::PingPong) {
      // from 0 going back: the step carries it below 0
    }
    Step(c.step);
    EXPECT_NEAR(probe->TweenFactor(), c.wantFactor, 1e-5f) << c.name;
    EXPECT_EQ(probe->direction(), c.wantDir) << c.name;
    // Turning or wrapping is not a completion, so these styles do not call the listeners.
    EXPECT_EQ(finished, 0) << c.name;
    probe->SetEnabled(false);
  }
}

TEST_F(TweenerTest, OnceWithDelayWaitsThenCompletesOnce) {
  probe->delay = 0.5f;
  probe->duration = 1;
  probe->Play(true);
  Step(0.25f);
  // The clock stands at 0.45, still short of the delay of 0.5, so nothing has been sampled. The
  // next step reaches 0.55 and brings the first sample.
  Step(0.2f);
  EXPECT_TRUE(probe->samples.empty());
  Step(0.1f);  // past the delay: starts at its current factor
  ASSERT_FALSE(probe->samples.empty());
  Step(2.0f);
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(sawCurrent);
  EXPECT_EQ(Tweener::current, nullptr);
  EXPECT_FALSE(probe->Enabled());
  // A step of 2.0 overshoots by far, yet the last sample is held at exactly 1.
  EXPECT_EQ(probe->samples.back(), (std::pair<float, bool>{1.0f, true}));
}

TEST_F(TweenerTest, ZeroDurationCompletesAtTheFactorItStandsAt) {
  probe->duration = 0;
  // Without a duration Play completes by itself, before any step, and leaves the factor at 0
  // instead of moving it to the end. The rate is then the fixed 1000, as there is no duration to
  // divide by.
  probe->Play(true);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(probe->samples.back(), (std::pair<float, bool>{0.0f, true}));
  EXPECT_FLOAT_EQ(probe->AmountPerDelta(), 1000.0f);
}

TEST_F(TweenerTest, TryKillCompletesOnceAndDropsTheEvent) {
  probe->duration = 1;
  probe->Play(true);
  Step(0.4f);
  // Killing finishes the tween early: it samples the end with done set, reports once, disables the
  // tween and releases its event.
  probe->TryKill();
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(probe->samples.back(), (std::pair<float, bool>{1.0f, true}));
  EXPECT_FALSE(probe->Enabled());
  EXPECT_EQ(probe->onFinished, nullptr);
  probe->AddOnFinished(this, [this](Tweener*) { finished += 100; });  // no effect
  // Moving the factor off 1 makes the tween killable again, but with the event gone nothing is
  // reported. A listener that still got through would show as 100 more in the count.
  probe->SetTweenFactor(0.5f);
  probe->TryKill();
  EXPECT_EQ(finished, 1);
  probe->TryKill();  // at 1: nothing
  EXPECT_EQ(finished, 1);
}

TEST_F(TweenerTest, AFailingListenerLeavesCurrentClear) {
  // Added after the fixture's listener, which has already counted when this one throws. That first
  // count and the one after the replay make the 2 expected at the end.
  probe->onFinished->Add(&finished, [](Tweener*) { throw std::runtime_error("listener broke"); });
  probe->duration = 0.1f;
  probe->Play(true);
  EXPECT_THROW(Step(0.2f), std::runtime_error);
  EXPECT_EQ(Tweener::current, nullptr);
  // The tween still reports its next completion.
  probe->onFinished->Remove(&finished);
  probe->ResetToBeginning(true);
  probe->Play(true);
  Step(0.2f);
  EXPECT_EQ(finished, 2);
}

TEST_F(TweenerTest, ResetAndToggleFollowTheDirection) {
  probe->duration = 1;
  probe->Play(false);
  // Without an argument the reset keeps the direction, and a backward tween begins at 1.
  probe->ResetToBeginning();
  EXPECT_EQ(probe->samples.back().first, 1.0f);
  // At factor 0 a toggle plays forward; halfway through a forward play it turns the tween back.
  probe->SetTweenFactor(0);
  probe->Toggle();
  EXPECT_EQ(probe->direction(), Tweener::Direction::Forward);
  probe->SetTweenFactor(0.5f);
  probe->Toggle();
  EXPECT_EQ(probe->direction(), Tweener::Direction::Reverse);
}

class ConcreteTest : public ::testing::Test {
 protected:
  void SetUp() override { backend.Init(); }
  void TearDown() override { backend.Shutdown(); }
  engine::HeadlessBackend backend;
};

TEST_F(ConcreteTest, BeginReusesGroupZeroAndZeroDurationShowsTheEnd) {
  auto go = engine::SceneObject::Create("Box");
  auto* grouped = go->AddComponent<TweenUIScale>();
  grouped->tweenGroup = 3;
  // Begin looks for a tween of group 0 only, so a scale tween that belongs to another group keeps
  // its settings.
  auto* t = TweenUIScale::Begin(*go, {1, 1, 1}, {2, 2, 2}, 0, 0, 0);
  ASSERT_NE(t, nullptr);
  EXPECT_NE(t, grouped);  // only a group-3 scale: a new one is added
  // No frame has run yet: with zero duration Begin itself shows the end value and leaves the tween
  // disabled.
  EXPECT_EQ(go->GetTransform().localScale(), (Vector3{2, 2, 2}));
  EXPECT_FALSE(t->Enabled());
  auto* again = TweenUIScale::Begin(*go, {1, 1, 1}, {3, 3, 3}, 1, AnimationOrTween::Y, 0);
  EXPECT_EQ(again, t);  // the group-0 one is reused
}

TEST_F(ConcreteTest, ScaleRunsOnTheFrameAndIgnoresMaskedAxes) {
  auto go = engine::SceneObject::Create("Box");
  // A y of 5 differs from both ends of the tween, so the final y tells which write reached it: 0
  // from the start value, 2 if the mask had let the play through.
  go->GetTransform().SetLocalScale({1, 5, 1});
  auto* t = TweenUIScale::Begin(*go, {0, 0, 0}, {2, 2, 2}, AnimationOrTween::Y, 0.5f, 0);
  t->ignoreTimeScale = false;
  for (int i = 0; i < 40; ++i) engine::Runtime::Step(0.016f);
  EXPECT_EQ(go->GetTransform().localScale(), (Vector3{2, 0, 2}));  // the start value wrote y before the mask
}

TEST(TweenTextTest, TimeAndNumberTexts) {
  struct TimeCase {
    float v;
    // Seconds are cut, not rounded (59.9 gives 59), and hours appear once there is a full one.
    // Days are dropped: 90061 is a day plus 01:01:01. A negative time keeps its sign on the
    // seconds.
    const char* want;
  } times[] = {{59.9f, "00:59"}, {3600, "01:00:00"}, {90061, "01:01:01"}, {-5, "00:-05"}, {0, "00:00"}};
  for (const auto& c : times) EXPECT_EQ(TweenUIText::TimeText(c.v), c.want) << c.v;
  struct NumCase {
    float v;
    int digits;
    // Halves go to the even digit (2.25 to 2.2, 2.5 to 2, 3.5 to 4), and zeros at the end are left
    // out, so 3 with one digit stays "3".
    const char* want;
  } nums[] = {{2.25f, 1, "2.2"}, {3, 1, "3"}, {12, 0, "12"}, {2.5f, 2, "2.5"}, {2.5f, 0, "2"}, {3.5f, 0, "4"}};
  for (const auto& c : nums) EXPECT_EQ(TweenUIText::NumberText(c.v, c.digits).value_or("?"), c.want) << c.v;
  // A digit count of 16 or -1 yields no text at all, so callers must handle an empty result.
  EXPECT_FALSE(TweenUIText::NumberText(1, 16).has_value());
  EXPECT_FALSE(TweenUIText::NumberText(1, -1).has_value());
  EXPECT_EQ(TweenUIText::Compose("+{0}!", "7"), "+7!");
}

TEST(TweenSliderTest, Carry) {
  struct Case {
    float v;
    bool carry;
    // Above 1 the whole part is dropped with or without carry: 2.25 gives 0.25. The flag decides
    // the value of exactly 1, which becomes 0 with carry and stays a full 1 without. Negative
    // values pass unchanged.
    float want;
  } cases[] = {{1, true, 0}, {2.25f, true, 0.25f}, {1, false, 1}, {2.25f, false, 0.25f}, {-0.5f, true, -0.5f}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(TweenUISlider::Carry(c.v, c.carry), c.want) << c.v << c.carry;
}

TEST(TweenPathTest, CatmullRomAndBezier) {
  const Vector3 A{0, 0, 0}, B{1, 2, 0}, C{3, 0, 0};
  std::vector<Vector3> list;
  TweenPathPosition::BuildCRSplinePath({A, B, C}, list);
  ASSERT_EQ(list.size(), 5u);
  // An open path gains a mirrored point at each end, here (-1, -2, 0) and (5, -2, 0), because the
  // curve needs a neighbour on both sides of each segment. With two segments, 0.5 lands exactly on
  // B.
  EXPECT_EQ(list.front(), A + (A - B));
  EXPECT_EQ(list.back(), C + (C - B));
  EXPECT_EQ(TweenPathPosition::CRSpline(list, 0), A);
  EXPECT_EQ(TweenPathPosition::CRSpline(list, 0.5f), B);
  EXPECT_EQ(TweenPathPosition::CRSpline(list, 1), C);
  TweenPathPosition::BuildCRSplinePath({A, B, C, A}, list);
  // When the first and last points are equal the path is closed, and the added neighbours come
  // from the other end of it: C before the first A, B after the last. This makes the curve run
  // smoothly through the join.
  EXPECT_EQ(list, (std::vector<Vector3>{C, A, B, C, A, B}));
  TweenPathPosition::BuildCRSplinePath({A}, list);
  // A single point makes no path, and the list is emptied even though it still held the previous
  // six entries.
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(TweenBezierPosition::GetBezierPoint(0, A, B, C, {4, 4, 4}), A);
  EXPECT_EQ(TweenBezierPosition::GetBezierPoint(1, A, B, C, {4, 4, 4}), (Vector3{4, 4, 4}));
}

TEST_F(ConcreteTest, ShortPathsMoveNothing) {
  auto go = engine::SceneObject::Create("Mover");
  go->GetTransform().SetLocalPosition({7, 7, 7});
  auto* bez = go->AddComponent<TweenBezierPosition>();
  bez->path = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}};
  // Four control points are needed and three give no position, so sampling leaves the object where
  // it is. The start at (7, 7, 7) lies on neither path, which makes any write visible.
  EXPECT_FALSE(bez->GetBezierPoint(0.5f).has_value());
  bez->Sample(0.5f, false);
  auto* path = go->AddComponent<TweenPathPosition>();
  path->path = {{1, 1, 1}};
  engine::Runtime::Step(0.016f);
  path->Sample(0.5f, false);
  EXPECT_EQ(go->GetTransform().localPosition(), (Vector3{7, 7, 7}));
}

TEST_F(ConcreteTest, FlipBookFrames) {
  auto go = engine::SceneObject::Create("Sheet");
  auto* t = go->AddComponent<TweenTexture>();
  t->SetX(4);
  t->SetY(2);
  EXPECT_EQ(t->PieceCount(), 8);
  struct Case {
    float f;
    int piece, column, row;
  } cases[] = {{0, 1, 0, 0}, {0.5f, 4, 3, 0}, {1, 8, 3, 1}, {-0.2f, 1, 0, 0}};
  for (const auto& c : cases) {
    t->method = EaseType::linear;
    t->Sample(c.f, false);
    EXPECT_EQ(t->CurrentPiece(), c.piece) << c.f;
    EXPECT_EQ(t->Column(), c.column) << c.f;
    EXPECT_EQ(t->Row(), c.row) << c.f;
  }
  // The count cannot exceed the cells of the sheet, 4 x 2 = 8.
  t->SetPieceCount(20);
  EXPECT_EQ(t->PieceCount(), 8);
}

TEST_F(ConcreteTest, PaddingRoundsHalvesToEvenAndKeepsIgnoredSides) {
  auto go = engine::SceneObject::CreateRect("List");
  auto* group = go->AddComponent<engine::VerticalLayoutGroup>();
  group->padding = {9, 9, 9, 9};
  auto* t = TweenUILayoutGroupPadding::Begin(*go, {0, 0, 0, 0}, {5, 5, 7, 7}, 1, 0);
  ASSERT_NE(t, nullptr);
  t->ignore = AnimationOrTween::Left | AnimationOrTween::Top;
  // Set back to 9 after Begin, which may have written its start values already; a 9 at the end
  // then shows that sampling skipped the ignored sides.
  group->padding = {9, 9, 9, 9};
  t->method = EaseType::linear;
  t->Sample(0.5f, false);  // 2.5 -> 2, 3.5 -> 4
  EXPECT_EQ(group->padding.left, 9);
  EXPECT_EQ(group->padding.right, 2);
  EXPECT_EQ(group->padding.top, 9);
  EXPECT_EQ(group->padding.bottom, 4);
}

}  // namespace
