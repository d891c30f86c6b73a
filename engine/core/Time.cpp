/*
 * Keeps one process-wide set of clocks that BeginFrame advances and the getters read. Between
 * BeginFixedStep and EndFixedStep, deltaTime, time and timeAsDouble answer from the fixed clock
 * instead of the frame clock.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {
namespace {
struct TimeState {
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  double time = 0;
  double unscaledTime = 0;
  double realtime = 0;
  std::int64_t frameCount = 0;
  float timeScale = 1;
  float fixedDeltaTime = 0.02f;
  double fixedTime = 0;
  float maximumDeltaTime = 1.0f / 3.0f;
  bool inFixed = false;
};
TimeState& S() {
  static TimeState s;
  return s;
}
}  // namespace

// Inside a fixed step this is the whole fixedDeltaTime or 0, never a fraction: with the default
// 0.02, a timeScale of 0.5 still gives 0.02 and a timeScale of 0 gives 0.
float Time::deltaTime() { return S().inFixed ? S().fixedDeltaTime * (S().timeScale > 0 ? 1.0f : 0.0f) : S().deltaTime; }
float Time::unscaledDeltaTime() { return S().unscaledDeltaTime; }
float Time::time() { return static_cast<float>(S().inFixed ? S().fixedTime : S().time); }
double Time::timeAsDouble() { return S().inFixed ? S().fixedTime : S().time; }
float Time::unscaledTime() { return static_cast<float>(S().unscaledTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(S().realtime); }
double Time::realtimeSinceStartupAsDouble() { return S().realtime; }
std::int64_t Time::frameCount() { return S().frameCount; }
float Time::timeScale() { return S().timeScale; }
// With the bound as first argument, std::max returns it for NaN too, so the scale is never
// negative or NaN.
void Time::SetTimeScale(float scale) { S().timeScale = std::max(0.0f, scale); }
float Time::fixedDeltaTime() { return S().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float seconds) { S().fixedDeltaTime = std::max(0.0001f, seconds); }
float Time::fixedTime() { return static_cast<float>(S().fixedTime); }
// At timeScale 0.5 a 0.02 step spans 0.04 unscaled seconds; the test avoids dividing by zero.
float Time::fixedUnscaledDeltaTime() {
  return S().timeScale > 0 ? S().fixedDeltaTime / S().timeScale : S().fixedDeltaTime;
}
float Time::maximumDeltaTime() { return S().maximumDeltaTime; }
void Time::SetMaximumDeltaTime(float seconds) { S().maximumDeltaTime = std::max(0.0001f, seconds); }
bool Time::inFixedTimeStep() { return S().inFixed; }

void Time::Internal::BeginFrame(float realDt) {
  auto& s = S();
  if (!(realDt >= 0)) realDt = 0;  // also NaN
  ++s.frameCount;
  s.unscaledDeltaTime = realDt;
  // The cap comes before the scale: a 1 s frame at timeScale 2 adds about 0.667 s to time, while
  // unscaledTime and realtime take the full second.
  s.deltaTime = std::min(realDt, s.maximumDeltaTime) * s.timeScale;
  s.time += s.deltaTime;
  s.unscaledTime += realDt;
  s.realtime += realDt;
}

void Time::Internal::BeginFixedStep() {
  S().inFixed = true;
  S().fixedTime += S().fixedDeltaTime;
}

void Time::Internal::EndFixedStep() { S().inFixed = false; }

void Time::Internal::Reset() { S() = TimeState{}; }

}  // namespace engine
