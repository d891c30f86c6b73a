/*
 * Turns pointer events into button clicks, toggle flips and slider values. The down, up, click and
 * drag handlers ignore buttons other than the left one, and widget actions ask IsInteractable
 * first, while the pressed flag is kept regardless of it. Toggle and slider changes run through
 * one setter per widget, SetIsOn or SetValue, which stores the value, brings the visuals in line
 * and only then emits the event. A toggle turning on also goes through its ToggleGroup, which
 * turns the others off by the same setter.
 */
#include "engine/widgets/Selectable.h"

#include <cmath>

#include "engine/scene/FieldReader.h"
#include "engine/scene/SceneObject.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/WidgetSystem.h"

namespace engine {

bool Selectable::IsInteractable() const {
  if (!interactable) return false;
  // Starts at the widget's own object and climbs, so the nearest group is asked first. Disabled or
  // destroyed groups have no say.
  for (const Transform* t = &GetTransform(); t; t = t->Parent()) {
    for (auto& c : t->GetSceneObject().Components()) {
      auto* g = dynamic_cast<CanvasGroup*>(c.get());
      if (!g || g->IsDestroyed() || !g->Enabled()) continue;
      // Tested before ignoreParentGroups: a group that ignores its parents can still block by
      // itself, but once it allows input, a blocking group further up no longer counts.
      if (!g->interactable) return false;
      if (g->ignoreParentGroups) return true;
    }
  }
  return true;
}

void Selectable::OnPointerDown(PointerEventData& e) {
  if (e.button != PointerEventData::Button::Left) return;
  isPointerDown_ = true;
}

void Selectable::OnPointerUp(PointerEventData& e) {
  if (e.button != PointerEventData::Button::Left) return;
  isPointerDown_ = false;
}

// Clears both flags, so a widget disabled in mid-press does not come back still pressed.
void Selectable::OnDisable() {
  isPointerDown_ = false;
  isPointerInside_ = false;
}

void Selectable::ReadFields(const FieldReader& fields) {
  interactable = fields.GetBool("interactable", interactable);
  // Without the Has test, data that lacks the field would overwrite a reference set earlier.
  if (fields.Has("targetGraphic")) targetGraphic = Ref<Graphic>(fields.Locate<Graphic>("targetGraphic"));
}

void Button::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerEventData::Button::Left) return;
  Press();
}

// Repeats the state checks here and not in the click handler, so calls from code obey them too.
void Button::Press() {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  onClick.Emit();
}

void Toggle::Start() {
  // A layout may draw the mark over an off toggle: show what the toggle holds.
  if (Graphic* g = graphic.Get()) g->SetEnabled(isOn_);
  // Joining before announcing lets toggles that start later find this one. If two toggles of a
  // group load as on, the second to start turns the first off.
  if (ToggleGroup* g = group.Get()) {
    g->Register(this);
    if (isOn_) g->NotifyToggleOn(this);
  }
}

void Toggle::SetIsOn(bool on, bool notify) {
  // Setting the held value again does nothing. This also ends the recursion if a listener sets the
  // same value back.
  if (isOn_ == on) return;
  isOn_ = on;
  // The group settles before this toggle's own event, so its listeners already see the others off.
  if (on && group) group->NotifyToggleOn(this);
  if (Graphic* g = graphic.Get()) g->SetEnabled(on);
  if (notify) onValueChanged.Emit(on);
}

void Toggle::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerEventData::Button::Left || !IsActiveAndEnabled() || !IsInteractable()) return;
  // Only a click is held back here, which keeps one toggle on. SetIsOn(false) from code still
  // switches it off.
  if (isOn_ && group && !group->allowSwitchOff) return;
  SetIsOn(!isOn_);
}

void Toggle::ReadFields(const FieldReader& fields) {
  Selectable::ReadFields(fields);
  isOn_ = fields.GetBool("isOn", isOn_);
  if (fields.Has("graphic")) graphic = Ref<Graphic>(fields.Locate<Graphic>("graphic"));
  if (fields.Has("group")) group = Ref<ToggleGroup>(fields.Locate<ToggleGroup>("group"));
}

void ToggleGroup::Register(Toggle* t) {
  for (auto& r : toggles_)
    if (r.Get() == t) return;
  toggles_.emplace_back(t);
}

void ToggleGroup::Unregister(Toggle* t) {
  // Sweeps out references that have gone null along with the toggle asked for.
  std::erase_if(toggles_, [t](const Ref<Toggle>& r) { return !r || r.Get() == t; });
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle) {
  // Registers first, so a toggle switched on before its Start still joins; Register drops
  // duplicates.
  Register(toggle);
  for (auto& r : toggles_)
    if (Toggle* t = r.Get(); t && t != toggle && t->isOn()) t->SetIsOn(false);
}

