#pragma once
// Singleton bases that live outside scenes. The scene-component bases
// (SingletonBehaviour, SingletonBehaviourDestroy) are in
// framework/core/SingletonBehaviour.h.
#include <memory>
#include <vector>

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

  // A reset: a fresh instance replaces the stored one. The old one is kept
  // alive (not destroyed) so references still held elsewhere stay valid.
  static T& EmptyInstance() {
    auto& slot = Slot();
    auto fresh = std::make_unique<T>();
    if (slot) Retired().push_back(std::move(slot));
    slot = std::move(fresh);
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
  static std::vector<std::unique_ptr<T>>& Retired() {
    static std::vector<std::unique_ptr<T>> retired;
    return retired;
  }
};
