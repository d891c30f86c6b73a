#pragma once
// The game's clock. Its stamp, local seconds since 1970, is what every
// gameplay timer stores and compares, so work advances while the game is
// closed. All wall-clock reads go through engine::WallClock.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/math/Vector3.h"
#include "framework/core/DateTime.h"

namespace ZVK {

class TimeUtil {
 public:
  static constexpr DateTime dateTime1970{0};

  static double timestemp() { return GetTimeStemp(); }
  // Seconds from 1970-01-01 00:00 to now, both on the local clock.
  static double GetTimeStemp();
  static double GetTimeStemp(DateTime dateTime);
  // Today's local midnight.
  static double GetTodayMidnightTimeStemp();
  // The next local midnight.
  static double GetMidnightTimeStemp();
  // True when the stamp lies before today's midnight: a new day has begun.
  static bool CheckDayDiff(double old_timestamp);
  // (year, month, day) of the local date now. The clock is read once, so the
  // three always belong to one date.
  static engine::Vector3 GetYearMonthDay();

  // Game time (scaled) and real time since start, in whole milliseconds.
  static std::int64_t CurrentTimeMillis();
  static std::int64_t CurrentRealTimeMillis();
  static float timeScale();
  static void SetTimeScale(float scale);
  static float deltaTime();
  static float unscaledDeltaTime();

  // Countdown text: "mm:ss" under an hour, else "h:mm:ss"; "00:00" for 0 or less.
  static std::string GetTimeFormat(double time);
  // "<h>小时<m>分"; under a minute shows as one minute.
  static std::string GetTimeSimpleFormat(double time);
  // hh, hour, m, min, s, sec concatenated.
  static std::string GetTimeFormat(double time, std::string_view sec, std::string_view min, std::string_view hour);
};

}  // namespace ZVK