bool ToggleGroup::AnyTogglesOn() const {
  for (auto& r : toggles_)
    if (Toggle* t = r.Get(); t && t->isOn()) return true;
  return false;
}

void ToggleGroup::ReadFields(const FieldReader& fields) { allowSwitchOff = fields.GetBool("allowSwitchOff", allowSwitchOff); }

float Slider::normalizedValue() const {
  // An empty range would divide by zero. A reversed one works: from 10 to 0, the value 8 gives -2
  // / -10 = 0.2.
  if (maxValue == minValue) return 0;
  return (value_ - minValue) / (maxValue - minValue);
}

void Slider::SetNormalizedValue(float n) { SetValue(minValue + (maxValue - minValue) * math::Clamp01(n)); }

void Slider::SetValue(float v, bool notify) {
  // Sorted bounds, because minValue may be the larger one and the clamp needs them in order.
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = math::Clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  const bool changed = v != value_;
  value_ = v;
  // Runs even when the value is unchanged, as the range or direction may have changed since the
  // last call.
  UpdateVisuals();
  if (changed && notify) onValueChanged.Emit(v);
}

void Slider::UpdateVisuals() {
  const float n = normalizedValue();
  const bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  const int axis = (direction == Direction::LeftToRight || direction == Direction::RightToLeft) ? 0 : 1;
  if (RectTransform* fill = fillRect ? fillRect->GetRectTransform() : nullptr) {
    Vector2 amin = fill->anchorMin(), amax = fill->anchorMax();
    // A reversed fill grows from the far end: at n = 0.25 the anchors span 0.75 to 1, not 0 to
    // 0.25.
    if (reverse) {
      amin[axis] = 1 - n;
      amax[axis] = 1;
    } else {
      amin[axis] = 0;
      amax[axis] = n;
    }
    fill->SetAnchorMin(amin);
    fill->SetAnchorMax(amax);
  }
  if (RectTransform* handle = handleRect ? handleRect->GetRectTransform() : nullptr) {
    Vector2 amin = handle->anchorMin(), amax = handle->anchorMax();
    // Equal anchors pin the handle to one point of the axis; the other axis keeps its anchors.
    amin[axis] = amax[axis] = reverse ? 1 - n : n;
    handle->SetAnchorMin(amin);
    handle->SetAnchorMax(amax);
  }
}

void Slider::SetFromPointer(Vector2 screen) {
  // Measures along the fill's parent, since the fill itself changes size with the value. The
  // slider's own rect serves when there is no such parent.
  RectTransform* area = rectTransform();
  if (RectTransform* f = fillRect ? fillRect->GetRectTransform() : nullptr; f && f->Parent() && f->Parent()->AsRect())
    area = f->Parent()->AsRect();
  if (!area) return;
  const Rect r = WidgetSystem::ScreenRect(*area);
  const int axis = (direction == Direction::LeftToRight || direction == Direction::RightToLeft) ? 0 : 1;
  const float size = axis == 0 ? r.width : r.height;
  if (size <= 0) return;
  // For RightToLeft with x = 100 and width 200, a pointer at 150 gives 0.25, flipped to 0.75.
  // Positions past the ends are clamped by SetNormalizedValue.
  float n = ((axis == 0 ? screen.x - r.x : screen.y - r.y)) / size;
  if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) n = 1 - n;
  SetNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (e.button != PointerEventData::Button::Left || !IsInteractable()) return;
  SetFromPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
  if (e.button != PointerEventData::Button::Left || !IsInteractable()) return;
  SetFromPointer(e.position);
}

void Slider::ReadFields(const FieldReader& fields) {
  Selectable::ReadFields(fields);
  if (fields.Has("fillRect")) fillRect = Ref<SceneObject>(fields.GetNode("fillRect"));
  if (fields.Has("handleRect")) handleRect = Ref<SceneObject>(fields.GetNode("handleRect"));
  direction = static_cast<Direction>(fields.GetInt("direction", static_cast<int>(direction)));
  minValue = fields.GetFloat("minValue", minValue);
  maxValue = fields.GetFloat("maxValue", maxValue);
  wholeNumbers = fields.GetBool("wholeNumbers", wholeNumbers);
  // Written directly and not through SetValue, so loading emits no event.
  value_ = fields.GetFloat("value", value_);
}

}  // namespace engine
