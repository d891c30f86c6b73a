#pragma once
// Vibration patterns from the VibrateConfig and VibrateMode tables, played as
// a timed sequence: even entries are mode rows, odd entries pauses in ms.
// The device step is empty on every platform, so nothing vibrates yet.
#include <cstdint>
#include <functional>
#include <vector>

enum class EVibrateLevel { Null = 0, Pop = 1, Peek = 2, Nope = 3, High = 4, Moderate = 5, Light = 6 };

class VibrateManager {
 public:
  static inline bool Enable = true;
  static inline EVibrateLevel VibrateLevel = EVibrateLevel::Null;
  static inline int VibrateTimes = 100;
  static inline bool s_IsVibrating = false;

  static void VibrateById(int id);
  static void VibratePattern(const std::vector<int>& pattern);
  static void Vibrate();
  static void Test();
  static bool IsPlaying();
  // Advances the running pattern; called each frame by its host component.
  static void Tick(float seconds);
  // The device step, for tests and a future bridge: called with VibrateTimes.
  static inline std::function<void(int)> onVibrate;

 private:
  struct Step {
    bool pause = false;
    float seconds = 0;
    bool hasMode = false;
    int android = 0;
  };
  static void EnsureHost();
  static inline std::vector<Step> s_steps;
  static inline std::size_t s_next = 0;
  static inline float s_wait = 0;
  static inline bool s_running = false;
};
