/*
 * Pumps a needle with one endless tween at a time; Start must record the rest position before Stop
 * can restore it.
 */
#include "game/paint/SyringeAni.h"

#include "engine/scene/TransformTweens.h"

namespace game {

void SyringeAni::Play(bool active) {
  if (IsStart || !active) return;
  IsStart = true;
  tweener_ = engine::transformTweens::localMove(needle_, targetPos, 1.0f);
  tweener_->setEase(engine::Ease::Linear).setLoops(-1, engine::LoopType::Yoyo);
}

void SyringeAni::Stop() {
  if (!tweener_) return;
  tweener_->kill();
  tweener_.reset();
  // Killing the tween can leave the needle mid-stroke.
  needle_.setLocalPosition(oriPos);
  IsStart = false;
}

void SyringeAni::SetColor(const Rgba& color) {
  if (setBarrelColor_) setBarrelColor_(color);
}

}  // namespace game
