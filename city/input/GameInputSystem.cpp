/*
 * Polls one input source per call and turns its state into down, pressed and up callbacks. The
 * poll refreshes the source before it reads the point count, the pressed state and the point, so
 * the three describe the same moment. A flag kept between polls decides the callback: the first
 * pressed poll reports down, later ones pressed, and the first poll without points reports up.
 */
#include "city/input/GameInputSystem.h"

#include "engine/input/Input.h"

int TouchInput::PointCount() const { return engine::Input::TouchTotal(); }

bool TouchInput::GetDown() const {
  return engine::Input::TouchTotal() > 0 && engine::Input::TouchAt(0).phase == engine::TouchStage::Began;
}

bool TouchInput::GetUp() const {
  if (engine::Input::TouchTotal() == 0) return false;
  const engine::TouchStage p = engine::Input::TouchAt(0).phase;
  return p == engine::TouchStage::Ended || p == engine::TouchStage::Canceled;
}

void TouchInput::UpdateInput() {
  // With no touch the fields keep their last values, so the up callback still gets the point where
  // the finger was last seen.
  if (engine::Input::TouchTotal() == 0) return;
  const engine::Touch t = engine::Input::TouchAt(0);
  pressed_ = true;
  // A new first finger restarts the tracking, so its jump is no movement.
  const bool reset = fingerId != t.fingerId;
  if (reset || t.phase == engine::TouchStage::Began) {
    currPoint = prevPoint = t.position;
    delta = {0, 0};
  } else {
    currPoint = t.position;
    // The previous point moves on only when the threshold is passed, so small steps add up. With a
    // threshold of 5, two steps of 3 in one direction give a delta of 0, then of 6.
    if ((currPoint - prevPoint).Magnitude() > draggingThreshold) {
      delta = currPoint - prevPoint;
      prevPoint = currPoint;
    } else {
      delta = {0, 0};
    }
  }
  fingerId = t.fingerId;
  if (t.phase == engine::TouchStage::Ended || t.phase == engine::TouchStage::Canceled) pressed_ = false;
  prevPointCount = engine::Input::TouchTotal();
}

bool MouseInput::GetDown() const { return engine::Input::MousePressed(mouseButton); }
bool MouseInput::GetUp() const { return engine::Input::MouseReleased(mouseButton); }
bool MouseInput::GetPress() const { return engine::Input::MouseHeld(mouseButton); }

void MouseInput::UpdateInput() {
  const bool held = engine::Input::MouseHeld(0);
  pointCount = held ? 1 : 0;
  if (!held) {
    pressed_ = false;
    return;
  }
  pressed_ = true;
  const engine::Vector3 m = engine::Input::mousePosition();
  if (engine::Input::MousePressed(0)) {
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
    // A finger in its ended stage still counts as a point but is no longer pressed. That poll
    // reports nothing, and up follows once the count is 0.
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
