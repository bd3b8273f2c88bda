#pragma once

#include <glm/vec3.hpp>

#include "engine/scene/Component.h"

namespace game {

// Turns its object about y at 100 degrees a second from the angles it started with.
class Rotate : public engine::Component {
 public:
  static constexpr float kDegreesPerSecond = 100.0f;
  glm::vec3 angle{0.0f};

  void start() override;
  void update() override;
};

}  // namespace game
