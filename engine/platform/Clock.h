#pragma once

#include <cstdint>

namespace engine {

// A calendar date and time of day, as read on a wall clock.
struct DateTime {
  int year = 1970;
  int month = 1;  // 1 January to 12 December
  int day = 1;    // day of the month, from 1
  int hour = 0;
  int minute = 0;
  int second = 0;
  int weekday = 4;    // Sunday 0 to Saturday 6
  int dayOfYear = 1;  // 1 January is day 1
  bool operator==(const DateTime&) const = default;
};

// The wall-clock reading of `unixSeconds` seconds after 1970-01-01 00:00 (no zone applied).
DateTime dateTimeFromUnix(int64_t unixSeconds);
// Seconds since 1970-01-01 00:00 of a wall-clock reading; fields out of range roll over.
int64_t unixFromDateTime(int year, int month, int day, int hour = 0, int minute = 0,
                         int second = 0);

// Where the game reads the time of day and the passing of time. The process clock is the system
// one unless a test or the headless runner installs another.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual double unixTime() const = 0;           // seconds since 1970-01-01 00:00 UTC
  virtual int32_t utcOffsetSeconds() const = 0;  // local time minus UTC, at this moment
  virtual double monotonicSeconds() const = 0;   // never goes back; the origin is arbitrary

  int64_t unixSeconds() const;
  DateTime utc() const;
  DateTime local() const;
};

class SystemClock final : public Clock {
 public:
  double unixTime() const override;
  int32_t utcOffsetSeconds() const override;
  double monotonicSeconds() const override;
};

// A clock that stands still until it is set or advanced.
class FakeClock final : public Clock {
 public:
  explicit FakeClock(double unixTime = 0, int32_t utcOffsetSeconds = 0)
      : unix_(unixTime), offset_(utcOffsetSeconds) {}

  double unixTime() const override { return unix_; }
  int32_t utcOffsetSeconds() const override { return offset_; }
  double monotonicSeconds() const override { return monotonic_; }

  // Sets the wall clock; monotonic time is left alone, as when a device's clock is changed.
  void setUnixTime(double unixTime) { unix_ = unixTime; }
  void setLocal(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
  void setUtcOffset(int32_t seconds) { offset_ = seconds; }
  // Lets time pass: both the wall clock and monotonic time move on (a negative step only moves
  // the wall clock).
  void advance(double seconds);

 private:
  double unix_;
  int32_t offset_;
  double monotonic_ = 0;
};

// The process clock.
Clock& clock();
// Installs a clock that the caller keeps alive (nullptr: the system clock); returns the previous
// one, nullptr for the system clock.
Clock* installClock(Clock* clock);

// Installs a clock for the length of a scope.
class ScopedClock {
 public:
  explicit ScopedClock(Clock& clock) : previous_(installClock(&clock)) {}
  ~ScopedClock() { installClock(previous_); }
  ScopedClock(const ScopedClock&) = delete;
  ScopedClock& operator=(const ScopedClock&) = delete;

 private:
  Clock* previous_;
};

}  // namespace engine
