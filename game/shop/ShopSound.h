#pragma once

#include "game/content/SoundEnum.h"

namespace game {

// A fixed clip played once by the effect player; nothing (logged) while the player is not there.
void playShopSound(SoundEnum sound);

}  // namespace game
