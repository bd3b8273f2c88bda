/*
 * Swaps the material of the case body; without a renderer the call does nothing.
 */
#include "game/modes/paopao/BubblePhone.h"

#include "engine/render/SceneRendering.h"
#include "game/modes/paopao/paopaoCaseItem.h"

namespace game {

void BubblePhone::ReplaceMaterial(const engine::Material& material) {
  if (meshRenderer) meshRenderer->material = material;
}

}  // namespace game
