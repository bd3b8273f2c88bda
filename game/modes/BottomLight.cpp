/*
 * Scales the turn by frame time: 50 degrees a second over 0.02 seconds is 1 degree.
 */
#include "game/modes/BottomLight.h"

#include "engine/scene/World.h"

namespace game {

void BottomLight::update() {
  if (IsRotate)
    transform().Rotate(glm::vec3(0, 0, 1), rotationSpeed * world().time().deltaTime,
                       engine::Space::Self);
}

}  // namespace game
