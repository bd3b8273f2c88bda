/*
 * Runs the egg page, where each blow costs a hammer and reveals an item picture or coins.
 * TreasureCanvas draws the prize and keeps the hammer count in GameController and in storage,
 * while EggUI plays the breaking and then shows what it was given. ShowHammer decides what comes
 * next: with no hammers left it offers the video, or leaves the page if the video was already
 * used. Leaving goes through AbandonButtonClick, which acts once.
 */
#include "game/shop/TreasureCanvas.h"

#include <array>

#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/scene/World.h"
#include "game/content/CatalogRewardPools.h"
#include "game/content/ReadInfo.h"
#include "game/core/GameController.h"
#include "game/core/GameLinks.h"
#include "game/core/QXLocalStorage.h"
#include "game/core/SaveKeys.h"
#include "game/core/UIController.h"
#include "game/shop/CoinGift.h"
#include "game/shop/PictureAnimation.h"
#include "game/shop/RewardedVideo.h"
#include "game/shop/ShopSound.h"
#include "game/shop/ShowHide.h"

namespace game {
namespace {

constexpr int kHomeLocation = 1;

// The reward categories' pools and catalog maps, by category number (handle cores are 0).
std::optional<engine::Sprite> firstLockedPicture(int32_t category) {
  CatalogRewardPools& pools = catalogRewardPools();
  if (category == 0) {
    if (pools.HandleCoreLockDictionary.empty()) return std::nullopt;
    return pools.HandleCoreLockDictionary.front().second->GModelUITexture;
  }
  // The order of this table fixes the category numbers: category 1 is the first row and 8 the
  // last, hence the index category - 1.
  ReadInfo* info = ReadInfo::Instance();
  const std::array<std::pair<std::vector<int32_t>*, PaintColorMap*>, 8> colours{{
      {&pools.SprayLockList, &info->SprayPaintColorDic},
      {&pools.PropyleneLockList, &info->PropyleneColorDic},
      {&pools.MarkLockList, &info->MarkColorDic},
      {&pools.WaterLockList, &info->WaterColorDic},
      {&pools.SyringeLockList, &info->SyringeColorDic},
      {&pools.StickerLockList, &info->StickerDic},
      {&pools.Sticker3DLockList, &info->Sticker3DDic},
      {&pools.PendantLockList, &info->PendantDic},
  }};
  const auto& [pool, map] = colours[category - 1];
  if (pool->empty()) return std::nullopt;
  // An id without a catalog record counts as an empty pool, so the search moves on to the next
  // category.
  if (const auto* record = map->find(pool->front())) return (*record)->UITexture;
  return std::nullopt;
}

// Tries each category once, wrapping at the end: from 7 the order is 7, 8, 0, 1 and so on up to 6.
std::optional<engine::Sprite> searchFrom(int32_t first) {
  for (int step = 0; step < TreasureCanvas::kCategories; ++step)
    if (auto picture = firstLockedPicture((first + step) % TreasureCanvas::kCategories))
      return picture;
  return std::nullopt;
}

}  // namespace

// Returns a reference to the one shared function, so assigning to it replaces the search for every
// page.
std::function<std::optional<engine::Sprite>(int32_t)>& TreasureCanvas::itemPicture() {
  static std::function<std::optional<engine::Sprite>(int32_t)> search = searchFrom;
  return search;
}

// Tall narrow pictures shrink to 35%: 100 by 500 becomes 35 by 175. Others are fitted to width 120
// if wider than that, else to height 133: 240 by 100 becomes 120 by 50, and 100 by 100 becomes 133
// by 133. The check for empty sizes prevents a division by zero.
glm::vec2 EggUI::PrizeSize(glm::vec2 size) {
  if (size.y > 400 && size.x < 200) return 0.35f * size;
  if (size.x <= 0 || size.y <= 0) return size;
  return size * (size.x > 120 ? 120 / size.x : 133 / size.y);
}

void EggUI::PlayAnimation(const engine::Sprite& sprite, int32_t money) {
  // Set at once, not when the prize appears, so EggOnclick refuses a second blow during the delay.
  broken = true;
  if (button) button->setInteractable(false);
  setShown(backImage, false);
  // Kept in members because the prize is shown by a timer, after this call has returned.
  incomingSprite = sprite;
  incomingMoney = money;
  playShopSound(SoundEnum::KnockEgg);
  if (skeletonGraphic) {
    skeletonGraphic->gameObject().SetActive(true);
    skeletonGraphic->Play("animation2", false);
    world().after(life(), skeletonGraphic->period, [this] {
      if (skeletonGraphic) skeletonGraphic->gameObject().SetActive(false);
    });
  }
  world().after(life(), kPrizeDelay, [this] {
    EggStart(incomingSprite, incomingMoney);
    playShopSound(SoundEnum::BrokenEgg);
  });
}

void EggUI::EggStart(const engine::Sprite& sprite, int32_t money) {
  setShown(core, true);
  if (coreImage) {
    coreImage->sprite = sprite;
    coreImage->rectTransform()->sizeDelta =
        PrizeSize({static_cast<float>(sprite.rect.w), static_cast<float>(sprite.rect.h)});
  }
  if (moneyText) {
    // A negative amount marks an item prize, which has no coin text.
    moneyText->gameObject().SetActive(money >= 0);
    moneyText->text = std::to_string(std::max(money, 0));
  }
}

void TreasureCanvas::start() {
  for (int i = 0; i < kEggs && !eggPrefab.empty(); ++i) {
    engine::GameObject* o =
        world().Instantiate(eggPrefab, eggParent ? &eggParent->transform() : nullptr);
    auto* egg = o ? o->GetComponent<EggUI>() : nullptr;
    if (!egg) {
      engine::logWarn("TreasureCanvas: {} makes no egg", eggPrefab);
      // Stopping here instead of skipping keeps each egg's place in eggList equal to the index its
      // button captured.
      break;
    }
    if (egg->button) egg->button->onClick.addListener([this, i] { EggOnclick(i); }, life());
    eggList.emplace_back(egg);
  }
  if (ObtainButton) ObtainButton->onClick.addListener([this] { ObtainButtonClick(); }, life());
  if (abandonButton) abandonButton->onClick.addListener([this] { AbandonButtonClick(); }, life());
  // Comes last so that a page opened without hammers goes straight to the video offer.
  ShowHammer();
}

void TreasureCanvas::EggOnclick(int index) {
  GameController* game = GameController::Instance();
  const bool broken = index >= 0 && index < static_cast<int>(eggList.size()) && eggList[index] &&
                      eggList[index]->broken;
  if (game->RewardHammer <= 0 || broken || leaving_) return;
  std::optional<engine::Sprite> item;
  // The draw gives 0 to 9, so 0, 1 and 2 try for an item, three times in ten. If the search finds
  // nothing, the blow pays coins instead.
  if (engine::random().range(0, 10) <= 2)
    item = itemPicture()(engine::random().range(0, kCategories));
  EggUI* egg =
      index >= 0 && index < static_cast<int>(eggList.size()) ? eggList[index].get() : nullptr;
  if (item) {
    if (egg) egg->PlayAnimation(*item, -1);
  } else {
    const int32_t money = engine::random().range(kMinCoins, kMaxCoins);
    if (egg) egg->PlayAnimation(testSprite, money);
    // The coins are given now, while the egg shows the amount only after kPrizeDelay.
    giveCoins(nullptr, money, "egg");
  }
  game->RewardHammer -= 1;
  QXLocalStorage::setIntItem(SaveKeys::RewardHammer.name, game->RewardHammer);
  ShowHammer();
}

void TreasureCanvas::ShowHammer() {
  const int32_t hammers = std::max(GameController::Instance()->RewardHammer, 0);
  // With two hammers, icons 0 and 1 are shown and the rest hidden.
  for (size_t i = 0; i < hammerList.size(); ++i)
    setShown(hammerList[i], static_cast<int32_t>(i) < hammers);
  if (hammers > 0) return;
  // The delay leaves time to see the last prize. If the player leaves first, leaving_ makes the
  // late call do nothing.
  if (isAD)
    world().after(life(), kLeaveDelay, [this] { AbandonButtonClick(); });
  else
    HammerOk(true);
}

void TreasureCanvas::HammerOk(bool on) {
  setShown(hammerHide, !on);
  setShown(buttonShow, on);
}

void TreasureCanvas::ObtainButtonClick() {
  playShopSound(SoundEnum::Click);
  if (isAD || leaving_) return;
  playRewardedVideo("egg hammers", [ref = engine::Ref<TreasureCanvas>(this)] {
    // Checked again because a second video may have been requested before the first one reported
    // back; only one refill counts.
    if (!ref || ref->isAD) return;
    ref->isAD = true;
    GameController* game = GameController::Instance();
    game->RewardHammer = kHammers;
    // Saved now: a page left before the next egg keeps the hammers.
    QXLocalStorage::setIntItem(SaveKeys::RewardHammer.name, game->RewardHammer);
    // Needed before ShowHammer, which returns early while hammers remain and so wouldn't take the
    // offer away.
    ref->HammerOk(false);
    ref->ShowHammer();
  });
}

void TreasureCanvas::AbandonButtonClick() {
  if (leaving_) return;
  // Set before the page is closed, so further taps on the eggs or buttons are ignored from here
  // on.
  leaving_ = true;
  playShopSound(SoundEnum::Click);
  // Closed over the scene it was opened in: reloading the start scene would send the waiting
  // customer away as if the game had just started.
  if (UIController::HasInstance()) UIController::Instance()->OffPages(PagesEnum::TreasureCanvas);
  if (gameLinks().showInterstitial) gameLinks().showInterstitial(kHomeLocation);
}

}  // namespace game
