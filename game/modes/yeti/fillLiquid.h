#pragma once

#include <functional>

#include "game/paint/PaintSurface.h"

namespace game {

// One compartment of a liquid insert: its shader's "_height" falls from baseHeight (empty) to
// lastHeight (full) while it is filled.
class fillLiquid {
 public:
  struct Hooks {
    std::function<void(const char* name, float value)> setFloat;
    std::function<void(const char* name, Rgba colour)> setColor;
    std::function<void(float power)> wave;  // the compartment's Wobble.CustomWave
    std::function<void()> vibrate;          // 500 ms, once when full
  };

  explicit fillLiquid(Hooks hooks = {}) : hooks_(std::move(hooks)) {}

  float baseHeight = 1.1f;
  float lastHeight = -1.1f;
  float height = baseHeight;
  float addSpeed = baseHeight * 0.25f;
  Rgba frontColor{1.0f}, backColor{1.0f}, fresentColor{1.0f};
  float fillWobblePower = 0.001f;
  bool fillisDone = false;
  bool isVibrate = false;

  // Empty, with its colours and `first` as front colour.
  void Start(const Rgba& first);
  void SetCurFrontColor(const Rgba& colour);
  // One frame of filling.
  void fill(float dt);
  void AddHeight(float amount);
  void Off() { off_ = true; }
  bool off() const { return off_; }

 private:
  void set(const char* name, float v) {
    if (hooks_.setFloat) hooks_.setFloat(name, v);
  }
  void colour(const char* name, const Rgba& c) {
    if (hooks_.setColor) hooks_.setColor(name, c);
  }

  Hooks hooks_;
  bool off_ = false;
};

}  // namespace game
