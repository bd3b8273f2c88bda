/*
 * Speaks the line of the current model kind on each enabling; ModeIndex 0 gives "DIY1".
 */
#include "game/shop/DefaultFont.h"

#include <string>

#include "game/core/GameController.h"
#include "game/shop/FontImageBox.h"

namespace game {

void DefaultFont::onEnable() {
  speakBubbleLine(*this, "DIY" + std::to_string(GameController::Instance()->ModeIndex + 1));
}

}  // namespace game
