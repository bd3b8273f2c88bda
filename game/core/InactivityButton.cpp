#include "game/core/InactivityButton.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/core/InputTimeoutChecker.h"

namespace game {

void InactivityButton::update() {
  if (pressedThisFrame(world().input())) {
    inactivityTimer = 0.0f;
    createFailed_ = false;
    if (engine::GameObject* hint = instruction.get()) world().Destroy(hint);
    instruction = {};
    return;
  }
  inactivityTimer += world().time().deltaTime;
  if (inactivityTimer < inactivityThreshold || instruction || createFailed_) return;
  engine::GameObject* parent = instructionParent.get();
  instruction = world().Instantiate(hintTemplate, parent ? &parent->transform() : nullptr);
  // A missing template is logged once per idle spell, not on every frame.
  createFailed_ = !instruction;
}

}  // namespace game
