// Animation groups on a headless clock: take delays, one finish per play,
// reverse groups, nesting without stacked delays, and nesting loops.
#include <gtest/gtest.h>

#include <string>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "ui/tween/UIAnimationGroup.h"

using namespace TweenAni;

namespace {

// Plays animation groups on the headless backend in fixed frames of 0.02 s and reads the outcome
// from the scale of the animated objects. Tests build objects with stopped scale tweens, wrap them
// in takes, give the takes to a group and step the clock. The scale then tells which tween ran and
// whether its delay had passed, while a counter in the finish callback tells how often the group
// ended. The backend must be up before objects are created, so the fixture starts it before each
// test and shuts it down afterwards.
class GroupTest : public ::testing::Test {
 protected:
  void SetUp() override { backend.Init(); }
  void TearDown() override { backend.Shutdown(); }
  // A tween of 0.1 s needs five of these frames. Checks are placed well away from the moments when
  // tweens start or end, so rounding in the summed time cannot tip them.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::Runtime::Step(0.02f);
  }
  // An object with a scale tween 0 -> 1 over 0.1 s, in the given group, stopped.
  engine::Ref<engine::SceneObject> Tweened(const std::string& name, int group = 0) {
    auto go = engine::SceneObject::Create(name);
    auto* t = go->AddComponent<TweenScale>();
    t->from = {0, 0, 0};
    t->to = {1, 1, 1};
    t->duration = 0.1f;
    t->tweenGroup = group;
    // Left enabled, the tween could run without the group, and the tests could not tell who moved
    // the object.
    t->SetEnabled(false);
    return go;
  }
  UITweenTake Take(const engine::Ref<engine::SceneObject>& target, UITweenTake::EPlayTargetType type = UITweenTake::Tweens) {
    UITweenTake t;
    t.target_go = target;
    t.play_target_type = type;
    return t;
  }
  // One axis is enough because the tweens here scale x, y and z alike.
  static float Scale(const engine::Ref<engine::SceneObject>& o) { return o->GetTransform().localScale().x; }
  engine::HeadlessBackend backend;
};

// With a step of 0.2 s, a runs from 0 to 0.1 s and b from 0.2 to 0.3 s.
TEST_F(GroupTest, FixedForwardDelaysStaggerTakesAndDoNotStackOnReplay) {
  auto a = Tweened("a"), b = Tweened("b");
  auto holder = engine::SceneObject::Create("group");
  auto* g = holder->AddComponent<UIAnimationGroup>();
  g->tween_takes = {Take(a), Take(b)};
  g->SetFixForwardDelay(0.2f);
  g->SetDelayType(UIAnimationGroup::eDelay::FixForward);
  int finishes = 0;
  g->AddOnFinish(this, [&](UIAnimationGroup*) { ++finishes; });
  for (int play = 0; play < 2; ++play) {
    g->PlayForward();
    Frames(8);  // 0.16 s: a done, b still waiting
    EXPECT_FLOAT_EQ(Scale(a), 1) << play;
    // On the second play b ended the first at 1, so reading 0 here shows that a replay returns it
    // to its start value before its delay is over.
    EXPECT_FLOAT_EQ(Scale(b), 0) << play;
    // This brings the play to 0.36 s. Had the delay grown to 0.4 s on the second play, b would
    // still be at 0.
    Frames(10);
    EXPECT_FLOAT_EQ(Scale(b), 1) << play;
    EXPECT_EQ(finishes, play + 1);
    EXPECT_FLOAT_EQ(b->Locate<TweenScale>()->delay, 0.2f) << "base delay plus the step, every play";
  }
  EXPECT_FALSE(g->isPlaying());
}

