/*
 * Implements the life of a single tween: setup through chained setters, playback through seek, and
 * an end by completion, kill or loss of the target. seek takes an absolute position that includes
 * the delay, works out the loop and the time within it, and passes these to render. Callbacks run
 * inside seek and may kill the tween, so killed_ is tested again after them. Completion is queued
 * with the manager, which needs the tween to be owned by a shared_ptr.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "engine/platform/Log.h"
#include "engine/tween/TweenManager.h"

namespace engine {
namespace {
// Frame times add up with rounding; an end this close counts as reached, so a 1 s tween at
// 60 frames per second ends on the 60th frame and not the 61st.
constexpr double kEndSlack = 1e-5;
}  // namespace

Tween::Tween(TweenManager& manager, float duration, Ease ease)
    : manager_(&manager), duration_(std::max(0.0f, duration)), ease_(ease) {}

Tween& Tween::setDelay(float seconds) {
  delay_ = std::max(0.0f, seconds);
  return *this;
}
Tween& Tween::setEase(Ease ease) {
  ease_ = ease;
  return *this;
}
Tween& Tween::setLoops(int count, LoopType type) {
  // Any negative count means endless and is stored as -1; 0 becomes a single play.
  loops_ = count < 0 ? -1 : std::max(1, count);
  loopType_ = type;
  return *this;
}
Tween& Tween::setTimeScaleIndependent(bool on) {
  independent_ = on;
  return *this;
}
Tween& Tween::setTarget(const void* key, LifetimeRef lifetime) {
  targetKey_ = key;
  target_ = std::move(lifetime);
  return *this;
}
Tween& Tween::setId(std::string id) {
  id_ = std::move(id);
  return *this;
}
Tween& Tween::onStart(Callback cb) {
  onStart_ = std::move(cb);
  return *this;
}
Tween& Tween::onUpdate(Callback cb) {
  onUpdate_ = std::move(cb);
  return *this;
}
Tween& Tween::onStepComplete(Callback cb) {
  onStepComplete_ = std::move(cb);
  return *this;
}
Tween& Tween::onComplete(Callback cb) {
  onComplete_ = std::move(cb);
  return *this;
}
Tween& Tween::onKill(Callback cb) {
  onKill_ = std::move(cb);
  return *this;
}

// A tween of zero length is not endless even with a negative loop count; it ends after one pass,
// and seek never divides by its duration.
bool Tween::endless() const {
  return loops_ < 0 && duration_ > 0;
}

float Tween::fullDuration() const {
  if (endless()) return std::numeric_limits<float>::infinity();
  // A delay of 0.5 with three loops of 1 s gives 3.5.
  return delay_ + duration_ * static_cast<float>(std::max(1, loops_));
}

bool Tween::isActive() const {
  return !killed_ && !ended_ && target_.alive();
}

float Tween::fraction(float local, int loop) const {
  float t = duration_ > 0 ? local / duration_ : 1.0f;
  // Mirrored before easing, so the way back retraces the same curve: OutQuad a quarter into loop 1
  // reads the curve at 0.75 and gives 0.9375.
  if (loopType_ == LoopType::Yoyo && loop % 2 == 1) t = 1 - t;
  return evaluate(ease_, t);
}

void Tween::setDurationFromSpeed(float distance) {
  if (duration_ <= 0) {
    logError("tween: '{}' is speed based but its speed is {}; it ends at once", id_, duration_);
    duration_ = 0;
    return;
  }
  // Until this call duration_ holds the speed: a distance of 10 at speed 4 becomes 2.5 s.
  duration_ = distance / duration_;
}

// Exceptions stop here, so a throwing callback cannot cut short the seek that called it.
void Tween::fire(const Callback& cb, const char* what) {
  if (!cb) return;
  try {
    cb();
  } catch (const std::exception& e) {
    logError("tween: {} callback of tween '{}' threw: {}", what, id_, e.what());
  } catch (...) {
    logError("tween: {} callback of tween '{}' threw a non-standard exception", what, id_);
  }
}

void Tween::seek(double position) {
  if (killed_) return;
  if (!target_.alive()) {
    killed_ = cancelled_ = true;  // dies with its target, silently
    completionPending_ = false;
    return;
  }
  forward_ = position >= position_;
  position_ = position;
  // Set even while the delay is running, which is enough to keep the tween out of a sequence.
  advanced_ = true;
  if (!started_) {
    if (position < delay_ || !forward_) return;
    started_ = true;
    begin();
    fire(onStart_, "start");
    if (killed_) return;
  }
  const int loopCount = endless() ? -1 : std::max(1, loops_);
  const double elapsed = std::max(0.0, position - delay_);
  const bool atEnd = loopCount > 0 && elapsed + kEndSlack >= double(duration_) * loopCount;
  // At the end the division would give one loop too many: elapsed 3 with three 1 s loops is loop
  // 2, not 3.
  const int loop = atEnd           ? loopCount - 1
                   : duration_ > 0 ? static_cast<int>(elapsed / duration_)
                                   : 0;
  if (forward_) {
    // Finishes each loop that a long step jumped over. Going from 0.5 to 2.25 with 1 s loops
    // renders the ends of loops 0 and 1 before landing at 0.25 in loop 2.
    while (loop_ < loop) {
      render(duration_, loop_);
      ++loop_;
      fire(onStepComplete_, "step-complete");
      if (killed_) return;
      enterLoop(loop_);
    }
  } else {
    // Playing backwards only lowers the counter, so no step-complete callbacks fire for the loops
    // crossed.
    loop_ = std::min(loop_, loop);
  }
  float local = atEnd ? duration_ : static_cast<float>(elapsed - double(loop) * duration_);
  render(std::clamp(local, 0.0f, duration_), loop);
  fire(onUpdate_, "update");
  if (killed_) return;
  if (!atEnd) {
    ended_ = false;  // a sequence played back over it
  } else if (forward_ && !ended_) {
    ended_ = true;
    fire(onStepComplete_, "step-complete");
    finish();
  }
}

void Tween::finish() {
  completionPending_ = true;
  manager_->queueCompletion(shared_from_this());
}

void Tween::resetState() {
  started_ = ended_ = advanced_ = false;
  loop_ = 0;
  position_ = 0;
}

// Only a started tween has begun and holds a start state to render; resetState must follow, as it
// clears started_.
void Tween::rewind() {
  if (started_ && !killed_ && target_.alive()) render(0, 0);
  resetState();
}

void Tween::kill(bool complete) {
  if (nested_) {
    logWarn("tween: '{}' is part of a sequence; kill the sequence instead", id_);
    return;
  }
  if (killed_) return;
  if (!complete) {
    completionPending_ = false;
    killed_ = cancelled_ = true;
    fire(onKill_, "kill");
    return;
  }
  if (!ended_ && target_.alive()) {
    if (endless()) {
      render(duration_, loop_);
      fire(onStepComplete_, "step-complete");
      ended_ = true;
      finish();
    } else {
      // Seeking to the end renders the final value and queues completion; the maximum keeps this
      // from counting as backward movement, which would skip both callbacks.
      seek(std::max(position_, double(fullDuration())));
    }
  }
  // Set last, because seek returns at once on a killed tween.
  killed_ = true;
}

CallbackTween::CallbackTween(TweenManager& manager, Callback action)
    : Tween(manager, 0, Ease::Linear), action_(std::move(action)) {}

void CallbackTween::render(float, int) {
  // The sequence seeks this tween again on later frames, so fired_ limits the action to one run
  // until rewind arms it again. Backward playback does not trigger it.
  if (fired_ || !movingForward()) return;
  fired_ = true;
  fire(action_, "action");
}

void CallbackTween::rewind() {
  fired_ = false;
  resetState();
}

}  // namespace engine
