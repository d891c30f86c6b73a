#include "framework/core/EventManager.h"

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
  if (list.dispatching > 0) {
    for (auto& e : list.entities) e->removed = true;
    list.dirty = !list.entities.empty();
  } else {
    list.entities.clear();
    list.dirty = false;
  }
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
  // Drop delegates whose target died first: a new object at the same address
  // must not read as "already added".
  for (auto& e : list.entities) {
    if (!e->removed && !e->eventDelegate.IsAlive()) {
      e->removed = true;
      list.dirty = true;
    }
  }
  if (list.dispatching == 0 && list.dirty) Compact(list);

  if (!func || !func.IsAlive()) return;
  if (IsHasEventDelegate(list, func, uiHandler)) return;
  auto entity = std::make_unique<EventEntity>();
  entity->eventDelegate = std::move(func);
  entity->uimanager = uiHandler;
  list.entities.push_back(std::move(entity));
}

void EventManager::RemoveEventListenerImpl(int eventId, const EventDelegate& eventFunc,
                                           const void* uiHandler) {
  auto it = event_dic.find(eventId);
  if (it == event_dic.end()) return;
  RemoveEventDelegate(eventId, it->second, eventFunc, uiHandler);
}

bool EventManager::IsHasEventDelegate(const EventList& list, const EventDelegate& d,
                                      const void* uimanager) {
  for (const auto& e : list.entities) {
    if (e->removed || !e->eventDelegate.IsAlive()) continue;
    if (uimanager && e->uimanager != uimanager) continue;
    if (e->eventDelegate == d) return true;
  }
  return false;
}

void EventManager::RemoveEventDelegate(int /*eventId*/, EventList& list, const EventDelegate& eventFunc,
                                       const void* uiHandler) {
  for (std::size_t i = list.entities.size(); i-- > 0;) {
    EventEntity& e = *list.entities[i];
    if (e.removed) continue;
    if (uiHandler && e.uimanager != uiHandler) continue;
    if (e.eventDelegate == eventFunc) {
      MarkRemoved(list, e);
      return;
    }
  }
}

void EventManager::MarkRemoved(EventList& list, EventEntity& e) {
  e.removed = true;
  list.dirty = true;
  if (list.dispatching == 0) Compact(list);
}

// Keeps the list consistent also when a listener throws: the walk count
// drops and removed entities go once no walk of the list is running.
EventManager::DispatchGuard::DispatchGuard(EventList& list) : list_(list) { ++list_.dispatching; }

EventManager::DispatchGuard::~DispatchGuard() {
  if (--list_.dispatching == 0 && list_.dirty) Compact(list_);
}

void EventManager::Compact(EventList& list) {
  std::erase_if(list.entities, [](const std::unique_ptr<EventEntity>& e) { return e->removed; });
  list.dirty = false;
}

}  // namespace ZVK
