#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/platform/Random.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/ValueTween.h"

namespace engine {

// Runs every tween once per frame.
//
// Frame rule: a tween made at any time joins at the next step() and advances by that step's time
// on it. If a tween (or a tween nested in a sequence) reaches its end during step N, its onComplete
// and then its onKill run at the beginning of step N + 1, before any tween advances; a 0-second
// tween made before step N therefore ends in step N and completes in step N + 1. kill(true) outside
// a step counts as ending in the coming step.
class TweenManager {
 public:
  using Callback = Tween::Callback;

  TweenManager() = default;
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // dt drives ordinary tweens, unscaledDt the time-scale independent ones.
  void step(float dt, float unscaledDt);
  // Number of steps taken so far.
  uint64_t frame() const { return frame_; }

  template <class T>
  std::shared_ptr<ValueTween<T>> to(typename ValueTween<T>::Getter get,
                                    typename ValueTween<T>::Setter set, T end, float duration) {
    return adopt(
        std::make_shared<ValueTween<T>>(*this, std::move(get), std::move(set), end, duration));
  }
  // Shortest path between orientations.
  std::shared_ptr<QuatTween> rotate(QuatTween::Getter get, QuatTween::Setter set, glm::quat end,
                                    float duration) {
    return to<glm::quat>(std::move(get), std::move(set), end, duration);
  }
  // Euler angles in degrees, played literally: (0, 0, 0) to (0, 360, 0) is one whole turn.
  // Call setShortestAngles() for the short way round instead.
  std::shared_ptr<Vec3Tween> rotateEuler(Vec3Tween::Getter get, Vec3Tween::Setter set,
                                         glm::vec3 end, float duration) {
    return to<glm::vec3>(std::move(get), std::move(set), end, duration);
  }
  // A float that lives only in the tween; onValue receives it on every step.
  std::shared_ptr<FloatTween> virtualFloat(float from, float to, float duration,
                                           std::function<void(float)> onValue);
  // Calls `action` on the step in which `delay` seconds have passed.
  TweenPtr delayedCall(float delay, Callback action);
  std::shared_ptr<Sequence> sequence();

  // Swings the value away by `punch` and back in `vibrato` decaying back-and-forth swings; with
  // elasticity 0 it never swings past the start, with 1 the back swings are as strong as the
  // forward ones. Ends on the start value.
  std::shared_ptr<Vec3Tween> punch(Vec3Tween::Getter get, Vec3Tween::Setter set, glm::vec3 punch,
                                   float duration, int vibrato = 10, float elasticity = 1);
  // Shakes the value around its start by up to `strength` per axis, `vibrato` shakes a second,
  // decaying to rest on the start value. randomness (0..180) mixes random amplitudes and
  // directions into the regular back-and-forth; the offsets are drawn from `rng` at once, so a
  // seeded source gives the same shake.
  std::shared_ptr<Vec3Tween> shake(Vec3Tween::Getter get, Vec3Tween::Setter set, float duration,
                                   glm::vec3 strength, int vibrato = 10, float randomness = 90,
                                   Random& rng = random());

  // Kill every root tween with this target key / id / at all; return how many were killed.
  int killByTarget(const void* targetKey, bool complete = false);
  int killById(std::string_view id, bool complete = false);
  int killAll(bool complete = false);
  // Root tweens that are still running or waiting to join.
  int activeCount() const;
  // Drops every tween and pending completion without callbacks (a fresh start for tests and
  // process resets).
  void clear();

 private:
  friend class Tween;
  struct Completion {
    std::shared_ptr<Tween> tween;
    uint64_t frame;  // the step in which it ended
  };

  template <class P>
  P adopt(P tween) {
    pending_.push_back(tween);
    return tween;
  }
  void queueCompletion(std::shared_ptr<Tween> tween);
  void deliverCompletions();
  bool deliverable(const Tween& tween) const;
  template <class Pred>
  int killWhere(Pred pred, bool complete);

  std::vector<std::shared_ptr<Tween>> active_;
  std::vector<std::shared_ptr<Tween>> pending_;
  std::vector<Completion> completions_;
  uint64_t frame_ = 0;
  bool inStep_ = false;
};

// The game's tween manager, stepped by the frame loop.
TweenManager& tweens();

}  // namespace engine
