#pragma once

#include <glm/glm.hpp>

namespace engine {

struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};  // need not be unit length; must not be zero
  glm::vec3 at(float distance) const { return origin + glm::normalize(direction) * distance; }
};

}  // namespace engine
