#pragma once
// Plays an effect's steps one after another, each after its own delay on the
// frame clock: particles, activation, messages, parenting, rotation,
// animations and animator parameters, components, a random end and sounds.
// Steps of delay 0 run in the same call, one after another (a loop, not
// recursion); a step that repeats without end waits a frame between its runs,
// so a template can never hang the frame. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Hook.h"
#include "engine/core/Signal.h"
#include "engine/math/Vector3.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "mapitems/effects/FxMessage.h"

class MoskSequencer : public engine::Component, public FxMessageReceiver {
 public:
  enum class FxSequencerActions : std::int32_t {
    ParticleSystemEmit = 0,
    ParticleSystemPlay = 1,
    AudioPlay = 2,
    ObjectActivation = 3,
    SendMessage = 4,
    SetParent = 5,
    PlayAnimation = 6,
    SetAnimatorState = 7,
    ParticleSystemStop = 8,
    SetRotation = 9,
    EnableScript = 10,
    SetAnimatorTrigger = 11,
    SetAnimatorBool = 12,
    ProceedWithChance = 13,
    EnableAnimator = 14,
    Audio_PostEvent = 15,
    Audio_SetSwitch = 16,
    Audio_StopEvent = 17,
  };
  // "ObjectActivation" ... by name; false for an unknown one.
  static bool ParseAction(std::string_view name, FxSequencerActions& out);

  struct ActionData {
    FxSequencerActions actionType = FxSequencerActions::ParticleSystemEmit;
    std::int32_t activationType = 0;
    float animationCrossFadeTime = 0;
    std::string animationName;
    std::int32_t animatorBool = 1;
    std::string animatorState;
    std::string animatorTrigger;
    std::int32_t audioID = 0;
    bool isCache = true;
    engine::Ref<engine::SceneObject> targetObject;
    std::int32_t loops = 0;
    std::string message;
    std::vector<float> messageParameters;
    bool hasMessageParameters = true;  // false: the template gave no parameter list at all
    bool messageTargetReference = false;
    std::string messageTargetTag;
    engine::Ref<engine::SceneObject> newParent;
    std::int32_t particlesToEmit = 0;
    engine::Ref<engine::ParticleSystem> particleSystem;
    std::int32_t proceedProbability = 0;
    engine::Vector3 rotation{0, 0, 0};
    engine::Ref<engine::Component> script;
    float time = 0;

    ActionData() = default;
    // A copy of `source` without its trigger name, rotation and component, which keep their defaults.
    static ActionData CopyOf(const ActionData& source);
  };

  std::vector<ActionData> actions;
  bool ignoreExitEvent = false;
  bool playOnAwake = true;
  std::int32_t m_nActionIndex = 0;
  bool m_ResetSequence = false;
  bool m_Stopped = false;

  // Listeners take no arguments; the ids disconnect them.
  engine::Signal<>::Id SubscribeFinished(std::function<void()> fn) { return EventSequenceFinished.Connect(std::move(fn)); }
  void UnsubscribeFinished(engine::Signal<>::Id id) { EventSequenceFinished.Disconnect(id); }
  engine::Signal<>::Id SubscribeLaunched(std::function<void()> fn) { return EventSequenceLaunched.Connect(std::move(fn)); }
  void UnsubscribeLaunched(engine::Signal<>::Id id) { EventSequenceLaunched.Disconnect(id); }

  void ExecuteAction();
  void ResetSequence();
  void Stop();
  void EvBtnNextPressed();
  // Whether a step waits on the frame clock.
  bool HasPendingStep() const { return pending_; }

  void Start() override;
  void ReadFields(const engine::FieldReader& fields) override;
  // "ResetSequence", "Stop" and "EvBtnNextPressed" as messages.
  void OnFxMessage(const FxMessage& message) override;

  // The draw of ProceedWithChance, 0..99; tests install their own.
  static inline engine::Hook<int()> percentDraw{engine::Need::optional, "MoskSequencer::percentDraw"};

 private:
  friend struct SequencerClock;
  // False when the step ends the call (a failed chance).
  bool Perform(ActionData& a);
  void Schedule(float seconds);
  void CancelPending() { pending_ = false; }

  engine::Signal<> EventSequenceFinished;
  engine::Signal<> EventSequenceLaunched;
  bool pending_ = false;
  bool waitingListed_ = false;
  double pendingAt_ = 0;
  std::int64_t pendingFrame_ = 0;
};
