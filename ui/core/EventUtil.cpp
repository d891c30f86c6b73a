/*
 * Attaches handlers to pointer delegates and to the event bus, and wraps each removal through Once
 * so that it takes effect a single time. The Get methods find or add the component that carries
 * the delegates.
 */
#include "ui/core/EventUtil.h"

#include <memory>

#include "engine/scene/SceneObject.h"

// Reuses the component already there, so all subscribers of an object share one set of delegates.
// Null or destroyed objects give null.
UIEventListener* UIEventListener::Get(engine::SceneObject* obj) {
  if (!obj || obj->IsDestroyed()) return nullptr;
  if (auto* l = obj->Locate<UIEventListener>()) return l;
  return obj->AddComponent<UIEventListener>();
}

PointerListener* PointerListener::Get(engine::SceneObject* obj) {
  if (!obj || obj->IsDestroyed()) return nullptr;
  if (auto* l = obj->Locate<PointerListener>()) return l;
  return obj->AddComponent<PointerListener>();
}

// Copies of the returned action share one pending removal, so running any copy uses it up for all.
UndoAction EventUtil::Once(std::function<void()> remove) {
  auto pending = std::make_shared<std::function<void()>>(std::move(remove));
  return [pending] {
    if (!*pending) return;
    // The slot is emptied before the call, so a removal that leads back here finds nothing to do.
    auto fn = std::move(*pending);
    *pending = nullptr;
    fn();
  };
}

UndoAction EventUtil::AddBus(int id, std::function<void(const ZVK::EventArgs&)> fn) {
  // Each subscription is its own listener: a unique key keeps two subscriptions
  // of one function apart, so undoing one leaves the other.
  static std::uintptr_t nextKey = 0;
  // The address of owner is part of the listener's identity. The undo action captures owner, so
  // that address cannot be reused while the undo is pending.
  auto owner = std::make_shared<int>(0);
  const auto d = ZVK::EventManager::EventDelegate::Keyed(owner.get(), ++nextKey, std::move(fn));
  ZVK::EventManager::Instance().AddEventListener(id, d);
  return Once([id, d, owner] { ZVK::EventManager::Instance().RemoveEventListener(id, d); });
}

UndoAction EventUtil::ListenPointerEvent(engine::SceneObject* obj, int eventType,
                                         std::function<void(engine::SceneObject*, engine::PointerEventData&)> callback) {
  // Fetched before the switch, so the component is added even for an event type that then attaches
  // nothing.
  UIEventListener* l = UIEventListener::Get(obj);
  if (!l) return {};
  PointerEventDelegate* field = nullptr;
  switch (eventType) {
    case PointerEnter: field = &l->onPointerEnter; break;
    case PointerExit: field = &l->onPointerExit; break;
    case PointerDown: field = &l->onPointerDown; break;
    case PointerUp: field = &l->onPointerUp; break;
    case PointerClick: field = &l->onPointerClick; break;
    case Drag: field = &l->onDrag; break;
    case Scroll: field = &l->onScroll; break;
    case InitializePotentialDrag: field = &l->onInitializePotentialDrag; break;
    case BeginDrag: field = &l->onBeginDrag; break;
    case EndDrag: field = &l->onEndDrag; break;
    default: return {};  // Cancel, Drop and unknown values attach nothing
  }
  const auto id = field->AddListener(std::move(callback));
  return Once(field->Remover(id));
}
