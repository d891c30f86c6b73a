/*
 * Turns wall-clock dates into stamps in seconds, engine times into whole milliseconds, and
 * durations into display text. The midnight functions and the day check share one helper that
 * builds the local date at 00:00, and the formatters share a clamping truncation.
 */
#include "framework/core/TimeUtil.h"

#include <cmath>
#include <limits>

#include "engine/core/Time.h"
#include "engine/core/WallClock.h"
#include "engine/device/Log.h"

namespace ZVK {

namespace {

// Whole units of a duration, truncated toward zero; out-of-range and NaN
// inputs are clamped rather than overflowing.
std::int64_t Trunc(double v) {
  // Converting NaN or an out-of-range double to an integer is undefined in C++, so both cases are
  // handled before the cast.
  if (std::isnan(v)) return 0;
  constexpr double lim = 9.0e15;
  if (v > lim) v = lim;
  if (v < -lim) v = -lim;
  return static_cast<std::int64_t>(v);
}

std::string TwoDigits(std::int64_t v) { return v <= 9 ? "0" + std::to_string(v) : std::to_string(v); }

double MidnightStamp(int addDays) {
  const DateTime now = DateTime::Now();
  auto midnight = DateTime::FromDate(now.Year(), now.Month(), now.Day());
  if (!midnight) {
    engine::Debug::LogError("TimeUtil: cannot build the date of midnight from " + now.ToString());
    // With this fallback, CheckDayDiff reports no new day for any stamp of zero or later.
    return 0;
  }
  return TimeUtil::GetTimeStemp(midnight->AddDays(addDays));
}

std::int64_t Millis(float seconds) {
  // Multiplied in single precision, then truncated, as the engine's own.
  const float ms = seconds * 1000.0f;
  // Only NaN differs from itself. The limits below sit just under 2^63, about 9.223e18, so the
  // final cast stays in range.
  if (!(ms == ms)) return 0;
  if (ms >= 9.2e18f) return std::numeric_limits<std::int64_t>::max();
  if (ms <= -9.2e18f) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(ms);
}

}  // namespace

double TimeUtil::GetTimeStemp() { return GetTimeStemp(DateTime::Now()); }

double TimeUtil::GetTimeStemp(DateTime dateTime) {
  return static_cast<double>(dateTime.ms - dateTime1970.ms) / 1000.0;
}

double TimeUtil::GetTodayMidnightTimeStemp() { return MidnightStamp(0); }
double TimeUtil::GetMidnightTimeStemp() { return MidnightStamp(1); }

// The comparison is strict, so a stamp taken exactly at midnight belongs to today.
bool TimeUtil::CheckDayDiff(double old_timestamp) { return old_timestamp < GetTodayMidnightTimeStemp(); }

engine::Vector3 TimeUtil::GetYearMonthDay() {
  const DateTime now = DateTime::Now();
  return {static_cast<float>(now.Year()), static_cast<float>(now.Month()), static_cast<float>(now.Day())};
}

std::int64_t TimeUtil::CurrentTimeMillis() { return Millis(engine::Time::time()); }
std::int64_t TimeUtil::CurrentRealTimeMillis() { return Millis(engine::Time::realtimeSinceStartup()); }
float TimeUtil::timeScale() { return engine::Time::timeScale(); }
void TimeUtil::SetTimeScale(float scale) { engine::Time::SetTimeScale(scale); }
float TimeUtil::deltaTime() { return engine::Time::deltaTime(); }
float TimeUtil::unscaledDeltaTime() { return engine::Time::unscaledDeltaTime(); }

std::string TimeUtil::GetTimeFormat(double time) {
  // Written as a negated comparison so that NaN also ends up here.
  if (!(time > 0)) return "00:00";
  // Each unit is cut from what the larger ones leave: 3725.9 gives 1 hour, then 125.9 seconds make
  // 2 minutes, then 5.9 becomes 5, so the text is "1:02:05".
  const std::int64_t h = Trunc(time / 3600);
  const std::int64_t m = Trunc((time - h * 3600.0) / 60);
  const std::int64_t s = Trunc(time - h * 3600.0 - m * 60.0);
  if (h < 1) return TwoDigits(m) + ":" + TwoDigits(s);
  return std::to_string(h) + ":" + TwoDigits(m) + ":" + TwoDigits(s);
}

std::string TimeUtil::GetTimeSimpleFormat(double time) {
  const std::int64_t hv = Trunc(time / 3600);
  const std::string h = std::to_string(hv);
  const std::string m = std::to_string(Trunc((time - hv * 3600.0) / 60));
  // Only a duration with neither whole hours nor whole minutes is raised to one minute; 3600 still
  // shows zero minutes.
  if (h != "0") return h + "小时" + m + "分";
  if (m == "0") return "0小时1分";
  return "0小时" + m + "分";
}

// The unit texts are passed smallest first but written largest first, and only the hours are
// padded: 3725 with "s", "m", "h" gives "01h2m5s".
std::string TimeUtil::GetTimeFormat(double time, std::string_view sec, std::string_view min, std::string_view hour) {
  const std::int64_t h = Trunc(time / 3600);
  const std::int64_t m = Trunc(std::fmod(time, 3600.0) / 60);
  const std::int64_t s = Trunc(std::fmod(time, 60.0));
  std::string out = TwoDigits(h);
  out += hour;
  out += std::to_string(m);
  out += min;
  out += std::to_string(s);
  out += sec;
  return out;
}

}  // namespace ZVK
