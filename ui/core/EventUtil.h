/*
 * Declares two components that pass an object's pointer callbacks on to delegates, and a static
 * helper that subscribes to those delegates, to widget events and to the event bus. The typed bus
 * listeners check each argument through Arg before they call the handler, and they all go through
 * AddBus. Removal is wrapped by Once, and dropping an undo action without calling it leaves the
 * handler attached.
 */
#pragma once
// Subscriptions that come with their undo: every EventUtil call returns the
// action that removes exactly the handler it added (calling it again removes
// nothing more). The panel base keeps a screen's undo actions and runs them all
// when the panel closes. UIEventListener turns an object's pointer callbacks
// into delegate fields that pointer subscriptions attach to.
#include <functional>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/device/Log.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/UIBehaviour.h"
#include "engine/widgets/WidgetEvent.h"
#include "framework/core/EventManager.h"

using UndoAction = std::function<void()>;
// Called with the listener's own object and the event data.
using PointerEventDelegate = engine::WidgetEvent<engine::SceneObject*, engine::PointerEventData&>;

// With this component the object implements each of these handler interfaces, even for events that
// nobody has subscribed to.
class UIEventListener final : public engine::UIBehaviour, public engine::IPointerEnterHandler,
                              public engine::IPointerExitHandler, public engine::IPointerDownHandler,
                              public engine::IPointerUpHandler, public engine::IPointerClickHandler,
                              public engine::IInitializePotentialDragHandler, public engine::IBeginDragHandler,
                              public engine::IDragHandler, public engine::IEndDragHandler, public engine::IDropHandler,
                              public engine::IScrollHandler {
 public:
  // Each field can hold several handlers, which subscribe and leave independently.
  PointerEventDelegate onPointerClick, onPointerDown, onPointerUp, onPointerEnter, onPointerExit,
      onInitializePotentialDrag, onBeginDrag, onDrag, onEndDrag, onDrop, onScroll;
  // A single slot, not a delegate: assigning it replaces the earlier function.
  std::function<void()> onDisable;

  // The object's listener, added when it has none.
  static UIEventListener* Get(engine::SceneObject* obj);

  void OnPointerEnter(engine::PointerEventData& e) override { Fire(onPointerEnter, e); }
  void OnPointerExit(engine::PointerEventData& e) override { Fire(onPointerExit, e); }
  void OnPointerDown(engine::PointerEventData& e) override { Fire(onPointerDown, e); }
  void OnPointerUp(engine::PointerEventData& e) override { Fire(onPointerUp, e); }
  void OnPointerClick(engine::PointerEventData& e) override { Fire(onPointerClick, e); }
  void OnInitializePotentialDrag(engine::PointerEventData& e) override { Fire(onInitializePotentialDrag, e); }
  void OnBeginDrag(engine::PointerEventData& e) override { Fire(onBeginDrag, e); }
  void OnDrag(engine::PointerEventData& e) override { Fire(onDrag, e); }
  void OnEndDrag(engine::PointerEventData& e) override { Fire(onEndDrag, e); }
  void OnDrop(engine::PointerEventData& e) override { Fire(onDrop, e); }
  void OnScroll(engine::PointerEventData& e) override { Fire(onScroll, e); }
  void OnDisable() override {
    // Tested first because calling an empty std::function throws.
    if (onDisable) onDisable();
  }

 private:
  // Passes the listener's own object along, so one handler can serve many objects and still tell
  // which one was hit.
  void Fire(PointerEventDelegate& d, engine::PointerEventData& e) { d.Invoke(&GetSceneObject(), e); }
};

// A listener of the same form for templates.
class PointerListener final : public engine::UIBehaviour, public engine::IPointerEnterHandler,
                              public engine::IPointerExitHandler, public engine::IPointerDownHandler,
                              public engine::IPointerUpHandler, public engine::IPointerClickHandler,
                              public engine::IBeginDragHandler, public engine::IDragHandler,
                              public engine::IEndDragHandler, public engine::IScrollHandler {
 public:
  // Compared with UIEventListener, there is no field for drop or for the start of a potential
  // drag.
  PointerEventDelegate onPointerClick, onPointerDown, onPointerUp, onPointerEnter, onPointerExit, onBeginDrag, onDrag,
      onEndDrag, onScroll;
  // One slot here too, so a second assignment displaces the first.
  std::function<void()> onDisable;
  // Looks for its own type only, so an object can carry this and a UIEventListener side by side.
  // EventUtil::ListenPointerEvent attaches to the latter, never to this one.
  static PointerListener* Get(engine::SceneObject* obj);
  void OnPointerEnter(engine::PointerEventData& e) override { onPointerEnter.Invoke(&GetSceneObject(), e); }
  void OnPointerExit(engine::PointerEventData& e) override { onPointerExit.Invoke(&GetSceneObject(), e); }
  void OnPointerDown(engine::PointerEventData& e) override { onPointerDown.Invoke(&GetSceneObject(), e); }
  void OnPointerUp(engine::PointerEventData& e) override { onPointerUp.Invoke(&GetSceneObject(), e); }
  void OnPointerClick(engine::PointerEventData& e) override { onPointerClick.Invoke(&GetSceneObject(), e); }
  void OnBeginDrag(engine::PointerEventData& e) override { onBeginDrag.Invoke(&GetSceneObject(), e); }
  void OnDrag(engine::PointerEventData& e) override { onDrag.Invoke(&GetSceneObject(), e); }
  void OnEndDrag(engine::PointerEventData& e) override { onEndDrag.Invoke(&GetSceneObject(), e); }
  void OnScroll(engine::PointerEventData& e) override { onScroll.Invoke(&GetSceneObject(), e); }
  void OnDisable() override {
    if (onDisable) onDisable();
  }
};

