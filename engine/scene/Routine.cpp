/*
 * Runs coroutines and timed callbacks against the game's scaled or unscaled clock. A coroutine
 * runs until it awaits a RoutineWait, which stores a ready test in its promise; tick() polls that
 * test each time and resumes the coroutine once it holds. Timers go first in a tick, then
 * coroutines, and both end when their owner's lifetime does. Waits and coroutines keep a pointer
 * to the Time they were started with, so that object must outlive them.
 */
#include "engine/scene/Routine.h"

#include <algorithm>

#include "engine/platform/Log.h"

namespace engine {

namespace {

double clockOf(const Time& t, TimeKind kind) {
  return kind == TimeKind::Scaled ? t.time : t.unscaledTime;
}

RoutineWait waitFor(float seconds, TimeKind kind) {
  return RoutineWait([seconds, kind](const Time& now) -> std::function<bool()> {
    const Time* clock = &now;
    const double due = clockOf(now, kind) + seconds;
    // The frame test makes even a wait of 0 seconds last until a later frame; waitFrame() is built
    // on that.
    const int64_t frame = now.frameCount;
    return [clock, due, frame, kind] {
      return clock->frameCount > frame && clockOf(*clock, kind) >= due;
    };
  });
}

}  // namespace

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    // The exchange empties the source, so a coroutine frame has one owner and is destroyed once.
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

// The wait starts here, at suspension: condition_ reads the clock now and returns the test that
// tick() will poll.
void RoutineWait::await_suspend(Routine::Handle h) const {
  h.promise().ready = condition_(*h.promise().clock);
}

RoutineWait waitSeconds(float seconds) {
  return waitFor(seconds, TimeKind::Scaled);
}

RoutineWait waitSecondsRealtime(float seconds) {
  return waitFor(seconds, TimeKind::Realtime);
}

RoutineWait waitFrame() {
  return waitFor(0.0f, TimeKind::Scaled);
}

RoutineWait waitUntil(std::function<bool()> predicate) {
  return RoutineWait([predicate = std::move(predicate)](const Time& now) -> std::function<bool()> {
    const Time* clock = &now;
    const int64_t frame = now.frameCount;
    // The frame is compared first, so the predicate is not called in the frame the wait began.
    return [clock, frame, predicate] { return clock->frameCount > frame && predicate(); };
  });
}

RoutineId RoutineScheduler::add(const Time& now, LifetimeRef owner, float delay, float interval,
                                std::function<void()> fn, TimeKind kind) {
  const RoutineId id = nextId_++;
  timers_.push_back({id, std::move(owner), clockOf(now, kind) + delay, interval, kind,
                     now.frameCount, std::move(fn)});
  return id;
}

RoutineId RoutineScheduler::after(const Time& now, LifetimeRef owner, float seconds,
                                  std::function<void()> fn, TimeKind kind) {
  // A negative interval marks a one-shot timer, which is why every() raises its own interval to at
  // least 0.
  return add(now, std::move(owner), seconds, -1.0f, std::move(fn), kind);
}

RoutineId RoutineScheduler::every(const Time& now, LifetimeRef owner, float interval,
                                  std::function<void()> fn, TimeKind kind) {
  return add(now, std::move(owner), interval, std::max(interval, 0.0f), std::move(fn), kind);
}

void RoutineScheduler::cancel(RoutineId id) {
  // Just empties the callback. The entry is erased at the end of tickTimers(), so a callback may
  // cancel timers without shifting the indices of the running loop.
  for (Timer& t : timers_)
    if (t.id == id) t.fn = nullptr;
}

void RoutineScheduler::start(const Time& now, LifetimeRef owner, Routine routine) {
  Routine::Handle h = routine.release();
  if (!h) return;
  h.promise().clock = &now;
  // The first stretch runs right here; a routine that finishes without waiting never enters
  // running_.
  if (resume(h))
    running_.push_back({std::move(owner), h});
  else
    h.destroy();
}

// Returns false when the routine has finished or thrown; destroying the handle is then up to the
// caller.
bool RoutineScheduler::resume(Routine::Handle h) {
  // The old test belongs to the wait that just ended; the next await sets a new one.
  h.promise().ready = nullptr;
  h.resume();
  if (!h.done()) return true;
  if (auto error = h.promise().error) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      logError("routine threw: {}", e.what());
    } catch (...) {
      logError("routine threw a non-standard exception");
    }
  }
  return false;
}

void RoutineScheduler::tick(const Time& now) {
  tickTimers(now);
  tickRoutines(now);
}

void RoutineScheduler::tickTimers(const Time& now) {
  // Callbacks may add timers; those wait at least until the next frame, so a count taken now
  // covers every timer that can be due.
  const size_t count = timers_.size();
  for (size_t i = 0; i < count; ++i) {
    Timer& t = timers_[i];
    if (!t.fn) continue;
    if (!t.owner.alive()) {
      t.fn = nullptr;
      continue;
    }
    const double clock = clockOf(now, t.kind);
    if (now.frameCount <= t.frame || clock < t.due) continue;
    // Works on a copy, because the callback may add timers and reallocate timers_, or cancel its
    // own entry. For the same reason t is not used after the call.
    std::function<void()> fn = t.fn;
    if (t.interval < 0) {
      t.fn = nullptr;
    } else {
      // Keeps the rhythm without piling up missed calls. With an interval of 0.5 and due at 1.0, a
      // tick at 1.2 sets 1.5, while a tick at 3.0 sets 3.0 and the next call comes one frame
      // later.
      t.due = std::max(t.due + t.interval, clock);
      t.frame = now.frameCount;
    }
    try {
      fn();
    } catch (const std::exception& e) {
      logError("timed routine threw: {}", e.what());
    } catch (...) {
      logError("timed routine threw a non-standard exception");
    }
  }
  std::erase_if(timers_, [](const Timer& t) { return !t.fn; });
}

void RoutineScheduler::tickRoutines(const Time& now) {
  // Routines started during this loop have already run to their first wait, so they are left for
  // the next tick.
  const size_t count = running_.size();
  for (size_t i = 0; i < count; ++i) {
    const Routine::Handle h = running_[i].handle;
    if (!h) continue;
    bool keep = running_[i].owner.alive();
    if (keep && h.promise().ready && h.promise().ready()) keep = resume(h);
    if (!keep) {
      h.destroy();
      // Finished slots are emptied here and erased after the loop, which keeps the indices steady.
      running_[i].handle = {};
    }
  }
  std::erase_if(running_, [](const Running& r) { return !r.handle; });
}

void RoutineScheduler::clear() {
  timers_.clear();
  for (Running& r : running_)
    if (r.handle) r.handle.destroy();
  running_.clear();
}

}  // namespace engine
