/*
 * Finds the collider under a screen point with a ray from the camera on the same object.
 */
#include "engine/ui/PhysicsRaycaster.h"

#include "engine/physics/PhysicsComponents.h"
#include "engine/render/SceneRendering.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

GameObject* PhysicsRaycaster::Raycast(glm::vec2 screenPoint, float* distance) const {
  auto* cam = GetComponent<CameraComponent>();
  if (!cam || !cam->isActiveAndEnabled()) return nullptr;
  // A layer must be in both masks to be hit; distance is written only on a hit.
  auto hit = PhysicsScene::of(world()).Raycast(cam->ScreenPointToRay(screenPoint),
                                               {maxDistance, eventMask & cam->cullingMask, false});
  if (!hit) return nullptr;
  if (distance) *distance = hit->hit.distance;
  return hit->gameObject;
}

}  // namespace engine
