/*
 * Handles a press on the field: filters it, selects the field, then moves the caret only if the
 * field already had focus.
 */
#include "ui/core/X2InputField.h"

#include "engine/widgets/EventSystem.h"

bool X2InputField::MayDrag(const engine::PointerEventData& e) const {
  return IsActiveAndEnabled() && IsInteractable() && e.button == engine::PointerEventData::Button::Left &&
         static_cast<bool>(textComponent);
}

void X2InputField::OnPointerDown(engine::PointerEventData& e) {
  if (!MayDrag(e)) return;
  // Read before the selection below, which can change the focus.
  const bool hadFocus = isFocused();
  if (engine::EventSystem* es = engine::EventSystem::current()) es->SetSelectedObject(&GetSceneObject());
  engine::Selectable::OnPointerDown(e);
  if (onScreenKeyboard) {
    DeactivateInputField();
    ActivateInputField();
    return;
  }
  if (hadFocus) {
    // Equal caret and anchor mean an empty selection.
    caret_ = anchor_ = CharIndexAtScreen(e.position);
  }
  UpdateLabel();
  e.Use();
}
