/*
 * Advances root tweens once per step and delivers their completions one step late. New tweens
 * enter pending_ through adopt(), move to active_ in step(), and leave it once killed, ended or
 * nested in a sequence. Completions sit in completions_ with the step number they belong to until
 * a later step() hands them out. The factories build on the same tween classes and differ mainly
 * in the getters, setters and curves they supply.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Log.h"

namespace engine {

// The order matters: completions of earlier steps go out first, so a tween made by their handlers
// is already in pending_ when it is merged and still advances in this step.
void TweenManager::step(float dt, float unscaledDt) {
  inStep_ = true;
  ++frame_;
  deliverCompletions();
  for (auto& t : pending_) {
    // A tween put into a sequence since it was made is dropped here, because its sequence moves it
    // and it must not advance twice.
    if (!t->nested_ && !t->killed_) active_.push_back(std::move(t));
  }
  pending_.clear();
  // Tweens made by callbacks during this loop wait in pending_ for the next step.
  for (size_t i = 0; i < active_.size(); ++i) {
    // The reference stays valid while callbacks run: new tweens go to pending_, and clear() leaves
    // active_ alone during a step.
    Tween& t = *active_[i];
    if (t.killed_ || t.ended_ || t.nested_ || !t.playing_) continue;
    t.seek(t.position_ + std::max(0.0f, t.independent_ ? unscaledDt : dt));
  }
  // An ended tween that still owes its onComplete stays alive through the shared pointer in
  // completions_.
  std::erase_if(active_, [](const auto& t) { return t->killed_ || t->ended_ || t->nested_; });
  inStep_ = false;
}

// Outside a step the completion counts for the coming one. With frame_ at 7, a kill(true) between
// steps is stamped 8, is held back in step 8 and delivered in step 9.
void TweenManager::queueCompletion(std::shared_ptr<Tween> tween) {
  completions_.push_back({std::move(tween), inStep_ ? frame_ : frame_ + 1});
}

// A nested tween completes only if no sequence above it was cancelled or lost its target.
bool TweenManager::deliverable(const Tween& tween) const {
  if (!tween.completionPending_ || !tween.target_.alive()) return false;
  for (auto p = tween.parent_.lock(); p; p = p->parent_.lock()) {
    if (p->cancelled_ || !p->target_.alive()) return false;
  }
  // An expired parent makes the loop above end at once with nothing checked, so that case is
  // refused here.
  return !tween.nested_ || !tween.parent_.expired();
}

// Due entries are moved to a local list before any handler runs, since handlers may queue more
// completions. The stable partition keeps the waiting ones in front and both groups in the order
// they ended.
void TweenManager::deliverCompletions() {
  std::vector<Completion> due;
  auto split = std::stable_partition(completions_.begin(), completions_.end(),
                                     [this](const Completion& c) { return c.frame >= frame_; });
  due.assign(std::make_move_iterator(split), std::make_move_iterator(completions_.end()));
  completions_.erase(split, completions_.end());
  for (Completion& c : due) {
    Tween& t = *c.tween;
    // Tested just before each delivery, because an earlier handler in this batch may have
    // cancelled this tween or ended its target.
    if (!deliverable(t)) continue;
    t.completionPending_ = false;
    t.fire(t.onComplete_, "complete");
    if (t.nested_) continue;
    t.killed_ = true;
    t.fire(t.onKill_, "kill");
  }
}

std::shared_ptr<FloatTween> TweenManager::virtualFloat(float from, float to, float duration,
                                                       std::function<void(float)> onValue) {
  // Getter and setter share this number, so it lives as long as the tween's functions do, and the
  // tween reads `from` as its start value.
  auto value = std::make_shared<float>(from);
  return this->to<float>([value] { return *value; },
                         [value, onValue = std::move(onValue)](const float& v) {
                           *value = v;
                           if (onValue) onValue(v);
                         },
                         to, duration);
}

TweenPtr TweenManager::delayedCall(float delay, Callback action) {
  auto call = adopt(std::make_shared<CallbackTween>(*this, std::move(action)));
  call->setDelay(delay);
  return call;
}

std::shared_ptr<Sequence> TweenManager::sequence() {
  return adopt(std::make_shared<Sequence>(*this));
}

// The curve ignores the zero end value passed to to(). With vibrato 10 and elasticity 0.5, an
// eased t of 0.075 gives sin(1.5π) · 0.925 = -0.925, halved to about -0.46 of the punch. The
// factor 1 - t brings it to rest at the end.
std::shared_ptr<Vec3Tween> TweenManager::punch(Vec3Tween::Getter get, Vec3Tween::Setter set,
                                               glm::vec3 punch, float duration, int vibrato,
                                               float elasticity) {
  // vibrato swings, each a forward and a back half wave, under a linearly fading envelope.
  const float halfWaves = 2.0f * static_cast<float>(std::max(1, vibrato));
  const float back = std::clamp(elasticity, 0.0f, 1.0f);
  auto tween = to<glm::vec3>(std::move(get), std::move(set), glm::vec3(0), duration);
  tween->setCurve([=](const glm::vec3& start, float t) {
    float wave = std::sin(3.14159265f * halfWaves * t) * (1 - t);
    return start + punch * (wave < 0 ? wave * back : wave);
  });
  return tween;
}

std::shared_ptr<Vec3Tween> TweenManager::shake(Vec3Tween::Getter get, Vec3Tween::Setter set,
                                               float duration, glm::vec3 strength, int vibrato,
                                               float randomness, Random& rng) {
  // Key offsets at equal time steps: rest, `count` shakes of fading strength, rest.
  const int count = std::max(1, static_cast<int>(std::lround(vibrato * duration)));
  // Each amount lies between 1 - 2·mix and 1. Randomness 90 gives mix 0.5 and amounts from 0 to 1;
  // above 90 an amount can turn negative and flip the direction.
  const float mix = std::clamp(randomness, 0.0f, 180.0f) / 180.0f;
  std::vector<glm::vec3> keys{glm::vec3(0)};
  for (int i = 0; i < count; ++i) {
    // For 10 shakes a second over 0.5 seconds, count is 5 and the fades are 1, 0.8, 0.6, 0.4 and
    // 0.2.
    float fade = 1.0f - static_cast<float>(i) / static_cast<float>(count);
    float side = i % 2 == 0 ? 1.0f : -1.0f;
    glm::vec3 offset;
    for (int a = 0; a < 3; ++a) {
      float amount = (1 - mix) + mix * rng.range(-1.0f, 1.0f);
      offset[a] = strength[a] * fade * side * amount;
    }
    keys.push_back(offset);
  }
  keys.push_back(glm::vec3(0));
  auto tween = to<glm::vec3>(std::move(get), std::move(set), glm::vec3(0), duration);
  tween->setCurve([keys = std::move(keys)](const glm::vec3& start, float t) {
    float at = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(keys.size() - 1);
    // Capped at the last but one key so that keys[i + 1] exists. With 7 keys, t = 1 gives i = 5
    // and f = 1, exactly the final rest key.
    size_t i = std::min(static_cast<size_t>(at), keys.size() - 2);
    float f = at - static_cast<float>(i);
    return start + keys[i] * (1 - f) + keys[i + 1] * f;
  });
  return tween;
}

template <class Pred>
int TweenManager::killWhere(Pred pred, bool complete) {
  // Copy first: kill callbacks may start or kill other tweens.
  std::vector<std::shared_ptr<Tween>> hit;
  for (auto* list : {&active_, &pending_}) {
    for (auto& t : *list) {
      if (!t->nested_ && !t->killed_ && pred(*t)) hit.push_back(t);
    }
  }
  for (auto& t : hit) t->kill(complete);
  return static_cast<int>(hit.size());
}

// A null key matches the tweens that never had a target set.
int TweenManager::killByTarget(const void* targetKey, bool complete) {
  return killWhere([targetKey](const Tween& t) { return t.targetKey_ == targetKey; }, complete);
}

int TweenManager::killById(std::string_view id, bool complete) {
  return killWhere([id](const Tween& t) { return t.id_ == id; }, complete);
}

int TweenManager::killAll(bool complete) {
  return killWhere([](const Tween&) { return true; }, complete);
}

int TweenManager::activeCount() const {
  auto running = [](const auto& t) { return !t->nested_ && t->isActive(); };
  return static_cast<int>(std::count_if(active_.begin(), active_.end(), running) +
                          std::count_if(pending_.begin(), pending_.end(), running));
}

void TweenManager::clear() {
  // The cancelled_ mark also makes deliverable() refuse completions of tweens nested in these.
  for (auto* list : {&active_, &pending_}) {
    for (auto& t : *list) t->killed_ = t->cancelled_ = true;
  }
  for (auto& c : completions_) c.tween->completionPending_ = false;
  completions_.clear();
  if (inStep_) return;  // the running step drops the killed ones when it is done
  active_.clear();
  pending_.clear();
}

TweenManager& tweens() {
  static TweenManager manager;
  return manager;
}

}  // namespace engine
