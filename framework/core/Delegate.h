#pragma once
// A callback that can be compared: two delegates are equal when they name the
// same target and the same method; a delegate built from a lambda names its
// method by a key the caller chooses. Listeners are removed by an equal
// delegate, so the event bus and the network client both use this one.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace ZVK {

// Give a class this base and every delegate bound to one of its objects stops
// running the moment the object is destroyed, even when it forgot to remove
// its listeners. Copies get a lifetime of their own.
class EventOwner {
 public:
  EventOwner() = default;
  EventOwner(const EventOwner&) {}
  EventOwner& operator=(const EventOwner&) { return *this; }
  std::weak_ptr<void> EventLifetime() const { return life_; }

 private:
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

template <class... Args>
class Delegate {
 public:
  using Callback = std::function<void(Args...)>;

  Delegate() = default;

  // A free function: its identity is the function.
  Delegate(void (*fn)(Args...))  // NOLINT: implicit on purpose
      : call_(fn) {
    if (fn) SetMethod(fn);
  }

  // A member function of `target`. When the target is an EventOwner or a
  // scene component, the delegate goes dead with it.
  template <class C>
  Delegate(C* target, void (C::*method)(Args...)) : target_(target) {
    if (!target || !method) return;
    SetMethod(method);
    call_ = [target, method](Args... a) { (target->*method)(std::forward<Args>(a)...); };
    TrackLifetime(target);
  }

  // Any callable, identified by (target, key). Bind the same target and key
  // again to get an equal delegate (for removal).
  template <class C, class F>
  static Delegate Keyed(C* target, std::uintptr_t key, F&& fn) {
    Delegate d;
    d.target_ = target;
    d.SetMethod(KeyTag{key});
    d.call_ = Callback(std::forward<F>(fn));
    if (target) d.TrackLifetime(target);
    return d;
  }

  // Ties the delegate to the life of `life` in addition to its target.
  Delegate& WithLifetime(std::weak_ptr<void> life) {
    auto prev = std::move(alive_);
    alive_ = [prev, life] { return !life.expired() && (!prev || prev()); };
    return *this;
  }

  bool operator==(const Delegate& o) const {
    return target_ == o.target_ && methodType_ != nullptr && o.methodType_ != nullptr &&
           *methodType_ == *o.methodType_ && method_ == o.method_;
  }
  bool operator!=(const Delegate& o) const { return !(*this == o); }

  // Equal delegates have equal hashes. The method's type is left out (its
  // hash walks the type's name); equal delegates share the method's bytes.
  std::size_t IdentityHash() const {
    std::size_t h = std::hash<const void*>{}(target_);
    const auto mix = [&h](std::size_t v) { h ^= v + 0x9E3779B97F4A7C15ULL + (h << 6) + (h >> 2); };
    for (std::size_t i = 0; i < method_.size(); i += sizeof(std::size_t)) {
      std::size_t w;
      std::memcpy(&w, method_.data() + i, sizeof w);
      mix(w);
    }
    return h;
  }

  explicit operator bool() const { return static_cast<bool>(call_); }
  // False once the target (or a tied lifetime) is gone.
  bool IsAlive() const { return !alive_ || alive_(); }
  const void* Target() const { return target_; }
  void operator()(Args... a) const {
    if (call_) call_(std::forward<Args>(a)...);
  }

 private:
  struct KeyTag {
    std::uintptr_t key;
  };

  template <class M>
  void SetMethod(M m) {
    static_assert(sizeof(M) <= sizeof(method_), "method pointer too large for identity");
    static_assert(std::is_trivially_copyable_v<M>);
    method_.fill(0);
    std::memcpy(method_.data(), &m, sizeof(M));
    methodType_ = &typeid(M);
  }

  template <class C>
  void TrackLifetime(C* target) {
    if constexpr (std::is_base_of_v<EventOwner, C>) {
      std::weak_ptr<void> life = static_cast<const EventOwner*>(target)->EventLifetime();
      alive_ = [life] { return !life.expired(); };
    } else if constexpr (requires { static_cast<bool>(target->template SelfRef<C>()); }) {
      // Scene components: their weak handle reads as absent once destroyed.
      auto ref = target->template SelfRef<C>();
      alive_ = [ref] { return static_cast<bool>(ref); };
    }
  }

  const void* target_ = nullptr;
  const std::type_info* methodType_ = nullptr;
  std::array<unsigned char, 2 * sizeof(void*)> method_{};
  Callback call_;
  std::function<bool()> alive_;
};

}  // namespace ZVK
