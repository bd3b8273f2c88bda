#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/platform/Lifetime.h"
#include "engine/tween/Ease.h"

namespace engine {

class TweenManager;
class Sequence;

enum class LoopType {
  Restart,      // every loop plays from the start again
  Yoyo,         // odd loops play backwards
  Incremental,  // every loop continues from where the previous one ended (value tweens)
};

// A timed animation owned by a TweenManager. Time is measured in seconds from the moment the tween
// first advances; the delay comes first, then `loops` runs of `duration`.
//
// Callbacks: onStart when the delay is over, onUpdate after every advance that applied a value,
// onStepComplete at the end of every loop, onComplete once at the very end, onKill when a root
// tween leaves the manager by completion or kill. onComplete (and the onKill that follows it) is
// delivered at the beginning of the manager's next step after the one in which the tween ended, so
// a handler never runs in the frame that ended the tween, even for a 0-second tween. A tween whose
// target lifetime has ended is dropped without any callback.
class Tween : public std::enable_shared_from_this<Tween> {
 public:
  using Callback = std::function<void()>;

  virtual ~Tween() = default;
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  Tween& setDelay(float seconds);
  Tween& setEase(Ease ease);
  // count -1 loops endlessly; 0 is taken as 1.
  Tween& setLoops(int count, LoopType type = LoopType::Restart);
  // Advances with the unscaled frame time, so a slowed or stopped game clock does not hold it.
  Tween& setTimeScaleIndependent(bool on = true);
  Tween& setTarget(const void* key, LifetimeRef lifetime);
  Tween& setId(std::string id);
  Tween& onStart(Callback cb);
  Tween& onUpdate(Callback cb);
  Tween& onStepComplete(Callback cb);
  Tween& onComplete(Callback cb);
  Tween& onKill(Callback cb);

  // Ends the tween now. With complete = true it first jumps to its end (an endless tween to the end
  // of its current loop) and its onComplete is delivered like a normal completion; without, a
  // completion not yet delivered is cancelled and only onKill runs, at once. Tweens nested in a
  // sequence are controlled through the sequence.
  void kill(bool complete = false);
  // Pausing acts on root tweens; a nested tween follows its sequence.
  void pause() { playing_ = false; }
  void play() { playing_ = true; }
  bool isPlaying() const { return playing_; }
  // True until the tween has ended, been killed or lost its target.
  bool isActive() const;
  bool isNested() const { return nested_; }

  float delay() const { return delay_; }
  float duration() const { return duration_; }
  int loops() const { return loops_; }
  LoopType loopType() const { return loopType_; }
  Ease ease() const { return ease_; }
  const std::string& id() const { return id_; }
  const void* targetKey() const { return targetKey_; }
  bool targetAlive() const { return target_.alive(); }
  // Index of the loop being played (0 for the first).
  int currentLoop() const { return loop_; }
  // Delay plus every loop; infinite for endless loops.
  float fullDuration() const;

 protected:
  Tween(TweenManager& manager, float duration, Ease ease);

  // Captures start values; runs once, when the delay is over.
  virtual void begin() {}
  // Shows the state at `local` seconds into loop `loop` (0 ≤ local ≤ duration).
  virtual void render(float local, int loop) = 0;
  // Called when loop `loop` (≥ 1) is about to begin after the previous one was shown at its end.
  virtual void enterLoop(int /*loop*/) {}
  // Returns to the state before the first start (a sequence restarting its children).
  virtual void rewind();
  virtual bool speedBased() const { return false; }
  // Turns the duration, read as a speed, into the time `distance` takes at that speed.
  void setDurationFromSpeed(float distance);
  // Eased fraction of loop `loop`, with yoyo loops mirrored.
  float fraction(float local, int loop) const;
  // Whether the current seek moves forwards in time.
  bool movingForward() const { return forward_; }
  void resetState();

  void fire(const Callback& cb, const char* what);

 private:
  friend class TweenManager;
  friend class Sequence;

  // Moves to `position` seconds (delay included). Positions may go back when a sequence plays
  // backwards; callbacks fire only when moving forwards.
  void seek(double position);
  void finish();
  bool endless() const;

  TweenManager* manager_;
  float duration_;
  float delay_ = 0;
  Ease ease_;
  int loops_ = 1;
  LoopType loopType_ = LoopType::Restart;
  bool independent_ = false;
  bool playing_ = true;
  bool nested_ = false;
  bool started_ = false;
  bool ended_ = false;   // reached its end (or was killed)
  bool killed_ = false;  // no further updates or callbacks except a pending completion
  bool completionPending_ = false;
  bool cancelled_ = false;  // killed without completing, or lost its target
  bool advanced_ = false;   // has been stepped by the manager or a sequence at least once
  bool forward_ = true;
  int loop_ = 0;
  double position_ = 0;
  std::weak_ptr<Tween> parent_;  // the sequence holding a nested tween
  const void* targetKey_ = nullptr;
  LifetimeRef target_;
  std::string id_;
  Callback onStart_, onUpdate_, onStepComplete_, onComplete_, onKill_;
};

using TweenPtr = std::shared_ptr<Tween>;

// A zero-length tween that calls its action when time reaches it moving forwards: sequence
// callbacks and delayed calls.
class CallbackTween : public Tween {
 public:
  CallbackTween(TweenManager& manager, Callback action);

 protected:
  void render(float local, int loop) override;
  void rewind() override;

 private:
  Callback action_;
  bool fired_ = false;
};

}  // namespace engine
