/*
 * Turns sideways drags into the peel angle of a film and animates the film on and off the case.
 * Dragging changes the angle, update notices when it passes the threshold and starts the exit, and
 * InAni brings in the next film with dragging off until canDrag is set from outside.
 */
#include "game/paint/Tiezhi_Drag.h"

#include <algorithm>

#include "engine/render/SceneRendering.h"
#include "engine/scene/Screen.h"
#include "engine/scene/TransformTweens.h"
#include "engine/tween/TweenManager.h"

namespace game {
namespace {

constexpr const char* kAngle = "_angle";
constexpr float kPi = 3.14f;

}  // namespace

// At speed 2, dragging across half the screen adds 2 × 0.5 × 3.14 = 3.14, a full peel from flat.
float Tiezhi_Drag::Dragged(float angle, float dx, float screenX, float speed) {
  if (screenX <= 0.0f) return angle;
  return std::clamp(angle + speed * (dx / screenX * kPi), 0.0f, kPeeled);
}

void Tiezhi_Drag::start() {
  screenX = static_cast<float>(engine::Screen::width);
  showAngle();
}

void Tiezhi_Drag::showAngle() {
  if (tiezhiMat) tiezhiMat->properties.setFloat(kAngle, angle);
}

void Tiezhi_Drag::OnPointerDown(engine::PointerEventData& e) {
  pressed_ = canDrag;
  if (canDrag) lastX = e.position.x;
}

void Tiezhi_Drag::OnDrag(engine::PointerEventData& e) {
  // A drag that began before the film could be peeled has no start on it to turn from.
  if (!canDrag || !pressed_) return;
  curX = e.position.x;
  angle = Dragged(angle, curX - lastX, screenX, speed);
  lastX = curX;
  showAngle();
}

void Tiezhi_Drag::OnPointerUp(engine::PointerEventData&) {
  pressed_ = false;
  if (layerDone && layerDone() && nextFilm) nextFilm();
}

void Tiezhi_Drag::update() {
  if (angle <= kPeelsAt || !canDrag) return;
  // Cleared first so that the exit starts once, although the angle stays above the threshold.
  // Setting canDrag while the angle is still that high would peel the film at the next update.
  canDrag = false;
  OutAni();
  dragOver = true;
}

void Tiezhi_Drag::tweenAngle(float to, float duration, float delay) {
  auto tween = engine::tweens().to<float>([this] { return angle; },
                                          [this](float v) {
                                            angle = v;
                                            showAngle();
                                          },
                                          to, duration);
  // The transform as target lets InAni stop this tween.
  tween->setTarget(&transform(), gameObject().life());
  tween->setEase(engine::Ease::Linear).setDelay(delay);
}

void Tiezhi_Drag::moveX(float to, float duration, float delay) {
  engine::transformTweens::moveAxis(transform(), 0, to, duration, true)
      ->setEase(engine::Ease::Linear)
      .setDelay(delay);
}

void Tiezhi_Drag::InAni() {
  // A new film: what the last one was doing stops, and it waits to be painted before a peel.
  engine::tweens().killByTarget(&transform());
  canDrag = false;
  dragOver = false;
  glm::vec3 p = transform().localPosition();
  p.x = kAside;
  transform().setLocalPosition(p);
  moveX(0.0f, 0.5f, 0.0f);
  tweenAngle(0.0f, 1.0f, 0.5f);
}

// Peels during the first second, then slides aside in the next half.
void Tiezhi_Drag::OutAni() {
  tweenAngle(kPeeled, 1.0f, 0.0f);
  moveX(kAside, 0.5f, 1.0f);
}

}  // namespace game
