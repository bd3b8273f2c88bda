#pragma once

#include "engine/geometry/Mesh.h"

namespace game {

// Turns a mesh into a sphere of `radius` about its vertices' centroid, at start.
class DropShapeController {
 public:
  void Start(engine::Mesh& mesh) const;
  float radius = 1;
};

}  // namespace game
