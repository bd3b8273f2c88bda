/*
 * Runs delayed and repeating callbacks on the frame clock. The static QxTimer calls register
 * timers in one process-wide TimerList and make sure a node exists in the world; that node's
 * update() passes each frame's time to step(). Clearing only marks a timer while a step is under
 * way, and the marked ones are removed when the walk ends.
 */
#include "game/kit/QxTimer.h"

#include <algorithm>
#include <exception>

#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/World.h"

namespace game {

int32_t TimerList::SetInterval(float interval, std::function<void()> func, int32_t times) {
  auto timer = std::make_shared<TimerComponent>();
  timer->tag = ++tagCount_;
  timer->life = interval;
  timer->count = times;
  timer->func = std::move(func);
  components_.push_back(std::move(timer));
  return tagCount_;
}

bool TimerList::CallerLate(std::string key, float delay, std::function<void()> func) {
  if (lateChannel_.contains(key)) return false;
  SetTimeout(delay, std::move(func));
  // SetTimeout has just appended the new timer, so back() is that one; nothing may be registered
  // in between.
  components_.back()->lateKey = key;
  lateChannel_.insert(std::move(key));
  return true;
}

void TimerList::clear(TimerComponent& t) {
  t.cleared = true;
  // A cleared late call may be asked for again.
  if (!t.lateKey.empty()) lateChannel_.erase(t.lateKey);
}

void TimerList::compact() {
  std::erase_if(components_, [](const auto& t) { return t->cleared; });
}

void TimerList::ClearTimer(int32_t tag) {
  for (auto& t : components_)
    if (t->tag == tag && !t->cleared) clear(*t);
  // Erasing during a walk would shift later timers under step()'s index, so there the removal is
  // left to step().
  if (!walking_) compact();
}

void TimerList::ClearTimers() {
  for (auto& t : components_)
    if (!t->cleared) clear(*t);
  if (!walking_) compact();
}

// The pointer is borrowed from the list and must not be kept once the timer may be cleared.
const TimerComponent* TimerList::GetTimer(int32_t tag) const {
  for (const auto& t : components_)
    if (t->tag == tag && !t->cleared) return t.get();
  return nullptr;
}

size_t TimerList::size() const {
  return std::count_if(components_.begin(), components_.end(),
                       [](const auto& t) { return !t->cleared; });
}

void TimerList::step(float dt) {
  walking_ = true;
  // By index: callbacks append to the list; the shared pointer keeps a timer's callback alive
  // while it clears itself.
  for (size_t i = 0; i < components_.size(); ++i) {
    std::shared_ptr<TimerComponent> t = components_[i];
    if (t->cleared) continue;
    t->tm += dt;
    if (t->tm < t->life) continue;
    // Keeps the excess so that periods do not drift: with a life of 10, reaching 10.2 leaves 0.2
    // towards the next run.
    t->tm -= t->life;
    // The last run is cleared before its callback, which can therefore ask for the same late key
    // again. A count of 3 runs at 3, 2 and 1.
    if (t->count == 1) clear(*t);
    if (t->count > 0) --t->count;
    // An escaping exception would leave walking_ set and rob the remaining timers of this step.
    try {
      t->func();
    } catch (const std::exception& e) {
      engine::logError("QxTimer: the callback of timer {} failed: {}", t->tag, e.what());
    }
  }
  walking_ = false;
  compact();
}

namespace {

engine::Ref<QxTimer>& node() {
  static engine::Ref<QxTimer> timerNode;
  return timerNode;
}

}  // namespace

TimerList& QxTimer::components() {
  // Never destroyed: the ad manager, itself process-wide, clears its timers as the process ends,
  // after a plain static list would be gone.
  static TimerList* const list = new TimerList;
  return *list;
}

void QxTimer::ensureNode() {
  // The reference turns false once the node is gone, and the next registration then makes another;
  // the list and its timers are not affected.
  if (node()) return;
  engine::World* world = engine::World::current();
  if (!world) {
    engine::logError("QxTimer: no world is running; timers wait until one steps them");
    return;
  }
  engine::GameObject* object = world->CreateGameObject("TimerNode");
  world->DontDestroyOnLoad(object);
  node() = object->AddComponent<QxTimer>();
}

int32_t QxTimer::SetInterval(float interval, std::function<void()> func, int32_t times) {
  const int32_t tag = components().SetInterval(interval, std::move(func), times);
  ensureNode();
  return tag;
}

int32_t QxTimer::SetTimeout(float delay, std::function<void()> func) {
  return SetInterval(delay, std::move(func), 1);
}

bool QxTimer::CallerLate(std::string key, float delay, std::function<void()> func) {
  const bool scheduled = components().CallerLate(std::move(key), delay, std::move(func));
  ensureNode();
  return scheduled;
}

void QxTimer::ClearTimer(int32_t tag) {
  components().ClearTimer(tag);
}

const TimerComponent* QxTimer::GetTimer(int32_t tag) {
  return components().GetTimer(tag);
}

void QxTimer::ClearTimers() {
  components().ClearTimers();
}

void QxTimer::update() {
  // Paused frames add no time, so timers resume where they stopped.
  if (paused_ && !isBackground) return;
  // Only the recorded node steps: a stray copy would step the timers twice.
  if (node().get() != this) return;
  components().step(world().time().deltaTime);
}

}  // namespace game
