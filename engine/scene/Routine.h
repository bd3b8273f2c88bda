#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/Lifetime.h"
#include "engine/scene/Time.h"

namespace engine {

// A C++20 coroutine run by the world's routine phase, once per frame:
//
//   Routine Blink::flash() {
//     co_await waitSeconds(0.5f);
//     co_await waitUntil([this] { return ready_; });
//     co_await waitFrame();
//   }
//   StartCoroutine(flash());
//
// It runs at once until its first wait. Every wait ends on a later frame than the one it began in
// (a 0-second wait resumes on the next frame). A routine whose owner's lifetime ends is destroyed
// without resuming; an exception escaping it is logged and ends it.
class Routine {
 public:
  struct promise_type {
    const Time* clock = nullptr;
    std::function<bool()> ready;
    std::exception_ptr error;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  Handle release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

// The awaitable of every wait: a readiness test built from the routine's clock at suspension.
class RoutineWait {
 public:
  using Condition = std::function<std::function<bool()>(const Time&)>;
  explicit RoutineWait(Condition condition) : condition_(std::move(condition)) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}

 private:
  Condition condition_;
};

RoutineWait waitSeconds(float seconds);          // game time (follows timeScale)
RoutineWait waitSecondsRealtime(float seconds);  // unscaled time
RoutineWait waitFrame();
RoutineWait waitUntil(std::function<bool()> predicate);

enum class TimeKind { Scaled, Realtime };
using RoutineId = uint64_t;

// Timers and coroutines owned by lifetimes. tick() runs once per frame in the routine phase.
class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  ~RoutineScheduler() { clear(); }

  // fn runs once, on the first frame after this one on which `seconds` have passed.
  RoutineId after(const Time& now, LifetimeRef owner, float seconds, std::function<void()> fn,
                  TimeKind kind);
  // fn runs every `interval` seconds (at most once per frame) until cancelled or the owner ends.
  RoutineId every(const Time& now, LifetimeRef owner, float interval, std::function<void()> fn,
                  TimeKind kind);
  void cancel(RoutineId id);
  void start(const Time& now, LifetimeRef owner, Routine routine);
  void tick(const Time& now);
  void clear();
  size_t pendingCount() const { return timers_.size() + running_.size(); }

 private:
  struct Timer {
    RoutineId id;
    LifetimeRef owner;
    double due;
    double interval;  // < 0: runs once
    TimeKind kind;
    int64_t frame;
    std::function<void()> fn;
  };
  struct Running {
    LifetimeRef owner;
    Routine::Handle handle;
  };
  RoutineId add(const Time& now, LifetimeRef owner, float delay, float interval,
                std::function<void()> fn, TimeKind kind);
  void tickTimers(const Time& now);
  void tickRoutines(const Time& now);
  // Resumes h once; returns false when the routine has finished (and logs an escaped error).
  static bool resume(Routine::Handle h);

  std::vector<Timer> timers_;
  std::vector<Running> running_;
  RoutineId nextId_ = 1;
};

}  // namespace engine
