#pragma once
// Timed routines: the global host RoutineRunner, the common routine shapes
// started on any host (BehaviourExtensions), and two small host components.
// A routine hosted on a component ends when the host is destroyed or its
// object deactivated. An absent action or predicate starts nothing.
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "framework/core/SingletonBehaviour.h"

namespace ZVK {

using Action = std::function<void()>;
using Predicate = std::function<bool()>;

// The persistent host of routines that belong to no scene object. Its
// routines survive scene changes and restarts. All operations do nothing
// (and return an empty handle) when the application is not playing.
class RoutineRunner : public SingletonBehaviour<RoutineRunner> {
 public:
  static engine::RoutineHandle Run(engine::Routine routine);
  static void Stop(engine::RoutineHandle handle);
  static engine::RoutineHandle Delay(float time, Action action);
  // At the end of the current frame.
  static engine::RoutineHandle DelayOneFrame(Action action);
};

class BehaviourExtensions {
 public:
  // time <= 0: the action runs at once and nothing starts.
  static engine::RoutineHandle Delay(engine::Component* host, float time, Action action);
  // After a random time in [time1, time2].
  static engine::RoutineHandle Delay(engine::Component* host, float time1, float time2, Action action);
  // Every `time` seconds until func returns true.
  static engine::RoutineHandle Loop(engine::Component* host, float time, Predicate func);
  // With runImeadiately func runs once at once; true there starts nothing.
  static engine::RoutineHandle Loop(engine::Component* host, float time, bool runImeadiately, Predicate func);
  // A new random wait in [time1, time2] before every call.
  static engine::RoutineHandle Loop(engine::Component* host, float time1, float time2, Predicate func);
  // Every `time` seconds, until stopped.
  static engine::RoutineHandle Loop(engine::Component* host, float time, Action action);
  // Once per frame from the next frame on, until func returns true.
  static engine::RoutineHandle Frame(engine::Component* host, Predicate func);
  // Once per frame from the next frame on, until stopped.
  static engine::RoutineHandle Frame(engine::Component* host, Action action);
  // Once, at the end of the current frame.
  static engine::RoutineHandle EndOfFrame(engine::Component* host, Action action);

  // A lambda picks its shape by what it returns: bool is a predicate (the
  // routine ends on true), void an action.
  template <class F>
    requires std::is_same_v<std::invoke_result_t<F>, bool>
  static engine::RoutineHandle Loop(engine::Component* host, float time, F&& f) {
    return Loop(host, time, Predicate(std::forward<F>(f)));
  }
  template <class F>
    requires std::is_void_v<std::invoke_result_t<F>>
  static engine::RoutineHandle Loop(engine::Component* host, float time, F&& f) {
    return Loop(host, time, Action(std::forward<F>(f)));
  }
  template <class F>
    requires std::is_same_v<std::invoke_result_t<F>, bool>
  static engine::RoutineHandle Frame(engine::Component* host, F&& f) {
    return Frame(host, Predicate(std::forward<F>(f)));
  }
  template <class F>
    requires std::is_void_v<std::invoke_result_t<F>>
  static engine::RoutineHandle Frame(engine::Component* host, F&& f) {
    return Frame(host, Action(std::forward<F>(f)));
  }

  // At once, for every component T on the host's object and its active
  // descendants, in hierarchy order. No routine.
  template <class T, class F>
  static void MapAllComponent(engine::Component* host, F&& action) {
    if (host == nullptr) return;
    for (T* t : host->GetSceneObject().LocateAllInTree<T>(false)) action(t);
  }
};

// Hosts a delayed action on an object of its own.
class DelayAction : public engine::Component {
 public:
  engine::RoutineHandle Run(float time, Action action);
  // Adds a DelayAction to the target unless it has one and starts the delay on it.
  static DelayAction* Run(engine::SceneObject& target, float time, Action action);
};

// An empty component: an object carries one so routines can be hosted on it.
class RoutineHolder : public engine::Component {};

}  // namespace ZVK
