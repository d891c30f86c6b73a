// The tween library on the headless clock: eases, timing, sequences, kills.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/widgets/Canvas.h"

using namespace engine;

namespace {

// Checks the tween library against values worked out by hand, on a clock that moves only when a
// test steps it. A test starts tweens or sequences whose setters write into local variables,
// advances by chosen frame lengths, and compares values, callback order and running state. Running
// tweens and the time scale are reached through static calls rather than through the fixture, so
// tests that change the scale or start endless tweens clean up themselves. The callbacks hold
// references to locals, which must live as long as the tween can still run.
class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override { backend.Init(); }
  void TearDown() override { backend.Shutdown(); }
  void Frames(int n, float seconds = 0.016f) {
    for (int i = 0; i < n; ++i) Runtime::Step(seconds);
  }
  HeadlessBackend backend;
};

// Evaluate is called directly, so no backend is needed. Some values by hand: InOutQuad at 0.75 is
// 1 - 2 * 0.25 * 0.25 = 0.875, OutExpo at 0.5 is 1 - 2^-5 = 0.96875, and OutBounce first touches 1
// at 1 / 2.75. Linear at 1.5 and -1 shows that time is clamped to 0..1, while the Back curves may
// leave that range in value.
TEST(EaseTest, CurvesAtChosenPoints) {
  struct Case {
    Ease ease;
    float t;
    float want;
  } cases[] = {
      {Ease::Linear, 0.25f, 0.25f},   {Ease::Linear, 1.5f, 1.0f},      {Ease::Linear, -1.0f, 0.0f},
      {Ease::OutQuad, 0.5f, 0.75f},   {Ease::InQuad, 0.5f, 0.25f},     {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f}, {Ease::OutCubic, 0.5f, 0.875f}, {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::OutBounce, 1.0f, 1.0f},  {Ease::OutBounce, 1 / 2.75f, 1.0f}, {Ease::InBack, 0.5f, -0.0876975f},
      {Ease::OutBack, 0.5f, 1.0876975f}, {Ease::OutElastic, 0.0f, 0.0f}, {Ease::OutElastic, 1.0f, 1.0f},
      {Ease::InExpo, 1.0f, 1.0f},     {Ease::OutExpo, 0.5f, 0.96875f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(Evaluate(c.ease, c.t), c.want, 1e-5f) << static_cast<int>(c.ease) << " at " << c.t;
  // Tests that set no ease count on this, such as the 7.5 at half time in the next one.
  EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

TEST_F(TweenTest, ValueRunsOverItsDurationWithTheDefaultEase) {
  std::vector<float> seen;
  bool done = false;
  Tweens::Value(0, 10, 0.1f, [&](float v) { seen.push_back(v); })->OnComplete([&] { done = true; });
  Frames(1, 0.05f);
  // One frame, one call: creating the tween does not call the setter by itself.
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_NEAR(seen[0], 7.5f, 1e-4f);  // out-quad at half time
  EXPECT_FALSE(done);
  Frames(1, 0.05f);
  EXPECT_NEAR(seen.back(), 10.0f, 1e-5f);
  EXPECT_TRUE(done);
  // A finished tween leaves the running list in the same step that completes it.
  EXPECT_EQ(Tweens::RunningCount(), 0u);
}

// At half speed a frame of 0.25 s counts as 0.125 s for the first tween, while SetUpdate(true)
// puts the second on unscaled time. After three frames the first has 0.375 s less its 0.25 s
// delay, so 0.125, and the second has 0.75.
TEST_F(TweenTest, DelayAndUnscaledTime) {
  Time::SetTimeScale(0.5f);
  float scaled = 0, unscaled = 0;
  Tweens::Value(0, 1, 1.0f, [&](float v) { scaled = v; })->SetEase(Ease::Linear).SetDelay(0.25f);
  Tweens::Value(0, 1, 1.0f, [&](float v) { unscaled = v; })->SetEase(Ease::Linear).SetUpdate(true);
  Frames(2, 0.25f);  // 0.25 s scaled: the delay just ends
  EXPECT_FLOAT_EQ(scaled, 0.0f);
  EXPECT_NEAR(unscaled, 0.5f, 1e-5f);
  Frames(1, 0.25f);
  EXPECT_NEAR(scaled, 0.125f, 1e-5f);
  EXPECT_NEAR(unscaled, 0.75f, 1e-5f);
  // The scale is not part of the fixture, so it is put back by hand. The checks above do not end
  // the test when they fail, so this line is still reached.
  Time::SetTimeScale(1);
}

TEST_F(TweenTest, KillWithAndWithoutCompletion) {
  struct Case {
    const char* name;
    bool complete;
    float wantValue;
    bool wantDone;
  } cases[] = {{"kill", false, 2.5f, false}, {"complete", true, 10.0f, true}};
  for (const Case& c : cases) {
    float v = 0;
    bool done = false;
    TweenRef t = Tweens::Value(0, 10, 1.0f, [&](float x) { v = x; });
    t->SetEase(Ease::Linear).OnComplete([&] { done = true; });
    Frames(1, 0.25f);
    // At a quarter of the way the value is 2.5. A plain kill leaves it there without the callback;
    // a completing kill jumps to 10 and calls it.
    t->Kill(c.complete);
    // Further frames show that a killed tween no longer moves its value.
    Frames(2);
    EXPECT_NEAR(v, c.wantValue, 1e-4f) << c.name;
    EXPECT_EQ(done, c.wantDone) << c.name;
    EXPECT_FALSE(t->IsActive()) << c.name;
  }
}

// Axis 1 is y, which goes from 2 to 4 and is at 3 halfway, while x must keep its 2.
TEST_F(TweenTest, ScaleMoveAndPerAxisOnAnObject) {
  Ref<SceneObject> go = SceneObject::Create("Box");
  go->GetTransform().SetLocalScale({2, 2, 2});
  Tweens::ScaleAxis(go, 1, 4, 0.1f)->SetEase(Ease::Linear);
  Tweens::LocalMove(go, {10, 0, 0}, 0.1f)->SetEase(Ease::Linear);
  Frames(1, 0.05f);
  EXPECT_NEAR(go->GetTransform().localScale().y, 3, 1e-4f);
  EXPECT_FLOAT_EQ(go->GetTransform().localScale().x, 2);
  EXPECT_NEAR(go->GetTransform().localPosition().x, 5, 1e-4f);
  // Killing by object ends both tweens, returns how many there were, and with true moves each to
  // its end value.
  EXPECT_EQ(Tweens::Kill(go.Get(), true), 2);
  EXPECT_FLOAT_EQ(go->GetTransform().localScale().y, 4);
  EXPECT_FLOAT_EQ(go->GetTransform().localPosition().x, 10);
}

TEST_F(TweenTest, FadeOfACanvasGroupAndALostTarget) {
  Ref<SceneObject> go = SceneObject::CreateRect("Panel");
  auto* group = go->AddComponent<CanvasGroup>();
  bool done = false;
  TweenRef t = Tweens::Fade(Ref<CanvasGroup>(group), 0, 0.2f);
  t->OnComplete([&] { done = true; });
  Frames(1, 0.1f);
  EXPECT_NEAR(group->alpha, 0.25f, 1e-4f);  // out-quad: 1 - 0.75
  // The reference t outlives the object, so the tween can still be asked about its state
  // afterwards.
  Destroy(go.Get());
  Frames(2);
  EXPECT_FALSE(t->IsActive());
  EXPECT_FALSE(done);  // a tween whose object went away ends without completing
}

// The timeline is a from 0 to 0.2 s, b from 0.2 to 0.4 s, and callbacks at 0.1, 0.3 and 0.4 s. The
// checks fall at 0.15, 0.25, 0.35 and 0.45 s, between those moments.
TEST_F(TweenTest, SequenceAppendsInsertsAndCallsInTimeOrder) {
  std::vector<std::string> log;
  float a = 0, b = 0;
  SequenceRef s = Tweens::NewSequence();
  s->Append(Tweens::Value(0, 1, 0.2f, [&](float v) { a = v; }));
  s->Append(Tweens::Value(0, 1, 0.2f, [&](float v) { b = v; }));
  s->InsertCallback(0.3f, [&] { log.push_back("mid"); });
  s->AppendCallback([&] { log.push_back("end"); });
  s->OnComplete([&] { log.push_back("complete"); });
  // Added last but due first, so the log shows that callbacks run by time and not by order of
  // insertion.
  s->InsertCallback(0.1f, [&] { log.push_back("early"); });
  // Inserted callbacks inside the timeline do not lengthen it; only the two appended tweens count,
  // 0.2 s each.
  EXPECT_FLOAT_EQ(s->Duration(), 0.4f);
  Frames(1, 0.15f);
  EXPECT_GT(a, 0);
  EXPECT_FLOAT_EQ(b, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"early"}));
  Frames(1, 0.1f);
  // This frame went from 0.15 to 0.25 s and stepped over the end of a, which must still land
  // exactly on 1 as b begins.
  EXPECT_FLOAT_EQ(a, 1);
  EXPECT_GT(b, 0);
  Frames(1, 0.1f);
  EXPECT_EQ(log, (std::vector<std::string>{"early", "mid"}));
  Frames(1, 0.1f);
  EXPECT_FLOAT_EQ(b, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"early", "mid", "end", "complete"}));
}

