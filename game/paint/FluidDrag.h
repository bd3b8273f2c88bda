#pragma once

// Turns the finger over the basin, one sample a frame, into the solver's force input, and keeps
// the "has stirred" flag of the stirring step.
//
// A finger whose ray misses the basin pushes nothing, and the next frame back on the basin starts
// a new drag from where it lands: there is no stroke from a made-up point to the finger.

#include <glm/vec2.hpp>
#include <optional>

#include "game/paint/FluidSolver.h"

namespace game {

struct FluidFinger {
  bool down = false;             // went down this frame
  bool held = false;             // is down this frame (the down frame included)
  std::optional<glm::vec2> hit;  // the basin's texture coordinate under it; none on a miss
};

class FluidDrag {
 public:
  // `beginUpdateRt`: stirring counts (the basin takes the stirred colour back).
  FluidForce update(const FluidFinger& finger, bool beginUpdateRt);

  bool hasJiaoBan() const { return hasJiaoBan_; }

 private:
  glm::vec2 last_{0.0f};
  bool dragging_ = false;
  bool hasJiaoBan_ = false;
};

}  // namespace game
