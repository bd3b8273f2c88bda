/*
 * Moves the pen on a click and hands a chosen texture to the material through a callback, which
 * may be empty.
 */
#include "game/paint/WaterColorPenAni.h"

#include "engine/scene/TransformTweens.h"

namespace game {

void WaterColorPenAni::OnWaterColorPenClick() {
  float y = pen_.position().y;
  engine::transformTweens::moveAxis(pen_, 1, y - 0.05f, 0.5f)->setLoops(2, engine::LoopType::Yoyo);
}

void WaterColorPenAni::ChangeMaterial(std::shared_ptr<const engine::Image> texture) {
  if (setBaseMap_) setBaseMap_(std::move(texture));
}

}  // namespace game
