/*
 * Runs a list of steps as a small state machine: Start or ResetSequence schedules step 0, one
 * shared clock calls ExecuteAction once the delay has passed, and ExecuteAction performs the step,
 * moves m_nActionIndex and schedules the next. Each sequencer has a single pending step, so the
 * clock lists it at most once. The enabled state doubles as the running mark: ExecuteAction sets
 * it, and the finish, a failed chance and Stop clear it.
 */
#include "mapitems/effects/MoskSequencer.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <random>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/device/Log.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/Object.h"
#include "engine/widgets/Animator.h"
#include "framework/core/TypeName.h"
#include "mapitems/effects/AnimatorParameters.h"
#include "platform/audio/WAudioManager.h"

using engine::Ref;
using engine::SceneObject;
using Action = MoskSequencer::FxSequencerActions;

namespace {
// The order must match the values of FxSequencerActions, because ParseAction casts the index it
// finds: ObjectActivation sits at index 3 and has value 3. The length also bounds the numbers
// ReadFields accepts.
constexpr std::array<std::string_view, 18> kActionNames = {
    "ParticleSystemEmit", "ParticleSystemPlay", "AudioPlay",          "ObjectActivation",  "SendMessage",
    "SetParent",          "PlayAnimation",      "SetAnimatorState",   "ParticleSystemStop", "SetRotation",
    "EnableScript",       "SetAnimatorTrigger", "SetAnimatorBool",    "ProceedWithChance", "EnableAnimator",
    "Audio_PostEvent",    "Audio_SetSwitch",    "Audio_StopEvent"};

int DrawPercent() {
  if (MoskSequencer::percentDraw.IsSet()) return MoskSequencer::percentDraw();
  static std::mt19937 rng{std::random_device{}()};
  return std::uniform_int_distribution<int>(0, 99)(rng);
}

// The component of `typeName` (short class name) on a node.
engine::Component* ComponentByName(SceneObject* node, const std::string& typeName) {
  if (!node) return nullptr;
  for (auto& c : node->Components()) {
    engine::Component& comp = *c;
    // With an empty typeName the first component not destroyed matches, whatever its class.
    if (!comp.IsDestroyed() && (typeName.empty() || ZVK::ShortTypeName(typeid(comp)) == typeName)) return &comp;
  }
  return nullptr;
}
}  // namespace

// Pending steps of every sequencer, fired on the frame clock after the updates.
struct SequencerClock {
  std::vector<Ref<MoskSequencer>> waiting;
  bool installed = false;

  static SequencerClock& Get() {
    static SequencerClock c;
    if (!c.installed) {
      c.installed = true;
      engine::Runtime::AddPhaseHook(engine::FramePhase::Routines, [] { Get().Tick(); });
      engine::Runtime::AddResetHook([] { Get().waiting.clear(); });
    }
    return c;
  }

  void Add(MoskSequencer& s) {
    // The flag mirrors membership in the list, so a sequencer that schedules again during Tick
    // keeps its one entry.
    if (s.waitingListed_) return;
    s.waitingListed_ = true;
    waiting.push_back(Ref<MoskSequencer>(&s));
  }

  void Tick() {
    const double now = engine::Time::timeAsDouble();
    const std::int64_t frame = engine::Time::frameCount();
    // Index loop: a step may schedule others, which join the end of the list.
    for (std::size_t i = 0; i < waiting.size(); ++i) {
      MoskSequencer* s = waiting[i].Get();
      // Both limits must pass: a step scheduled in frame 10 with delay 0 fires in frame 11 at the
      // earliest. A cancelled step is still listed but passed over here.
      if (!s || !s->pending_ || frame <= s->pendingFrame_ || now < s->pendingAt_) continue;
      // Cleared before the call, because ExecuteAction may schedule the next step and set it
      // again.
      s->pending_ = false;
      s->ExecuteAction();
    }
    // Entries are removed only after the loop, which keeps its indexes valid. Clearing the listed
    // flag lets a later Schedule add the sequencer again.
    std::erase_if(waiting, [](const Ref<MoskSequencer>& r) {
      MoskSequencer* s = r.Get();
      if (s && !s->pending_) s->waitingListed_ = false;
      return !s || !s->pending_;
    });
  }
};

