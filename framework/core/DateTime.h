#pragma once
// A local, unzoned date and time with millisecond resolution: milliseconds
// since 1970-01-01 00:00:00.000 on the same local clock. Timer stamps compare
// such values with each other only, so no zone is attached.
#include <cstdint>
#include <optional>
#include <string>

namespace ZVK {

struct DateTime {
  std::int64_t ms = 0;

  static constexpr std::int64_t MsPerSecond = 1000;
  static constexpr std::int64_t MsPerDay = 86400000;

  constexpr DateTime() = default;
  constexpr explicit DateTime(std::int64_t milliseconds) : ms(milliseconds) {}

  // None for a date that does not exist (month 13, 30 February, hour 24...)
  // or lies outside the years 1 to 9999.
  static std::optional<DateTime> FromDate(int year, int month, int day, int hour = 0, int minute = 0,
                                          int second = 0, int millisecond = 0);
  // The local date and time now, read through the game's one wall clock.
  static DateTime Now();

  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const;
  int Minute() const;
  int Second() const;
  int Millisecond() const;
  // This date at 00:00:00.000.
  DateTime Date() const;
  DateTime AddDays(int days) const { return DateTime(ms + days * MsPerDay); }
  DateTime AddMilliseconds(std::int64_t d) const { return DateTime(ms + d); }
  // "yyyy-MM-dd HH:mm:ss"
  std::string ToString() const;

  friend constexpr bool operator==(DateTime a, DateTime b) { return a.ms == b.ms; }
  friend constexpr auto operator<=>(DateTime a, DateTime b) { return a.ms <=> b.ms; }
};

}  // namespace ZVK
