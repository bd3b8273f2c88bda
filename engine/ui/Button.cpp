/*
 * Turns pointer events into press feedback and clicks. A press starts a colour or scale tween and
 * a release fades the colour back, with feedback_ holding the latest tween so the next one can end
 * it first. Tints multiply baseColor_, the colour saved on leaving rest, and not the colour
 * currently shown.
 */
#include "engine/ui/Button.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/TransformTweens.h"
#include "engine/tween/TweenManager.h"

namespace engine {

Graphic* Button::graphic() const {
  if (targetGraphic) return targetGraphic.get();
  return GetComponent<Graphic>();
}

void Button::start() {
  if (!interactable) setInteractable(false);
}

void Button::setInteractable(bool on) {
  interactable = on;
  if (transition == ButtonTransition::ColorTint) tint(on ? glm::vec4(1.0f) : disabledColor);
}

void Button::tint(glm::vec4 multiplier) {
  Graphic* g = graphic();
  if (!g) return;
  // The resting colour is read when leaving rest, unless the tween back to it still runs.
  const bool toRest = multiplier == glm::vec4(1.0f);
  // atRest_ is already true while the colour is still fading back. A second press during that fade
  // must keep the old baseColor_, or quick presses would darken the button step by step. This has
  // to be tested before the kill below ends the tween.
  if (atRest_ && !toRest && !(feedback_ && feedback_->isActive())) baseColor_ = g->color;
  atRest_ = toRest;
  if (feedback_) feedback_->kill();
  Ref<Graphic> target(g);
  auto get = [target] { return target ? target->color : glm::vec4(0.0f); };
  auto set = [target](glm::vec4 c) {
    if (target) target->color = c;
  };
  feedback_ = tweens().to<glm::vec4>(get, set, baseColor_ * multiplier, fadeDuration);
  feedback_->setTarget(this, life());
  feedback_->setTimeScaleIndependent();
}

void Button::OnPointerDown(PointerEventData&) {
  if (!interactable) return;
  if (transition == ButtonTransition::ColorTint) tint(pressedColor);
  if (transition == ButtonTransition::Scale) {
    if (feedback_) feedback_->kill(true);  // back to the resting scale before a new punch
    feedback_ = transformTweens::punchScale(transform(), punchScale, punchDuration);
    feedback_->setTimeScaleIndependent();
  }
}

void Button::OnPointerUp(PointerEventData&) {
  if (interactable && transition == ButtonTransition::ColorTint) tint(glm::vec4(1.0f));
}

void Button::OnPointerClick(PointerEventData&) {
  if (interactable && isActiveAndEnabled()) onClick.invoke();
}

}  // namespace engine
