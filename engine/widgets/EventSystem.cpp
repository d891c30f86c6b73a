/*
 * Turns polled and queued input into handler calls on scene objects. ProcessQueued first polls the
 * backend, then drains the queue, sending both to the current system. Pointer calls go through
 * ProcessMove first, which refreshes the hit and the hover; PointerDown then records the press and
 * drag targets that later moves and PointerUp work from. Text and edit keys skip the hit test and
 * go to the selected object. Handlers run in the middle of these steps and may change the same
 * state, so the order of the assignments around them matters.
 */
#include "engine/widgets/EventSystem.h"

#include <deque>

#include "engine/input/Input.h"
#include "engine/widgets/WidgetSystem.h"

namespace engine {

namespace {

// One record serves all kinds of input; ProcessQueued reads only the members its kind needs, and
// the rest stay at their defaults.
struct QueuedInput {
  EventSystem::InputKind kind;
  Vector2 pos;
  Vector2 scroll;
  std::string text;
  EditKey key = EditKey::Enter;
  bool shift = false;
};

struct EventState {
  std::vector<EventSystem*> systems;
  std::deque<QueuedInput> queue;
};

// Built on the first call, so the list and the queue exist however early another static object
// asks for them.
EventState& S() {
  static EventState s;
  return s;
}

// Returns the object that holds the handler, not obj, so PointerDown can remember who took the
// press. Null means nobody did.
template <class T, class F>
SceneObject* ExecuteUpwards(SceneObject* obj, F&& fn) {
  SceneObject* holder = nullptr;
  if (T* h = FindHandlerUpwards<T>(obj, &holder)) fn(*h);
  return holder;
}

// Looks on obj alone and does not climb, for targets whose holder has already been found.
template <class T, class F>
void Execute(SceneObject* obj, F&& fn) {
  if (T* h = FindHandler<T>(obj)) fn(*h);
}

// Finds the nearest object at or above obj that passes the test, without calling a handler. A null
// obj gives null.
SceneObject* HolderOf(SceneObject* obj, bool (*has)(SceneObject*)) {
  for (SceneObject* o = obj; o;) {
    if (has(o)) return o;
    Transform* p = o->GetTransform().Parent();
    o = p ? &p->GetSceneObject() : nullptr;
  }
  return nullptr;
}

}  // namespace

// Searched from the back, so the system enabled last wins and the one before it takes over when it
// goes.
EventSystem* EventSystem::current() {
  for (auto it = S().systems.rbegin(); it != S().systems.rend(); ++it)
    if (*it && (*it)->IsActiveAndEnabled()) return *it;
  return nullptr;
}

void EventSystem::OnEnable() {
  WidgetSystem::Install();
  S().systems.push_back(this);
}

void EventSystem::OnDisable() {
  // Leaves the list before the release, so a handler called from ReleasePointer no longer gets
  // this system from current().
  std::erase(S().systems, this);
  ReleasePointer();
}

void EventSystem::ReleasePointer() {
  // Switched off mid-press: the press ends without a click or a drop.
  CancelPress();
  if (SceneObject* enter = pointer_.pointerEnter.Get())
    ExecuteUpwards<IPointerExitHandler>(enter, [this](IPointerExitHandler& h) { h.OnPointerExit(pointer_); });
  pointer_.pointerEnter.Reset();
}

// The handlers run before the state is cleared, so they still see the press and the dragging flag.
// Each target is cleared afterwards, which makes a second call send nothing.
void EventSystem::CancelPress() {
  if (SceneObject* drag = pointer_.pointerDrag.Get(); drag && pointer_.dragging)
    Execute<IEndDragHandler>(drag, [this](IEndDragHandler& h) { h.OnEndDrag(pointer_); });
  if (SceneObject* press = pointer_.pointerPress.Get())
    Execute<IPointerUpHandler>(press, [this](IPointerUpHandler& h) { h.OnPointerUp(pointer_); });
  pointer_.pointerPress.Reset();
  pointer_.rawPointerPress.Reset();
  pointer_.pointerDrag.Reset();
  pointer_.dragging = false;
  pointer_.eligibleForClick = false;
  pressed_ = false;
}

// OnDeselect runs while the old object is still the selected one, OnSelect once the new one is in
// place. Selecting the same object again sends neither; null just clears the selection.
void EventSystem::SetSelectedObject(SceneObject* obj) {
  if (selected_.Get() == obj) return;
  if (SceneObject* old = selected_.Get()) Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
  selected_ = Ref<SceneObject>(obj);
  if (obj) Execute<ISelectHandler>(obj, [](ISelectHandler& h) { h.OnSelect(); });
}

void EventSystem::ProcessMove(Vector2 pos) {
  // Must come before position is overwritten, as it measures from the previous one.
  pointer_.delta = pos - pointer_.position;
  pointer_.position = pos;
  RaycastResult hit;
  const bool any = Raycast(pos, hit);
  pointer_.pointerCurrentRaycast = any ? hit : RaycastResult{};
  SceneObject* now = any ? hit.object.Get() : nullptr;
  // Compares the objects hit, not their handlers: moving between two children of one handler sends
  // that handler an exit and then an enter.
  if (pointer_.pointerEnter.Get() != now) {
    if (SceneObject* old = pointer_.pointerEnter.Get())
      ExecuteUpwards<IPointerExitHandler>(old, [this](IPointerExitHandler& h) { h.OnPointerExit(pointer_); });
    pointer_.pointerEnter = Ref<SceneObject>(now);
    if (now) ExecuteUpwards<IPointerEnterHandler>(now, [this](IPointerEnterHandler& h) { h.OnPointerEnter(pointer_); });
  }
  if (!pressed_) return;
  SceneObject* drag = pointer_.pointerDrag.Get();
  if (!drag) return;
  if (!pointer_.dragging) {
    const Vector2 moved = pos - pointer_.pressPosition;
    // Both sides are squared, which saves a root. With a threshold of 10, a move of (6, 7) gives
    // 85 and waits, while (6, 8) gives 100 and starts the drag.
    if (pointer_.useDragThreshold && moved.SqrMagnitude() < static_cast<float>(pixelDragThreshold * pixelDragThreshold)) return;
    pointer_.dragging = true;
    Execute<IBeginDragHandler>(drag, [this](IBeginDragHandler& h) { h.OnBeginDrag(pointer_); });
    // A drag taken by another object than the pressed one cancels the click.
    if (pointer_.pointerPress.Get() != drag) {
      // For a button inside a scrolling list, the button gets its pointer-up here, and clearing
      // the press keeps PointerUp from sending it a second one.
      if (SceneObject* press = pointer_.pointerPress.Get())
        Execute<IPointerUpHandler>(press, [this](IPointerUpHandler& h) { h.OnPointerUp(pointer_); });
      pointer_.eligibleForClick = false;
      pointer_.pointerPress.Reset();
      pointer_.rawPointerPress.Reset();
    }
  }
  // Read again because a handler above may have ended the press, for instance by disabling this
  // system. The move that begins a drag also delivers its first OnDrag.
  if (SceneObject* d = pointer_.pointerDrag.Get()) Execute<IDragHandler>(d, [this](IDragHandler& h) { h.OnDrag(pointer_); });
}

void EventSystem::PointerMove(Vector2 pos) {
  if (!IsActiveAndEnabled()) return;
  ProcessMove(pos);
}

void EventSystem::PointerDown(Vector2 pos, PointerEventData::Button button) {
  if (!IsActiveAndEnabled()) return;
  // A press whose release never came (taken by a tool, lost with the focus)
  // ends here without a click: its widget may have gone from under the
  // pointer, and the new press must not also tap the old spot.
  if (pressed_) CancelPress();
  // pressed_ is false here, so this updates the hit and the hover but cannot start a drag.
  ProcessMove(pos);
  pointer_.button = button;
  pointer_.pressPosition = pos;
  pointer_.delta = {};
  pointer_.eligibleForClick = true;
  pointer_.dragging = false;
  pointer_.used = false;
  pointer_.pointerPressRaycast = pointer_.pointerCurrentRaycast;
  pressed_ = true;
  SceneObject* hit = pointer_.pointerCurrentRaycast.object.Get();
  // The nearest down handler takes the press; only without one does the nearest click handler. A
  // hit with neither leaves the press empty, and no click follows.
  SceneObject* press = ExecuteUpwards<IPointerDownHandler>(hit, [this](IPointerDownHandler& h) { h.OnPointerDown(pointer_); });
  if (!press)
    press = HolderOf(hit, [](SceneObject* o) { return FindHandler<IPointerClickHandler>(o) != nullptr; });
  // A press elsewhere takes the selection away (an input field loses focus).
  if (button == PointerEventData::Button::Left) {
    SceneObject* selectable = HolderOf(hit, [](SceneObject* o) { return FindHandler<ISelectHandler>(o) != nullptr; });
    if (selectable != selected_.Get()) SetSelectedObject(selectable);
  }
  pointer_.pointerPress = Ref<SceneObject>(press);
  pointer_.rawPointerPress = Ref<SceneObject>(hit);
  // Looked up apart from the press, so a button can hold the press while the list around it holds
  // the drag.
  SceneObject* drag = HolderOf(hit, [](SceneObject* o) { return FindHandler<IDragHandler>(o) != nullptr; });
  pointer_.pointerDrag = Ref<SceneObject>(drag);
  if (drag)
    Execute<IInitializePotentialDragHandler>(
        drag, [this](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(pointer_); });
}

void EventSystem::PointerUp(Vector2 pos, PointerEventData::Button button) {
  // A release without a press is ignored, such as one arriving after CancelPress.
  if (!IsActiveAndEnabled() || !pressed_) return;
  // Runs with pressed_ still set, so the last stretch of movement can still begin a drag or reach
  // OnDrag.
  ProcessMove(pos);
  pointer_.button = button;
  pressed_ = false;
  SceneObject* hit = pointer_.pointerCurrentRaycast.object.Get();
  SceneObject* press = pointer_.pointerPress.Get();
  if (press) Execute<IPointerUpHandler>(press, [this](IPointerUpHandler& h) { h.OnPointerUp(pointer_); });
  // A click needs the nearest click handler under the release to be the very object that took the
  // press. If a child took it with only a down handler, a click handler on its parent is not
  // called.
  SceneObject* clickUnder = HolderOf(hit, [](SceneObject* o) { return FindHandler<IPointerClickHandler>(o) != nullptr; });
  if (press && pointer_.eligibleForClick && clickUnder == press) {
    ++pointer_.clickCount;
    Execute<IPointerClickHandler>(press, [this](IPointerClickHandler& h) { h.OnPointerClick(pointer_); });
  } else if (hit && pointer_.dragging) {
    ExecuteUpwards<IDropHandler>(hit, [this](IDropHandler& h) { h.OnDrop(pointer_); });
  }
  // Comes after the drop, so OnDrop runs while the drag is still under way.
  if (SceneObject* drag = pointer_.pointerDrag.Get(); drag && pointer_.dragging)
    Execute<IEndDragHandler>(drag, [this](IEndDragHandler& h) { h.OnEndDrag(pointer_); });
  pointer_.pointerPress.Reset();
  pointer_.rawPointerPress.Reset();
  pointer_.pointerDrag.Reset();
  pointer_.dragging = false;
  pointer_.eligibleForClick = false;
}

void EventSystem::Click(Vector2 pos) {
  PointerDown(pos);
  PointerUp(pos);
}

void EventSystem::Scroll(Vector2 pos, Vector2 delta) {
  if (!IsActiveAndEnabled()) return;
  ProcessMove(pos);
  pointer_.scrollDelta = delta;
  ExecuteUpwards<IScrollHandler>(pointer_.pointerCurrentRaycast.object.Get(),
                                 [this](IScrollHandler& h) { h.OnScroll(pointer_); });
  // Cleared so that the delta is seen only by the scroll handlers and not by later pointer events.
  pointer_.scrollDelta = {};
}

void EventSystem::TextInput(std::string_view utf8) {
  if (!IsActiveAndEnabled()) return;
  Execute<ITextInputHandler>(selected_.Get(), [utf8](ITextInputHandler& h) { h.OnTextInput(utf8); });
}

void EventSystem::Key(EditKey key, bool shift) {
  if (!IsActiveAndEnabled()) return;
  Execute<ITextInputHandler>(selected_.Get(), [key, shift](ITextInputHandler& h) { h.OnEditKey(key, shift); });
}

void EventSystem::QueuePointer(InputKind kind, Vector2 pos, Vector2 scroll) {
  S().queue.push_back({kind, pos, scroll, {}, EditKey::Enter, false});
}
void EventSystem::QueueText(std::string utf8) { S().queue.push_back({InputKind::Text, {}, {}, std::move(utf8)}); }
void EventSystem::QueueKey(EditKey key, bool shift) { S().queue.push_back({InputKind::Key, {}, {}, {}, key, shift}); }

namespace {
// This frame's mouse, touch, text and edit keys from the backend's polled input.
void PollInput(EventSystem* es) {
  // Both statics outlive a change of the current system. Moves are sent only when the position
  // changes, so a resting mouse causes no hit test.
  static Vector2 last{-1, -1};
  static bool touchDown = false;
  if (!es) return;
  if (Input::mousePresent()) {
    const Vector3 m = Input::mousePosition();
    const Vector2 pos{m.x, m.y};
    if (pos != last) es->PointerMove(pos);
    last = pos;
    const bool down = Input::MousePressed(0), up = Input::MouseReleased(0);
    // Both in one frame: held at its end means the release came first (the
    // end of one tap, then the next), else a whole tap.
    if (down && up && Input::MouseHeld(0)) {
      es->PointerUp(pos);
      es->PointerDown(pos);
    } else {
      if (down) es->PointerDown(pos);
      if (up) es->PointerUp(pos);
    }
    const Vector2 wheel = Input::mouseScrollDelta();
    if (wheel != Vector2{}) es->Scroll(pos, wheel);
  } else if (Input::TouchTotal() > 0) {
    // Only the first touch is followed, and only when no mouse is present.
    const Touch t = Input::TouchAt(0);
    switch (t.phase) {
      case TouchStage::Began: es->PointerDown(t.position); touchDown = true; break;
      case TouchStage::Moved: es->PointerMove(t.position); break;
      case TouchStage::Ended:
      case TouchStage::Canceled:
        // An end whose beginning was not seen here sends no release.
        if (touchDown) es->PointerUp(t.position);
        touchDown = false;
        break;
      default: break;
    }
  }
  if (const std::string& typed = Input::inputString(); !typed.empty()) {
    std::string text;
    // Backspace and line ends are dropped because they arrive as edit keys below and would
    // otherwise act twice. Testing single bytes cannot split a UTF-8 character, whose multi-byte
    // sequences use no byte under 0x80.
    for (char c : typed)
      if (c != '\b' && c != '\r' && c != '\n') text += c;
    if (!text.empty()) es->TextInput(text);
  }
  const bool shift = Input::KeyHeld(Key::LeftShift) || Input::KeyHeld(Key::RightShift);
  static constexpr std::pair<Key, EditKey> kKeys[] = {{Key::Backspace, EditKey::Backspace}, {Key::Delete, EditKey::Delete},
                                                          {Key::LeftArrow, EditKey::Left}, {Key::RightArrow, EditKey::Right},
                                                          {Key::Return, EditKey::Enter}};
  for (auto [key, edit] : kKeys)
    if (Input::KeyPressed(key)) es->Key(edit, shift);
}
}  // namespace

void EventSystem::ProcessQueued() {
  auto& q = S().queue;
  PollInput(current());
  if (q.empty()) return;
  // Asked again because handlers run by the poll may have enabled or disabled a system.
  EventSystem* es = current();
  // With the input switched off queued input is dropped, not kept for later.
  while (!q.empty()) {
    // Taken off the queue before it is handled, so a handler may queue more input; that is
    // delivered in this same loop, after what was already waiting.
    QueuedInput in = std::move(q.front());
    q.pop_front();
    if (!es) continue;
    switch (in.kind) {
      case InputKind::Move: es->PointerMove(in.pos); break;
      case InputKind::Down: es->PointerDown(in.pos); break;
      case InputKind::Up: es->PointerUp(in.pos); break;
      case InputKind::Scroll: es->Scroll(in.pos, in.scroll); break;
      case InputKind::Text: es->TextInput(in.text); break;
      case InputKind::Key: es->Key(in.key, in.shift); break;
    }
  }
}

}  // namespace engine
