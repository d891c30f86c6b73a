#pragma once
// Scene-component singletons. Instance finds an active component of the type
// in the loaded scenes, or creates a scene object named after the type that
// carries one. The stored instance is a weak handle: once its component or
// object is destroyed it reads as absent, and the next Instance finds or
// creates another.
//
//   class RoutineRunner : public SingletonBehaviour<RoutineRunner> { ... };
//
// SingletonBehaviour<T> marks its object persistent across scene loads;
// SingletonBehaviourDestroy<T> leaves it in its scene, so it dies with it.
// A subclass that overrides OnQuit calls the base's first.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "framework/core/TypeName.h"

namespace ZVK::detail {

template <class T>
engine::Ref<T>& SingletonSlot() {
  static engine::Ref<T> slot;
  return slot;
}

// A new scene object named after T with a T on it, when none is stored.
template <class T>
T* CreateSingleton() {
  engine::Ref<T>& slot = SingletonSlot<T>();
  if (!slot) {
    engine::Ref<engine::SceneObject> go = engine::SceneObject::Create(ShortTypeName<T>());
    if (go) slot = engine::Ref<T>(go->template AddComponent<T>());
  }
  return slot.Get();
}

template <class T>
T* FindOrCreateSingleton() {
  engine::Ref<T>& slot = SingletonSlot<T>();
  if (!slot) slot = engine::Ref<T>(engine::FindInScenes<T>());
  return CreateSingleton<T>();
}

}  // namespace ZVK::detail

template <class T>
class SingletonBehaviour : public engine::Component {
 public:
  // The stored instance, found or created when absent. Null only when the
  // engine could not make one.
  static T* Instance() {
    if (T* t = ZVK::detail::SingletonSlot<T>().Get()) return t;
    T* t = ZVK::detail::FindOrCreateSingleton<T>();
    if (t) {
      engine::SceneObject& go = t->GetSceneObject();
      if (go.GetTransform().Parent() == nullptr) engine::KeepAcrossScenes(go);
    }
    return t;
  }

  // A new scene object named after T with a T on it, when none is stored.
  static T* CreateInstance() { return ZVK::detail::CreateSingleton<T>(); }

  // Whether a live instance is stored; finds and creates nothing.
  static bool HasInstance() { return static_cast<bool>(ZVK::detail::SingletonSlot<T>()); }

 protected:
  SingletonBehaviour() = default;

  void OnQuit() override {
    engine::Ref<T>& slot = ZVK::detail::SingletonSlot<T>();
    if (T* t = slot.Get()) engine::Destroy(static_cast<engine::Component&>(*t));
    slot.Reset();
  }
};

template <class T>
class SingletonBehaviourDestroy : public engine::Component {
 public:
  static T* Instance() {
    if (T* t = ZVK::detail::SingletonSlot<T>().Get()) return t;
    return ZVK::detail::FindOrCreateSingleton<T>();
  }

  static T* CreateInstance() { return ZVK::detail::CreateSingleton<T>(); }

  static bool HasInstance() { return static_cast<bool>(ZVK::detail::SingletonSlot<T>()); }

 protected:
  SingletonBehaviourDestroy() = default;
};
