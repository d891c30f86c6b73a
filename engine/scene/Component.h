#pragma once
// Behaviour attached to a scene object. Lifecycle, as the runtime calls it:
//   Awake, OnEnable  - at once when added to an object active in the hierarchy,
//                      or when the object first becomes active (Awake once);
//   Start            - once, in the frame's start phase before the first Update;
//   FixedUpdate, Update, LateUpdate - every frame while enabled and active;
//   OnDisable        - when disabled, deactivated or destroyed (after OnEnable);
//   OnDestroy        - when destroyed, if it was awoken;
//   OnPause, OnFocus, OnQuit - application events, to every live component.
// Hooks that a type does not override cost nothing per frame.
#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <type_traits>

#include "engine/routine/Routine.h"
#include "engine/scene/ObjectBase.h"
#include "engine/scene/Ref.h"

namespace engine {

class SceneObject;
class Transform;
class FieldReader;

namespace detail {
enum HookBits : std::uint8_t { kHookUpdate = 1, kHookLateUpdate = 2, kHookFixedUpdate = 4 };
template <class T>
constexpr std::uint8_t HooksOf();
class World;
}  // namespace detail

class Component : public Object, public RoutineHost {
 public:
  ~Component() override;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnPause(bool paused) {}
  virtual void OnFocus(bool focused) {}
  virtual void OnQuit() {}

  // Fields of a template or scene file (see FieldReader). Called after every
  // node of the file exists and before Awake.
  virtual void ReadFields(const FieldReader& fields) {}

  SceneObject& GetSceneObject() const { return *owner_; }
  Transform& GetTransform() const;
  const std::string& Name() const;  // the object's name

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and the object active in the hierarchy.
  bool IsActiveAndEnabled() const;
  bool IsDestroyed() const { return destroyed_ || !IsAlive(); }
  bool HasStarted() const { return started_; }

  // Runs the routine at once up to its first wait; it ends when this component
  // is destroyed or its object deactivated (not when it is only disabled).
  // Refused (logged, empty handle) while the object is inactive.
  RoutineHandle StartRoutine(Routine routine);
  using RoutineHost::StopAllRoutines;
  using RoutineHost::StopRoutine;

  // Components come from size-class slabs, so that components made one after
  // another lie side by side in memory and the per-frame lists walk it in order.
  // Main thread only, like the rest of the scene.
  static void* operator new(std::size_t size);
  static void* operator new(std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
  static void operator delete(void* p, std::size_t size) noexcept;
  static void operator delete(void* p, std::size_t size, std::align_val_t align) noexcept {
    ::operator delete(p, align);
  }

  template <class T = Component>
  Ref<T> SelfRef() {
    if constexpr (std::is_same_v<T, Component>)
      return Ref<T>(this);
    else
      return Ref<T>(dynamic_cast<T*>(this));
  }

  // Shortcuts to the object's components.
  template <class T>
  T* Locate() const;
  template <class T>
  T* LocateInTree(bool includeInactive = false) const;
  template <class T, class... Args>
  T* AddComponent(Args&&... args) const;

 protected:
  Component() = default;

 private:
  friend class SceneObject;
  friend class detail::World;

  // Ordered to pack behind the bases (48 bytes in all).
  std::uint8_t hooks_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enabledCalled_ = false;  // OnEnable ran, OnDisable not yet
  bool started_ = false;
  bool destroyPending_ = false;
  bool destroyed_ = false;
  bool startQueued_ = false;
  std::int32_t updateIndex_ = -1;
  std::int32_t lateIndex_ = -1;
  std::int32_t fixedIndex_ = -1;
  SceneObject* owner_ = nullptr;
};

namespace detail {
// Which per-frame hooks T overrides (a hook that cannot be seen is assumed overridden).
template <class T>
constexpr std::uint8_t HooksOf() {
  std::uint8_t m = 0;
  if constexpr (requires { &T::Update; }) {
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) m |= kHookUpdate;
  } else {
    m |= kHookUpdate;
  }
  if constexpr (requires { &T::LateUpdate; }) {
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) m |= kHookLateUpdate;
  } else {
    m |= kHookLateUpdate;
  }
  if constexpr (requires { &T::FixedUpdate; }) {
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) m |= kHookFixedUpdate;
  } else {
    m |= kHookFixedUpdate;
  }
  return m;
}
}  // namespace detail

}  // namespace engine

#include "engine/scene/SceneObject.h"
