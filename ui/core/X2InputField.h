#pragma once
// The game's text input field: a press on a focused field puts the caret and
// the selection anchor at the pressed character; a press on an unfocused one
// only focuses it. Secondary buttons do nothing.
#include "engine/widgets/InputField.h"

class X2InputField final : public engine::InputField {
 public:
  // Desktop and headless builds have no on-screen keyboard.
  static inline bool onScreenKeyboard = false;

  bool MayDrag(const engine::PointerEventData& e) const;
  void OnPointerDown(engine::PointerEventData& e) override;
};
