#pragma once
// The process-wide event bus: integer ids (EventDefine), boxed argument
// arrays, listeners called last-added first. Main thread only.
#include <any>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/Singleton.h"
#include "framework/core/EventDefine.h"

namespace ZVK {

using EventArgs = std::vector<std::any>;

// The argument at `index` when it is there and holds a T; null otherwise.
// Listeners read their arguments through this so a wrong or missing
// argument is a null, never a throw.
template <class T>
const T* EventArg(const EventArgs& args, std::size_t index) {
  if (index >= args.size()) return nullptr;
  return std::any_cast<T>(&args[index]);
}

template <class T>
T EventArgOr(const EventArgs& args, std::size_t index, T fallback) {
  const T* v = EventArg<T>(args, index);
  return v ? *v : fallback;
}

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

class EventManager : public Singleton<EventManager> {
 public:
  // A callback taking the argument array. Two delegates are equal when they
  // name the same target and the same method; a delegate built from a lambda
  // names its method by a key the caller chooses.
  class EventDelegate {
   public:
    using Callback = std::function<void(const EventArgs&)>;

    EventDelegate() = default;

    // A free function: its identity is the function.
    EventDelegate(void (*fn)(const EventArgs&))  // NOLINT: implicit on purpose
        : call_(fn) {
      if (fn) SetMethod(fn);
    }

    // A member function of `target`. When the target is an EventOwner or a
    // scene component, the delegate goes dead with it.
    template <class C>
    EventDelegate(C* target, void (C::*method)(const EventArgs&)) : target_(target) {
      if (!target || !method) return;
      SetMethod(method);
      call_ = [target, method](const EventArgs& a) { (target->*method)(a); };
      TrackLifetime(target);
    }

    // Any callable, identified by (target, key). Bind the same target and key
    // again to get an equal delegate (for removal).
    template <class C, class F>
    static EventDelegate Keyed(C* target, std::uintptr_t key, F&& fn) {
      EventDelegate d;
      d.target_ = target;
      d.SetMethod(KeyTag{key});
      d.call_ = Callback(std::forward<F>(fn));
      if (target) d.TrackLifetime(target);
      return d;
    }

    // Ties the delegate to the life of `life` in addition to its target.
    EventDelegate& WithLifetime(std::weak_ptr<void> life) {
      auto prev = std::move(alive_);
      alive_ = [prev, life] { return !life.expired() && (!prev || prev()); };
      return *this;
    }

    bool operator==(const EventDelegate& o) const {
      return target_ == o.target_ && methodType_ != nullptr && o.methodType_ != nullptr &&
             *methodType_ == *o.methodType_ && method_ == o.method_;
    }
    bool operator!=(const EventDelegate& o) const { return !(*this == o); }

    explicit operator bool() const { return static_cast<bool>(call_); }
    // False once the target (or a tied lifetime) is gone.
    bool IsAlive() const { return !alive_ || alive_(); }
    const void* Target() const { return target_; }
    void operator()(const EventArgs& args) const {
      if (call_) call_(args);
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

  using EventReceiver = std::function<void(int id, const EventArgs& param)>;

  // One registration. `uimanager` is an optional owner tag; the public
  // operations pass none.
  struct EventEntity {
    EventDelegate eventDelegate;
    const void* uimanager = nullptr;
    bool removed = false;  // taken out while a dispatch walks the list
  };

  EventManager() = default;
  EventManager(const EventManager&) = delete;
  EventManager& operator=(const EventManager&) = delete;

  void AddEventListener(int _event_id, EventDelegate _func);
  void RemoveEventListener(int _event_id, const EventDelegate& _func);
  void RemoveAllEventListener(int _event_id);
  bool IsHasEventListener(int _event_id) const;
  void NotifyEvent(int _event_id, const EventArgs& _args = {});

  // NotifyEvent with the arguments boxed in order. Text literals are boxed as
  // std::string, so listeners read every text argument one way.
  template <class... A>
  void Notify(int id, A&&... a) {
    NotifyEvent(id, EventArgs{Box(std::forward<A>(a))...});
  }

  // Listeners registered and not removed (dead ones not counted).
  std::size_t ListenerCount(int _event_id) const;

  void AddEventListenerImpl(int id, EventDelegate func, const void* uiHandler);
  void RemoveEventListenerImpl(int eventId, const EventDelegate& eventFunc, const void* uiHandler);

  EventReceiver eventReceiver;

 private:
  struct EventList {
    std::vector<std::unique_ptr<EventEntity>> entities;
    int dispatching = 0;   // dispatches of this id in progress
    bool dirty = false;    // holds removed entities to drop
  };

  template <class A>
  static std::any Box(A&& a) {
    if constexpr (std::is_convertible_v<A, const char*>)
      return std::any(std::string(a));
    else
      return std::any(std::forward<A>(a));
  }

  struct DispatchGuard {
    explicit DispatchGuard(EventList& list);
    ~DispatchGuard();
    DispatchGuard(const DispatchGuard&) = delete;
    DispatchGuard& operator=(const DispatchGuard&) = delete;
    EventList& list_;
  };

  static bool IsHasEventDelegate(const EventList& list, const EventDelegate& d, const void* uimanager);
  void RemoveEventDelegate(int eventId, EventList& list, const EventDelegate& eventFunc,
                           const void* uiHandler);
  static void MarkRemoved(EventList& list, EventEntity& e);
  static void Compact(EventList& list);

  // Lists are never erased, so a reference to one stays valid for the
  // process (node-based map).
  std::unordered_map<int, EventList> event_dic;
};

}  // namespace ZVK
