#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/EventSystem.h"

namespace game {

// One placed 3D sticker: dragged over the model by the finger, removed when dropped off it. Its
// pointer events come from an EventTrigger on its own object, wired at start.
class ModelCtr : public engine::Component {
 public:
  int ModelId = 0;
  float zOffset = 0;

  void start() override;
  void OnMouseDragET(engine::PointerEventData& e);
  void OnEndDragET(engine::PointerEventData& e);
  // Destroyed, and its recommendation revoked.
  void Die();
};

}  // namespace game
