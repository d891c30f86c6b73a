#pragma once
// Frame time, as the runtime advances it. Scaled time stretches with timeScale;
// unscaled and realtime do not.
#include <cstdint>

namespace engine {

class Time {
 public:
  // Scaled seconds of this frame (inside a fixed step: fixedDeltaTime).
  static float deltaTime();
  static float unscaledDeltaTime();
  // Scaled seconds since start, at the beginning of this frame.
  static float time();
  static double timeAsDouble();
  static float unscaledTime();
  // Seconds of real (simulated, in the headless backend) time since start.
  static float realtimeSinceStartup();
  static double realtimeSinceStartupAsDouble();
  // Frames begun so far; the first Step is frame 1.
  static std::int64_t frameCount();
  static float timeScale();
  static void SetTimeScale(float scale);
  static float fixedDeltaTime();
  static void SetFixedDeltaTime(float seconds);
  static float fixedTime();
  static float fixedUnscaledDeltaTime();
  // The longest frame scaled time will count (longer frames are cut short).
  static float maximumDeltaTime();
  static void SetMaximumDeltaTime(float seconds);
  static bool inFixedTimeStep();

  // Used by the runtime and tests.
  struct Internal {
    static void BeginFrame(float realDtSeconds);
    static void BeginFixedStep();
    static void EndFixedStep();
    static void Reset();
  };
};

}  // namespace engine
