/*
 * Pins down the calendar arithmetic in both directions and the behaviour of the fake, installed
 * and system clocks. The calendar cases convert Unix seconds to date fields and back, so an error
 * in either direction shows. The clock cases keep wall time, which can be set, apart from
 * monotonic time, which must not run backwards.
 */
#include "engine/platform/Clock.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Calendar, UnixSecondsToDateTimeAndBack) {
  struct Case {
    int64_t unix;
    DateTime want;
  };
  // The last two fields are the weekday, counted from 0 for Sunday, and the day of the year,
  // counted from 1. So 29 February 2000 is Tuesday, 2, and day 31 + 29 = 60.
  const Case cases[] = {
      {0, {1970, 1, 1, 0, 0, 0, 4, 1}},
      {-1, {1969, 12, 31, 23, 59, 59, 3, 365}},
      {951782400, {2000, 2, 29, 0, 0, 0, 2, 60}},
      {1735689599, {2024, 12, 31, 23, 59, 59, 2, 366}},
      {1735689600, {2025, 1, 1, 0, 0, 0, 3, 1}},
      {1766448000 + 3723, {2025, 12, 23, 1, 2, 3, 2, 357}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(dateTimeFromUnix(c.unix), c.want) << c.unix;
    const DateTime& w = c.want;
    EXPECT_EQ(unixFromDateTime(w.year, w.month, w.day, w.hour, w.minute, w.second), c.unix);
  }
}

TEST(Calendar, FieldsOutOfRangeRollOver) {
  struct Case {
    int y, mo, d, h, mi, s;
    DateTime want;
  };
  // Day 0 means the last day of the month before, and month 0 the December before. In the last
  // case 25:00 on 1 January is 01:00 on the 2nd, and second -1 takes it back to 00:59:59.
  const Case cases[] = {
      {2023, 13, 1, 0, 0, 0, {2024, 1, 1, 0, 0, 0, 1, 1}},
      {2024, 3, 0, 0, 0, 0, {2024, 2, 29, 0, 0, 0, 4, 60}},
      {2024, 0, 1, 0, 0, 0, {2023, 12, 1, 0, 0, 0, 5, 335}},
      {2024, 1, 1, 25, 0, -1, {2024, 1, 2, 0, 59, 59, 2, 2}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(dateTimeFromUnix(unixFromDateTime(c.y, c.mo, c.d, c.h, c.mi, c.s)), c.want)
        << c.y << "-" << c.mo << "-" << c.d;
}

TEST(FakeClock, LocalTimeFollowsTheOffset) {
  FakeClock clock(0, 8 * 3600);
  clock.setLocal(2025, 6, 1, 7, 30);
  EXPECT_EQ(clock.local(), (DateTime{2025, 6, 1, 7, 30, 0, 0, 152}));
  // 07:30 at eight hours ahead is 23:30 UTC on the day before. Changing the offset keeps that
  // instant, so at five hours behind the local time is 18:30 on the 31st.
  EXPECT_EQ(clock.utc(), (DateTime{2025, 5, 31, 23, 30, 0, 6, 151}));
  clock.setUtcOffset(-5 * 3600);
  EXPECT_EQ(clock.local().day, 31);
  EXPECT_EQ(clock.local().hour, 18);
}

TEST(FakeClock, AdvanceMovesBothClocksAndSettingOnlyTheWallClock) {
  FakeClock clock(100.5);
  clock.advance(0.25);
  EXPECT_DOUBLE_EQ(clock.unixTime(), 100.75);
  EXPECT_DOUBLE_EQ(clock.monotonicSeconds(), 0.25);
  EXPECT_EQ(clock.unixSeconds(), 100);
  clock.setUnixTime(-0.5);
  EXPECT_EQ(clock.unixSeconds(), -1);  // whole seconds round down, also before 1970
  EXPECT_DOUBLE_EQ(clock.monotonicSeconds(), 0.25);
  // A negative step moves the wall clock from -0.5 to -10.5 but leaves the monotonic clock at
  // 0.25.
  clock.advance(-10);
  EXPECT_DOUBLE_EQ(clock.unixTime(), -10.5);
  EXPECT_DOUBLE_EQ(clock.monotonicSeconds(), 0.25);
}

TEST(ProcessClock, InstalledClockIsUsedUntilTheScopeEnds) {
  Clock* system = &clock();
  FakeClock fake(86400 * 3);
  {
    ScopedClock scope(fake);
    EXPECT_EQ(&clock(), &fake);
    EXPECT_EQ(clock().utc().weekday, 0);  // 4 January 1970 was a Sunday
  }
  EXPECT_EQ(&clock(), system);
}

TEST(ProcessClock, SystemClockIsConsistent) {
  SystemClock c;
  double before = c.monotonicSeconds();
  DateTime utc = c.utc();
  DateTime local = c.local();
  EXPECT_GE(c.monotonicSeconds(), before);
  // Local fields are converted as if they were UTC, so the difference between the two results is
  // the UTC offset.
  int64_t utcSeconds =
      unixFromDateTime(utc.year, utc.month, utc.day, utc.hour, utc.minute, utc.second);
  int64_t localSeconds =
      unixFromDateTime(local.year, local.month, local.day, local.hour, local.minute, local.second);
  // Both readings may straddle a second boundary.
  EXPECT_NEAR(static_cast<double>(localSeconds - utcSeconds), c.utcOffsetSeconds(), 1.0);
}

}  // namespace
}  // namespace engine
