#pragma once

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiEvent.h"

namespace engine {

enum class ButtonTransition { None, ColorTint, Scale };

// A clickable element: a press and a release over it (mouse or finger) call the onClick
// handlers, while interactable. Press feedback: ColorTint multiplies the target graphic's colour
// by pressedColor (disabledColor while not interactable) through a short colour tween; Scale
// punches the object's scale by punchScale.
class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler {
 public:
  UiEvent<> onClick;
  bool interactable = true;
  ButtonTransition transition = ButtonTransition::ColorTint;
  Ref<Graphic> targetGraphic;  // none: the graphic on the button's object
  glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float fadeDuration = 0.1f;
  glm::vec3 punchScale{-0.1f, -0.1f, 0.0f};
  float punchDuration = 0.2f;

  void start() override;
  void setInteractable(bool on);
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerClick(PointerEventData& e) override;

 private:
  Graphic* graphic() const;
  void tint(glm::vec4 multiplier);

  glm::vec4 baseColor_{1.0f};
  bool atRest_ = true;
  TweenPtr feedback_;
};

}  // namespace engine
