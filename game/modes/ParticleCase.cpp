/*
 * Tints a group of particle effects with one colour and, at start, gives the group its own height
 * for one handle model. SetColor can be repeated, since each call overwrites both ends of the
 * start colour range.
 */
#include "game/modes/ParticleCase.h"

#include "engine/platform/Log.h"
#include "game/core/GameController.h"
#include "game/modes/ModelKind.h"

namespace game {
namespace {

constexpr int32_t kLowHandle = 3;  // this handle sits lower than the others

void setStartColor(engine::ParticleSystem& p, const Rgba& color) {
  p.startColorMin = color;
  p.startColorMax = color;
}

}  // namespace

void ParticleCase::SetColor(const Rgba& color) {
  if (floorList.size() < colorSmokeList.size())
    engine::logWarn("ParticleCase: {} smoke effects but {} floors; the extra smoke has no floor",
                    colorSmokeList.size(), floorList.size());
  for (size_t i = 0; i < colorSmokeList.size(); ++i) {
    if (colorSmokeList[i]) setStartColor(*colorSmokeList[i], color);
    if (i >= floorList.size() || !floorList[i]) continue;
    engine::ParticleSystem& floor = *floorList[i];
    // Only red, green and blue change: a floor with alpha 0.3 to 0.6 keeps that range under an
    // opaque colour.
    floor.startColorMin = Rgba(glm::vec3(color), floor.startColorMin.a);
    floor.startColorMax = Rgba(glm::vec3(color), floor.startColorMax.a);
  }
  for (const Particles& single : {bubbles, bubblesFire, fireworks, ghost})
    if (single) setStartColor(*single, color);
}

void ParticleCase::start() {
  // The index counts within a kind, so 3 alone could also mean a phone or flat model.
  if (currentModelKind() != ModelKind::Handle ||
      GameController::Instance()->CurDayLevelInfos.CurLevelInfos.HaveModelIndex != kLowHandle)
    return;
  glm::vec3 p = transform().localPosition();
  p.y = indexhandle3;
  transform().setLocalPosition(p);
}

}  // namespace game
