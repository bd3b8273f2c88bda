/*
 * Runs a button's press and release as linear scale changes: a pointer event starts change_ from
 * the current scale, and update() applies its value until it ends.
 */
#include "game/widgets/UIBtnScaleEffect.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

namespace game {

void SteppedScale::start(float from, float to, float duration) {
  from_ = from;
  to_ = to;
  duration_ = duration;
  t_ = 0.0f;
  running_ = true;
}

std::optional<float> SteppedScale::step(float dt) {
  if (!running_) return std::nullopt;
  t_ += dt;
  // The tolerance absorbs rounding in the summed steps, and testing for a zero duration first
  // avoids dividing by it.
  if (duration_ <= 0.0f || t_ >= duration_ - 1e-6f) {
    running_ = false;
    return to_;
  }
  return from_ + (to_ - from_) * (t_ / duration_);
}

void UIBtnScaleEffect::awake() {
  remembered_ = transform().localScale();
}

void UIBtnScaleEffect::update() {
  // The physics step, not the frame time: the press feels the same on every device the
  // publisher tuned it on.
  if (auto s = change_.step(engine::Time::kFixedDeltaTime))
    transform().setLocalScale(glm::vec3(*s));
}

void UIBtnScaleEffect::onDisable() {
  change_.stop();
  transform().setLocalScale(remembered_);
}

void UIBtnScaleEffect::OnPointerDown(engine::PointerEventData&) {
  // Starting from the current scale avoids a jump when press and release overlap: a release at 0.9
  // grows from 0.9.
  change_.start(transform().localScale().x, _downScale, _downDuration);
}

void UIBtnScaleEffect::OnPointerUp(engine::PointerEventData&) {
  change_.start(transform().localScale().x, 1.0f, _upDuration);
}

}  // namespace game
