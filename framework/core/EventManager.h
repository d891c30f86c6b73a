#pragma once
// The process-wide event bus: integer ids (EventDefine), boxed argument
// arrays, listeners called last-added first. Main thread only.
#include <any>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/Singleton.h"
#include "framework/core/Delegate.h"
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

class EventManager : public Singleton<EventManager> {
 public:
  // A callback taking the argument array; see Delegate for when two are equal.
  using EventDelegate = Delegate<const EventArgs&>;

  using EventReceiver = std::function<void(int id, const EventArgs& param)>;

  // One registration. `uimanager` is an optional owner tag; the public
  // operations pass none.
  struct EventEntity {
    EventDelegate eventDelegate;
    const void* uimanager = nullptr;
    bool removed = false;     // taken out while a dispatch walks the list
    std::uint64_t order = 0;  // when it was added; later is greater
    std::size_t hash = 0;     // eventDelegate.IdentityHash()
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
  // The entities of a list that are not removed, by delegate identity, so
  // that the duplicate check on every add costs the same whatever the
  // list's length. Open addressing with linear probing and backward-shift
  // deletion: no tombstones, and no allocation except when it grows.
  class ListenerIndex {
   public:
    void Insert(EventEntity* e);
    void Erase(const EventEntity* e);
    void Clear();
    // Calls f(entity) for the entities with this hash until f returns false.
    template <class F>
    void ForEach(std::size_t hash, F&& f) const {
      if (slots_.empty()) return;
      const std::size_t mask = slots_.size() - 1;
      for (std::size_t i = hash & mask; slots_[i]; i = (i + 1) & mask)
        if (slots_[i]->hash == hash && !f(slots_[i])) return;
    }

   private:
    void Grow();
    std::vector<EventEntity*> slots_;  // a power of two in size, at most half full
    std::size_t size_ = 0;
  };

  struct EventList {
    std::vector<std::unique_ptr<EventEntity>> entities;
    // Entities taken out, kept for the next adds so that a listener removed
    // and added again every frame allocates nothing.
    std::vector<std::unique_ptr<EventEntity>> spare;
    ListenerIndex index;
    std::uint64_t nextOrder = 0;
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

  static bool IsHasEventDelegate(EventList& list, const EventDelegate& d, const void* uimanager);
  void RemoveEventDelegate(int eventId, EventList& list, const EventDelegate& eventFunc,
                           const void* uiHandler);
  static void MarkRemoved(EventList& list, EventEntity& e);
  static void Compact(EventList& list);
  static void Retire(EventList& list, std::unique_ptr<EventEntity> e);

  // Lists are never erased, so a reference to one stays valid for the
  // process (node-based map).
  std::unordered_map<int, EventList> event_dic;
};

}  // namespace ZVK
