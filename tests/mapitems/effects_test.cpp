// Effect sequences, sheet animations, batching and the scene effects, on the
// headless frame clock.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/device/Log.h"
#include "engine/render/MaterialTextures.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShaderGlobals.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "engine/widgets/Animator.h"
#include "engine/widgets/Graphic.h"
#include "mapitems/effects/AnimatorParameters.h"
#include "mapitems/effects/DynamicBatching.h"
#include "mapitems/effects/EffectPlayer.h"
#include "mapitems/effects/MoskSequencer.h"
#include "mapitems/effects/MoskSpriteAnimations.h"
#include "mapitems/effects/RegisterEffects.h"
#include "mapitems/effects/SceneEffects.h"
#include "mapitems/render/MapItemPool.h"
#include "tests/audio/AudioTestSupport.h"

#include <fstream>
#include <sstream>

using engine::Ref;
using engine::SceneObject;
using Act = MoskSequencer::FxSequencerActions;

namespace {

// Hears messages and writes them down as "name" / "name:1.5" / "name:1,2".
class Ear : public engine::Component, public FxMessageReceiver {
 public:
  std::vector<std::string> heard;
  // Runs inside the delivery, after the message has been written down, so a test can look at the
  // call while it is still going on.
  std::function<void(const FxMessage&)> also;
  void OnFxMessage(const FxMessage& m) override {
    std::string s(m.name);
    if (m.args == FxMessage::Args::Float) s += ":" + Num(m.value);
    if (m.args == FxMessage::Args::Floats) {
      s += ":";
      for (std::size_t i = 0; i < m.values.size(); ++i) s += (i ? "," : "") + Num(m.values[i]);
    }
    heard.push_back(s);
    if (also) also(m);
  }
  static std::string Num(float v) {
    std::string s = std::to_string(v);
    // to_string gives six decimals, so 1.5 arrives as "1.500000" and is cut to "1.5". The dot
    // stops the cut for whole numbers: "10.000000" becomes "10." and then "10", keeping the zero
    // before the dot.
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    return s;
  }
};

// Adds the effect components and a few makers of sequences to the audio fixture, whose headless
// backend supplies the frame clock and whose engine records posted sounds.
class EffectsTest : public audiotest::AudioFixture {
 protected:
  void SetUp() override {
    AudioFixture::SetUp();
    // Done before a test builds anything, since templates refer to components by their registered
    // names.
    RegisterEffectComponents();
  }
  // A sequencer that does not start by itself.
  MoskSequencer* Sequencer(std::vector<MoskSequencer::ActionData> actions, bool playOnAwake = false) {
    // The local reference ends with this function, but the pointer returned is used long after;
    // the scene keeps the object.
    auto go = SceneObject::Create("Fx");
    auto* s = go->AddComponent<MoskSequencer>();
    // The start comes with the first frame, so setting the flag and the steps after AddComponent
    // is early enough.
    s->playOnAwake = playOnAwake;
    s->actions = std::move(actions);
    return s;
  }
  // A step that sends a message. time is the wait before it, in seconds; loops is the number of
  // repeats after the first run, so 2 means three runs, and a negative count repeats without end.
  static MoskSequencer::ActionData Say(std::string message, Ref<SceneObject> to, float time = 0, int loops = 0) {
    MoskSequencer::ActionData a;
    a.actionType = Act::SendMessage;
    a.message = std::move(message);
    a.targetObject = std::move(to);
    a.time = time;
    a.loops = loops;
    return a;
  }
  void Frames(int n, float ms = 16) {
    for (int i = 0; i < n; ++i) backend.Frame(ms);
  }
};

// ---------------------------------------------------------------- sequencer

struct Stage {
  // What one case of the step table can act on. All of it is made afresh for each case, so what
  // one step changes or destroys is not seen by the next.
  Ref<SceneObject> target, parent;
  engine::ParticleSystem* particles = nullptr;
  engine::Animator* animator = nullptr;
  AnimatorParameters* params = nullptr;
  Ear* ear = nullptr;
  engine::SpriteRenderer* script = nullptr;
};

// Each row has two halves: set fills in the step, and prepares the stage where the effect would
// otherwise not show, and check looks at the stage once the step has run as a sequence of its own.
// A new kind of step needs just a new row.
TEST_F(EffectsTest, EveryActionKindDoesItsStep) {
  struct Case {
    const char* name;
    std::function<void(MoskSequencer::ActionData&, Stage&)> set;
    std::function<void(Stage&, engine::HeadlessAudioEngine&)> check;
  };
  using A = MoskSequencer::ActionData;
  // activationType means 0 on, 1 off and 2 toggle, with 3 to destroy an object. The script toggle
  // uses 7, a value outside that list. The rows that switch something on first switch it off, and
  // the stop row first plays, so that a step which did nothing would fail.
  const std::vector<Case> cases = {
      {"emit", [](A& a, Stage& s) { a.actionType = Act::ParticleSystemEmit; a.particlesToEmit = 5; a.particleSystem = s.particles->SelfRef<engine::ParticleSystem>(); },
       [](Stage& s, auto&) { EXPECT_EQ(s.particles->particleCount(), 5); }},
      {"play", [](A& a, Stage& s) { a.actionType = Act::ParticleSystemPlay; a.particleSystem = s.particles->SelfRef<engine::ParticleSystem>(); },
       [](Stage& s, auto&) { EXPECT_TRUE(s.particles->isPlaying()); }},
      {"stop", [](A& a, Stage& s) { s.particles->Play(); a.actionType = Act::ParticleSystemStop; a.particleSystem = s.particles->SelfRef<engine::ParticleSystem>(); },
       [](Stage& s, auto&) { EXPECT_FALSE(s.particles->isPlaying()); }},
      {"audio play does nothing", [](A& a, Stage& s) { a.actionType = Act::AudioPlay; a.targetObject = s.target; a.audioID = 100002; },
       [](Stage& s, engine::HeadlessAudioEngine& f) { EXPECT_TRUE(f.Posted().empty()); }},
      {"activate", [](A& a, Stage& s) { s.target->SetActive(false); a.actionType = Act::ObjectActivation; a.activationType = 0; a.targetObject = s.target; },
       [](Stage& s, auto&) { EXPECT_TRUE(s.target->ActiveSelf()); }},
      {"deactivate", [](A& a, Stage& s) { a.actionType = Act::ObjectActivation; a.activationType = 1; a.targetObject = s.target; },
       [](Stage& s, auto&) { EXPECT_FALSE(s.target->ActiveSelf()); }},
      {"toggle", [](A& a, Stage& s) { a.actionType = Act::ObjectActivation; a.activationType = 2; a.targetObject = s.target; },
       [](Stage& s, auto&) { EXPECT_FALSE(s.target->ActiveSelf()); }},
      {"destroy", [](A& a, Stage& s) { a.actionType = Act::ObjectActivation; a.activationType = 3; a.targetObject = s.target; },
       [](Stage& s, auto&) { EXPECT_TRUE(!s.target || s.target->IsDestroyPending()); }},
      {"message without argument", [](A& a, Stage& s) { a = MoskSequencer::ActionData::CopyOf(a); a.actionType = Act::SendMessage; a.message = "Hello"; a.targetObject = s.target; },
       [](Stage& s, auto&) { EXPECT_EQ(s.ear->heard, std::vector<std::string>{"Hello"}); }},
      {"message with one float", [](A& a, Stage& s) { a.actionType = Act::SendMessage; a.message = "Hello"; a.messageParameters = {1.5f}; a.targetObject = s.target; },
       [](Stage& s, auto&) { EXPECT_EQ(s.ear->heard, std::vector<std::string>{"Hello:1.5"}); }},
      {"message with floats", [](A& a, Stage& s) { a.actionType = Act::SendMessage; a.message = "Hello"; a.messageParameters = {1, 2}; a.targetObject = s.target; },
       [](Stage& s, auto&) { EXPECT_EQ(s.ear->heard, std::vector<std::string>{"Hello:1,2"}); }},
      {"reparent", [](A& a, Stage& s) { a.actionType = Act::SetParent; a.targetObject = s.target; a.newParent = s.parent; },
       [](Stage& s, auto&) { EXPECT_EQ(s.target->GetTransform().Parent(), &s.parent->GetTransform()); }},
      {"to the top", [](A& a, Stage& s) { s.target->GetTransform().SetParent(&s.parent->GetTransform()); a.actionType = Act::SetParent; a.targetObject = s.target; },
       [](Stage& s, auto&) { EXPECT_EQ(s.target->GetTransform().Parent(), nullptr); }},
      {"default animation", [](A& a, Stage& s) { s.animator->Play("run"); a.actionType = Act::PlayAnimation; a.targetObject = s.target; },
       [](Stage& s, auto&) { EXPECT_EQ(s.animator->currentState(), "idle"); }},
      {"named animation", [](A& a, Stage& s) { a.actionType = Act::PlayAnimation; a.animationName = "run"; a.animationCrossFadeTime = 0.2f; a.targetObject = s.target; },
       [](Stage& s, auto&) { EXPECT_EQ(s.animator->currentState(), "run"); }},
      {"animator state", [](A& a, Stage& s) { a.actionType = Act::SetAnimatorState; a.animatorState = "run"; a.targetObject = s.target; },
       [](Stage& s, auto&) { EXPECT_EQ(s.animator->currentState(), "run"); }},
      {"rotation", [](A& a, Stage& s) { a.actionType = Act::SetRotation; a.rotation = {0, 90, 0}; a.targetObject = s.target; },
       [](Stage& s, auto&) { EXPECT_NEAR(s.target->GetTransform().localEulerAngles().y, 90, 1e-3); }},
      {"enable script", [](A& a, Stage& s) { s.script->SetEnabled(false); a.actionType = Act::EnableScript; a.activationType = 0; a.script = s.script->SelfRef(); },
       [](Stage& s, auto&) { EXPECT_TRUE(s.script->engine::Component::Enabled()); }},
      {"disable script", [](A& a, Stage& s) { a.actionType = Act::EnableScript; a.activationType = 1; a.script = s.script->SelfRef(); },
       [](Stage& s, auto&) { EXPECT_FALSE(s.script->engine::Component::Enabled()); }},
      {"toggle script", [](A& a, Stage& s) { a.actionType = Act::EnableScript; a.activationType = 7; a.script = s.script->SelfRef(); },
       [](Stage& s, auto&) { EXPECT_FALSE(s.script->engine::Component::Enabled()); }},
      {"trigger", [](A& a, Stage& s) { a.actionType = Act::SetAnimatorTrigger; a.animatorTrigger = "go"; a.targetObject = s.target; },
       [](Stage& s, auto&) { EXPECT_EQ(s.animator->currentState(), "run"); }},
      {"bool", [](A& a, Stage& s) { a.actionType = Act::SetAnimatorBool; a.animatorTrigger = "tired"; a.animatorBool = 0; a.targetObject = s.target; },
       [](Stage& s, auto&) { EXPECT_FALSE(s.params->GetBool("tired")); EXPECT_EQ(s.animator->currentState(), "idle"); }},
      {"animator off", [](A& a, Stage& s) { a.actionType = Act::EnableAnimator; a.animatorBool = 0; a.targetObject = s.target; },
       [](Stage& s, auto&) { EXPECT_FALSE(s.animator->Enabled()); }},
      {"post sound", [](A& a, Stage& s) { a.actionType = Act::Audio_PostEvent; a.audioID = 100002; a.targetObject = s.target; },
       [](Stage& s, engine::HeadlessAudioEngine& f) { EXPECT_EQ(f.Posted(), std::vector<std::string>{"Play_UI_Click"}); }},
      {"missing target is no error", [](A& a, Stage& s) { a.actionType = Act::SetRotation; a.rotation = {0, 90, 0}; },
       [](Stage& s, auto&) { EXPECT_NEAR(s.target->GetTransform().localEulerAngles().y, 0, 1e-3); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The audio engine is shared by all the cases, and some of them compare the complete list of
    // posted sounds.
    audio->ClearCalls();
    Stage s;
    s.target = SceneObject::Create("Target");
    s.parent = SceneObject::Create("Parent");
    s.particles = SceneObject::Create("Particles")->AddComponent<engine::ParticleSystem>();
    s.ear = s.target->AddComponent<Ear>();
    s.animator = s.target->AddComponent<engine::Animator>();
    s.animator->clips = {{"idle", 1, true, {}, {}}, {"run", 1, true, {}, {}}};
    s.animator->states = {{"idle", "idle", 1, ""}, {"run", "run", 1, ""}};
    s.animator->defaultState = "idle";
    // Starting from "idle" means that "run" can be reached only through the step under test.
    s.animator->Play("idle");
    s.params = s.target->AddComponent<AnimatorParameters>();
    // Each entry leads from a parameter and its value to a state: setting "tired" to false leads
    // to "idle", firing "go" leads to "run".
    s.params->transitions = {{"go", true, "run"}, {"tired", true, "run"}, {"tired", false, "idle"}};
    s.script = s.target->AddComponent<engine::SpriteRenderer>();
    MoskSequencer::ActionData a;
    c.set(a, s);
    // The sequencer gets a copy of the step, so changes to a after this line would have no effect.
    MoskSequencer* seq = Sequencer({a});
    int finished = 0;
    // Subscribed before the start, because a step without delay runs, and the sequence ends,
    // inside the ExecuteAction call.
    seq->SubscribeFinished([&] { ++finished; });
    seq->ExecuteAction();
    c.check(s, *audio);
    // Holds for every row, including the one without a target: a step that finds nothing to act on
    // still counts as done. The end is reported once and the sequencer disables itself.
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(seq->Enabled());
    // Lets a frame pass before the next case, so that a destroyed target is gone by then.
    Frames(1);
  }
}

TEST_F(EffectsTest, SoundsStopOnTheirTarget) {
  auto target = SceneObject::Create("Emitter");
  MoskSequencer::ActionData post, stop;
  post.actionType = Act::Audio_PostEvent;
  post.audioID = 100009;
  post.targetObject = target->Self();
  // Copied after the sound and the target are set, so both steps name the same pair; the stop
  // applies to that sound on that object.
  stop = post;
  stop.actionType = Act::Audio_StopEvent;
  stop.time = 0.1f;
  // The bank has to be loaded before the event is posted.
  ASSERT_NE(Front().LoadBank("Farm_Bank", false, false, false), nullptr);
  MoskSequencer* seq = Sequencer({post, stop});
  seq->ExecuteAction();
  // The post has no delay and runs inside the call, while the stop still waits for its 0.1
  // seconds; 0.3 seconds are then run to pass it.
  EXPECT_EQ(audio->PlayingEvents().size(), 1u);
  Run(0.3f);
  EXPECT_TRUE(audio->PlayingEvents().empty());
}

TEST_F(EffectsTest, ProceedWithChanceAgainstTheDraw) {
  struct Case {
    int probability, draw;
    // The sequence goes on when the draw is at most the probability: 50 against 50 passes, 51 does
    // not. A probability of 0 therefore still passes on a draw of 0, and -1 does not.
    bool goesOn;
  } cases[] = {{99, 99, true}, {100, 50, true}, {0, 0, true}, {0, 1, false}, {-1, 0, false}, {50, 50, true}, {50, 51, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.probability) + " vs " + std::to_string(c.draw));
    // Fixes the draw for this case alone; the token puts the hook back when the round of the loop
    // ends.
    auto token = MoskSequencer::percentDraw.Install([&] { return c.draw; });
    auto target = SceneObject::Create("Target");
    auto* ear = target->AddComponent<Ear>();
    MoskSequencer::ActionData chance;
    chance.actionType = Act::ProceedWithChance;
    chance.proceedProbability = c.probability;
    MoskSequencer* seq = Sequencer({chance, Say("after", target->Self())});
    int events = 0;
    seq->SubscribeFinished([&] { ++events; });
    seq->SubscribeLaunched([&] { ++events; });
    seq->ExecuteAction();
    EXPECT_EQ(ear->heard.size(), c.goesOn ? 1u : 0u);
    // Both signals feed one counter. Going on gives 1, the finish alone, as a first run is not
    // announced as launched. A failed chance gives 0: the sequence stops without reporting an end.
    EXPECT_EQ(events, c.goesOn ? 1 : 0);
    // 2 is one past the last of the two steps; a failed chance leaves the index at 0.
    EXPECT_EQ(seq->m_nActionIndex, c.goesOn ? 2 : 0);
    EXPECT_FALSE(seq->Enabled());
    EXPECT_FALSE(seq->HasPendingStep());
  }
}

TEST_F(EffectsTest, StepsOfDelayZeroRunInOneCallAndLoopsCountDown) {
  auto target = SceneObject::Create("Target");
  auto* ear = target->AddComponent<Ear>();
  // The first step has two repeats, so it is heard three times before the sequence moves on.
  MoskSequencer* seq = Sequencer({Say("a", target->Self(), 0, 2), Say("b", target->Self()), Say("c", target->Self())});
  int finished = 0;
  seq->SubscribeFinished([&] { ++finished; });
  seq->ExecuteAction();
  EXPECT_EQ(ear->heard, (std::vector<std::string>{"a", "a", "a", "b", "c"}));
  EXPECT_EQ(finished, 1);
  // The count is used up in the step's own record, and nothing restores it on a restart.
  EXPECT_EQ(seq->actions[0].loops, 0);
  // Its count is used up: after a restart the step runs once.
  ear->heard.clear();
  seq->ResetSequence();
  Frames(2);
  EXPECT_EQ(ear->heard, (std::vector<std::string>{"a", "b", "c"}));
}

// A long chain of steps of delay 0 used to nest one call per step: the stack
// stays where it was from the first step to the last.
TEST_F(EffectsTest, AThousandInstantStepsDoNotNest) {
  auto target = SceneObject::Create("Target");
  auto* ear = target->AddComponent<Ear>();
  // Opposite extremes, so that the first message sets both bounds.
  std::uintptr_t lowest = UINTPTR_MAX, highest = 0;
  ear->also = [&](const FxMessage&) {
    // The address of a local variable stands for the depth of the stack at this message; volatile
    // keeps the compiler from dropping the variable.
    volatile int here = 0;
    const auto at = reinterpret_cast<std::uintptr_t>(&here);
    lowest = std::min(lowest, at);
    highest = std::max(highest, at);
  };
  std::vector<MoskSequencer::ActionData> steps(1000, Say("s", target->Self()));
  MoskSequencer* seq = Sequencer(steps);
  seq->ExecuteAction();
  EXPECT_EQ(ear->heard.size(), 1000u);
  // A difference of 0 means that all the messages arrived at the same depth. One nested call per
  // step would move the address a little further each time.
  EXPECT_EQ(highest - lowest, 0u);
}

TEST_F(EffectsTest, AnEndlessInstantStepYieldsAFrameBetweenRuns) {
  auto target = SceneObject::Create("Target");
  auto* ear = target->AddComponent<Ear>();
  // With a count of -1 the first step repeats for ever, so the second one must not be reached.
  MoskSequencer* seq = Sequencer({Say("tick", target->Self(), 0, -1), Say("never", target->Self())});
  seq->ExecuteAction();  // returns: it used to spin here for ever
  EXPECT_EQ(ear->heard, std::vector<std::string>{"tick"});
  // The next run is already scheduled and the sequencer is still enabled, which is what sets an
  // endless step apart from a finished sequence.
  EXPECT_TRUE(seq->HasPendingStep());
  EXPECT_TRUE(seq->Enabled());
  Frames(5);
  // One run in the call itself and one in each of the five frames.
  EXPECT_EQ(ear->heard.size(), 6u);
  // The count stays negative, so running for long does not turn an endless step into a finite one.
  EXPECT_LT(seq->actions[0].loops, 0);
  // Stop also cancels the run that is waiting, so the three frames that follow add nothing.
  seq->Stop();
  Frames(3);
  EXPECT_EQ(ear->heard.size(), 6u);
  EXPECT_TRUE(seq->m_Stopped);
}

TEST_F(EffectsTest, DelaysRunOnTheFrameClock) {
  auto target = SceneObject::Create("Target");
  auto* ear = target->AddComponent<Ear>();
  // The second wait counts from the moment the first step runs, not from the start. After the
  // starting frame, 300 ms pass in silence, "first" comes within 500 ms, and "second" needs three
  // more frames of 100 ms to cover its 0.25 seconds.
  Sequencer({Say("first", target->Self(), 0.5f), Say("second", target->Self(), 0.25f)}, /*playOnAwake=*/true);
  Frames(1, 100);  // starts
  Frames(3, 100);
  EXPECT_TRUE(ear->heard.empty());
  Frames(2, 100);
  EXPECT_EQ(ear->heard, std::vector<std::string>{"first"});
  Frames(3, 100);
  EXPECT_EQ(ear->heard, (std::vector<std::string>{"first", "second"}));
}

TEST_F(EffectsTest, RestartWhileWaitingAndAfterTheEnd) {
  auto target = SceneObject::Create("Target");
  auto* ear = target->AddComponent<Ear>();
  MoskSequencer* seq = Sequencer({Say("a", target->Self()), Say("b", target->Self(), 1)});
  int launched = 0;
  seq->SubscribeLaunched([&] { ++launched; });
  seq->ExecuteAction();
  // Step "a" has run inside the call, and "b" now waits for its one second.
  ASSERT_TRUE(seq->HasPendingStep());
  // Waiting: the step is cancelled, the sequence stays enabled and waits for a caller.
  seq->ResetSequence();
  EXPECT_FALSE(seq->HasPendingStep());
  EXPECT_TRUE(seq->Enabled());
  EXPECT_TRUE(seq->m_ResetSequence);
  // Two seconds, twice the wait of "b": had the step not been cancelled, it would be heard here.
  Frames(100, 20);
  EXPECT_EQ(ear->heard, std::vector<std::string>{"a"});
  // The next run serves the request: back to the first step, launched.
  seq->ExecuteAction();
  // The call first runs the step that was waiting, "b", and then goes back to the start and
  // announces the launch. That is why "b" comes before the second "a" in the list below.
  EXPECT_EQ(launched, 1);
  EXPECT_EQ(seq->m_nActionIndex, 0);
  Frames(2);
  EXPECT_EQ(ear->heard, (std::vector<std::string>{"a", "b", "a"}));
  // 60 frames of 20 ms are 1.2 seconds, enough for the one-second wait of "b".
  Frames(60, 20);
  EXPECT_EQ(ear->heard, (std::vector<std::string>{"a", "b", "a", "b"}));
  EXPECT_FALSE(seq->Enabled());
  // Finished: a restart starts over at once and says so.
  seq->ResetSequence();
  // No ExecuteAction was needed this time: a finished sequence has no step in progress and
  // restarts inside ResetSequence.
  EXPECT_EQ(launched, 2);
  Frames(2);
  EXPECT_EQ(ear->heard.back(), "a");
}

TEST_F(EffectsTest, StopAndTheExitButton) {
  auto target = SceneObject::Create("Target");
  auto* ear = target->AddComponent<Ear>();
  MoskSequencer* kept = Sequencer({Say("a", target->Self(), 0.1f)}, true);
  // The only difference between the two sequencers, so it alone decides which one survives the
  // button.
  kept->ignoreExitEvent = true;
  MoskSequencer* stopped = Sequencer({Say("b", target->Self(), 0.1f)}, true);
  // Both have to be started and waiting before the button comes, as it is a running sequence that
  // is tested here.
  Frames(1);
  kept->EvBtnNextPressed();
  stopped->EvBtnNextPressed();
  Frames(20);
  EXPECT_EQ(ear->heard, std::vector<std::string>{"a"});
  // Stopping is final: neither a reset nor a direct call brings the sequence back, and "b" is
  // still not heard.
  stopped->ResetSequence();
  stopped->ExecuteAction();
  Frames(20);
  EXPECT_EQ(ear->heard, std::vector<std::string>{"a"});
}

TEST_F(EffectsTest, EmptyListsAndBadIndexesAreLogged) {
  engine::LogCapture log;
  MoskSequencer* seq = Sequencer({}, true);
  Frames(2);
  // Starting with no steps schedules nothing. It is the direct call below that finds index 0
  // outside the empty list, and its message names the object so that it can be traced.
  EXPECT_FALSE(seq->HasPendingStep());
  seq->ExecuteAction();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Sequencer.ActionIndex out of range. (0) Fx"));
}

TEST_F(EffectsTest, ATaggedMessageTargetIsFoundOnceAndKept) {
  auto first = SceneObject::Create("First");
  first->SetTag("Player");
  auto* firstEar = first->AddComponent<Ear>();
  // The step has no target of its own; the tag is the only way to find one.
  MoskSequencer::ActionData a = Say("hi", {});
  a.messageTargetReference = true;
  a.messageTargetTag = "Player";
  MoskSequencer* seq = Sequencer({a});
  seq->ExecuteAction();
  EXPECT_EQ(firstEar->heard.size(), 1u);
  // The object found is written back into the sequencer's own step, so a later run does not need
  // the search. The local a is a separate copy and stays without a target.
  EXPECT_EQ(seq->actions[0].targetObject.Get(), first.Get());
}

TEST_F(EffectsTest, ACopiedActionLeavesTriggerRotationAndComponentBehind) {
  auto target = SceneObject::Create("Target");
  MoskSequencer::ActionData a;
  a.animatorTrigger = "go";
  a.rotation = {1, 2, 3};
  a.script = target->AddComponent<engine::SpriteRenderer>()->SelfRef();
  a.message = "m";
  a.messageParameters = {4, 5};
  a.time = 2;
  // CopyOf does not behave like plain assignment, which would take every member. Code that
  // duplicates steps through it has to set the trigger, the rotation and the script again.
  const auto b = MoskSequencer::ActionData::CopyOf(a);
  EXPECT_EQ(b.animatorTrigger, "");
  EXPECT_EQ(b.rotation, engine::Vector3(0, 0, 0));
  EXPECT_FALSE(b.script);
  EXPECT_EQ(b.message, "m");
  EXPECT_EQ(b.messageParameters, (std::vector<float>{4, 5}));
  EXPECT_EQ(b.time, 2);
}

TEST_F(EffectsTest, TemplatesNameActionsAndNodes) {
  engine::LogCapture log;
  // A step's kind may be given by name or by number, here 3 for ObjectActivation. Objects are
  // given by the names of nodes in the template, and scriptType picks the component on the node.
  auto go = engine::Instantiate(engine::ObjectTemplate::FromJsonText(R"({
    "name": "Fx",
    "components": [{"type": "MoskSequencer", "playOnAwake": false, "actions": [
      {"actionType": "ParticleSystemEmit", "particleSystem": "Burst", "particlesToEmit": 3},
      {"actionType": 3, "activationType": 1, "targetObject": "Glow", "time": 0.5},
      {"actionType": "EnableScript", "script": "Glow", "scriptType": "SpriteRenderer", "activationType": 1},
      {"actionType": "Wobble"}
    ]}],
    "children": [
      {"name": "Burst", "components": [{"type": "ParticleSystem"}]},
      {"name": "Glow", "components": [{"type": "SpriteRenderer"}]}
    ]})", "fx"));
  ASSERT_TRUE(go);
  auto* seq = go->Locate<MoskSequencer>();
  ASSERT_EQ(seq->actions.size(), 4u);
  EXPECT_EQ(seq->actions[0].actionType, Act::ParticleSystemEmit);
  EXPECT_EQ(seq->actions[0].particleSystem.Get(), go->Find("Burst")->Locate<engine::ParticleSystem>());
  EXPECT_EQ(seq->actions[1].actionType, Act::ObjectActivation);
  EXPECT_EQ(seq->actions[1].targetObject.Get(), go->Find("Glow"));
  EXPECT_EQ(seq->actions[2].script.Get(), go->Find("Glow")->Locate<engine::SpriteRenderer>());
  // An unknown kind is logged and read as AudioPlay, a step that does nothing, so the steps around
  // it keep their places and still run.
  EXPECT_EQ(seq->actions[3].actionType, Act::AudioPlay);
  EXPECT_TRUE(log.Contains("Wobble"));
  seq->ExecuteAction();
  // The first step has no delay, so its three particles are there as soon as the call returns.
  EXPECT_EQ(go->Find("Burst")->Locate<engine::ParticleSystem>()->particleCount(), 3);
  // 40 frames of 20 ms are 0.8 seconds, past the half second that the second step waits.
  Frames(40, 20);
  EXPECT_FALSE(go->Find("Glow")->ActiveSelf());
}

// The shipped sparkle from the pool, played twice: a pooled effect plays again from its first step.
class StubRecycle final : public engine::Component {};

TEST_F(EffectsTest, AnEffectPlaysAtAPointAndAgainFromThePool) {
  engine::ComponentRegistry::Register<StubRecycle>("AutoRecycleOBJ");
  std::ifstream in(std::string(GAME_TEMPLATES_DIR) + "/FxSparkle.prefab");
  std::stringstream text;
  text << in.rdbuf();
  const auto tmpl = engine::ObjectTemplate::FromJsonText(text.str(), "FxSparkle");
  Ref<SceneObject> pooled;
  int spawned = 0;
  // Plays the part of a pool with one object: it is built at the first request and only switched
  // on again at later ones. This is the situation in which state left over from the first play
  // would show.
  auto spawn = MapItemPool::spawnHook.Install([&](int id, engine::Transform*) {
    EXPECT_EQ(id, 400001);
    ++spawned;
    if (!pooled) pooled = engine::Instantiate(tmpl);
    pooled->SetActive(true);
    return pooled;
  });
  auto go = EffectPlayer::PlayAt(400001, {3, 1, 2});
  ASSERT_TRUE(go);
  // The pool hands out the object without a position, so PlayAt has to place it.
  EXPECT_EQ(go->GetTransform().position(), engine::Vector3(3, 1, 2));
  auto* burst = go->Find("Burst")->Locate<engine::ParticleSystem>();
  Frames(2);
  EXPECT_EQ(burst->particleCount(), 14);
  Frames(90);  // the whole sequence: the glint is put away, the sparks have died
  EXPECT_FALSE(go->Find("Glint")->ActiveSelf());
  EXPECT_EQ(burst->particleCount(), 0);
  go->SetActive(false);  // back in the pool

  auto again = EffectPlayer::PlayAt(400001, {0, 0, 0});
  // The same object has come back, so the checks below are about a replay and not about a new
  // copy.
  ASSERT_EQ(again.Get(), go.Get());
  Frames(2);
  // The glint was put away by the end of the first play. Seeing it again, along with a full burst
  // of 14, shows that the sequence began anew.
  EXPECT_TRUE(go->Find("Glint")->ActiveSelf());
  EXPECT_EQ(burst->particleCount(), 14);
  EXPECT_EQ(spawned, 2);
}

// ---------------------------------------------------------------- sheet animations

// The cells shown, one entry per change, over `seconds` of 10 ms frames.
std::vector<int> Shown(Mosk_SpriteAnimations& a, engine::HeadlessBackend& backend, float seconds) {
  // The list begins with the cell already on show, so a clip's first cell is not lost.
  std::vector<int> out{a._CurrentFrame};
  int index = a._CurrentFrameIndex, clip = a._ClipIndex;
  for (float t = 0; t < seconds; t += 0.01f) {
    backend.Frame(10);
    // A change of position or of clip counts even when the cell number stays the same, so a cell
    // repeated in a clip is listed again.
    if (a._CurrentFrameIndex != index || a._ClipIndex != clip || a._CurrentFrame != out.back()) {
      out.push_back(a._CurrentFrame);
      index = a._CurrentFrameIndex;
      clip = a._ClipIndex;
    }
  }
  return out;
}

Mosk_SpriteAnimations::FrameClipData Clip(std::vector<int> cells, int loops, float frameTime = 0.1f) {
  Mosk_SpriteAnimations::FrameClipData c;
  c._Frames = std::move(cells);
  // Equal bounds leave the draw a single result, so a test knows the number of loops.
  c._MinLoops = c._MaxLoops = c._Loops = loops;
  c._FrameTime = frameTime;
  return c;
}

TEST_F(EffectsTest, ClipsShowTheirCellsForTheirLoops) {
  struct Case {
    std::vector<int> cells;
    int loops;
    // The cells expected before the second clip begins. Loops do not simply multiply the cells:
    // with 2, the second pass shows just its first cell (0, 1, 2, 0), while 3 gives two full
    // passes.
    std::vector<int> shownBeforeNext;
  } cases[] = {
      {{0, 1, 2}, 1, {0, 1, 2}},
      {{0, 1, 2}, 2, {0, 1, 2, 0}},
      {{0, 1, 2}, 3, {0, 1, 2, 0, 1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.loops);
    auto go = SceneObject::Create("Sheet");
    auto* a = go->AddComponent<Mosk_QuadSpriteAnimations>();
    // The second clip's cell 9 occurs nowhere else and marks the place where the first clip ended.
    a->_Clips = {Clip(c.cells, c.loops), Clip({9}, 1)};
    a->_EndAnimAction = Mosk_SpriteAnimations::EAnimEndAction::DISABLE;
    backend.Frame(10);  // starts
    // The longest case shows six cells of 0.1 seconds each, so 1.5 seconds are ample.
    std::vector<int> shown = Shown(*a, backend, 1.5f);
    auto nine = std::find(shown.begin(), shown.end(), 9);
    ASSERT_NE(nine, shown.end());
    EXPECT_EQ(std::vector<int>(shown.begin(), nine), c.shownBeforeNext);
  }
}

TEST_F(EffectsTest, AOneCellClipHoldsForItsLoopsPlusOneFrameTimes) {
  auto go = SceneObject::Create("Sheet");
  auto* a = go->AddComponent<Mosk_QuadSpriteAnimations>();
  // A clip with a single cell has no cell change to show its loops, so they become time: (2 + 1) x
  // 0.1 = 0.3 seconds on cell 4 before 7 appears.
  a->_Clips = {Clip({4}, 2, 0.1f), Clip({7}, 1)};
  backend.Frame(10);
  // Taken after the starting frame. The loop below gives up after two seconds, so a clip that does
  // not move on fails the check and does not hang the test.
  const float started = engine::Time::time();
  while (a->_CurrentFrame == 4 && engine::Time::time() < started + 2) backend.Frame(10);
  // Each cell change comes with the first frame past its time: up to a frame late each of the three.
  EXPECT_GE(engine::Time::time() - started, 0.3f - 1e-4f);
  EXPECT_LE(engine::Time::time() - started, 0.3f + 3 * 0.0101f);
}

TEST_F(EffectsTest, EndActions) {
  struct Case {
    Mosk_SpriteAnimations::EAnimEndAction end;
    bool enabled, autoplay;
    int cell;
  } cases[] = {
      {Mosk_SpriteAnimations::EAnimEndAction::DISABLE, false, true, 3},
      {Mosk_SpriteAnimations::EAnimEndAction::NOTHING, true, false, 1},
  };
  for (const Case& c : cases) {
    auto go = SceneObject::Create("Sheet");
    auto* a = go->AddComponent<Mosk_QuadSpriteAnimations>();
    a->_Clips = {Clip({1, 2}, 1), Clip({3}, 1)};
    a->_EndAnimAction = c.end;
    backend.Frame(10);
    // Called just to let two seconds pass; the cells it lists are not needed here.
    Shown(*a, backend, 2);
    EXPECT_EQ(a->Enabled(), c.enabled);
    EXPECT_EQ(a->_Autoplay, c.autoplay);
    EXPECT_EQ(a->_CurrentFrame, c.cell);
  }
  // LOOP plays on from the first clip.
  auto go = SceneObject::Create("Sheet");
  auto* a = go->AddComponent<Mosk_QuadSpriteAnimations>();
  a->_Clips = {Clip({1, 2}, 1), Clip({3}, 1)};
  backend.Frame(10);
  // Seven cells of 0.1 seconds take about 0.7 seconds, so the list is long enough for the seven
  // entries compared below.
  const auto shown = Shown(*a, backend, 1.05f);
  EXPECT_EQ(std::vector<int>(shown.begin(), shown.begin() + 7), (std::vector<int>{1, 2, 3, 1, 2, 3, 1}));
}

TEST_F(EffectsTest, LoopDrawsStayInTheirBounds) {
  Mosk_SpriteAnimations::FrameClipData c;
  c._MinLoops = 2;
  c._MaxLoops = 5;
  std::set<int> seen;
  for (int i = 0; i < 400; ++i) seen.insert(Mosk_SpriteAnimations::DrawLoops(c));
  // The upper bound is left out: 2 to 5 gives 2, 3 or 4. The 400 draws are there so that each of
  // them turns up.
  EXPECT_EQ(seen, (std::set<int>{2, 3, 4}));
  c._MaxLoops = 2;
  // Equal bounds would be an empty range under that rule, but they give the bound itself.
  EXPECT_EQ(Mosk_SpriteAnimations::DrawLoops(c), 2);
}

TEST_F(EffectsTest, CellsSitOnTheGridFromTheBottomLeft) {
  auto go = SceneObject::Create("Sheet");
  auto* a = go->AddComponent<Mosk_QuadSpriteAnimations>();
  a->_FramesX = 4;
  a->_FramesY = 2;
  a->_Clips = {Clip({5}, 1)};
  backend.Frame(10);
  struct Case {
    int cell;
    engine::Vector2 offset;
  } cases[] = {{0, {0, 0}}, {3, {0.75f, 0}}, {5, {0.25f, 0.5f}}, {9, {0.25f, 0}}};
  for (const Case& c : cases) EXPECT_EQ(a->CellOffset(c.cell), c.offset) << c.cell;
  // Cell 5's corners, in the batcher's corner order.
  EXPECT_EQ(a->UV()[0], engine::Vector2(0.5f, 1));
  // The corners run top right, top left, bottom left, bottom right.
  EXPECT_EQ(a->UV()[1], engine::Vector2(0.25f, 1));
  EXPECT_EQ(a->UV()[2], engine::Vector2(0.25f, 0.5f));
  EXPECT_EQ(a->UV()[3], engine::Vector2(0.5f, 0.5f));
  // The same cell again leaves the coordinates alone.
  a->m_UV[0] = {42, 42};
  a->MoveTexture();
  // The planted values survive because the coordinates are worked out again only when the cell
  // changes.
  EXPECT_EQ(a->UV()[0], engine::Vector2(42, 42));
}

TEST_F(EffectsTest, AClipWithoutCellsDisablesAtStart) {
  auto go = SceneObject::Create("Sheet");
  auto* a = go->AddComponent<Mosk_SpriteAnimations>();
  // The first clip is fine and would play, so it is the empty one after it that is noticed at the
  // start. One clip without cells is enough to switch the whole animation off.
  a->_Clips = {Clip({1, 2}, 1), Clip({}, 1)};
  backend.Frame(10);
  EXPECT_FALSE(a->Enabled());
}

TEST_F(EffectsTest, TheMaterialVariantShiftsItsOwnMaterial) {
  // Both renderers start with this one material, so an offset written into it would move the two
  // of them together.
  auto shared = std::make_shared<engine::Material>("sheet", engine::Shader::Find("Sprites/Default"));
  auto make = [&](std::vector<int> cells) {
    auto go = SceneObject::Create("Sheet");
    auto* r = go->AddComponent<engine::SpriteRenderer>();
    r->SetSharedMaterial(shared);
    auto* a = go->AddComponent<Mosk_SpriteAnimations>();
    a->_FramesX = 2;
    a->_FramesY = 2;
    a->_Clips = {Clip(std::move(cells), 1)};
    return r;
  };
  auto* first = make({3});
  auto* second = make({0});
  backend.Frame(10);
  // Cell 3 of a 2 x 2 sheet is column 1 of row 1. By now sharedMaterial gives a material of the
  // renderer's own, which is why the two offsets can differ.
  EXPECT_EQ(engine::GetTextureOffset(*first->sharedMaterial(), "_MainTex"), engine::Vector2(0.5f, 0.5f));
  EXPECT_EQ(engine::GetTextureOffset(*second->sharedMaterial(), "_MainTex"), engine::Vector2(0, 0));
  // _MainTex_ST holds the tiling and offset of _MainTex; its absence shows that the common
  // material was not written to.
  EXPECT_FALSE(shared->HasProperty("_MainTex_ST"));
}

// ---------------------------------------------------------------- batching

struct BatchScene {
  // Batches are looked up by this material, so nodes made by one BatchScene end up together, and
  // two BatchScenes give two batches.
  std::shared_ptr<engine::Material> material;
  explicit BatchScene(const char* name) : material(std::make_shared<engine::Material>(name, engine::Shader::Find("Sprites/Default"))) {}
  DynamicBatchNode* Node(engine::Vector3 at, int order = 0, bool animated = true, int cell = 0,
                         engine::Transform* parent = nullptr) {
    auto go = SceneObject::Create("Quad", parent);
    go->SetActive(false);  // woken once set up, as a template is
    go->GetTransform().SetPosition(at);
    auto* r = go->AddComponent<engine::MeshRenderer>();
    r->SetSharedMaterial(material);
    if (animated) {
      // An animated node uses a 2 x 2 sheet and shows one fixed cell. A node without the animation
      // shows the whole texture.
      auto* a = go->AddComponent<Mosk_QuadSpriteAnimations>();
      a->_FramesX = a->_FramesY = 2;
      a->_Clips = {Clip({cell}, 1)};
      a->GenerateQuad();
    }
    auto* n = go->AddComponent<DynamicBatchNode>();
    n->_SortingOrder = order;
    // Waking the object comes last, when the material, the quad and the sorting order are all set,
    // because the node joins its batch when it is enabled.
    go->SetActive(true);
    return n;
  }
};

TEST_F(EffectsTest, NodesOfOneMaterialShareOneMesh) {
  // The camera looks straight down on the quads, which lie flat on the ground; without a camera
  // there would be no pass to count draws in.
  auto cam = SceneObject::Create("Camera");
  cam->GetTransform().SetPosition({0, 10, 0});
  cam->GetTransform().SetEulerAngles({90, 0, 0});
  cam->AddComponent<engine::Camera>()->orthographic = true;
  DynamicBatchManager* manager = DynamicBatchManager::Instance();
  BatchScene scene("Sparkle");
  // The orders 2, 7 and 9 differ on purpose: they share one batch, and only the first of them sets
  // its place in the queue, 4000 + 2.
  auto* a = scene.Node({0, 0, 0}, 2);
  auto* b = scene.Node({1, 0, 0}, 7);
  scene.Node({2, 0, 0}, 9);
  backend.Frame();
  ASSERT_EQ(manager->m_BatchDict.size(), 1u);
  DynamicBatchObject* batch = manager->m_BatchDict.begin()->second.Get();
  ASSERT_TRUE(batch);
  EXPECT_EQ(batch->Name(), "Sparkle");
  EXPECT_EQ(batch->_Material->renderQueue(), 4002);  // the first node's order
  // Four corners and six indices for each of the three quads.
  EXPECT_EQ(batch->m_Mesh->vertices().size(), 12u);
  EXPECT_EQ(batch->m_Mesh->triangles().size(), 18u);
  // The node's own renderer is switched off once the batch draws its quad; otherwise it would be
  // drawn twice.
  EXPECT_FALSE(a->Locate<engine::MeshRenderer>()->engine::Component::Enabled());
  // One draw for the three quads, none from their own renderers.
  ASSERT_FALSE(engine::RenderSystem::LastFrame().passes().empty());
  const auto& pass = engine::RenderSystem::LastFrame().passes()[0];
  ASSERT_EQ(pass.size(), 1u);
  EXPECT_EQ(pass.items()[0].state.source, batch->Locate<engine::MeshRenderer>());
  EXPECT_EQ(pass.items()[0].state.renderQueue, 4002);
  b->GetSceneObject().SetActive(false);
  backend.Frame();
  EXPECT_EQ(batch->vertices.size(), 12u);  // room kept
  // Two quads are left, at six indices each. The vertex array keeps its length, and the index list
  // alone decides what is drawn.
  EXPECT_EQ(batch->m_Mesh->triangles().size(), 12u);
  EXPECT_EQ(batch->m_BatchNodes.size(), 2u);
}

// A world held in a static (as a benchmark holds it) goes down at exit, after
// the statics made later than it. Its batch nodes are made with it but woken
// only afterwards, so the batch manager comes later than the world; disabled
// at exit, the nodes must still find the manager's signals.
[[noreturn]] void BatchWorldInAStaticThenExit() {
  struct World {
    // Declared first and so destroyed last: the root and the materials below go down while the
    // backend still exists.
    engine::HeadlessBackend backend;
    BatchScene sparkle{"Sparkle"}, smoke{"Smoke"};
    Ref<SceneObject> root;
    World() {
      backend.Init();
      auto cam = SceneObject::Create("Camera");
      cam->AddComponent<engine::Camera>()->orthographic = true;
      root = SceneObject::Create("Batched");
      // Node switches its own object on, but under an inactive root it stays asleep, so no node
      // can reach for the batch manager while the world is being built.
      root->SetActive(false);
      for (int i = 0; i < 4; ++i) {
        sparkle.Node({static_cast<float>(i), 0, 0}, i, true, 0, &root->GetTransform());
        smoke.Node({0, 0, static_cast<float>(i)}, i, false, 0, &root->GetTransform());
      }
      backend.Frame();
    }
  };
  // Statics are destroyed in the reverse order of their completion. The manager is first needed in
  // the next line, so it is completed after the world and destroyed before it.
  static World world;
  world.root->SetActive(true);
  world.backend.Frame();
  // One batch is expected for each material. If they are not there, the process leaves with code 3
  // and without running destructors, so a teardown that had nothing to do cannot pass for a good
  // one.
  if (DynamicBatchManager::Instance()->m_BatchDict.size() != 2) std::_Exit(3);
  // Unlike _Exit, this runs the destructors of the statics, which is the part under test.
  std::exit(0);
}

// Run in a fresh process, so the manager's statics are first made after the world.
TEST(DynamicBatchTeardown, AWorldInAStaticWithBatchNodesGoesDownAtExit) {
  // This style runs the test binary again for the child process and does not simply fork it, so no
  // manager made by an earlier test is inherited.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(BatchWorldInAStaticThenExit(), ::testing::ExitedWithCode(0), "");
}

TEST_F(EffectsTest, WhatSeparatesBatches) {
  DynamicBatchManager* manager = DynamicBatchManager::Instance();
  BatchScene sparkle("Sparkle"), smoke("Smoke");
  sparkle.Node({0, 0, 0}, 1);
  auto* other = sparkle.Node({1, 0, 0}, 5);
  // The layer is changed on the second node, so that the batch's layer 0 can be seen to come from
  // the first one.
  other->GetSceneObject().SetLayer(3);
  smoke.Node({0, 0, 0}, 1);
  backend.Frame();
  // A material makes a batch; another order or layer of the same material joins it.
  ASSERT_EQ(manager->m_BatchDict.size(), 2u);
  // The manager's table is keyed by the material, so each lookup finds the batch of that
  // material's nodes.
  EXPECT_EQ(manager->m_BatchDict[sparkle.material]->m_BatchNodes.size(), 2u);
  EXPECT_EQ(manager->m_BatchDict[sparkle.material]->GetSceneObject().Layer(), 0);
  EXPECT_EQ(manager->m_BatchDict[smoke.material]->m_BatchNodes.size(), 1u);
}

TEST_F(EffectsTest, QuadsLieFlatAtTheirOriginsWithTheirCells) {
  DynamicBatchManager::Instance();
  BatchScene scene("Sparkle");
  auto* n = scene.Node({3, 2, 5}, 0, true, 3);
  // Tilted on all three axes, so that a quad which followed the full rotation would leave the
  // ground.
  n->GetTransform().SetRotation(engine::Quaternion::Euler({30, 45, 10}));
  scene.Node({0, 0, 0}, 0, false);
  backend.Frame();
  DynamicBatchObject* batch = DynamicBatchManager::Instance()->m_BatchDict.begin()->second.Get();
  const auto& v = batch->m_Mesh->vertices();
  // This node came first, so its corners are vertices 0 to 3 and the second node's are 4 to 7.
  const auto& m = n->GetTransform().localToWorldMatrix();
  for (int k = 0; k < 4; ++k) {
    const engine::Vector3 c = DynamicBatchObject::m_Vertices[k];
    // All four corners keep the height of the origin, 2, whatever the tilt. Only x and z take the
    // rotation, from the matrix's first and third rows.
    EXPECT_NEAR(v[k].y, 2, 1e-5);
    EXPECT_NEAR(v[k].x, 3 + m.m[0][0] * c.x + m.m[0][1] * c.y, 1e-5);
    EXPECT_NEAR(v[k].z, 5 + m.m[2][0] * c.x + m.m[2][1] * c.y, 1e-5);
  }
  const auto& uv = batch->m_Mesh->uv();
  EXPECT_EQ(uv[0], engine::Vector2(1, 1));  // cell 3 of a 2 x 2 sheet
  EXPECT_EQ(uv[2], engine::Vector2(0.5f, 0.5f));
  // A node without an animation starts at the bottom left corner (0, 0), whereas the animated one
  // starts at the top right.
  EXPECT_EQ(uv[4], engine::Vector2(0, 0));  // not animated: the whole texture
  EXPECT_EQ(uv[6], engine::Vector2(1, 1));
}

TEST_F(EffectsTest, QueuedMaterialCopies) {
  DynamicBatchManager* manager = DynamicBatchManager::Instance();
  auto source = std::make_shared<engine::Material>("Glow", engine::Shader::Find("Sprites/Default"));
  auto first = manager->SetCustomQueue(source, 4100);
  // Copies are kept by source and queue number: asking again for 4100 returns the same material,
  // so users of one queue can still share a draw, while 4101 gets another copy.
  EXPECT_EQ(first, manager->SetCustomQueue(source, 4100));
  EXPECT_NE(first, manager->SetCustomQueue(source, 4101));
  EXPECT_NE(first, source);
  EXPECT_EQ(first->renderQueue(), 4100);
  EXPECT_EQ(manager->SetCustomQueue(nullptr, 4100), nullptr);
  auto go = SceneObject::Create("Queued");
  auto* r = go->AddComponent<engine::SpriteRenderer>();
  r->SetSharedMaterial(source);
  // The component uses 4500 when no other queue is set, and gives the renderer a copy.
  go->AddComponent<RenderQueue>();
  EXPECT_EQ(r->sharedMaterial()->renderQueue(), 4500);
  // -1 means that the material sets no queue of its own, so the source has not been touched.
  EXPECT_EQ(source->renderQueue(), -1);
}

// ---------------------------------------------------------------- scene effects

TEST_F(EffectsTest, TheMirrorCameraLooksUpFromBelowTheFloor) {
  auto camGo = SceneObject::Create("Main Camera");
  camGo->SetTag("MainCamera");
  // The camera stands 10 above the floor and 10 behind the origin, looking down at 45 degrees.
  // Mirrored in the plane y = 0 it stands at y = -10, with x and z unchanged.
  camGo->GetTransform().SetPosition({0, 10, -10});
  camGo->GetTransform().SetEulerAngles({45, 0, 0});
  camGo->AddComponent<engine::Camera>();
  auto* mirror = camGo->AddComponent<PlanarRefectionManager>();
  mirror->m_ReflectionPlane = SceneObject::Create("Floor")->Self();
  backend.Frame();
  mirror->RenderReflection();
  engine::Camera* reflect = mirror->m_ReflectionCamera.Get();
  ASSERT_TRUE(reflect);
  EXPECT_EQ(reflect->GetSceneObject().Name(), "ReflectCamera");
  // The mirror camera is kept disabled, so the frame loop does not draw it; it renders when
  // RenderReflection asks it to.
  EXPECT_FALSE(reflect->Enabled());
  const engine::Vector3 p = reflect->GetTransform().position();
  EXPECT_NEAR(p.x, 0, 1e-4);
  EXPECT_NEAR(p.y, -10, 1e-4);
  EXPECT_NEAR(p.z, -10, 1e-4);
  engine::Vector3 e = reflect->GetTransform().eulerAngles();
  // Brings an angle into the range from 0 to 360, since the same direction may be reported as -45
  // or 315: -45 + 720 = 675, which leaves 315.
  auto deg = [](float a) { return std::fmod(a + 720.0f, 360.0f); };
  EXPECT_NEAR(deg(e.x), 315, 0.01);  // -45
  EXPECT_NEAR(deg(e.y), 0, 0.01);
  EXPECT_NEAR(deg(e.z), 180, 0.01);
  EXPECT_NEAR(engine::ShaderGlobals::GetGlobalFloat("_reflectionFactor"), 0.5f, 1e-6);
  EXPECT_EQ(mirror->m_RenderTarget->depth(), 24);
}

TEST_F(EffectsTest, ShadowSettings) {
  auto light = SceneObject::Create("Light");
  auto* cam = light->AddComponent<engine::Camera>();
  // A flag is set beforehand so that the filter can be seen to add the depth flag and not to
  // overwrite the mode.
  cam->depthTextureMode = engine::DepthTextureMotionVectors;
  light->AddComponent<LightShadowMapFilter>();
  // Checked before any frame has run: the filter acts as soon as it is added.
  EXPECT_EQ(cam->depthTextureMode, engine::DepthTextureMotionVectors | engine::DepthTextureDepth);
  light->GetTransform().SetPosition({1, 8, -3});
  auto* update = light->AddComponent<ShadowMapArgumentUpdate>();
  update->depthCamera = cam->SelfRef<engine::Camera>();
  update->lightWorldPosTexture = std::make_shared<engine::RenderTexture>(16, 16);
  auto sprite = SceneObject::Create("Caster");
  auto* r = sprite->AddComponent<engine::SpriteRenderer>();
  sprite->AddComponent<shadowTest>();
  backend.Frame();
  EXPECT_TRUE(r->receiveShadows);
  EXPECT_EQ(r->shadowCastingMode, engine::ShadowCastingMode::On);
  EXPECT_EQ(engine::ShaderGlobals::GetGlobalTexture("_LightWorldPosTex"), update->lightWorldPosTexture);
  // The light's matrix takes a world point into camera space first and then projects it, so the
  // projection stands on the left.
  const engine::Matrix4x4 want = cam->projectionMatrix() * cam->worldToCameraMatrix();
  const engine::Matrix4x4 got = engine::ShaderGlobals::GetGlobalMatrix("_LightProjMatrix");
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(got.m[i][j], want.m[i][j], 1e-5);
}

// Rows painted in each column of a 4 x 64 picture (row 0 at the bottom).
std::vector<int> PaintedRows(RawImageWaterWave& w) {
  // Each column starts at the height, meaning nothing painted. The scan goes downward, so the last
  // match kept is the lowest painted row. The colour compared is opaque blue, the test's
  // defaultColor, packed with red in the lowest byte.
  std::vector<int> firstPainted(w.width(), w.height());
  for (int i = 0; i < w.width(); ++i)
    for (int j = w.height() - 1; j >= 0; --j)
      if (w.pixelsDrawArr[static_cast<std::size_t>(j) * w.width() + i] == 0xffff0000u) firstPainted[i] = j;
  return firstPainted;
}

TEST_F(EffectsTest, TheLiquidLevelPaintsAboveTheWave) {
  struct Case {
    const char* name;
    float height, amplitude;
    std::vector<int> firstPainted;  // per column; 64 paints nothing
  } cases[] = {
      {"flat half", 0.5f, 0, {32, 32, 32, 32}},
      {"full", 1.0f, 0, {64, 64, 64, 64}},
      {"above full", 1.3f, 0, {64, 64, 64, 64}},
      {"empty", 0.0f, 0, {0, 0, 0, 0}},
      {"below empty", -0.2f, 0, {0, 0, 0, 0}},
      // level = 0.5 + 0.25 sin(7 i / 4 + 0): 0.5, 0.746, 0.414, 0.286 of 64 rows
      {"wave", 0.5f, 0.25f, {32, 47, 26, 18}},
      {"mirrored", 0.5f, -0.25f, {32, 16, 37, 45}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto go = SceneObject::Create("Wave");
    auto* w = go->AddComponent<RawImageWaterWave>();
    // Disabled, so that the picture is painted by the one direct Wave call and not by frames as
    // well.
    w->SetEnabled(false);
    w->heightPercent = c.height;
    w->waveHeightParame = c.amplitude;
    w->defaultColor = {0, 0, 1, 1};
    std::vector<std::uint8_t> green(4 * 64 * 4);
    // Four bytes to a pixel: the second is green and the fourth is alpha, which makes the picture
    // opaque green.
    for (std::size_t i = 0; i < green.size(); i += 4) green[i + 1] = green[i + 3] = 255;
    w->UsePicture(4, 64, green);
    w->Wave(0);
    EXPECT_EQ(PaintedRows(*w), c.firstPainted);
    EXPECT_EQ(w->showTexture->pixelsVersion(), 1u);
    // This is the first pixel of the top row, which the "empty" case paints over. It is still
    // green in the base array, so painting works on a separate array and each wave can start from
    // the authored picture.
    EXPECT_EQ(w->pixelsBaseArr[63 * 4], 0xff00ff00u);  // the picture as authored stays
  }
}

TEST_F(EffectsTest, TheLevelMovesAndItsAmplitudeChanges) {
  auto go = SceneObject::Create("Wave");
  auto* w = go->AddComponent<RawImageWaterWave>();
  std::vector<std::uint8_t> green(8 * 32 * 4, 255);
  w->UsePicture(8, 32, green);
  // Draws a new target amplitude and the time to reach it, between 2 and 5 seconds.
  w->ChangeWave();
  EXPECT_GE(w->duaTime, 2);
  EXPECT_LE(w->duaTime, 5);
  const float before = w->waveHeightParame;
  Frames(60, 50);  // three seconds
  EXPECT_NE(w->waveHeightParame, before);
  // The amplitude may be negative, so code that uses it must not take it for a plain height.
  EXPECT_GE(w->waveHeightParame, -0.52f);
  EXPECT_LE(w->waveHeightParame, 0.3f);
  // 60 frames have run, so the picture is painted and uploaded nearly every frame, not only when
  // the amplitude gets a new target.
  EXPECT_GT(w->showTexture->pixelsVersion(), 50u);
}

}  // namespace
