/*
 * Passes a pointer hit to the current case controller, but only while the pointer is down and the
 * bubble is active.
 */
#include "game/modes/paopao/paopaoItem.h"

#include "engine/scene/GameObject.h"
#include "game/modes/paopao/paopaoCaseItem.h"

namespace game {

void paopaoItem::OnMouseOver() {
  paopaoCaseItem* bubbles = paopaoCaseItem::Instance();
  if (bubbles && bubbles->isDown && gameObject().activeSelf()) bubbles->PressPaoPao(sbIndex);
}

}  // namespace game
