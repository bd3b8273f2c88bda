/*
 * Places a hand tool under the finger: Start fixes the depth from the camera's height, and
 * FingerPoint then uses that depth each time.
 */
#include "game/paint/DaojuBase.h"

#include "engine/platform/Log.h"

namespace game {

void DaojuBase::Start(const glm::vec3& cameraPosition) {
  zOffset = cameraPosition.y - position.y;
}

glm::vec3 DaojuBase::FingerPoint(const PropFrame& frame) const {
  if (!frame.fingerAtDepth) {
    engine::logWarn("hand tool: no finger point this frame; it stays where it is");
    return position;
  }
  return frame.fingerAtDepth(zOffset) + positionShift;
}

}  // namespace game
