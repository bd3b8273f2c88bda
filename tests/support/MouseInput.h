#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/SceneRendering.h"
#include "engine/scene/Input.h"
#include "engine/scene/World.h"

namespace testsupport {

// Where a world point lands on the screen of `camera`, in the input's pixels.
inline glm::vec2 screenOf(const engine::CameraComponent& camera, const glm::vec3& point) {
  const glm::vec3 s = camera.WorldToScreenPoint(point);
  return {s.x, s.y};
}

// One mouse event (button 0) fed to the world's input for its next step.
inline void feedMouse(engine::World& world, engine::RawInputEvent::Type type, glm::vec2 at) {
  engine::RawInputEvent e;
  e.type = type;
  e.position = at;
  world.input().feed(e);
}

}  // namespace testsupport
