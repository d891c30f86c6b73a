#pragma once
// Polled input: touches, mouse and keyboard as of this frame. Backends (and
// scenarios) queue raw events; the frame's input phase applies them, so "down"
// and "up" flags hold for exactly the frame after the event arrived. Screen
// pixels from the bottom left. Main thread only.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Hook.h"
#include "engine/math/Math.h"

namespace engine {

enum class TouchStage { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;
  Vector2 deltaPosition;
  float deltaTime = 0;
  TouchStage phase = TouchStage::Began;
};

enum class Key : int {
  None = 0,
  Backspace = 8, Tab = 9, Return = 13, Escape = 27, Space = 32,
  Alpha0 = 48, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Delete = 127,
  UpArrow = 273, DownArrow, RightArrow, LeftArrow,
  F1 = 282, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  RightShift = 303, LeftShift, RightControl, LeftControl, RightAlt, LeftAlt,
};
// "A", "Escape", "F5", "Alpha1"/"1", "LeftArrow"... None for an unknown name.
Key KeyFromName(std::string_view name);
std::string KeyName(Key key);

struct InputEvent {
  enum class Kind { MouseMove, MouseDown, MouseUp, Wheel, FingerDown, FingerMove, FingerUp, KeyDown, KeyUp, Text };
  Kind kind = Kind::MouseMove;
  Vector2 position;  // pixels, or the wheel's (x, y) notches
  int button = 0;    // mouse button, finger id, or key code
  std::string text;  // Text
};

class Input {
 public:
  // ---- queued by backends and scenarios ----
  static void Queue(InputEvent event);
  // Applies queued events (the frame's input phase runs it before the gestures).
  static void Update(float dt);
  static void Reset();
  // Adds the input phase to the frame (done by the first event or gesture handler).
  static void EnsureInstalled();

  // ---- read by the game ----
  static int TouchTotal();
  static Touch TouchAt(int index);  // index in [0, TouchTotal())
  static const std::vector<Touch>& touches();

  static Vector3 mousePosition();
  static bool mousePresent();  // a mouse event has been seen
  // Buttons 0 left, 1 right, 2 middle.
  static bool MouseHeld(int button);
  static bool MousePressed(int button);
  static bool MouseReleased(int button);
  static Vector2 mouseScrollDelta();

  static bool KeyHeld(Key key);
  static bool KeyPressed(Key key);
  static bool KeyReleased(Key key);
  static bool anyKey();
  // Text typed this frame (UTF-8).
  static const std::string& inputString();

  // ---- a tool drawn over the game (the developer window) ----
  // Asked for every press and wheel notch at its point: true takes it, so
  // the press (down to its release) and the notch never reach the game.
  // The developer window installs it while it draws.
  static inline Hook<bool(Vector2 point)> pointerTaken{engine::Need::optional, "Input::pointerTaken"};
  // Every event applied this frame, taken or not, in arrival order.
  static const std::vector<InputEvent>& frameEvents();
};

}  // namespace engine
