/*
 * Checks duration texts, calendar conversion, wall-clock stamps, server time and stopwatch
 * reports. No test waits for real time: the fixtures install a function that returns a member, and
 * tests move time by changing that member. Teardown takes the function out again because it
 * captures the fixture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/WallClock.h"
#include "framework/core/DateTime.h"
#include "framework/core/TimeUtil.h"
#include "framework/core/TimeWatcher.h"
#include "framework/core/WTime.h"

namespace {

using ZVK::DateTime;
using ZVK::TimeUtil;
using ZVK::WTime;

// Puts the wall clock on a hand-set local time for one test.
class ClockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::WallClock::SetSource([this] { return now; });
  }
  void TearDown() override { engine::WallClock::Reset(); }
  // The result of FromDate is dereferenced unchecked, so the arguments must form an existing date
  // and time.
  void Set(int y, int mo, int d, int h, int mi, int s, int ms = 0) {
    now = DateTime::FromDate(y, mo, d, h, mi, s, ms)->ms;
  }
  std::int64_t now = 0;
};

// Fractions are cut, so 3599.9 stays at 59:59. The hour part appears from 3600 on and is not
// padded, while negative times and NaN read as zero.
TEST(TimeUtilText, Countdown) {
  struct Case {
    double time;
    const char* text;
  } cases[] = {{0, "00:00"},       {-5, "00:00"},      {0.5, "00:00"},    {9, "00:09"},
               {59, "00:59"},      {61, "01:01"},      {3599, "59:59"},   {3599.9, "59:59"},
               {3600, "1:00:00"},  {3661, "1:01:01"},  {36000, "10:00:00"}, {360000, "100:00:00"},
               {std::nan(""), "00:00"}};
  for (const auto& c : cases) EXPECT_EQ(TimeUtil::GetTimeFormat(c.time), c.text) << c.time;
}

// Whole minutes are cut, so 150 s gives 2. With no full hour the minute is at least 1, even for 0
// s; with an hour it may be 0, as for 3659 s.
TEST(TimeUtilText, HoursAndMinutes) {
  struct Case {
    double time;
    const char* text;
  } cases[] = {{30, "0小时1分"},   {90, "0小时1分"},     {0, "0小时1分"},      {150, "0小时2分"},
               {3600, "1小时0分"}, {5400, "1小时30分"}, {36000, "10小时0分"}, {3659, "1小时0分"}};
  for (const auto& c : cases) EXPECT_EQ(TimeUtil::GetTimeSimpleFormat(c.time), c.text) << c.time;
}

// Units are passed as second, minute, hour, though the text starts with the hour. Only the hour is
// padded to two digits: 45296 s is 12 h, 34 min and 56 s, and 3661 s keeps single digits after the
// hour.
TEST(TimeUtilText, CallerUnits) {
  struct Case {
    double time;
    const char* text;
  } cases[] = {{3661, "01时1分1秒"}, {45296, "12时34分56秒"}, {59, "00时0分59秒"}, {0, "00时0分0秒"}};
  for (const auto& c : cases) EXPECT_EQ(TimeUtil::GetTimeFormat(c.time, "秒", "分", "时"), c.text) << c.time;
}

TEST_F(ClockTest, StampIsLocalSecondsSince1970) {
  now = 1700000000123;
  EXPECT_DOUBLE_EQ(TimeUtil::GetTimeStemp(), 1700000000.123);
  EXPECT_DOUBLE_EQ(TimeUtil::timestemp(), 1700000000.123);
  // The overload converts a given date instead of the clock; one day after the epoch is 86400 s.
  EXPECT_DOUBLE_EQ(TimeUtil::GetTimeStemp(*DateTime::FromDate(1970, 1, 2)), 86400.0);
}

TEST_F(ClockTest, MidnightsAndNewDay) {
  Set(2024, 2, 29, 15, 30, 0);
  const double midnight = TimeUtil::GetTimeStemp(*DateTime::FromDate(2024, 2, 29));
  EXPECT_DOUBLE_EQ(TimeUtil::GetTodayMidnightTimeStemp(), midnight);
  // This one is the coming midnight, here 1 March after a leap day, whereas
  // GetTodayMidnightTimeStemp is the start of the current day.
  EXPECT_DOUBLE_EQ(TimeUtil::GetMidnightTimeStemp(), TimeUtil::GetTimeStemp(*DateTime::FromDate(2024, 3, 1)));
  // A second before midnight belongs to the day before; midnight itself already counts as today.
  EXPECT_TRUE(TimeUtil::CheckDayDiff(midnight - 1));
  EXPECT_FALSE(TimeUtil::CheckDayDiff(midnight));
  EXPECT_FALSE(TimeUtil::CheckDayDiff(midnight + 3600));

  // Moving the device clock a day on moves everything with it.
  now += DateTime::MsPerDay;
  EXPECT_TRUE(TimeUtil::CheckDayDiff(midnight));
}

TEST_F(ClockTest, DateReadOnceAtTheTurnOfTheYear) {
  Set(2023, 12, 31, 23, 59, 59, 999);
  int reads = 0;
  // The first read gives 23:59:59.999, the second is 9 ms into 2024. Year, month and day must
  // therefore come from one read, or a December year could be paired with month 1.
  engine::WallClock::SetSource([&] {
    // Each read moves the clock on: three reads would straddle the new year.
    return now + (reads++) * 10;
  });
  const engine::Vector3 ymd = TimeUtil::GetYearMonthDay();
  EXPECT_EQ(ymd.x, 2023.0f);
  EXPECT_EQ(ymd.y, 12.0f);
  EXPECT_EQ(ymd.z, 31.0f);
}

TEST(DateTimeCalendar, RejectsDatesThatDoNotExist) {
  EXPECT_FALSE(DateTime::FromDate(2023, 2, 29));
  EXPECT_TRUE(DateTime::FromDate(2024, 2, 29));
  EXPECT_FALSE(DateTime::FromDate(2024, 13, 1));
  EXPECT_FALSE(DateTime::FromDate(2024, 1, 1, 24, 0, 0));
  EXPECT_FALSE(DateTime::FromDate(0, 1, 1));
  // One hour before the epoch is -3600000 ms. The day has to be rounded down to -1, which leaves
  // 82800000 ms and hour 23; rounding towards zero would land in 1970.
  const DateTime d = *DateTime::FromDate(1969, 12, 31, 23, 0, 0);
  EXPECT_EQ(d.ms, -3600000);
  EXPECT_EQ(d.Year(), 1969);
  EXPECT_EQ(d.Hour(), 23);
  EXPECT_EQ(d.ToString(), "1969-12-31 23:00:00");
}

class WTimeTest : public ClockTest {
 protected:
  void SetUp() override {
    ClockTest::SetUp();
    // These values are static and would otherwise carry over from one test to the next.
    WTime::prev_server_time_ticks = 0;
    WTime::server_time_ticks = 0;
    WTime::clienttime = 0;
  }
};

TEST_F(WTimeTest, KeepsThePreviousStamp) {
  WTime::SetServerTimeTicks(1000);
  // With no earlier stamp, the first one also fills the previous stamp; the second call then moves
  // 1000 there.
  EXPECT_EQ(WTime::prev_server_time_ticks, 1000);
  EXPECT_EQ(WTime::ServerTimeTicks(), 1000);
  WTime::SetServerTimeTicks(2000);
  EXPECT_EQ(WTime::prev_server_time_ticks, 1000);
  EXPECT_EQ(WTime::ServerTimeTicks(), 2000);
  EXPECT_EQ(WTime::clienttime, 2000);
}

TEST_F(WTimeTest, ServerTimeRunsOnTheLocalClock) {
  now = 5000000;
  WTime::SetServerTimeTicks(0);
  now += 7500;
  EXPECT_EQ(WTime::ServerTime().ms, WTime::LocalEpoch().ms + 7500);

  const std::int64_t stamp = 1700000000000;
  WTime::SetServerTimeTicks(stamp);
  now += 10000;
  // Server time is now stamp + 10000, so a target 60000 ms beyond that is 60000 away. A target in
  // the past gives a negative span.
  EXPECT_EQ(WTime::GetDeltaTimeSpan(stamp + 10000 + 60000), 60000);
  EXPECT_EQ(WTime::GetDeltaTimeSpan(stamp), -10000);
}

TEST_F(WTimeTest, FrameTimeAndLogicTime) {
  WTime::SetServerTimeTicks(100);
  WTime::SetWTime(0.0166f);
  WTime::SetWTime(0.0166f);
  // Each frame adds whole milliseconds: 16.6 becomes 16 both times and the fractions are not
  // carried over, while deltaTime keeps the exact float.
  EXPECT_EQ(WTime::clienttime, 100 + 16 + 16);
  EXPECT_FLOAT_EQ(WTime::deltaTime(), 0.0166f);
  WTime::ResetLogicTime();
  WTime::UpdateLogicTime(40);
  // Negative steps are accepted: 40 - 15 = 25.
  WTime::UpdateLogicTime(-15);
  EXPECT_EQ(WTime::logicTime(), 25);
  WTime::SetMapTimeScale(3);
  WTime::CleanWhenStateChange();
  EXPECT_EQ(WTime::MapTimeScale(), 0);
}

class TimeWatcherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ZVK::TimeWatcher::SetTickSource([this] { return ticks; });
  }
  void TearDown() override { ZVK::TimeWatcher::SetTickSource(nullptr); }
  // A stopped watcher that ran for `ms` milliseconds.
  ZVK::TimeWatcher::Ptr Watch(const std::string& tag, std::int64_t ms) {
    auto w = std::make_shared<ZVK::TimeWatcher>(tag);
    // A tick is a nanosecond here. The watcher starts on construction, so the ticks must move
    // between that and Stop. All watchers share the counter, but those already stopped keep their
    // time.
    ticks += ms * 1000000;
    w->Stop();
    return w;
  }
  std::int64_t ticks = 0;
};

TEST_F(TimeWatcherTest, StopGivesFractionalMilliseconds) {
  ZVK::TimeWatcher w("t");
  ticks += 1500000;
  EXPECT_DOUBLE_EQ(w.Stop(), 1.5);
  ticks += 1000000;
  EXPECT_DOUBLE_EQ(w.Stop(), 1.5);  // stopped stays stopped
}

TEST_F(TimeWatcherTest, ReportPlainAndCollapsed) {
  auto a1 = Watch("A", 2);
  auto b = Watch("B", 3);
  auto a2 = Watch("A", 5);
  a1->AddChild(Watch("C", 1));
  a2->AddChild(Watch("C", 4));
  std::vector<ZVK::TimeWatcher::Ptr> list{a1, b, a2};

  std::string plain;
  ZVK::TimeWatcher::ExtractStackInfo(&list, plain, false, 0);
  EXPECT_EQ(plain,
            "A\tCalls = 1\tTime = 2 ms\n"
            "\tC\tCalls = 1\tTime = 1 ms\n"
            "B\tCalls = 1\tTime = 3 ms\n"
            "A\tCalls = 1\tTime = 5 ms\n"
            "\tC\tCalls = 1\tTime = 4 ms\n");

  std::string collapsed;
  // Collapsing merges equal tags at the place of the first one: A becomes 2 + 5 = 7 ms over 2
  // calls, and the children of both are merged too, 1 + 4 = 5 ms for C.
  ZVK::TimeWatcher::ExtractStackInfo(&list, collapsed, true, 0);
  EXPECT_EQ(collapsed,
            "A\tCalls = 2\tTime = 7 ms\n"
            "\tC\tCalls = 2\tTime = 5 ms\n"
            "B\tCalls = 1\tTime = 3 ms\n");

  std::string none;
  ZVK::TimeWatcher::ExtractStackInfo(nullptr, none, true, 0);
  EXPECT_TRUE(none.empty());
}

TEST_F(TimeWatcherTest, NestedListsIndentByDepth) {
  auto top = Watch("top", 1);
  auto mid = Watch("mid", 1);
  mid->AddChild(Watch("leaf", 1));
  top->AddChild(mid);
  std::vector<ZVK::TimeWatcher::Ptr> list{top};
  std::string out;
  // The last argument is the starting depth, and each level below adds one tab. A parent's time
  // does not include its children's: top was stopped before mid began, so it stays at 1 ms.
  ZVK::TimeWatcher::ExtractStackInfo(&list, out, false, 0);
  EXPECT_EQ(out,
            "top\tCalls = 1\tTime = 1 ms\n"
            "\tmid\tCalls = 1\tTime = 1 ms\n"
            "\t\tleaf\tCalls = 1\tTime = 1 ms\n");
}

}  // namespace
