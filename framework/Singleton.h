#pragma once
// Singleton bases that live outside scenes. The scene-component bases
// (SingletonBehaviour, SingletonBehaviourDestroy) are in SingletonBehaviour.h.
#include <memory>

namespace ZVK {

// Eager: made by static initialisation before first use, lives for the process.
template <class T>
class Singleton {
 public:
  static T& Instance() {
    static T instance;
    return instance;
  }

 protected:
  Singleton() = default;
  ~Singleton() = default;
};

}  // namespace ZVK

// Lazy: made on the first read of Instance; EmptyInstance replaces it.
template <class T>
class Singleton {
 public:
  static T& Instance() {
    auto& slot = Slot();
    if (!slot) slot = std::make_unique<T>();
    return *slot;
  }

  static T& EmptyInstance() {
    auto& slot = Slot();
    slot = std::make_unique<T>();
    return *slot;
  }

  static bool HasInstance() { return Slot() != nullptr; }

  void Dispose() {}

 protected:
  Singleton() = default;
  ~Singleton() = default;

 private:
  static std::unique_ptr<T>& Slot() {
    static std::unique_ptr<T> slot;
    return slot;
  }
};
