#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// Relays the pointer events of its object (an interface element, or a 3D object reached through
// a PhysicsRaycaster) to handlers added by whoever owns the behaviour.
class EventTrigger : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
 public:
  UiEvent<PointerEventData&> pointerDown, pointerUp, pointerClick, beginDrag, drag, endDrag;

  void OnPointerDown(PointerEventData& e) override { pointerDown.invoke(e); }
  void OnPointerUp(PointerEventData& e) override { pointerUp.invoke(e); }
  void OnPointerClick(PointerEventData& e) override { pointerClick.invoke(e); }
  void OnBeginDrag(PointerEventData& e) override { beginDrag.invoke(e); }
  void OnDrag(PointerEventData& e) override { drag.invoke(e); }
  void OnEndDrag(PointerEventData& e) override { endDrag.invoke(e); }
};

}  // namespace engine
