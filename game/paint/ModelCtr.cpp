/*
 * Moves a placed object with the pointer and removes it when a drag ends with no paint-layer
 * collider under the pointer. start measures the camera depth once and hooks both handlers to the
 * object's EventTrigger; the drag handler reuses that depth, and the end handler's ray decides
 * whether Die runs.
 */
#include "game/paint/ModelCtr.h"

#include "engine/physics/PhysicsComponents.h"
#include "engine/render/SceneRendering.h"
#include "engine/scene/World.h"
#include "engine/ui/EventTrigger.h"
#include "game/core/StateEnum.h"
#include "game/paint/DecalCtr.h"
#include "game/paint/Sticker_Model_Marker_Mgr.h"

namespace game {

void ModelCtr::start() {
  // Camera height minus object height serves as the depth for ScreenToWorldPoint: camera at y 10
  // and object at y 2 give 8.
  if (engine::CameraComponent* cam = engine::CameraComponent::main(world()))
    zOffset = cam->transform().position().y - transform().position().y;
  auto* trigger = gameObject().GetComponent<engine::EventTrigger>();
  if (!trigger) trigger = gameObject().AddComponent<engine::EventTrigger>();
  trigger->drag.addListener([this](engine::PointerEventData& e) { OnMouseDragET(e); }, life());
  trigger->endDrag.addListener([this](engine::PointerEventData& e) { OnEndDragET(e); }, life());
}

void ModelCtr::OnMouseDragET(engine::PointerEventData& e) {
  Sticker_Model_Marker_Mgr* mgr = Sticker_Model_Marker_Mgr::Instance();
  if (!isActiveAndEnabled() || !mgr || mgr->curMode != Sticker_Model_Marker_Mgr::Mode::stickerModel)
    return;
  engine::CameraComponent* cam = engine::CameraComponent::main(world());
  if (cam) transform().setPosition(cam->ScreenToWorldPoint({e.position.x, e.position.y, zOffset}));
}

void ModelCtr::OnEndDragET(engine::PointerEventData& e) {
  engine::CameraComponent* cam = engine::CameraComponent::main(world());
  if (!cam || !isActiveAndEnabled()) return;
  engine::RayQuery query{DecalCtr::kRayLength, 1u << DecalCtr::kPaintLayer};
  if (!engine::PhysicsScene::of(world()).Raycast(cam->ScreenPointToRay(e.position), query)) Die();
}

void ModelCtr::Die() {
  // Without this guard a second call before the object is gone would revoke ModelId again.
  if (gameObject().pendingDestroy()) return;
  world().Destroy(&gameObject());
  Sticker_Model_Marker_Mgr::Revoke(StateSticker3D, ModelId);
}

}  // namespace game
