/*
 * Pairs each server stamp with the local clock reading at its arrival and extrapolates from that
 * pair. SetServerTimeTicks writes both halves, ServerTime adds the local time passed since, and
 * GetDeltaTimeSpan measures other stamps against the result. SetWTime is a separate feed for the
 * frame copies and for clienttime, which the next server stamp overwrites.
 */
#include "framework/core/WTime.h"

#include "engine/core/Time.h"
#include "engine/core/WallClock.h"

namespace ZVK {

namespace {
constexpr std::int64_t kTicksPerMs = 10000;
// Milliseconds from 0001-01-01 to 1970-01-01.
constexpr std::int64_t kMsYear1To1970 = 62135596800000LL;
}  // namespace

DateTime WTime::LocalEpoch() { return DateTime(engine::WallClock::LocalOffsetSeconds() * 1000); }

void WTime::SetServerTimeTicks(std::int64_t value) {
  setServerTimeTickTime = DateTime::Now();
  serverTime = LocalEpoch().AddMilliseconds(value);
  // The first stamp fills both fields, so no jump from 0 shows: stamps 1000, 1500 and 2100 leave
  // prev at 1000, 1000 and 1500.
  prev_server_time_ticks = prev_server_time_ticks == 0 ? value : server_time_ticks;
  server_time_ticks = value;
  clienttime = value;
}

DateTime WTime::ServerTime() { return serverTime.AddMilliseconds(DateTime::Now().ms - setServerTimeTickTime.ms); }

DateTime WTime::GetTime(std::int64_t delta_times) { return LocalEpoch().AddMilliseconds(delta_times); }

// Both sides start from LocalEpoch, so the zone offset cancels out in the difference.
std::int64_t WTime::GetDeltaTimeSpan(std::int64_t delta_times) { return GetTime(delta_times).ms - ServerTime().ms; }

std::int64_t WTime::SystemTimeTicks() { return (DateTime::Now().ms + kMsYear1To1970) * kTicksPerMs; }

float WTime::RealtimeSinceStartup() { return engine::Time::realtimeSinceStartup(); }
std::int64_t WTime::RealtimeSinceStartupLong() {
  return static_cast<std::int64_t>(engine::Time::realtimeSinceStartupAsDouble() * 1000.0);
}
float WTime::unscaledTime() { return engine::Time::unscaledTime(); }
float WTime::unscaledDeltaTime() { return engine::Time::unscaledDeltaTime(); }
float WTime::timeScale() { return engine::Time::timeScale(); }
void WTime::SetTimeScale(float scale) { engine::Time::SetTimeScale(scale); }

void WTime::SetWTime(float deltaTime) {
  curDeltaTime = deltaTime;
  curRealtimeSinceStartup = engine::Time::realtimeSinceStartup();
  clienttime += static_cast<std::int64_t>(deltaTime * 1000.0f);
}

}  // namespace ZVK
