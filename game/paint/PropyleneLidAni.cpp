/*
 * Shows the chosen acrylic colour on the pot's lid and builds the sequence that brings in the lid
 * and then the pen. MoveIn settles colour and target at the call; the returned sequence does the
 * moving and frees the pen last.
 */
#include "game/paint/PropyleneLidAni.h"

#include "engine/platform/Log.h"
#include "engine/scene/TransformTweens.h"

namespace game {

glm::vec3 PropyleneLidAni::TargetFor(int modeIndex) {
  static const glm::vec3 kTargets[] = {
      {1.661f, 1.4124f, 2.3162f}, {1.6442f, 1.4124f, 2.3146f}, {1.6654f, 1.5457f, 2.4755f}};
  if (modeIndex < 0 || modeIndex > 2) {
    engine::logWarn("acrylic lid: model kind {} unknown, phone case place used", modeIndex);
    return kTargets[0];
  }
  return kTargets[modeIndex];
}

std::shared_ptr<engine::Sequence> PropyleneLidAni::MoveIn(int index, int modeIndex,
                                                          engine::Transform& pen,
                                                          const glm::vec3& penTarget) {
  targetPosition = TargetFor(modeIndex);
  const PaintColorRef* colour = colors_ ? colors_->find(index) : nullptr;
  if (colour && *colour) {
    if (setBaseMap_) setBaseMap_((*colour)->MaterialTexture);
  } else {
    engine::logWarn("acrylic lid: colour {} is not in the acrylic catalogue", index);
  }
  auto seq = engine::tweens().sequence();
  seq->append(engine::transformTweens::move(lid_, targetPosition, 1.0f));
  seq->append(engine::transformTweens::move(pen, penTarget, 1.0f));
  engine::LifetimeRef penLife = pen.gameObject().life();
  // The callback fires after both one-second moves, when the pen may be gone, so its life
  // reference is tested before the captured reference is used.
  seq->appendCallback([&pen, penLife] {
    if (penLife.alive()) pen.SetParent(nullptr, true);
  });
  return seq;
}

}  // namespace game
