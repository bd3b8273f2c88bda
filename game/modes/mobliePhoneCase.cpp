/*
 * Raises the liquid line to the deepest immersion reached so far and writes that height to the
 * case's material each frame.
 */
#include "game/modes/mobliePhoneCase.h"

#include "engine/render/SceneRendering.h"
#include "engine/scene/GameObject.h"

namespace game {

void mobliePhoneCase::update() {
  const float y = transform().position().y;
  if (waterH > y - capsuleH && cur_hright < waterH - y) cur_hright = waterH - y;
  if (auto* r = GetComponent<engine::MeshRenderer>())
    r->material.properties.setFloat(kHeightProperty, cur_hright);
}

}  // namespace game
