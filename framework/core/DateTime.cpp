/*
 * Converts between a millisecond count and calendar fields. FromDate checks its input and goes
 * through DaysFromCivil; the date getters split off whole days and go through CivilFromDays, its
 * inverse. Division rounds toward minus infinity, so moments before 1970 keep correct fields.
 */
#include "framework/core/DateTime.h"

#include <cstdio>

#include "engine/core/WallClock.h"

namespace ZVK {

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // January and February count as the end of the previous year, which puts the leap day last.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  // Months run from March as 0, so April gives (153 + 2) / 5 = 31 days before it. The -3 relies on
  // unsigned wraparound.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 400 years hold 146097 days. For 1970-01-01, era 4 and doe 135080 give 584388 + 135080 - 719468
  // = 0.
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil {
  std::int64_t y;
  unsigned m;
  unsigned d;
};

Civil CivilFromDays(std::int64_t z) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  // Takes the leap days out before dividing by 365, so the last day of a leap year does not spill
  // into the next.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  return {y + (m <= 2), m, d};
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month must be 1 to 12, which is why FromDate tests it before the day.
int DaysInMonth(int y, int m) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

// For -1 ms, plain division by a day gives 0; this gives -1, and FloorMod gives 86399999, so the
// time reads 1969-12-31 23:59:59.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
std::int64_t FloorMod(std::int64_t a, std::int64_t b) { return a - FloorDiv(a, b) * b; }

}  // namespace

std::optional<DateTime> DateTime::FromDate(int year, int month, int day, int hour, int minute, int second,
                                           int millisecond) {
  if (year < 1 || year > 9999 || month < 1 || month > 12) return std::nullopt;
  if (day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
  if (millisecond < 0 || millisecond > 999) return std::nullopt;
  const std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
  return DateTime(days * MsPerDay + ((hour * 60LL + minute) * 60 + second) * 1000 + millisecond);
}

DateTime DateTime::Now() { return DateTime(engine::WallClock::NowMilliseconds()); }

int DateTime::Year() const { return static_cast<int>(CivilFromDays(FloorDiv(ms, MsPerDay)).y); }
int DateTime::Month() const { return static_cast<int>(CivilFromDays(FloorDiv(ms, MsPerDay)).m); }
int DateTime::Day() const { return static_cast<int>(CivilFromDays(FloorDiv(ms, MsPerDay)).d); }
int DateTime::Hour() const { return static_cast<int>(FloorMod(ms, MsPerDay) / 3600000); }
int DateTime::Minute() const { return static_cast<int>(FloorMod(ms, 3600000) / 60000); }
int DateTime::Second() const { return static_cast<int>(FloorMod(ms, 60000) / 1000); }
int DateTime::Millisecond() const { return static_cast<int>(FloorMod(ms, 1000)); }
DateTime DateTime::Date() const { return DateTime(FloorDiv(ms, MsPerDay) * MsPerDay); }

// Milliseconds are dropped, so unequal values can print alike.
std::string DateTime::ToString() const {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", Year(), Month(), Day(), Hour(), Minute(), Second());
  return buf;
}

}  // namespace ZVK
