/*
 * Picks one panel by GameController's ModeIndex as the page starts, hides the others and opens the
 * coin balance on top.
 */
#include "game/shop/SelectPageCanvas.h"

#include "engine/platform/Log.h"
#include "engine/scene/World.h"
#include "game/core/GameController.h"
#include "game/core/PagesEnum.h"
#include "game/core/UIController.h"
#include "game/shop/GoldCoinOverlay.h"

namespace game {

void SelectPageCanvas::start() {
  int32_t kind = GameController::Instance()->ModeIndex;
  // With three panels, -1 and 3 both fall back to panel 0; an empty list also comes here and then
  // shows no panel.
  if (kind < 0 || static_cast<size_t>(kind) >= caseSelect.size()) {
    engine::logError("SelectPageCanvas: no panel for model kind {}; showing the phone cases", kind);
    kind = 0;
  }
  for (size_t i = 0; i < caseSelect.size(); ++i)
    if (caseSelect[i]) caseSelect[i]->SetActive(static_cast<int32_t>(i) == kind);
  GoldCoinOverlay::Open(world());  // the balance shows over the page
}

}  // namespace game
