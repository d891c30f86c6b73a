#pragma once
// Pointer, scroll and text input for widgets. Hits are found per canvas by its
// GraphicRaycaster: the top-most graphic by sorting layer, then order, then
// depth in the hierarchy, among raycast targets that canvas groups let through.
// Events go to the first object at or above the hit that handles them. The
// whole system can be switched off (the input lock); input then goes nowhere.
// Backends queue input with the Queue* calls, handled in the frame's input
// phase; tests may call the direct forms.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Ref.h"
#include "engine/widgets/UIBehaviour.h"

namespace engine {

class SceneObject;
class Graphic;

struct RaycastResult {
  Ref<SceneObject> object;
  Graphic* graphic = nullptr;
  int sortingLayer = 0;
  int sortingOrder = 0;
  std::uint32_t depth = 0;
  Vector2 screenPosition;
};

struct PointerEventData {
  enum class Button { Left = 0, Right = 1, Middle = 2 };
  int pointerId = -1;
  Button button = Button::Left;
  Vector2 position;
  Vector2 delta;
  Vector2 pressPosition;
  Vector2 scrollDelta;
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  Ref<SceneObject> pointerEnter;
  Ref<SceneObject> pointerPress;
  Ref<SceneObject> rawPointerPress;
  Ref<SceneObject> pointerDrag;
  bool eligibleForClick = false;
  bool dragging = false;
  bool useDragThreshold = true;
  int clickCount = 0;
  bool used = false;
  void Use() { used = true; }
};

struct IPointerEnterHandler { virtual ~IPointerEnterHandler() = default; virtual void OnPointerEnter(PointerEventData&) = 0; };
struct IPointerExitHandler { virtual ~IPointerExitHandler() = default; virtual void OnPointerExit(PointerEventData&) = 0; };
struct IPointerDownHandler { virtual ~IPointerDownHandler() = default; virtual void OnPointerDown(PointerEventData&) = 0; };
struct IPointerUpHandler { virtual ~IPointerUpHandler() = default; virtual void OnPointerUp(PointerEventData&) = 0; };
struct IPointerClickHandler { virtual ~IPointerClickHandler() = default; virtual void OnPointerClick(PointerEventData&) = 0; };
struct IInitializePotentialDragHandler { virtual ~IInitializePotentialDragHandler() = default; virtual void OnInitializePotentialDrag(PointerEventData&) = 0; };
struct IBeginDragHandler { virtual ~IBeginDragHandler() = default; virtual void OnBeginDrag(PointerEventData&) = 0; };
struct IDragHandler { virtual ~IDragHandler() = default; virtual void OnDrag(PointerEventData&) = 0; };
struct IEndDragHandler { virtual ~IEndDragHandler() = default; virtual void OnEndDrag(PointerEventData&) = 0; };
struct IDropHandler { virtual ~IDropHandler() = default; virtual void OnDrop(PointerEventData&) = 0; };
struct IScrollHandler { virtual ~IScrollHandler() = default; virtual void OnScroll(PointerEventData&) = 0; };
struct ISelectHandler { virtual ~ISelectHandler() = default; virtual void OnSelect() = 0; };
struct IDeselectHandler { virtual ~IDeselectHandler() = default; virtual void OnDeselect() = 0; };

enum class EditKey { Backspace, Delete, Left, Right, Home, End, Enter, SelectAll };
// The selected object's text input (the input field).
struct ITextInputHandler {
  virtual ~ITextInputHandler() = default;
  virtual void OnTextInput(std::string_view utf8) = 0;
  virtual void OnEditKey(EditKey key, bool shift) = 0;
};

// The first active, enabled component implementing T on obj or its parents.
template <class T>
T* FindHandlerUpwards(SceneObject* obj, SceneObject** holder = nullptr);
template <class T>
T* FindHandler(SceneObject* obj);

class EventSystem final : public UIBehaviour {
 public:
  // The enabled event system, else null.
  static EventSystem* current();

  int pixelDragThreshold = 10;

  // Direct input (screen pixels from the bottom left).
  void PointerMove(Vector2 pos);
  void PointerDown(Vector2 pos, PointerEventData::Button button = PointerEventData::Button::Left);
  void PointerUp(Vector2 pos, PointerEventData::Button button = PointerEventData::Button::Left);
  void Scroll(Vector2 pos, Vector2 delta);
  void TextInput(std::string_view utf8);
  void Key(EditKey key, bool shift = false);
  // Press and release at one point.
  void Click(Vector2 pos);

  SceneObject* currentSelectedObject() const { return selected_.Get(); }
  void SetSelectedObject(SceneObject* obj);
  const PointerEventData& Pointer() const { return pointer_; }
  bool IsPointerOverObject() const { return static_cast<bool>(pointer_.pointerEnter); }

  // Every hit at the point, top-most first.
  static void RaycastAll(Vector2 screen, std::vector<RaycastResult>& out);
  // The top-most hit; false when nothing is hit.
  static bool Raycast(Vector2 screen, RaycastResult& out);

  // Queued input from a backend, handled by the current system in the input phase.
  enum class InputKind { Move, Down, Up, Scroll, Text, Key };
  static void QueuePointer(InputKind kind, Vector2 pos, Vector2 scroll = {});
  static void QueueText(std::string utf8);
  static void QueueKey(EditKey key, bool shift = false);
  static void ProcessQueued();

  void OnEnable() override;
  void OnDisable() override;

 private:
  void ProcessMove(Vector2 pos);
  void ReleasePointer();

  PointerEventData pointer_;
  Ref<SceneObject> selected_;
  bool pressed_ = false;
};

}  // namespace engine

#include "engine/scene/SceneObject.h"

template <class T>
T* engine::FindHandler(SceneObject* obj) {
  if (!obj || !obj->ActiveInHierarchy()) return nullptr;
  for (auto& c : obj->Components()) {
    if (c->IsDestroyed() || !c->Enabled()) continue;
    if (T* t = dynamic_cast<T*>(c.get())) return t;
  }
  return nullptr;
}

template <class T>
T* engine::FindHandlerUpwards(SceneObject* obj, SceneObject** holder) {
  for (SceneObject* o = obj; o;) {
    if (T* t = FindHandler<T>(o)) {
      if (holder) *holder = o;
      return t;
    }
    Transform* p = o->GetTransform().Parent();
    o = p ? &p->GetSceneObject() : nullptr;
  }
  if (holder) *holder = nullptr;
  return nullptr;
}