bool MoskSequencer::ParseAction(std::string_view name, FxSequencerActions& out) {
  for (std::size_t i = 0; i < kActionNames.size(); ++i)
    if (kActionNames[i] == name) {
      out = static_cast<FxSequencerActions>(i);
      return true;
    }
  return false;
}

MoskSequencer::ActionData MoskSequencer::ActionData::CopyOf(const ActionData& source) {
  ActionData a = source;
  a.animatorTrigger = ActionData{}.animatorTrigger;
  a.rotation = ActionData{}.rotation;
  a.script = {};
  a.messageParameters.assign(source.messageParameters.begin(), source.messageParameters.end());
  return a;
}

// There is one pending slot: a second call overwrites the time and frame of the first. A negative
// delay counts as 0.
void MoskSequencer::Schedule(float seconds) {
  pending_ = true;
  pendingAt_ = engine::Time::timeAsDouble() + std::max(0.0f, seconds);
  pendingFrame_ = engine::Time::frameCount();  // fires in a later frame, never within this one
  SequencerClock::Get().Add(*this);
}

// Even a first step of delay 0 goes through the clock, so no step runs inside Start itself.
void MoskSequencer::Start() {
  if (playOnAwake && !actions.empty()) Schedule(actions[0].time);
}

// Runs from the current index until a step has to wait, the list ends or something stops it. With
// delays 0, 0 and 0.5 and no loops, one call performs the first two steps and schedules the third
// half a second later.
void MoskSequencer::ExecuteAction() {
  // Each turn of this loop is one run of a step; steps of delay 0 follow in the same call.
  for (;;) {
    if (m_Stopped) return;
    if (m_nActionIndex < 0 || m_nActionIndex >= static_cast<std::int32_t>(actions.size())) {
      engine::Log(engine::LogLevel::Error, "Sequencer.ActionIndex out of range. (" + std::to_string(m_nActionIndex) +
                                               ") " + GetSceneObject().Name());
      return;
    }
    SetEnabled(true);
    const std::int32_t index = m_nActionIndex;
    if (!Perform(actions[index])) return;
    if (m_Stopped) return;  // the step stopped its own sequence (a message)
    // A step can reset its own sequence through SendMessage: the sequencer is enabled while it
    // runs, so ResetSequence only raises the flag and the rewind happens here, before the loop
    // count and index are touched.
    if (m_ResetSequence) {
      m_nActionIndex = 0;
      m_ResetSequence = false;
      CancelPending();
      if (!actions.empty()) Schedule(actions[0].time);
      EventSequenceLaunched.Emit();
      return;
    }
    // loops counts the extra runs: 2 gives three runs, at 2, 1 and 0, and the index moves on after
    // the last. Until then the same step is also the next one, with its own delay.
    ActionData& done = actions[index];
    const bool endless = done.loops < 0;
    // A negative count stays negative (lowering it would run off the end of the integer).
    if (done.loops > 0)
      --done.loops;
    else if (done.loops == 0)
      ++m_nActionIndex;
    if (m_nActionIndex < static_cast<std::int32_t>(actions.size())) {
      CancelPending();
      const ActionData& next = actions[m_nActionIndex];
      if (next.time != 0) {
        Schedule(next.time);
        return;
      }
      if (endless && m_nActionIndex == index) {
        Schedule(0);  // the next frame: an endless step of delay 0 must not spin here
        return;
      }
      continue;
    }
    EventSequenceFinished.Emit();
    SetEnabled(false);
    return;
  }
}

