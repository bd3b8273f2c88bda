#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"

namespace game {

// One timer of the kit's timer service.
struct TimerComponent {
  int32_t tag = 0;
  float tm = 0.0f;    // seconds accumulated
  float life = 0.0f;  // period in seconds
  int32_t count = 0;  // runs left; zero or negative: unlimited
  std::function<void()> func;
  std::string lateKey;  // the CallerLate key it runs for, empty for other timers
  bool cleared = false;
};

// Timers stepped in registration order, at most one run each per step. A callback may add timers
// (stepped in the same walk) and clear any timer, itself included: a cleared timer is skipped and
// dropped after the walk, so no other timer is skipped or run twice.
class TimerList {
 public:
  static constexpr int32_t kFirstTag = 1001;

  int32_t SetInterval(float interval, std::function<void()> func, int32_t times);
  int32_t SetTimeout(float delay, std::function<void()> func) {
    return SetInterval(delay, std::move(func), 1);
  }
  // Callables have no identity, so a pending call is recognised by its key. False when one with
  // this key is still pending.
  bool CallerLate(std::string key, float delay, std::function<void()> func);
  void ClearTimer(int32_t tag);  // unknown tags are ignored
  void ClearTimers();
  const TimerComponent* GetTimer(int32_t tag) const;
  bool IsLate(std::string_view key) const { return lateChannel_.contains(key); }
  size_t size() const;

  void step(float dt);

 private:
  void clear(TimerComponent& t);
  void compact();

  std::vector<std::shared_ptr<TimerComponent>> components_;
  std::set<std::string, std::less<>> lateChannel_;
  int32_t tagCount_ = kFirstTag - 1;
  bool walking_ = false;
};

// The kit's timers on the frame loop's clock: the process timer list, stepped by the hidden
// "TimerNode" object that the first registration creates and that survives scene changes.
class QxTimer : public engine::Component {
 public:
  bool isBackground = false;  // keep stepping while the application is paused

  static int32_t SetInterval(float interval, std::function<void()> func, int32_t times);
  static int32_t SetTimeout(float delay, std::function<void()> func);
  static bool CallerLate(std::string key, float delay, std::function<void()> func);
  static void ClearTimer(int32_t tag);
  static const TimerComponent* GetTimer(int32_t tag);
  static void ClearTimers();
  static TimerList& components();

  void update() override;
  void OnApplicationPause(bool paused) { paused_ = paused; }

 private:
  static void ensureNode();
  bool paused_ = false;
};

}  // namespace game
