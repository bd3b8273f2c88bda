#pragma once

#include <glm/glm.hpp>

namespace engine {

// The size in pixels of what the game is shown on: the window's drawable size, or the headless
// runner's chosen size. Set by the runner every frame.
struct Screen {
  inline static int width = 1280;
  inline static int height = 720;
  static glm::vec2 size() { return {static_cast<float>(width), static_cast<float>(height)}; }
};

}  // namespace engine
