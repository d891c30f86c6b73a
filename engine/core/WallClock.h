#pragma once
// The one wall clock of the game. Every read of the date and time of day goes
// through it, so that tests (and the headless backend) can move time.
#include <cstdint>
#include <functional>

namespace engine {

class WallClock {
 public:
  // Local time as seconds since 1970-01-01 00:00 (the zone offset already added).
  static std::int64_t NowSeconds();
  static std::int64_t NowMilliseconds();
  // Real UTC milliseconds since 1970 of the system clock, ignoring any source.
  static std::int64_t SystemUtcMilliseconds();
  // Local zone offset in seconds (local minus UTC) of the system, now.
  static std::int64_t LocalOffsetSeconds();

  // Source returns local milliseconds since 1970. An empty function resets.
  static void SetSource(std::function<std::int64_t()> localMilliseconds);
  static bool HasSource();
  // Back to the system clock.
  static void Reset();
};

}  // namespace engine
