/*
 * Shows the picture of the current model kind and speaks its line, numbered from 1.
 */
#include "game/shop/FontImageSelect.h"

#include "engine/ui/Graphic.h"
#include "game/core/GameController.h"
#include "game/shop/FontImageBox.h"

namespace game {

void FontImageSelect::FontImageSelectShow() {
  const int kind = GameController::Instance()->ModeIndex;
  // A kind without a picture keeps the previous sprite but is still spoken.
  if (fontImage && kind >= 0 && kind < static_cast<int>(fontImages.size()))
    fontImage->sprite = fontImages[kind];
  speakBubbleLine(*this, talkName + std::to_string(kind + 1));
}

}  // namespace game