// A missing target, particle system or component makes the step do nothing and still return true,
// so the sequence goes on.
bool MoskSequencer::Perform(ActionData& a) {
  SceneObject* target = a.targetObject.Get();
  switch (a.actionType) {
    case Action::ParticleSystemEmit:
      if (auto* ps = a.particleSystem.Get()) ps->Emit(a.particlesToEmit);
      break;
    case Action::ParticleSystemPlay:
      if (auto* ps = a.particleSystem.Get()) ps->Play();
      break;
    case Action::ParticleSystemStop:
      if (auto* ps = a.particleSystem.Get()) ps->Stop();
      break;
    case Action::AudioPlay:
      break;
    case Action::ObjectActivation:
      if (!target) break;
      // 3 destroys, 0 activates, 1 deactivates, and any other value flips the object's own active
      // state.
      if (a.activationType == 3)
        engine::Destroy(*target);
      else if (a.activationType == 0)
        target->SetActive(true);
      else if (a.activationType == 1)
        target->SetActive(false);
      else
        target->SetActive(!target->ActiveSelf());
      break;
    case Action::SendMessage: {
      // The tag is looked up at each run and replaces the stored target; when no active object
      // carries it, the target becomes empty and the message is dropped.
      if (a.messageTargetReference && !a.messageTargetTag.empty()) {
        SceneObject* found = FindActiveWithTag(a.messageTargetTag);
        a.targetObject = found ? found->Self() : Ref<SceneObject>();
        target = found;
      }
      if (!target) break;
      // The message views the step's own name and parameter list, so a receiver that needs them
      // after the call must copy them. No parameters leave args at None, one travels in value, two
      // or more in values.
      FxMessage m;
      m.name = a.message;
      if (a.messageParameters.size() == 1) {
        m.args = FxMessage::Args::Float;
        m.value = a.messageParameters[0];
      } else if (a.messageParameters.size() > 1) {
        m.args = FxMessage::Args::Floats;
        m.values = a.messageParameters;
      }
      SendFxMessage(*target, m);
      break;
    }
    case Action::SetParent:
      if (target) target->GetTransform().SetParent(a.newParent ? &a.newParent->GetTransform() : nullptr);
      break;
    case Action::PlayAnimation:
    case Action::SetAnimatorState:
      // Our animator plays states at once; a cross-fade time is not blended.
      if (target)
        if (auto* anim = target->Locate<engine::Animator>()) {
          // An empty name falls back to the animator's default state for PlayAnimation only.
          const std::string& name = a.actionType == Action::PlayAnimation ? a.animationName : a.animatorState;
          anim->Play(name.empty() && a.actionType == Action::PlayAnimation ? anim->defaultState : name);
        }
      break;
    case Action::SetRotation:
      if (target) target->GetTransform().SetLocalEulerAngles(a.rotation);
      break;
    case Action::EnableScript:
      if (auto* c = a.script.Get()) c->SetEnabled(a.activationType == 0 ? true : a.activationType == 1 ? false : !c->Enabled());
      break;
    case Action::SetAnimatorTrigger:
      if (target)
        if (auto* p = target->Locate<AnimatorParameters>()) p->SetTrigger(a.animatorTrigger);
      break;
    case Action::SetAnimatorBool:
      if (target)
        if (auto* p = target->Locate<AnimatorParameters>()) p->SetBool(a.animatorTrigger, a.animatorBool != 0);
      break;
    case Action::ProceedWithChance:
      // The sequence goes on when the draw is no higher than the probability: with draws of 0 to
      // 99, a value of 99 or more always proceeds and a negative one never does. A failed draw
      // leaves the index where it is and raises no finished event.
      if (a.proceedProbability >= DrawPercent()) break;
      CancelPending();
      SetEnabled(false);
      return false;
    case Action::EnableAnimator:
      if (target)
        if (auto* anim = target->Locate<engine::Animator>()) anim->SetEnabled(a.animatorBool != 0);
      break;
    case Action::Audio_PostEvent:
      if (target) WAudioManager::Instance().PostEvent(a.targetObject, a.audioID, a.isCache, false);
      break;
    case Action::Audio_SetSwitch:
      if (target) {
        WAudioManager::Instance().SetSwitch(a.targetObject, a.audioID);
      } else if (!a.messageTargetTag.empty()) {
        if (SceneObject* tagged = FindActiveWithTag(a.messageTargetTag))
          WAudioManager::Instance().SetSwitch(tagged->Self(), a.audioID);
      }
      break;
    case Action::Audio_StopEvent:
      if (target) WAudioManager::Instance().Stop(a.targetObject, a.audioID, 0, FadeCurve::Linear);
      break;
  }
  return true;
}

void MoskSequencer::ResetSequence() {
  // A stopped sequencer ignores resets until m_Stopped is cleared from outside, as
  // EffectPlayer::Restart does.
  if (m_Stopped) return;
  if (Enabled() || pending_) {
    CancelPending();
    m_ResetSequence = true;
    return;
  }
  m_nActionIndex = 0;
  if (!actions.empty()) Schedule(actions[0].time);
  EventSequenceLaunched.Emit();
}

