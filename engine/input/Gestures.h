#pragma once
// The gesture recogniser: turns the frame's touches (or, without touches, the
// left mouse button and the wheel) into gesture events. One finger: touch start,
// held every later frame, touch up; a move beyond dragThreshold pixels from the
// start begins a drag (drag start, a step per moved frame, drag end); held
// longTapTime seconds without dragging: long-tap start, long tap while held,
// long-tap end on release; a release without drag or long tap is a tap. Two
// fingers: two-finger start, pinch in / out by the change of their distance
// (a positive magnitude), pinch end. The wheel pinches: up opens the fingers.
#include <functional>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

enum class GestureEvent {
  TouchStart, TouchDown, TouchUp,
  SimpleTap,
  DragStart, Drag, DragEnd,
  LongTapStart, LongTap, LongTapEnd,
  TouchStart2Fingers, PinchIn, PinchOut, PinchEnd,
  Count,
};

const char* GestureEventName(GestureEvent e);

struct Gesture {
  GestureEvent type = GestureEvent::TouchStart;
  int fingers = 0;
  int fingerIndex = 0;
  Vector2 position;       // pixels from the bottom left
  Vector2 startPosition;  // where the touch began
  Vector2 deltaPosition;  // since the last event of this touch
  float deltaPinch = 0;   // pixels the finger distance changed, always >= 0
  float actionTime = 0;   // seconds since the touch (or pinch) began
  bool fromWheel = false; // a pinch made by wheel notches: deltaPinch is per notch, not per frame
  bool isOverGui = false; // the touch began over the widget toolkit (compatibility on)
};

// A connected handler; disconnects when destroyed.
class GestureConnection {
 public:
  GestureConnection() = default;
  explicit GestureConnection(int id) : id_(id) {}
  GestureConnection(GestureConnection&& o) noexcept : id_(o.id_) { o.id_ = 0; }
  GestureConnection& operator=(GestureConnection&& o) noexcept;
  GestureConnection(const GestureConnection&) = delete;
  GestureConnection& operator=(const GestureConnection&) = delete;
  ~GestureConnection() { Disconnect(); }
  void Disconnect();
  bool Connected() const { return id_ != 0; }

 private:
  int id_ = 0;
};

class Gestures {
 public:
  using Handler = std::function<void(const Gesture&)>;
  // Handlers of one event run in the order connected.
  [[nodiscard]] static GestureConnection On(GestureEvent event, Handler handler);

  // The global switch: off raises nothing and forgets the touch in progress.
  static void SetEnabled(bool enabled);
  static bool enabled();
  // Compatibility with the widget toolkit: when on, gestures carry isOverGui from the test below.
  static void SetUICompatibility(bool on);
  static bool uiCompatibility();
  // Installed by the widget toolkit: is this screen point over a widget that takes touches?
  static void SetOverGuiTest(std::function<bool(Vector2)> test);

  struct Settings {
    float dragThreshold = 10;     // pixels
    float longTapTime = 1.0f;     // seconds
    float wheelPinchPixels = 30;  // pinch magnitude of one wheel notch
  };
  static Settings& settings();

  // One recognition step from the Input state (the frame's input phase calls it).
  static void Update(float dt);
  static void Reset();
};

}  // namespace engine
