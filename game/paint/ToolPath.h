#pragma once

#include <functional>
#include <glm/vec3.hpp>
#include <vector>

namespace game {

// The points at which a contact painter samples its tool's path between two physics steps:
// n = ceil(|current − previous| / step), then previous + (current − previous) × clamp01(i / n) for
// i = 0..n (n + 1 points), or the previous point alone when n = 0. Nothing for a step length that
// is not a positive number or a distance that is not finite (logged).
std::vector<glm::vec3> toolPathSamples(const glm::vec3& previous, const glm::vec3& current,
                                       float step);

// Holds the previous tool position of one contact painter.
class ToolPathSampler {
 public:
  // Contact began: the tool's position becomes the previous one.
  void Begin(const glm::vec3& position) { previous_ = position; }
  // One physics step while touching: visits every sample point, then keeps current as previous.
  void Step(const glm::vec3& current, float step,
            const std::function<void(const glm::vec3&)>& visit);
  const glm::vec3& previous() const { return previous_; }

 private:
  glm::vec3 previous_{0.0f};
};

}  // namespace game
