#pragma once

#include <glm/vec3.hpp>

#include "game/paint/PaintSurface.h"

namespace game {

// The scene's light: the craft modes recolour it and turn it to the presentation angle.
class LightController {
 public:
  void SetLightColor(const Rgba& color) { this->color = color; }
  // (−20, 162, current z) degrees.
  void SetLightRotation() { eulerAngles = {-20.0f, 162.0f, eulerAngles.z}; }

  Rgba color{1.0f};
  glm::vec3 eulerAngles{50.0f, -30.0f, 0.0f};
};

}  // namespace game
