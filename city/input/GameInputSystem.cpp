#include "city/input/GameInputSystem.h"

#include "engine/input/Input.h"

int TouchInput::PointCount() const { return engine::Input::touchCount(); }

bool TouchInput::GetDown() const {
  return engine::Input::touchCount() > 0 && engine::Input::GetTouch(0).phase == engine::TouchPhase::Began;
}

bool TouchInput::GetUp() const {
  if (engine::Input::touchCount() == 0) return false;
  const engine::TouchPhase p = engine::Input::GetTouch(0).phase;
  return p == engine::TouchPhase::Ended || p == engine::TouchPhase::Canceled;
}

void TouchInput::UpdateInput() {
  if (engine::Input::touchCount() == 0) return;
  const engine::Touch t = engine::Input::GetTouch(0);
  pressed_ = true;
  // A new first finger restarts the tracking, so its jump is no movement.
  const bool reset = fingerId != t.fingerId;
  if (reset || t.phase == engine::TouchPhase::Began) {
    currPoint = prevPoint = t.position;
    delta = {0, 0};
  } else {
    currPoint = t.position;
    if ((currPoint - prevPoint).Magnitude() > draggingThreshold) {
      delta = currPoint - prevPoint;
      prevPoint = currPoint;
    } else {
      delta = {0, 0};
    }
  }
  fingerId = t.fingerId;
  if (t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled) pressed_ = false;
  prevPointCount = engine::Input::touchCount();
}

bool MouseInput::GetDown() const { return engine::Input::GetMouseButtonDown(mouseButton); }
bool MouseInput::GetUp() const { return engine::Input::GetMouseButtonUp(mouseButton); }
bool MouseInput::GetPress() const { return engine::Input::GetMouseButton(mouseButton); }

void MouseInput::UpdateInput() {
  const bool held = engine::Input::GetMouseButton(0);
  pointCount = held ? 1 : 0;
  if (!held) {
    pressed_ = false;
    return;
  }
  pressed_ = true;
  const engine::Vector3 m = engine::Input::mousePosition();
  if (engine::Input::GetMouseButtonDown(0)) {
    prevPoint = currPoint = {m.x, m.y};
  } else {
    prevPoint = currPoint;
    currPoint = {m.x, m.y};
  }
}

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
