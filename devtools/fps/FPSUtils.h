#pragma once
// A smoothed frame rate, updated once per frame by the application object.

class FPSUtils {
 public:
  static inline float fps = 0.0f;
  // With the engine's frame time.
  static void Update();
  // One step with a frame of dt seconds; a zero-length frame changes nothing.
  static void Step(float dt) {
    if (dt <= 0.0f) return;
    fps = fps + (1.0f / dt - fps) * dt / (dt + 0.5f);
  }
  static float FPS() { return fps; }
};
