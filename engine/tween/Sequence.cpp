/*
 * Builds a timeline of child tweens and plays it by seeking each child to its own local time. The
 * building methods check the child with accepts, then place records its start and stretches the
 * total duration. During playback the inherited seek calls render and enterLoop, which drive or
 * rewind the children. Building has to be finished before the first seek, because editable refuses
 * changes after that.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Log.h"
#include "engine/tween/TweenManager.h"

namespace engine {

Sequence::Sequence(TweenManager& manager) : Tween(manager, 0, Ease::Linear) {}

bool Sequence::editable(const char* op) {
  if (!advanced_ && !killed_) return true;
  logError("tween: sequence '{}' {} refused: the sequence has already started", id(), op);
  return false;
}

// Walks up from this sequence through its parents. Accepting one of them as a child would close a
// cycle of owning pointers and make seek recurse without end.
bool Sequence::holdsMe(const Tween& tween) const {
  for (const Tween* t = this; t != nullptr; t = t->parent_.lock().get()) {
    if (t == &tween) return true;
  }
  return false;
}

bool Sequence::accepts(const TweenPtr& tween, const char* op) {
  if (!editable(op)) return false;
  const char* why = nullptr;
  if (!tween)
    why = "no tween given";
  else if (holdsMe(*tween))
    why = "a sequence cannot hold itself";
  else if (tween->nested_)
    why = "the tween is already in a sequence";
  else if (tween->advanced_ || tween->killed_)
    why = "the tween has already played or was killed";
  else if (tween->speedBased())
    why = "a speed-based tween has no duration until it starts";
  else if (tween->endless())
    why = "an endless tween has no end to place after";
  if (why) logError("tween: sequence '{}' {} refused: {}", id(), op, why);
  return why == nullptr;
}

// The child's link to its parent is weak because items_ already owns the child. The duration is a
// maximum: joining a 3 s tween to a 1 s tween that starts at 0 makes it 3, and the next append
// starts there.
void Sequence::place(float at, TweenPtr tween) {
  tween->nested_ = true;
  tween->parent_ = weak_from_this();
  duration_ = std::max(duration_, at + tween->fullDuration());
  lastStart_ = at;
  auto pos = std::upper_bound(items_.begin(), items_.end(), at,
                              [](float a, const Item& item) { return a < item.at; });
  items_.insert(pos, Item{at, std::move(tween)});
}

void Sequence::shift(float by) {
  for (Item& item : items_) item.at += by;
  duration_ += by;
}

Sequence& Sequence::append(TweenRef ref) {
  TweenPtr tween = std::move(ref.ptr);
  if (accepts(tween, "append")) place(duration_, std::move(tween));
  return *this;
}

Sequence& Sequence::join(TweenRef ref) {
  TweenPtr tween = std::move(ref.ptr);
  if (accepts(tween, "join")) place(lastStart_, std::move(tween));
  return *this;
}

Sequence& Sequence::insert(float at, TweenRef ref) {
  TweenPtr tween = std::move(ref.ptr);
  if (accepts(tween, "insert")) place(std::max(0.0f, at), std::move(tween));
  return *this;
}

Sequence& Sequence::prepend(TweenRef ref) {
  TweenPtr tween = std::move(ref.ptr);
  if (!accepts(tween, "prepend")) return *this;
  // Shifting comes first so that the new tween is not moved too, and its duration must be read
  // before the pointer is moved away.
  shift(tween->fullDuration());
  place(0, std::move(tween));
  return *this;
}

Sequence& Sequence::appendInterval(float seconds) {
  if (editable("interval")) duration_ += std::max(0.0f, seconds);
  return *this;
}

Sequence& Sequence::prependInterval(float seconds) {
  if (editable("interval")) shift(std::max(0.0f, seconds));
  return *this;
}

Sequence& Sequence::appendCallback(Callback cb) {
  // The callback is placed like a tween of zero length, so a join after it starts at the
  // callback's time.
  return insert(duration_, std::make_shared<CallbackTween>(*manager_, std::move(cb)));
}

Sequence& Sequence::insertCallback(float at, Callback cb) {
  return insert(at, std::make_shared<CallbackTween>(*manager_, std::move(cb)));
}

void Sequence::render(float local, int loop) {
  float time = fraction(local, loop) * duration_;
  // Yoyo loops run time backwards. Children are then visited latest first, so where several drive
  // the same value the earliest one writes last.
  bool forward = time >= lastTime_;
  lastTime_ = time;
  auto visit = [time](Item& item) {
    if (time >= item.at) {
      item.tween->seek(std::min<double>(time - item.at, item.tween->fullDuration()));
    } else if (item.tween->advanced_) {
      item.tween->rewind();  // played back to before it began
    }
  };
  if (forward) {
    std::for_each(items_.begin(), items_.end(), visit);
  } else {
    std::for_each(items_.rbegin(), items_.rend(), visit);
  }
}

void Sequence::rewindChildren() {
  for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
    if (it->tween->advanced_) it->tween->rewind();
  }
  lastTime_ = 0;
}

void Sequence::enterLoop(int) {
  if (loopType() != LoopType::Yoyo) rewindChildren();
}

// Does not render at 0 as the base class does, since that would seek the children placed at 0 and
// start them again.
void Sequence::rewind() {
  rewindChildren();
  resetState();
}

}  // namespace engine
