/*
 * Tints a dirt piece at start and, when hit, drifts it by a random offset for one second before
 * switching its object off.
 */
#include "game/modes/qingxi/dirty_item.h"

#include "engine/platform/Random.h"
#include "engine/render/SceneRendering.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TransformTweens.h"

namespace game {

void dirty_item::start() {
  if (ren) ren->properties.setColor(engine::kBaseColor, m_color);
}

bool dirty_item::BeClear() {
  // Nothing here resets the flag, so a piece that stays under the beam starts one flight and no
  // rival tweens.
  if (animating) return false;
  animating = true;
  const float dx = engine::random().range(-rangeX, rangeX);
  const float dy = engine::random().range(-rangeY, rangeY);
  const glm::vec3 at = transform().position();
  engine::transformTweens::moveAxis(transform(), 0, at.x + dx, 1.0f);
  auto fall = engine::transformTweens::moveAxis(transform(), 1, at.y + dy, 1.0f);
  fall->onComplete([piece = engine::Ref<dirty_item>(this)] {
    if (piece) piece->gameObject().SetActive(false);
  });
  return true;
}

}  // namespace game
