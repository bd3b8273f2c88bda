/*
 * Gives a speech bubble its picture and the matching voice line each time it is enabled. Ordinary
 * bubbles draw from a shared pool, and the picture's place in the full list selects the clip; the
 * highest-bidder bubble has a fixed picture and clip.
 */
#include "game/shop/AuctionFontImage.h"

#include <fmt/format.h>

#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "game/content/SoundDotDie.h"

namespace game {

std::pair<engine::Sprite, int> AuctionFontController::Draw() {
  if (!filled_) {
    // AuctionFontImages keeps the full order for finding places, while FontImages shrinks with
    // each draw.
    AuctionFontImages = FontImages = fontImages;
    filled_ = true;
  }
  if (AuctionFontImages.empty()) return {engine::Sprite{}, 0};
  if (FontImages.empty()) {
    engine::logInfo("AuctionFontController: every bubble shown; starting the pictures again");
    FontImages = AuctionFontImages;
  }
  const int at = engine::random().range(0, static_cast<int32_t>(FontImages.size()));
  const engine::Sprite picture = FontImages[at];
  FontImages.erase(FontImages.begin() + at);
  // The place comes from the full list because indexes in the shrinking pool shift; if a picture
  // is listed twice, the last match counts.
  int place = 0;
  for (size_t i = 0; i < AuctionFontImages.size(); ++i)
    if (AuctionFontImages[i].texture == picture.texture &&
        AuctionFontImages[i].rect == picture.rect)
      place = static_cast<int>(i);
  return {picture, place};
}

void AuctionFontImage::onEnable() {
  int clip = 5;  // the highest-bidder line
  engine::Sprite picture = highestPriceSprite;
  if (!isHighest) {
    auto [drawn, place] = AuctionFontController::Instance()->Draw();
    picture = drawn;
    // Places start at 0 and clips at 1: place 2 with Sex "M" gives "M_Auction3".
    clip = place + 1;
  }
  if (fontImage) fontImage->sprite = picture;
  lastClip = fmt::format("{}_{}{}", Sex, talkName, clip);
  if (SoundDotDie::HasInstance())
    SoundDotDie::Instance()->TalkPlaySoundOneShot(lastClip, Sex, 1.0f);
}

}  // namespace game
