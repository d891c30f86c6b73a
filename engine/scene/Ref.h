#pragma once
// Weak handle to a scene object or component: reads as absent (null) once the
// target is destroyed, through every copy. Copying is cheap; no ownership.
// Main thread only, like the scene itself.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>

#include "engine/scene/ObjectBase.h"

namespace engine {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  // From a live target (or null). T must derive from Object, or U must.
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(U* p) {
    if (p) {
      const Object* o = ObjectOf(p);
      ptr_ = p;
      slot_ = o->HandleSlot();
      gen_ = o->HandleGeneration();
    }
  }
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& o) : ptr_(o.ptr_), slot_(o.slot_), gen_(o.gen_) {}

  // Null when the target is destroyed.
  T* Get() const { return ptr_ && detail::HandleAlive(slot_, gen_) ? ptr_ : nullptr; }
  explicit operator bool() const { return Get() != nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  void Reset() { *this = Ref(); }

  // Casts the target (dynamic); null when it is absent or of another type.
  template <class U>
  Ref<U> As() const {
    if (T* p = Get())
      if (U* u = dynamic_cast<U*>(p)) return Ref<U>(u);
    return {};
  }

  // Two refs are equal when both are absent or both name the same live target.
  template <class U>
  friend bool operator==(const Ref& a, const Ref<U>& b) {
    return static_cast<const void*>(a.Get()) == static_cast<const void*>(b.Get());
  }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
  friend bool operator==(const Ref& a, const T* p) { return a.Get() == p; }

  // Identity of the slot, stable after destruction (for maps keyed by handle).
  std::uint64_t Key() const { return ptr_ ? (static_cast<std::uint64_t>(gen_) << 32) | slot_ : 0; }

 private:
  template <class>
  friend class Ref;

  template <class U>
  static const Object* ObjectOf(U* p) {
    if constexpr (std::is_base_of_v<Object, U>)
      return static_cast<const Object*>(p);
    else
      return dynamic_cast<const Object*>(p);
  }

  T* ptr_ = nullptr;
  std::uint32_t slot_ = 0;
  std::uint32_t gen_ = 0;
};

// Keys refs by their slot identity: a destroyed target keeps its key, so maps
// keyed by Ref stay consistent.
struct RefHash {
  template <class T>
  std::size_t operator()(const Ref<T>& r) const {
    return std::hash<std::uint64_t>()(r.Key());
  }
};
struct RefKeyEqual {
  template <class T>
  bool operator()(const Ref<T>& a, const Ref<T>& b) const {
    return a.Key() == b.Key();
  }
};
struct RefKeyLess {
  template <class T>
  bool operator()(const Ref<T>& a, const Ref<T>& b) const {
    return a.Key() < b.Key();
  }
};

}  // namespace engine

