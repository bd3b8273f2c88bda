#pragma once

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvent.h"

namespace engine {

enum class MovementType { Unrestricted, Elastic, Clamped };

// A scroll view: dragging moves the content (its anchoredPosition, in the content's parent
// units) inside the viewport. After a release the content glides on with its drag velocity,
// slowed by decelerationRate (the part of the speed left after one second); Elastic pulls
// content dragged past an edge back within `elasticity` seconds, Clamped never lets it past.
// Time is the unscaled frame time, so a paused game still scrolls.
class ScrollRect : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
 public:
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // none: the scroll view's own rectangle
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;
  UiEvent<glm::vec2> onValueChanged;  // the normalized position
  glm::vec2 velocity{0.0f};

  void StopMovement() { velocity = glm::vec2(0.0f); }
  bool isDragging() const { return dragging_; }
  // 0 shows the content's left (bottom) end, 1 its right (top) end.
  glm::vec2 normalizedPosition() const;
  void setNormalizedPosition(glm::vec2 p);

  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void onDisable() override;
  void lateUpdate() override;

 private:
  RectTransform* view() const;
  bool enabledAxis(int axis) const { return axis == 0 ? horizontal : vertical; }
  glm::vec2 parentScale() const;
  // How far (content-parent units) the content must move to sit inside the view if it were
  // moved by `delta` first; zero on axes where it already does.
  glm::vec2 offsetFor(glm::vec2 delta) const;
  void setContentPosition(glm::vec2 position);

  bool dragging_ = false;
  glm::vec2 pointerStart_{0.0f};
  glm::vec2 contentStart_{0.0f};
  glm::vec2 previousPosition_{0.0f};
};

}  // namespace engine
