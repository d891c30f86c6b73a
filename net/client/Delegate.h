#pragma once
// A callback that can be compared: two delegates are equal when they name the
// same target and the same method (a keyed lambda names its method by a key
// the caller chooses). Used for message handlers and connection listeners,
// which are removed by an equal delegate.
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace net {

template <class... Args>
class Delegate {
 public:
  using Callback = std::function<void(Args...)>;

  Delegate() = default;

  // A free function.
  Delegate(void (*fn)(Args...))  // NOLINT: implicit on purpose
      : call_(fn) {
    if (fn) SetMethod(fn);
  }

  // A member function of `target`.
  template <class C>
  Delegate(C* target, void (C::*method)(Args...)) : target_(target) {
    if (!target || !method) return;
    SetMethod(method);
    call_ = [target, method](Args... a) { (target->*method)(std::forward<Args>(a)...); };
  }

  // Any callable, identified by (target, key).
  template <class F>
  static Delegate Keyed(const void* target, std::uintptr_t key, F&& fn) {
    Delegate d;
    d.target_ = target;
    d.SetMethod(KeyTag{key});
    d.call_ = Callback(std::forward<F>(fn));
    return d;
  }

  bool operator==(const Delegate& o) const {
    return target_ == o.target_ && methodType_ != nullptr && o.methodType_ != nullptr &&
           *methodType_ == *o.methodType_ && method_ == o.method_;
  }

  explicit operator bool() const { return static_cast<bool>(call_); }

  template <class... A>
  void operator()(A&&... a) const {
    if (call_) call_(std::forward<A>(a)...);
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

  const void* target_ = nullptr;
  const std::type_info* methodType_ = nullptr;
  std::array<unsigned char, 2 * sizeof(void*)> method_{};
  Callback call_;
};

}  // namespace net
