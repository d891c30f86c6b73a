#pragma once
// The game clock kept against the server: the last server stamp with the
// local moment it arrived, so the server's time can be asked at any moment;
// plus per-frame copies of the frame time, a logic-time counter and a map
// time scale. Date-times are local (see DateTime), durations milliseconds.
#include <cstdint>

#include "framework/core/DateTime.h"

namespace ZVK {

class WTime {
 public:
  static inline std::int64_t prev_server_time_ticks = 0;
  static inline std::int64_t server_time_ticks = 0;
  static inline DateTime serverTime{};
  static inline DateTime setServerTimeTickTime{};
  static inline std::int64_t clienttime = 0;
  static inline float update_server_time_scale = -1.0f;
  static inline float curDeltaTime = 0.0f;
  static inline float curRealtimeSinceStartup = 0.0f;
  static inline std::int64_t _logicTime = 0;
  static inline int mapTimeScale = 0;

  // 1970-01-01 00:00 UTC as a local date-time of the device's zone.
  static DateTime LocalEpoch();

  // Takes a server stamp in milliseconds since 1970.
  static void SetServerTimeTicks(std::int64_t value);
  static std::int64_t ServerTimeTicks() { return server_time_ticks; }
  // The server time now: the last stamp plus the local time gone since.
  static DateTime ServerTime();
  // The local date-time of a millisecond stamp.
  static DateTime GetTime(std::int64_t delta_times);
  // Milliseconds from the server time now until the stamp (negative when past).
  static std::int64_t GetDeltaTimeSpan(std::int64_t delta_times);
  // Local now in 100-nanosecond ticks since the year 1.
  static std::int64_t SystemTimeTicks();

  static float RealtimeSinceStartup();
  static std::int64_t RealtimeSinceStartupLong();
  static float FrameSystemTime() { return curRealtimeSinceStartup; }
  static float deltaTime() { return curDeltaTime; }
  static float unscaledTime();
  static float unscaledDeltaTime();
  static float timeScale();
  static void SetTimeScale(float scale);

  static void SetWTime(float deltaTime);

  static void ResetLogicTime() { _logicTime = 0; }
  static void UpdateLogicTime(std::int64_t mills_delta_time) { _logicTime += mills_delta_time; }
  static std::int64_t logicTime() { return _logicTime; }

  static int MapTimeScale() { return mapTimeScale; }
  static void SetMapTimeScale(int v) { mapTimeScale = v; }
  static void CleanWhenStateChange() { mapTimeScale = 0; }
};

}  // namespace ZVK
