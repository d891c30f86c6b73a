/*
 * Declares the state and events of the widgets that react to the pointer. Selectable gathers down,
 * up, enter and exit into two flags; Button, Toggle and Slider add a click or drag handler and a
 * WidgetEvent that reports the outcome. Toggles and their group refer to each other through Ref,
 * and the group calls back into the toggles it holds.
 */
#pragma once
// Interactive widgets: the selectable base (interactable through every canvas
// group above it), button, toggle with groups, slider.
#include <string>

#include "engine/widgets/WidgetEvent.h"
#include "engine/scene/Ref.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/UIBehaviour.h"

namespace engine {

class Graphic;
class Image;
class RectTransform;

class Selectable : public UIBehaviour, public IPointerDownHandler, public IPointerUpHandler,
                   public IPointerEnterHandler, public IPointerExitHandler {
 public:
  // The widget's own switch only; ask IsInteractable for the answer that includes the groups.
  bool interactable = true;
  Ref<Graphic> targetGraphic;

  // Interactable here and in every canvas group above (up to one that ignores its parents).
  bool IsInteractable() const;
  // Needs both flags: dragging off the widget ends the pressed look, and dragging back with the
  // button still down restores it.
  bool IsPressed() const { return isPointerDown_ && isPointerInside_; }

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerEnter(PointerEventData& e) override { isPointerInside_ = true; }
  void OnPointerExit(PointerEventData& e) override { isPointerInside_ = false; }
  void OnDisable() override;
  void ReadFields(const FieldReader& fields) override;

 protected:
  bool isPointerDown_ = false;
  bool isPointerInside_ = false;
};

class Button : public Selectable, public IPointerClickHandler {
 public:
  WidgetEvent<> onClick;
  void OnPointerClick(PointerEventData& e) override;
  // The click as a press would give it (active and interactable only).
  void Press();
};

class ToggleGroup;

class Toggle final : public Selectable, public IPointerClickHandler {
 public:
  WidgetEvent<bool> onValueChanged;
  Ref<Graphic> graphic;  // the check mark, shown while on
  Ref<ToggleGroup> group;

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on, bool notify = true);
  void SetIsOnWithoutNotify(bool on) { SetIsOn(on, false); }
  void OnPointerClick(PointerEventData& e) override;
  void Start() override;
  void ReadFields(const FieldReader& fields) override;

 private:
  bool isOn_ = false;
};

class ToggleGroup final : public UIBehaviour {
 public:
  // Consulted when a toggle that is on gets clicked; false means the click leaves it on.
  bool allowSwitchOff = false;
  void NotifyToggleOn(Toggle* toggle);
  bool AnyTogglesOn() const;
  void Register(Toggle* t);
  void Unregister(Toggle* t);
  void ReadFields(const FieldReader& fields) override;

 private:
  // Entries can turn null, so loops test a reference before they use the toggle.
  std::vector<Ref<Toggle>> toggles_;
};

class Slider final : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
 public:
  // The numbers are part of the data format: ReadFields casts a stored integer straight to this
  // type.
  enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
  WidgetEvent<float> onValueChanged;
  Ref<SceneObject> fillRect;    // its rect follows the value
  Ref<SceneObject> handleRect;
  Direction direction = Direction::LeftToRight;
  // May be greater than maxValue, which reverses the range.
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;

  float value() const { return value_; }
  void SetValue(float v, bool notify = true);
  void SetValueWithoutNotify(float v) { SetValue(v, false); }
  float normalizedValue() const;
  void SetNormalizedValue(float n);

  void OnPointerDown(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  // Dragging begins without the threshold, so the handle follows small movements at once.
  void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }
  void ReadFields(const FieldReader& fields) override;

 private:
  void UpdateVisuals();
  void SetFromPointer(Vector2 screen);
  // Written by SetValue and ReadFields; change it through SetValue to keep the anchors and
  // listeners up to date.
  float value_ = 0;
};

}  // namespace engine
