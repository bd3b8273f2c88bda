#pragma once

#include "engine/scene/Component.h"

namespace game {

// The light disc under the model: turns about its own z axis while IsRotate is set.
class BottomLight : public engine::Component {
 public:
  float rotationSpeed = 50.0f;  // degrees a second
  bool IsRotate = false;        // content

  void update() override;
};

}  // namespace game