// Killed at 0.1 s, the sequence still owes both callbacks, at 0.5 and 1 s. They run in time order
// and the value goes to its end.
TEST_F(TweenTest, KillingASequenceWithCompletionRunsWhatIsStillDue) {
  std::vector<std::string> log;
  float v = 0;
  SequenceRef s = Tweens::NewSequence();
  s->Append(Tweens::Value(0, 5, 1.0f, [&](float x) { v = x; }));
  s->InsertCallback(0.5f, [&] { log.push_back("half"); });
  s->AppendCallback([&] { log.push_back("end"); });
  Frames(1, 0.1f);
  s->Kill(true);
  EXPECT_FLOAT_EQ(v, 5);
  EXPECT_EQ(log, (std::vector<std::string>{"half", "end"}));
  s->Kill(true);  // once only
  EXPECT_EQ(log.size(), 2u);
}

// The tween is started while the library is stepping, from within a callback, so new tweens must
// be accepted at that point.
TEST_F(TweenTest, DelayedCallAndTweensMadeInsideACompletion) {
  int calls = 0;
  float v = 0;
  Tweens::DelayedCall(0.1f, [&] {
    ++calls;
    Tweens::Value(0, 1, 0.1f, [&](float x) { v = x; })->SetEase(Ease::Linear);
  });
  Frames(1, 0.05f);
  EXPECT_EQ(calls, 0);
  Frames(1, 0.05f);
  EXPECT_EQ(calls, 1);
  Frames(1, 0.05f);
  // The new tween gets its first time in the frame after the one that made it. Had it also been
  // given the 0.05 s of that frame, it would already be at 1.
  EXPECT_NEAR(v, 0.5f, 1e-4f);
}

