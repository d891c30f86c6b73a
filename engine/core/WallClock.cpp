/*
 * Tells local time from an installed source function or, when none is set, from the system clock
 * plus the zone offset.
 */
#include "engine/core/WallClock.h"

#include <chrono>
#include <ctime>

namespace engine {
namespace {
std::function<std::int64_t()>& Source() {
  static std::function<std::int64_t()> source;
  return source;
}
}  // namespace

std::int64_t WallClock::SystemUtcMilliseconds() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::int64_t WallClock::LocalOffsetSeconds() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return static_cast<std::int64_t>(local.tm_gmtoff);
}

std::int64_t WallClock::NowMilliseconds() {
  // A source already gives local time, so no offset is added to it.
  if (auto& s = Source()) return s();
  return SystemUtcMilliseconds() + LocalOffsetSeconds() * 1000;
}

std::int64_t WallClock::NowSeconds() {
  std::int64_t ms = NowMilliseconds();
  // Plain division would round -1 ms up to second 0; this gives -1, and -1000 ms also gives -1.
  return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);  // floor
}

void WallClock::SetSource(std::function<std::int64_t()> localMilliseconds) { Source() = std::move(localMilliseconds); }
bool WallClock::HasSource() { return static_cast<bool>(Source()); }
void WallClock::Reset() { Source() = nullptr; }

}  // namespace engine
