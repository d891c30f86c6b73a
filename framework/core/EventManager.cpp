#include "framework/core/EventManager.h"

#include <algorithm>

#include "framework/core/ApplicationUtils.h"

namespace ZVK {

void EventManager::AddEventListener(int _event_id, EventDelegate _func) {
  AddEventListenerImpl(_event_id, std::move(_func), nullptr);
}

void EventManager::RemoveEventListener(int _event_id, const EventDelegate& _func) {
  RemoveEventListenerImpl(_event_id, _func, nullptr);
}

void EventManager::RemoveAllEventListener(int _event_id) {
  auto it = event_dic.find(_event_id);
  if (it == event_dic.end()) return;
  EventList& list = it->second;
  list.index.Clear();
  for (auto& e : list.entities) e->removed = true;
  list.dirty = !list.entities.empty();
  if (list.dispatching == 0) Compact(list);
}

bool EventManager::IsHasEventListener(int _event_id) const {
  return event_dic.find(_event_id) != event_dic.end();
}

std::size_t EventManager::ListenerCount(int _event_id) const {
  auto it = event_dic.find(_event_id);
  if (it == event_dic.end()) return 0;
  std::size_t n = 0;
  for (const auto& e : it->second.entities)
    if (!e->removed && e->eventDelegate.IsAlive()) ++n;
  return n;
}

void EventManager::NotifyEvent(int _event_id, const EventArgs& _args) {
  if (!ApplicationUtils::IsPlaying) return;

  auto it = event_dic.find(_event_id);
  if (it != event_dic.end()) {
    EventList& list = it->second;
    // Walk the live list by position with the count taken once: entries are
    // only marked while a walk runs, so positions stay put, new listeners
    // land past the count and removed ones are skipped.
    const std::size_t n = list.entities.size();
    DispatchGuard guard(list);
    for (std::size_t i = n; i-- > 0;) {
      EventEntity& e = *list.entities[i];
      if (e.removed) continue;
      if (!e.eventDelegate.IsAlive()) {
        MarkRemoved(list, e);
        continue;
      }
      if (e.eventDelegate) e.eventDelegate(_args);
    }
  }

  if (eventReceiver) {
    EventReceiver receiver = eventReceiver;  // may be replaced from inside
    receiver(_event_id, _args);
  }
}

void EventManager::AddEventListenerImpl(int id, EventDelegate func, const void* uiHandler) {
  EventList& list = event_dic[id];
  if (!func || !func.IsAlive()) return;
  if (IsHasEventDelegate(list, func, uiHandler)) return;
  std::unique_ptr<EventEntity> entity;
  if (list.spare.empty()) {
    entity = std::make_unique<EventEntity>();
  } else {
    entity = std::move(list.spare.back());
    list.spare.pop_back();
  }
  entity->hash = func.IdentityHash();
  entity->eventDelegate = std::move(func);
  entity->uimanager = uiHandler;
  entity->removed = false;
  entity->order = list.nextOrder++;
  list.index.Insert(entity.get());
  list.entities.push_back(std::move(entity));
}

void EventManager::RemoveEventListenerImpl(int eventId, const EventDelegate& eventFunc,
                                           const void* uiHandler) {
  auto it = event_dic.find(eventId);
  if (it == event_dic.end()) return;
  RemoveEventDelegate(eventId, it->second, eventFunc, uiHandler);
}

bool EventManager::IsHasEventDelegate(EventList& list, const EventDelegate& d, const void* uimanager) {
  const std::size_t hash = d.IdentityHash();
  for (;;) {
    EventEntity* dead = nullptr;
    bool found = false;
    list.index.ForEach(hash, [&](EventEntity* e) {
      if (!(e->eventDelegate == d)) return true;
      // A delegate whose target died goes first: a new object at the same
      // address must not read as "already added".
      if (!e->eventDelegate.IsAlive()) {
        dead = e;
        return false;
      }
      if (uimanager && e->uimanager != uimanager) return true;
      found = true;
      return false;
    });
    if (!dead) return found;
    MarkRemoved(list, *dead);
  }
}

void EventManager::RemoveEventDelegate(int /*eventId*/, EventList& list, const EventDelegate& eventFunc,
                                       const void* uiHandler) {
  // The equal one that stands last in the list: the one added last.
  EventEntity* last = nullptr;
  list.index.ForEach(eventFunc.IdentityHash(), [&](EventEntity* e) {
    if (uiHandler && e->uimanager != uiHandler) return true;
    if (e->eventDelegate == eventFunc && (!last || e->order > last->order)) last = e;
    return true;
  });
  if (last) MarkRemoved(list, *last);
}

void EventManager::MarkRemoved(EventList& list, EventEntity& e) {
  e.removed = true;
  list.index.Erase(&e);
  if (list.dispatching > 0) {
    list.dirty = true;
    return;
  }
  // The list is in adding order, so the entity is found by its order and
  // only the ones after it move (none for the last-added).
  auto it = std::lower_bound(list.entities.begin(), list.entities.end(), e.order,
                             [](const std::unique_ptr<EventEntity>& x, std::uint64_t order) { return x->order < order; });
  if (it == list.entities.end() || it->get() != &e) {
    list.dirty = true;
    Compact(list);
    return;
  }
  Retire(list, std::move(*it));
  list.entities.erase(it);
}

void EventManager::Retire(EventList& list, std::unique_ptr<EventEntity> e) {
  // A few spares cover the add-again-every-frame pattern; more would only
  // hold memory.
  constexpr std::size_t kMaxSpare = 8;
  if (list.spare.size() >= kMaxSpare) return;
  e->eventDelegate = {};  // lets go of what the callback holds
  list.spare.push_back(std::move(e));
}

// Keeps the list consistent also when a listener throws: the walk count
// drops and removed entities go once no walk of the list is running.
EventManager::DispatchGuard::DispatchGuard(EventList& list) : list_(list) { ++list_.dispatching; }

EventManager::DispatchGuard::~DispatchGuard() {
  if (--list_.dispatching == 0 && list_.dirty) Compact(list_);
}

void EventManager::Compact(EventList& list) {
  std::size_t kept = 0;
  for (auto& e : list.entities) {
    if (!e->removed)
      list.entities[kept++] = std::move(e);
    else
      Retire(list, std::move(e));
  }
  list.entities.resize(kept);
  list.dirty = false;
}

// ---- ListenerIndex

void EventManager::ListenerIndex::Insert(EventEntity* e) {
  if ((size_ + 1) * 2 > slots_.size()) Grow();
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = e->hash & mask;
  while (slots_[i]) i = (i + 1) & mask;
  slots_[i] = e;
  ++size_;
}

void EventManager::ListenerIndex::Erase(const EventEntity* e) {
  if (slots_.empty()) return;
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = e->hash & mask;
  while (slots_[i] && slots_[i] != e) i = (i + 1) & mask;
  if (!slots_[i]) return;
  slots_[i] = nullptr;
  --size_;
  // Pull later members of the cluster back over the hole, unless their home
  // slot lies cyclically after the hole (they would become unreachable).
  for (std::size_t j = (i + 1) & mask; slots_[j]; j = (j + 1) & mask) {
    const std::size_t home = slots_[j]->hash & mask;
    const bool between = i <= j ? (home > i && home <= j) : (home > i || home <= j);
    if (between) continue;
    slots_[i] = slots_[j];
    slots_[j] = nullptr;
    i = j;
  }
}

void EventManager::ListenerIndex::Clear() {
  std::fill(slots_.begin(), slots_.end(), nullptr);
  size_ = 0;
}

void EventManager::ListenerIndex::Grow() {
  std::vector<EventEntity*> old = std::move(slots_);
  slots_.assign(old.empty() ? 8 : old.size() * 2, nullptr);
  size_ = 0;
  for (EventEntity* e : old)
    if (e) Insert(e);
}

}  // namespace ZVK
