#pragma once

#include <functional>

#include <glm/vec3.hpp>

#include "engine/scene/Component.h"

namespace game {

// One stencil sheet turning onto the case like a book page, and away again. A turn goes about
// the world point of the sheet mesh's lowest corner and ends once the turn made so far, added to
// the angle it started from, passes its end angle; the angle is never read back mid-turn, as a
// read-back could be decomposed past the end and the turn would go on for ever.
class SideFlipEffect : public engine::Component {
 public:
  static constexpr float kLandedAt = 350.0f;     // local Euler y where a turn in ends
  static constexpr float kTurnedOutAt = 100.0f;  // where a turn out ends

  glm::vec3 pivotPoint{0.0f};
  float rotationSpeed = 30.0f;  // degrees per second
  bool isRunning = false;

  // Set by the sheet's stack: landed on the case, and gone from it.
  std::function<void()> onLanded, onTurnedOut;

  void onEnable() override;
  void update() override;

  // Starts the turn in from where the sheet stands, or the turn out from the case.
  void StartForward();
  void StartBack();
  bool turningOut() const { return isRunning && !forward_; }

 private:
  void start(bool forward);
  void takePivot();
  void turn(float degrees);

  bool forward_ = true;
  float startAngle_ = 0.0f, turned_ = 0.0f;
};

}  // namespace game
