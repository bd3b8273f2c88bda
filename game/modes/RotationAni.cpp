/*
 * Keeps an object turning on an endless tween until StopAni replaces it with a half-second turn.
 */
#include "game/modes/RotationAni.h"

#include "engine/scene/TransformTweens.h"

namespace game {

void RotationAni::start() {
  auto spin = engine::transformTweens::rotate(transform(), {0.0f, 360.0f, 0.0f}, 2.0f);
  spin->setEase(engine::Ease::Linear).setLoops(-1, engine::LoopType::Restart);
  myTweener = spin;
}

void RotationAni::StopAni() {
  // Killed first, or two tweens would turn the object at once.
  if (myTweener) myTweener->kill();
  myTweener = nullptr;
  engine::transformTweens::rotateQuaternion(transform(),
                                            engine::quatFromEuler({0.0f, 180.0f, 0.0f}), 0.5f);
}

}  // namespace game
