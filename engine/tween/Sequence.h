#pragma once

#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

// A timeline of tweens and callbacks played as one tween. A tween placed in a sequence leaves the
// manager and is driven by the sequence only; it must not have advanced yet and must not loop
// endlessly. Sequences play linearly unless given an ease, and can be nested and looped; on a
// restart the children are rewound to their state before the sequence began. Incremental loops
// play as restarts for sequences. A sequence cannot change once it has started.
// What a sequence accepts: a tween pointer, or a tween straight from a chain of setters.
struct TweenRef {
  template <class T>
  TweenRef(std::shared_ptr<T> p) : ptr(std::move(p)) {}
  TweenRef(Tween& t) : ptr(t.shared_from_this()) {}
  TweenRef(std::nullptr_t) {}
  TweenPtr ptr;
};

class Sequence : public Tween {
 public:
  explicit Sequence(TweenManager& manager);

  // At the current end of the timeline.
  Sequence& append(TweenRef tween);
  // At the start time of the last tween appended, joined, inserted or prepended.
  Sequence& join(TweenRef tween);
  Sequence& insert(float at, TweenRef tween);
  // At the start; everything placed so far moves later by the tween's full duration.
  Sequence& prepend(TweenRef tween);
  Sequence& appendInterval(float seconds);
  Sequence& prependInterval(float seconds);
  Sequence& appendCallback(Callback cb);
  Sequence& insertCallback(float at, Callback cb);

  size_t size() const { return items_.size(); }

 protected:
  void render(float local, int loop) override;
  void enterLoop(int loop) override;
  void rewind() override;

 private:
  struct Item {
    float at;
    TweenPtr tween;
  };
  bool editable(const char* op);
  // Whether `tween` is this sequence or one that holds it.
  bool holdsMe(const Tween& tween) const;
  bool accepts(const TweenPtr& tween, const char* op);
  void place(float at, TweenPtr tween);
  void shift(float by);
  void rewindChildren();

  std::vector<Item> items_;  // ordered by start time, ties in placing order
  float lastStart_ = 0;
  float lastTime_ = 0;
};

using SequencePtr = std::shared_ptr<Sequence>;

}  // namespace engine
