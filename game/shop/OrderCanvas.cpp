/*
 * Connects the two answer buttons and a looping picture whose period also times the hammer sound.
 * The first answer sets answered_, so a second click, on either button, does nothing. Accepting
 * records the auction flag, closes the page and starts the order level; skipping clears the flag,
 * saves that the auction is finished and closes the page.
 */
#include "game/shop/OrderCanvas.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "game/core/GameController.h"
#include "game/core/QXLocalStorage.h"
#include "game/core/SaveListClass.h"
#include "game/core/UIController.h"
#include "game/shop/HomePageCanvas.h"
#include "game/shop/PictureAnimation.h"
#include "game/shop/ShopSound.h"

namespace game {

void OrderCanvas::start() {
  if (acceptButton) acceptButton->onClick.addListener([this] { AcceptOnclick(); }, life());
  if (skipButton) skipButton->onClick.addListener([this] { SkipOnclick(); }, life());
  if (skeletonGraphic) {
    skeletonGraphic->Play("animation", true);
    world().every(life(), skeletonGraphic->period, [this] { HandleAnimationComplete(); });
  }
  PlaySoundTime();
}

void OrderCanvas::PlaySoundTime() {
  // One run of the hammer at a time, however short the loop.
  if (hammering_) return;
  // Blocks new runs for 0.3 + 0.4 + 1.0 = 1.7 s. With a period of 0.9 s the call at 0.9 s is
  // dropped and the one at 1.8 s strikes again.
  hammering_ = true;
  world().after(life(), 0.3f, [this] {
    playShopSound(SoundEnum::AuctionHammer);
    world().after(life(), 0.4f, [this] {
      playShopSound(SoundEnum::AuctionHammer);
      world().after(life(), 1.0f, [this] { hammering_ = false; });
    });
  });
}

void OrderCanvas::HandleAnimationComplete() {
  PlaySoundTime();
}

// Without a UIController the page removes its own object instead.
void OrderCanvas::close() {
  if (UIController::HasInstance())
    UIController::Instance()->OffPages(PagesEnum::OrderCanvas);
  else
    world().Destroy(&gameObject());
}

void OrderCanvas::AcceptOnclick() {
  if (answered_) return;
  answered_ = true;
  GameController::Instance()->CurDayLevelInfos.CurLevelInfos.IsAuction = 1;
  close();
  startOrderLevel();
}

void OrderCanvas::SkipOnclick() {
  if (answered_) return;
  answered_ = true;
  GameController::Instance()->CurDayLevelInfos.CurLevelInfos.IsAuction = 0;
  QXLocalStorage::setIntItem(SaveListClass::IsFinishAuction, 1);
  playShopSound(SoundEnum::Click);
  close();
}

}  // namespace game
