#pragma once
// Re-broadcasts four engine callbacks (every frame, late frame, application
// pause and resume, application quit) as signals any code can subscribe to.
#include "engine/core/Signal.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace ZVK {

class BehaviourCallbackHooks : public engine::Component {
 public:
  using Event = engine::Signal<>;
  using BoolEvent = engine::Signal<bool>;  // its own small event type: the pause flag

  // Creates the persistent object on first use.
  static BehaviourCallbackHooks* Instance();
  static Event& UpdateEvent() { return Instance()->updateEvent; }
  static Event& LateFrameEvent() { return Instance()->lateFrameEvent; }
  static BoolEvent& PauseEvent() { return Instance()->onPauseEvent; }
  static Event& QuitEvent() { return Instance()->onQuitEvent; }

  Event updateEvent;
  Event lateFrameEvent;
  BoolEvent onPauseEvent;
  Event onQuitEvent;

  void Update() override { updateEvent.Emit(); }
  void LateUpdate() override { lateFrameEvent.Emit(); }
  void OnPause(bool paused) override { onPauseEvent.Emit(paused); }
  void OnQuit() override { onQuitEvent.Emit(); }

 private:
  static engine::Ref<BehaviourCallbackHooks>& s_Instance();
};

}  // namespace ZVK
