#pragma once
// The polled input layer: turns the pointer state into touch down, pressed and
// up callbacks once per frame. It starts inactive and nothing in the game
// activates it, so in the game the poll returns at once.
#include <functional>
#include <memory>

#include "engine/math/Vector2.h"
#include "framework/Singleton.h"

class InputInterface {
 public:
  virtual ~InputInterface() = default;
  virtual int PointCount() const = 0;
  virtual bool IsPressed() const = 0;
  virtual engine::Vector2 GetPointDelta() const = 0;
  virtual engine::Vector2 GetPoint() const = 0;
  virtual bool GetDown() const = 0;
  virtual bool GetUp() const = 0;
  virtual bool GetPress() const = 0;
  virtual void UpdateInput() = 0;
};

// The first finger of the device's touches.
class TouchInput : public InputInterface {
 public:
  float draggingThreshold = 0;  // pixels; nothing sets it, so every movement counts
  int prevPointCount = 0;
  int fingerId = 0;
  engine::Vector2 prevPoint, currPoint, delta;

  int PointCount() const override;
  bool IsPressed() const override { return pressed_; }
  engine::Vector2 GetPointDelta() const override { return delta; }
  engine::Vector2 GetPoint() const override { return currPoint; }
  bool GetDown() const override;
  bool GetUp() const override;
  bool GetPress() const override { return PointCount() > 0; }
  void UpdateInput() override;

 private:
  bool pressed_ = false;
};

// The primary mouse button (nothing in the game creates one).
class MouseInput : public InputInterface {
 public:
  engine::Vector2 prevPoint, currPoint;
  int pointCount = 0;
  int mouseButton = 0;

  int PointCount() const override { return pointCount; }
  bool IsPressed() const override { return pressed_; }
  engine::Vector2 GetPointDelta() const override { return currPoint - prevPoint; }
  engine::Vector2 GetPoint() const override { return currPoint; }
  bool GetDown() const override;
  bool GetUp() const override;
  bool GetPress() const override;
  void UpdateInput() override;

 private:
  bool pressed_ = false;
};

// Forwards to one source, a TouchInput from construction.
class CustomInput : public InputInterface {
 public:
  CustomInput() : input(std::make_unique<TouchInput>()) {}
  void SetInput(std::unique_ptr<InputInterface> in) { input = std::move(in); }
  InputInterface* Input() const { return input.get(); }

  int PointCount() const override { return input ? input->PointCount() : 0; }
  bool IsPressed() const override { return input && input->IsPressed(); }
  engine::Vector2 GetPointDelta() const override { return input ? input->GetPointDelta() : engine::Vector2{}; }
  engine::Vector2 GetPoint() const override { return input ? input->GetPoint() : engine::Vector2{}; }
  bool GetDown() const override { return input && input->GetDown(); }
  bool GetUp() const override { return input && input->GetUp(); }
  bool GetPress() const override { return input && input->GetPress(); }
  void UpdateInput() override {
    if (input) input->UpdateInput();
  }

 private:
  std::unique_ptr<InputInterface> input;
};

class GameInputSystem : public Singleton<GameInputSystem> {
 public:
  GameInputSystem() : _customInput(std::make_unique<CustomInput>()) {}

  void Init() {
    _customInput = std::make_unique<CustomInput>();
    _isActive = true;
  }
  void SetActive(bool value) { _isActive = value; }
  bool IsActive() const { return _isActive; }
  CustomInput& Source() { return *_customInput; }

  // Once per frame from the application object.
  void DoUpdata();
  int GetPointCount() const { return _customInput ? _customInput->PointCount() : 0; }
  bool GetInpuPress() const { return _customInput && _customInput->GetPress(); }

  std::function<void(engine::Vector2)> OnTouchDown;
  std::function<void(engine::Vector2)> OnTouchPressed;
  std::function<void(engine::Vector2)> OnTouchUp;

 private:
  std::unique_ptr<CustomInput> _customInput;
  bool _isTouch = false;
  bool _isActive = false;
};