// One object carries two tweens: number 0 for forward play and number 1 for reverse. Running
// number 0 backwards would end at 0, so the 0.5 expected below can only come from the second
// tween.
TEST_F(GroupTest, ReverseGroupAndDisableAfterForward) {
  auto a = Tweened("a", 0);
  auto* back = a->AddComponent<TweenScale>();
  back->from = {1, 1, 1};
  back->to = {0.5f, 0.5f, 0.5f};
  back->duration = 0.1f;
  back->tweenGroup = 1;
  back->SetEnabled(false);
  auto holder = engine::SceneObject::Create("group");
  auto* g = holder->AddComponent<UIAnimationGroup>();
  g->tween_takes = {Take(a)};
  g->PlayReverse();
  Frames(10);
  EXPECT_FLOAT_EQ(Scale(a), 0.5f);  // the reverse group played forwards
  EXPECT_TRUE(a->ActiveSelf());
  // Set only after the reverse play, which had to leave the object active. The object switched off
  // is the one in the take, not the holder of the group.
  g->disableWhenFinished = DisableCondition::DisableAfterForward;
  g->PlayForward();
  Frames(10);
  EXPECT_FLOAT_EQ(Scale(a), 1);
  EXPECT_FALSE(a->ActiveSelf());
}

// The outer take's delay of 0.2 s has to reach the leaf through the inner group, so the leaf
// scales from 0.2 to 0.3 s.
TEST_F(GroupTest, NestedGroupsInheritDelaysOnceAndLoopsStaySilent) {
  auto leaf = Tweened("leaf");
  auto inner = engine::SceneObject::Create("inner");
  auto* gi = inner->AddComponent<UIAnimationGroup>();
  gi->tween_takes = {Take(leaf)};
  auto outer = engine::SceneObject::Create("outer");
  auto* go = outer->AddComponent<UIAnimationGroup>();
  UITweenTake nested = Take(inner, UITweenTake::AnimGroup);
  nested.forward_delay = 0.2f;
  go->tween_takes = {nested};
  int finishes = 0;
  go->AddOnFinish(this, [&](UIAnimationGroup*) { ++finishes; });
  go->Init();
  // Three set-ups in all. If each added its 0.2 s, the leaf would wait 0.6 s and still be at 0
  // when checked at 0.36 s.
  go->ReInit();  // set up again: the delay is handed down, not added twice
  go->ReInit();
  go->PlayForward();
  Frames(8);
  EXPECT_FLOAT_EQ(Scale(leaf), 0);
  Frames(10);
  EXPECT_FLOAT_EQ(Scale(leaf), 1);
  EXPECT_EQ(finishes, 1);

  // inner lists outer: a loop through the group under test is refused ...
  gi->tween_takes.push_back(Take(outer, UITweenTake::AnimGroup));
  // The walk goes from inner's takes to outer, whose take leads back to inner.
  EXPECT_TRUE(UITweenTake::CheckContainAnimationGroupSelf(inner.Get(), gi, &gi->tween_takes));
  // ... and a loop elsewhere ends the walk.
  auto x = engine::SceneObject::Create("x"), y = engine::SceneObject::Create("y");
  auto* gx = x->AddComponent<UIAnimationGroup>();
  auto* gy = y->AddComponent<UIAnimationGroup>();
  gx->tween_takes = {Take(y, UITweenTake::AnimGroup)};
  gy->tween_takes = {Take(x, UITweenTake::AnimGroup)};
  auto z = engine::SceneObject::Create("z");
  auto* gz = z->AddComponent<UIAnimationGroup>();
  // x and y list each other and z is in neither, so the walk must notice that it is going round,
  // stop, and answer no.
  EXPECT_FALSE(UITweenTake::CheckContainAnimationGroupSelf(z.Get(), gz, &gx->tween_takes));
}

// The first tween is in group 5, which the take does not ask for, and the second loops, so the
// group has nothing it may play.
TEST_F(GroupTest, LoopingTweensAndOtherGroupsAreNeverPlayed) {
  auto a = Tweened("a", 5);
  auto* loop = a->AddComponent<TweenScale>();
  loop->style = Tweener::Style::Loop;
  loop->SetEnabled(false);
  auto holder = engine::SceneObject::Create("group");
  auto* g = holder->AddComponent<UIAnimationGroup>();
  g->tween_takes = {Take(a)};
  int finishes = 0;
  g->AddOnFinish(this, [&](UIAnimationGroup*) { ++finishes; });
  g->PlayForward();
  Frames(10);
  // With nothing played, nothing ends: the finish callback stays silent and the group goes on
  // reporting that it is playing.
  EXPECT_EQ(finishes, 0);
  EXPECT_TRUE(g->isPlaying());
  EXPECT_FALSE(loop->Enabled());
}

}  // namespace
