#pragma once

#include <cstdint>
#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace engine {

class GameObject;

// Lets pointer events reach 3D objects: put it on a camera, and a pointer that is over no
// interface element goes to the nearest collider on eventMask's layers under it (the object of
// that collider, or its nearest ancestor with a handler of the event's kind). Being over such an
// object is not being over the interface.
class PhysicsRaycaster : public Component {
 public:
  uint32_t eventMask = 0xffffffffu;
  float maxDistance = 1000.0f;

  // The object hit through the screen point and its distance, or none.
  GameObject* Raycast(glm::vec2 screenPoint, float* distance = nullptr) const;
};

}  // namespace engine
