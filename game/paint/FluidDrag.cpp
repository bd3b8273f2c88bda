#include "game/paint/FluidDrag.h"

namespace game {

FluidForce FluidDrag::update(const FluidFinger& finger, bool beginUpdateRt) {
  if (finger.down && beginUpdateRt) hasJiaoBan_ = true;
  if (!finger.held || !finger.hit) {
    dragging_ = false;
    return {last_, last_, false};
  }
  const glm::vec2 at = *finger.hit;
  // The press frame, or the first frame back on the basin, starts the drag where it is.
  if (finger.down || !dragging_) last_ = at;
  const FluidForce force{last_, at, true};
  last_ = at;
  dragging_ = true;
  return force;
}

}  // namespace game