// Holds no subscriptions itself: the caller must keep the returned action to be able to remove a
// handler.
class EventUtil {
 public:
  // ListenPointerEvent takes these as a plain int, so the numbers matter to callers that pass them
  // as such.
  enum PointerEvent {
    PointerEnter = 0, PointerExit = 1, PointerDown = 2, PointerUp = 3, PointerClick = 4, Drag = 5, Drop = 6,
    Scroll = 7, InitializePotentialDrag = 8, BeginDrag = 9, EndDrag = 10, Cancel = 11
  };

  // type_identity_t keeps fun out of type deduction, so A comes from the event alone and a lambda
  // can be passed directly. Without it, deduction would fail for a lambda, which is not a
  // std::function.
  template <class... A>
  static UndoAction ListenWidgetEvent(engine::WidgetEvent<A...>& event, std::type_identity_t<std::function<void(A...)>> fun) {
    const auto id = event.AddListener(std::move(fun));
    return Once(event.Remover(id));
  }
  // For an event without arguments both overloads fit, and the non-template one is preferred.
  static UndoAction ListenWidgetEvent(engine::WidgetEvent<>& event, std::function<void()> fun) {
    const auto id = event.AddListener(std::move(fun));
    return Once(event.Remover(id));
  }

  // Bus listeners reading their first one, two or three arguments as the given
  // types. An event with fewer arguments or others types is ignored with a log.
  template <class A>
  static UndoAction ListenMessage(int id, std::type_identity_t<std::function<void(A)>> func) {
    // The argument types cannot be deduced from func, so the caller writes them out, and their
    // number picks the overload. The id is captured only for the warning.
    return AddBus(id, [id, func = std::move(func)](const ZVK::EventArgs& args) {
      // Further arguments are not looked at: ListenMessage<int> on an event carrying 5 and 7 calls
      // func(5).
      const auto* a = Arg<A>(id, args, 0);
      if (a) func(*a);
    });
  }
  // Both arguments must be present with the right types, or func is not called at all.
  template <class A, class B>
  static UndoAction ListenMessage(int id, std::type_identity_t<std::function<void(A, B)>> func) {
    return AddBus(id, [id, func = std::move(func)](const ZVK::EventArgs& args) {
      const auto* a = Arg<A>(id, args, 0);
      // The second argument is looked up only if the first was found, so a bad event logs one
      // warning, not two.
      const auto* b = a ? Arg<B>(id, args, 1) : nullptr;
      if (a && b) func(*a, *b);
    });
  }
  // Works like the two-argument form. If the second argument has the wrong type, the third is not
  // looked up, one warning is logged and func is skipped.
  template <class A, class B, class C>
  static UndoAction ListenMessage(int id, std::type_identity_t<std::function<void(A, B, C)>> func) {
    return AddBus(id, [id, func = std::move(func)](const ZVK::EventArgs& args) {
      const auto* a = Arg<A>(id, args, 0);
      const auto* b = a ? Arg<B>(id, args, 1) : nullptr;
      const auto* c = b ? Arg<C>(id, args, 2) : nullptr;
      if (a && b && c) func(*a, *b, *c);
    });
  }
  // The whole argument array.
  static UndoAction ListenMessageArgs(int id, std::function<void(const ZVK::EventArgs&)> func) {
    // Nothing is checked or logged here, so the handler must test count and types itself, as
    // ButtonExtension::ShowTip does.
    return AddBus(id, std::move(func));
  }

  // No action (an empty function) for Cancel, Drop, a value outside the
  // enumeration or an object that cannot take the listener.
  static UndoAction ListenPointerEvent(engine::SceneObject* obj, int eventType,
                                       std::function<void(engine::SceneObject*, engine::PointerEventData&)> callback);

 private:
  // An empty remove is allowed and gives an action that does nothing.
  static UndoAction Once(std::function<void()> remove);
  // The common path of all bus subscriptions. The handler gets the raw arguments, and the typed
  // forms wrap their checks around it.
  static UndoAction AddBus(int id, std::function<void(const ZVK::EventArgs&)> fn);
  // Returns null when the argument is absent or of another type, which callers take as the signal
  // to skip the event.
  template <class T>
  static const std::decay_t<T>* Arg(int id, const ZVK::EventArgs& args, std::size_t index) {
    // decay_t strips references and const, so a listener declared for const std::string& looks for
    // a std::string.
    const auto* v = ZVK::EventArg<std::decay_t<T>>(args, index);
    if (!v) {
      // The text from typeid depends on the compiler and may be mangled, so it serves only for
      // reading the log.
      engine::Debug::LogWarning("EventUtil: event " + std::to_string(id) + " has no argument " + std::to_string(index) +
                                " of type " + typeid(std::decay_t<T>).name() + "; ignored");
    }
    return v;
  }
};
