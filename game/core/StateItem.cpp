/*
 * Switches an icon's parts on and off as its step starts, finishes or ends the bar, skipping parts
 * whose reference is empty.
 */
#include "game/core/StateItem.h"

namespace game {
namespace {

void show(const engine::Ref<engine::GameObject>& part, bool visible) {
  if (engine::GameObject* o = part.get()) o->SetActive(visible);
}

}  // namespace

void StateItem::ToThisState() {
  show(rawimg_bk_done, true);
}

void StateItem::LeaveThisState() {
  show(rawimg_bk_done, false);
  show(rawimg_checkmark, true);
}

void StateItem::SetEndpoint() {
  show(img_bk, false);
  show(endpoint, true);
}

}  // namespace game
