#include "city/input/GameInputSystem.h"

void GameInputSystem::DoUpdata() {
  if (!_isActive || !_customInput) return;
  _customInput->UpdateInput();
  if (_customInput->PointCount() >= 1) {
    if (!_customInput->IsPressed()) return;
    if (_isTouch) {
      if (OnTouchPressed) OnTouchPressed(_customInput->GetPoint());
    } else {
      if (OnTouchDown) OnTouchDown(_customInput->GetPoint());
      _isTouch = true;
    }
  } else if (_isTouch) {
    if (OnTouchUp) OnTouchUp(_customInput->GetPoint());
    _isTouch = false;
  }
}
