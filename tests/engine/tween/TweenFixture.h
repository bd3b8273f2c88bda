#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tween/TweenManager.h"

namespace engine {

// A private manager and a few plain values to animate.
class TweenTest : public ::testing::Test {
 protected:
  void steps(int n, float dt = 0.25f) {
    for (int i = 0; i < n; ++i) m.step(dt, dt);
  }
  // A linear float tween of `x` to `end`.
  std::shared_ptr<FloatTween> moveX(float end, float duration) {
    auto t = m.to<float>([this] { return x; }, [this](const float& v) { x = v; }, end, duration);
    t->setEase(Ease::Linear);
    return t;
  }
  std::shared_ptr<FloatTween> moveY(float end, float duration) {
    auto t = m.to<float>([this] { return y; }, [this](const float& v) { y = v; }, end, duration);
    t->setEase(Ease::Linear);
    return t;
  }
  // Appends "<what>@<frame>" to the event log.
  Tween::Callback note(std::string what) {
    return [this, what] { events.push_back(what + "@" + std::to_string(m.frame())); };
  }

  TweenManager m;
  float x = 0;
  float y = 0;
  std::vector<std::string> events;
};

}  // namespace engine