void MoskSequencer::Stop() {
  CancelPending();
  SetEnabled(false);
  // Outlasts the call, as no method of this class clears it. When a step's message leads here,
  // ExecuteAction sees the flag after Perform and leaves.
  m_Stopped = true;
}

void MoskSequencer::EvBtnNextPressed() {
  if (!ignoreExitEvent) Stop();
}

void MoskSequencer::OnFxMessage(const FxMessage& m) {
  if (m.name == "ResetSequence")
    ResetSequence();
  else if (m.name == "Stop")
    Stop();
  else if (m.name == "EvBtnNextPressed")
    EvBtnNextPressed();
}

void MoskSequencer::ReadFields(const engine::FieldReader& f) {
  ignoreExitEvent = f.GetBool("ignoreExitEvent", ignoreExitEvent);
  playOnAwake = f.GetBool("playOnAwake", playOnAwake);
  // Without an actions key the present list stays; with one it is replaced whole.
  if (!f.Has("actions")) return;
  actions.clear();
  for (const engine::FieldReader& r : f.Children("actions")) {
    ActionData a;
    // The type may be a name or a number; when it is absent or of another kind, the step keeps the
    // default ParticleSystemEmit.
    const auto& type = r.Json().contains("actionType") ? r.Json()["actionType"] : nlohmann::json();
    if (type.is_string()) {
      if (!ParseAction(type.get<std::string>(), a.actionType)) {
        engine::Log(engine::LogLevel::Warning, f.Context() + ": unknown sequencer action \"" +
                                                   type.get<std::string>() + "\"; the step does nothing");
        a.actionType = Action::AudioPlay;  // the one step that does nothing
      }
    } else if (type.is_number_integer()) {
      const int v = type.get<int>();
      if (v < 0 || v >= static_cast<int>(kActionNames.size())) {
        engine::Log(engine::LogLevel::Warning, f.Context() + ": sequencer action " + std::to_string(v) +
                                                   " is unknown; the step does nothing");
        a.actionType = Action::AudioPlay;
      } else {
        a.actionType = static_cast<Action>(v);
      }
    }
    a.activationType = r.GetInt("activationType", a.activationType);
    a.animationCrossFadeTime = r.GetFloat("animationCrossFadeTime", a.animationCrossFadeTime);
    a.animationName = r.GetString("animationName", a.animationName);
    a.animatorBool = r.GetInt("animatorBool", a.animatorBool);
    a.animatorState = r.GetString("animatorState", a.animatorState);
    a.animatorTrigger = r.GetString("animatorTrigger", a.animatorTrigger);
    a.audioID = r.GetInt("audioID", a.audioID);
    a.isCache = r.GetBool("isCache", a.isCache);
    if (r.Has("targetObject"))
      if (SceneObject* n = r.GetNode("targetObject")) a.targetObject = n->Self();
    a.loops = r.GetInt("loops", a.loops);
    a.message = r.GetString("message", a.message);
    a.hasMessageParameters = r.Has("messageParameters");
    a.messageParameters = r.GetFloatList("messageParameters");
    a.messageTargetReference = r.GetBool("messageTargetReference", a.messageTargetReference);
    a.messageTargetTag = r.GetString("messageTargetTag", a.messageTargetTag);
    if (r.Has("newParent"))
      if (SceneObject* n = r.GetNode("newParent")) a.newParent = n->Self();
    a.particlesToEmit = r.GetInt("particlesToEmit", a.particlesToEmit);
    if (r.Has("particleSystem"))
      if (auto* ps = r.Locate<engine::ParticleSystem>("particleSystem")) a.particleSystem = ps->SelfRef<engine::ParticleSystem>();
    a.proceedProbability = r.GetInt("proceedProbability", a.proceedProbability);
    a.rotation = r.GetVector3("rotation", a.rotation);
    if (r.Has("script"))
      if (auto* c = ComponentByName(r.GetNode("script"), r.GetString("scriptType"))) a.script = c->SelfRef();
    a.time = std::max(0.0f, r.GetFloat("time", a.time));
    actions.push_back(std::move(a));
  }
}
