/*
 * Turns a sheet about a fixed world point, a step per frame, and reports when the turn is over.
 * Enabling the component starts the turn in; its owner starts the turn out.
 */
#include "game/modes/moban/SideFlipEffect.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/render/SceneRendering.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace game {

void SideFlipEffect::onEnable() {
  StartForward();
}

// Taken anew at each start, because the sheet's pose differs between turning in and out. Without a
// mesh the sheet turns about its own position.
void SideFlipEffect::takePivot() {
  auto* renderer = GetComponent<engine::MeshRenderer>();
  pivotPoint = renderer && renderer->mesh ? transform().TransformPoint(renderer->mesh->bounds().min)
                                          : transform().position();
}

void SideFlipEffect::StartForward() {
  start(true);
}

void SideFlipEffect::StartBack() {
  start(false);
}

void SideFlipEffect::start(bool forward) {
  takePivot();
  forward_ = forward;
  startAngle_ = transform().localEulerAngles().y;
  turned_ = 0.0f;
  isRunning = true;
}

void SideFlipEffect::turn(float degrees) {
  const glm::vec3 axis = forward_ ? glm::vec3(0, 0, 1) : glm::vec3(0, 0, -1);
  const glm::quat q = glm::angleAxis(glm::radians(degrees), axis);
  engine::Transform& t = transform();
  t.setPosition(pivotPoint + q * (t.position() - pivotPoint));
  t.setRotation(q * t.rotation());
}

void SideFlipEffect::update() {
  if (!isRunning) return;
  const float step = rotationSpeed * world().time().deltaTime;
  turn(step);
  turned_ += step;
  // A turn out from a landed sheet counts from 0 and ends just past 100 degrees, about 3.3 seconds
  // at 30 degrees per second.
  if (startAngle_ + turned_ <= (forward_ ? kLandedAt : kTurnedOutAt)) return;
  isRunning = false;
  if (forward_) {
    transform().setLocalEulerAngles(glm::vec3(0.0f));
    transform().setLocalPosition(glm::vec3(0.0f));
    if (onLanded) onLanded();
  } else if (onTurnedOut) {
    onTurnedOut();
  }
}

}  // namespace game
