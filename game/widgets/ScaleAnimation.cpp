/*
 * Keeps one endlessly looping tween on the element's scale, chosen in start() by pauseTime, and
 * lets pointer events steer it. Leaving the element only arms a countdown, which update() runs
 * down before it plays the tween again. A click sets ended_, which the other handlers check, so
 * nothing revives the pulse.
 */
#include "game/widgets/ScaleAnimation.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TransformTweens.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenManager.h"

namespace game {

void ScaleAnimation::start() {
  engine::Transform& t = transform();
  startScale_ = t.localScale();
  if (pauseTime <= 0.0f) {
    // Only x of the start scale is used, so the target is uniform: from 1 with defaultScale 0.2 it
    // swings between 1 and 1.2.
    auto grow = engine::transformTweens::scale(t, glm::vec3(startScale_.x + defaultScale), anitime);
    grow->setLoops(-1, engine::LoopType::Yoyo);
    pulse_ = grow;
    return;
  }
  auto shake = engine::tweens().shake([&t] { return t.localScale(); },
                                      [&t](glm::vec3 s) { t.setLocalScale(s); }, kShakeSeconds,
                                      glm::vec3(0.2f), 4, 20);
  auto sequence = engine::tweens().sequence();
  sequence->append(shake).appendInterval(pauseTime);
  sequence->setTarget(&t, gameObject().life());
  sequence->setLoops(-1, engine::LoopType::Restart);
  pulse_ = sequence;
}

bool ScaleAnimation::playing() const {
  return pulse_ && pulse_->isActive() && pulse_->isPlaying();
}

void ScaleAnimation::update() {
  if (resumeIn_ < 0.0f) return;
  resumeIn_ -= world().time().deltaTime;
  if (resumeIn_ > 0.0f) return;
  // Disarmed before playing, so one exit causes one resume.
  resumeIn_ = -1.0f;
  if (pulse_ && !ended_) pulse_->play();
}

void ScaleAnimation::OnPointerClick(engine::PointerEventData&) {
  ended_ = true;
  resumeIn_ = -1.0f;
  if (pulse_) pulse_->kill();
  pulse_.reset();
  // Killing the tween leaves the scale wherever the pulse had brought it.
  transform().setLocalScale(startScale_);
}

void ScaleAnimation::OnPointerEnter(engine::PointerEventData&) {
  if (ended_) return;
  resumeIn_ = -1.0f;  // a resume still pending from an earlier exit is off
  if (pulse_) pulse_->pause();
}

void ScaleAnimation::OnPointerExit(engine::PointerEventData&) {
  // An ended pulse stays ended.
  if (!ended_) resumeIn_ = kResumeSeconds;
}

void ScaleAnimation::onDestroy() {
  if (pulse_) pulse_->kill();
}

}  // namespace game
