/*
 * Lets the player drag a pendant's anchor over the case. A press on the pendant starts the drag
 * and blocks the turning of the model through SlidingControl; while held, the anchor follows the
 * pointer, and the release settles its depth and allows turning again. The bodies, joints and
 * colliders of the chain are gathered at start, and AttractWait can also freeze the bodies after a
 * delay.
 */
#include "game/modes/GuaShiCtr.h"

#include "engine/physics/PhysicsComponents.h"
#include "engine/platform/Log.h"
#include "engine/render/SceneRendering.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"
#include "game/core/GameController.h"

namespace game {
namespace {

void setSliding(bool on) {
  if (GameController::HasInstance()) GameController::Instance()->SlidingControl = on;
}

}  // namespace

void GuaShiCtr::start() {
  cam = engine::CameraComponent::main(world());
  if (!cam) engine::logWarn("GuaShiCtr: no main camera; the pendant cannot be dragged");
  const float anchorZ = transform().position().z;
  const float camZ = cam ? cam->transform().position().z : 0.0f;
  // Distance from camera to anchor along z, used as the depth when a screen point is turned into a
  // world point. It is measured once, so it fits only while both keep their depth.
  zOffset = camZ - anchorZ;
  zOffset2 = camZ - (anchorZ + 0.01f);
  layerMask = 1u << kCaseLayer;
  oriz = transform().localPosition().z;
  // The search begins at the parent, so parts of the chain beside this object are found as well.
  engine::Transform* root = transform().parent();
  engine::GameObject& chain = root ? root->gameObject() : gameObject();
  for (engine::Collider* c : chain.GetComponentsInChildren<engine::Collider>())
    colliders.push_back(c);
  for (engine::HingeJoint* h : chain.GetComponentsInChildren<engine::HingeJoint>())
    hingeJoints.push_back(h);
  for (engine::Rigidbody* r : chain.GetComponentsInChildren<engine::Rigidbody>())
    rigidbodies.push_back(r);
}

bool GuaShiCtr::pointerOverInterface() const {
  engine::EventSystem* events = engine::EventSystem::current(world());
  if (!events) return false;
  const engine::Input& in = world().input();
  return events->IsPointerOverGameObject(in.touchCount() > 0 ? in.GetTouch(0).fingerId : -1);
}

void GuaShiCtr::update() {
  engine::CameraComponent* camera = cam.get();
  if (!canDrag || !camera) return;
  const engine::Input& in = world().input();
  const glm::vec2 pointer = in.mousePosition();
  engine::PhysicsScene& physics = engine::PhysicsScene::of(world());
  // Only a press that hits the pendant's layer starts a drag; one on the case leaves sliding as it
  // is.
  if (in.GetMouseButtonDown(0) &&
      physics.Raycast(camera->ScreenPointToRay(pointer), {kRayLength, 1u << kPendantLayer})) {
    setSliding(false);
    startDrag = true;
  }
  if (in.GetMouseButton(0) && startDrag) {
    // This second ray looks for the case instead, so the anchor stays at its last place while the
    // pointer is off the case or over the interface.
    const auto hit = physics.Raycast(camera->ScreenPointToRay(pointer), {kRayLength, layerMask});
    if (hit && hit->gameObject && hit->gameObject->layer() != kUiLayer && !pointerOverInterface()) {
      isMoved = true;
      m_MousePos = {pointer.x, pointer.y, zOffset};
      placeAtPointer();
    }
  }
  if (in.GetMouseButtonUp(0) && startDrag) {
    AttractWait(false);
    setSliding(true);
    startDrag = false;
  }
}

void GuaShiCtr::onDestroy() {
  // A drag cut off by the pendant's removal must not leave the case unable to turn.
  if (startDrag) setSliding(true);
}

void GuaShiCtr::placeAtPointer() {
  engine::CameraComponent* camera = cam.get();
  if (!camera) return;
  const glm::vec3 world = camera->ScreenToWorldPoint(m_MousePos);
  // In the parent's own space, so a turned or scaled case keeps the anchor under the finger.
  engine::Transform* parent = transform().parent();
  transform().setLocalPosition(parent ? parent->InverseTransformPoint(world) : world);
}

// Places the anchor once more and puts its local z back to the value from start, since following
// the pointer may have changed the depth. Without a move that part is skipped. Only isClose starts
// the delayed freeze, which the release of a drag does not ask for.
void GuaShiCtr::AttractWait(bool isClose) {
  if (isMoved) {
    isMoved = false;
    placeAtPointer();
    glm::vec3 local = transform().localPosition();
    local.z = oriz;
    transform().setLocalPosition(local);
  }
  if (!isClose) return;
  StartCoroutine(freezeLater());
}

engine::Routine GuaShiCtr::freezeLater() {
  co_await engine::waitSeconds(kFreezeDelay);
  freezeChain();
}

void GuaShiCtr::freezeChain() {
  for (const engine::Ref<engine::Rigidbody>& ref : rigidbodies) {
    engine::Rigidbody* body = ref.get();
    // The references are kept from start, and a body may be gone by the time the delay has passed.
    if (!body) continue;
    body->settings.freeze = engine::FreezeAll;
    body->apply();
  }
}

}  // namespace game