// Each loop is one way, so two loops of 0.1 s go out and back. At 0.15 s the value is halfway
// home, and after 0.2 s it rests at its start of 0.
TEST_F(TweenTest, YoyoLoops) {
  float v = 0;
  Tweens::Value(0, 1, 0.1f, [&](float x) { v = x; })->SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
  Frames(1, 0.15f);
  EXPECT_NEAR(v, 0.5f, 1e-4f);  // on the way back
  Frames(1, 0.1f);
  EXPECT_FLOAT_EQ(v, 0);
  EXPECT_EQ(Tweens::RunningCount(), 0u);
}

TEST_F(TweenTest, EndlessTweensKeepTheirPrecisionForDays) {
  struct Case {
    LoopType type;
    float want;  // after a million seconds and 0.3 more of a one-second loop
  } cases[] = {{LoopType::Restart, 0.3f}, {LoopType::Yoyo, 0.3f}};
  for (const Case& c : cases) {
    float v = -1;
    auto t = Tweens::Value(0, 1, 1, [&](float x) { v = x; });
    t->SetEase(Ease::Linear).SetLoops(-1, c.type);
    // A million seconds is a whole and even number of loops, so both kinds are at the start of a
    // forward run. A float that large moves in steps of 0.0625, so a plain running sum could not
    // take the next 0.3 within the tolerance.
    for (int i = 0; i < 1000; ++i) Tweens::Step(1000, 1000);
    Tweens::Step(0.3f, 0.3f);
    EXPECT_NEAR(v, c.want, 1e-4f) << static_cast<int>(c.type);
    Tweens::Step(1, 1);  // a yoyo is on its way back now
    EXPECT_NEAR(v, c.type == LoopType::Yoyo ? 0.7f : 0.3f, 1e-4f) << static_cast<int>(c.type);
    // The elapsed time is kept within two loops, one out and one back, instead of growing with the
    // total.
    EXPECT_LT(t->Elapsed(), 2.0f);
    // An endless tween does not finish by itself, and its setter refers to v, which ends with this
    // pass of the loop.
    t->Kill();
  }
}

}  // namespace
