/*
 * Converts between Unix seconds and calendar fields, and supplies the current time through a
 * replaceable process-wide clock. A concrete clock provides raw time and a UTC offset; the shared
 * base methods turn these into whole seconds and then into dates. The converters know no zones, so
 * callers apply the offset themselves.
 */
#include "engine/platform/Clock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

namespace engine {
namespace {

namespace chr = std::chrono;

constexpr int64_t kSecondsPerDay = 86400;

// Division rounding down, where C++ rounds toward zero: -1 / 86400 gives -1, not 0.
int64_t floorDiv(int64_t a, int64_t b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

Clock* g_installed = nullptr;

}  // namespace

DateTime dateTimeFromUnix(int64_t unixSeconds) {
  int64_t days = floorDiv(unixSeconds, kSecondsPerDay);
  // Stays within 0 to 86399 before 1970 too: -1 is day -1, second 86399, thus 1969-12-31 23:59:59.
  int64_t secondOfDay = unixSeconds - days * kSecondsPerDay;
  chr::sys_days date{chr::days{days}};
  chr::year_month_day ymd{date};
  chr::sys_days newYear{ymd.year() / chr::January / 1};
  DateTime t;
  t.year = static_cast<int>(ymd.year());
  t.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
  t.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
  t.hour = static_cast<int>(secondOfDay / 3600);
  t.minute = static_cast<int>(secondOfDay / 60 % 60);
  t.second = static_cast<int>(secondOfDay % 60);
  t.weekday = static_cast<int>(chr::weekday{date}.c_encoding());
  t.dayOfYear = static_cast<int>((date - newYear).count()) + 1;
  return t;
}

int64_t unixFromDateTime(int year, int month, int day, int hour, int minute, int second) {
  // Months roll into years first, so that day and time offsets can simply be added.
  int64_t monthIndex = int64_t{year} * 12 + (month - 1);
  // Month 14 of 2023 has index 24289, which gives year 2024 and month 2; month 0 of 2024 gives
  // December 2023.
  chr::year_month_day first{
      chr::year{static_cast<int>(floorDiv(monthIndex, 12))},
      chr::month{static_cast<unsigned>(monthIndex - floorDiv(monthIndex, 12) * 12 + 1)},
      chr::day{1}};
  int64_t days = chr::sys_days{first}.time_since_epoch().count() + (day - 1);
  return days * kSecondsPerDay + int64_t{hour} * 3600 + int64_t{minute} * 60 + second;
}

int64_t Clock::unixSeconds() const {
  // A plain cast would turn -0.5 into 0; floor gives -1.
  return static_cast<int64_t>(std::floor(unixTime()));
}

DateTime Clock::utc() const {
  return dateTimeFromUnix(unixSeconds());
}

DateTime Clock::local() const {
  // Shifting the seconds by the offset makes the zone-free conversion yield local fields.
  return dateTimeFromUnix(unixSeconds() + utcOffsetSeconds());
}

double SystemClock::unixTime() const {
  return chr::duration<double>(chr::system_clock::now().time_since_epoch()).count();
}

int32_t SystemClock::utcOffsetSeconds() const {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return static_cast<int32_t>(tm.tm_gmtoff);
}

double SystemClock::monotonicSeconds() const {
  return chr::duration<double>(chr::steady_clock::now().time_since_epoch()).count();
}

void FakeClock::setLocal(int year, int month, int day, int hour, int minute, int second) {
  // Subtracts the offset that local() adds back, so a later setUtcOffset changes the local
  // reading.
  unix_ = static_cast<double>(unixFromDateTime(year, month, day, hour, minute, second) - offset_);
}

void FakeClock::advance(double seconds) {
  unix_ += seconds;
  monotonic_ += std::max(seconds, 0.0);  // monotonic time never goes back
}

Clock& clock() {
  static SystemClock system;
  return g_installed ? *g_installed : system;
}

Clock* installClock(Clock* clock) {
  Clock* previous = g_installed;
  g_installed = clock;
  return previous;
}

}  // namespace engine
