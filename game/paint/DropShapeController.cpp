#include "game/paint/DropShapeController.h"

#include <glm/geometric.hpp>

#include "engine/platform/Log.h"

namespace game {

void DropShapeController::Start(engine::Mesh& mesh) const {
  if (mesh.positions.empty()) {
    engine::logWarn("drop shape skipped: mesh '{}' has no vertices", mesh.name);
    return;
  }
  glm::vec3 c(0.0f);
  for (const glm::vec3& v : mesh.positions) c += v;
  c /= static_cast<float>(mesh.positions.size());
  for (glm::vec3& v : mesh.positions) {
    glm::vec3 d = v - c;
    // A vertex on the centroid has no direction; it stays put rather than becoming a non-number.
    if (glm::dot(d, d) > 0) v = c + glm::normalize(d) * radius;
  }
  mesh.recalculateNormals();
  mesh.touch();
}

}  // namespace game
