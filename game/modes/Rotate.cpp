/*
 * Spins its object by adding to stored angles each frame, scaled by frame time.
 */
#include "game/modes/Rotate.h"

#include "engine/scene/World.h"

namespace game {

void Rotate::start() {
  angle = transform().eulerAngles();
}

void Rotate::update() {
  angle.y += kDegreesPerSecond * world().time().deltaTime;
  transform().setEulerAngles(angle);
}

}  // namespace game
