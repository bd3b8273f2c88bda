/*
 * Hands a sound to SoundDotDie for a one-shot play, or logs its number and returns when no player
 * exists.
 */
#include "game/shop/ShopSound.h"

#include "engine/platform/Log.h"
#include "game/content/SoundDotDie.h"

namespace game {

void playShopSound(SoundEnum sound) {
  if (!SoundDotDie::HasInstance()) {
    engine::logInfo("shop: no effect player, sound {} not played", static_cast<int>(sound));
    return;
  }
  SoundDotDie::Instance()->PlaySoundOneShot(sound, 1.0f);
}

}  // namespace game
