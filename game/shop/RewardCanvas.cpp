/*
 * Grants a treasure reward when the page starts and displays the result. GetRandomlyReward takes
 * the mode path while oldGameModeLock() has entries; otherwise it asks RewardController for the
 * pending item, model or coins. Both paths end in RewardCanvasStart, which fills the matching
 * view, has RewardController draw the next reward and broadcasts SwitchReward. The flags granted_
 * and closing_ limit the grant and the closing to once per page.
 */
#include "game/shop/RewardCanvas.h"

#include <array>

#include <fmt/format.h>

#include "engine/platform/Log.h"
#include "engine/scene/World.h"
#include "game/core/EventCenter.h"
#include "game/core/GameController.h"
#include "game/core/UIController.h"
#include "game/shop/CoinLedger.h"
#include "game/shop/GoldCoinController.h"
#include "game/shop/ShopSound.h"

namespace game {
namespace {

using Reward = RewardController::Reward;

constexpr std::array<const char*, RewardController::kModeCount> kModeNames = {
    "Spray", "Acrylic", "Pop It", "Stencil", "Watercolor", "Liquid"};
constexpr std::array<const char*, RewardController::kCategoryCount> kCategoryNames = {
    "Handle core",    "Spray colour", "Acrylic colour", "Marker colour", "Watercolour",
    "Syringe colour", "Sticker",      "3D sticker",     "Pendant"};
constexpr std::array<const char*, 2> kModelNames = {"Phone case", "Flat case"};

bool vipOrder() {
  return GameController::Instance()->CurDayLevelInfos.CurLevelInfos.IsVIP == 1;
}

}  // namespace

// Items and models are named by category, not by id: item category 3 gives "Marker colour"
// whatever the id. A number outside its table falls back to a general word.
std::string RewardCanvas::RewardName(const Reward& r) {
  switch (r.kind) {
    case Reward::Kind::Mode:
      return r.id >= 0 && r.id < RewardController::kModeCount ? kModeNames[r.id] : "Craft mode";
    case Reward::Kind::Item:
      return r.category >= 0 && r.category < RewardController::kCategoryCount
                 ? kCategoryNames[r.category]
                 : "Item";
    case Reward::Kind::Model:
      return r.category == 0 || r.category == 1 ? kModelNames[r.category] : "Model";
    case Reward::Kind::Coins:
      break;
  }
  return "Coins";
}

// The width test comes first: 128x500 gives 1, 300x450 gives 0.3 and 256x256 gives 0.6.
float RewardCanvas::ImageFactor(int width, int height) {
  if (width == 128) return 1.0f;
  return width > 400 || height > 400 ? 0.3f : 0.6f;
}

void RewardCanvas::start() {
  if (okButton) okButton->onClick.addListener([this] { OkOnclick(); }, life());
  GetRandomlyReward();
  if (skeletonGraphicFireworks) skeletonGraphicFireworks->Play("animation", false);
  if (fireworksGraphic) fireworksGraphic->Play("animation", false);
  playShopSound(SoundEnum::GetHammer);
}

void RewardCanvas::OkOnclick() {
  if (closing_) return;
  closing_ = true;
  playShopSound(SoundEnum::Click);
  UIController::Instance()->OffPages(PagesEnum::RewardCanvas);
}

void RewardCanvas::payCoins(int32_t amount) {
  CoinLedger::Instance()->credit(amount, "treasure reward");
}

void RewardCanvas::GetRandomlyReward() {
  if (granted_) return;  // one grant per page
  granted_ = true;
  RewardController& rewards = *RewardController::Instance();
  if (!rewards.oldGameModeLock().empty()) return GameModeReward();
  // True makes the draw a grant, taking the item or model out of its pool; for coins nothing is
  // paid there, so the branch below pays them.
  const Reward r = rewards.GetRewardSprite(true);
  const bool vip = vipOrder();
  engine::Sprite sprite = r.sprite;
  std::string name = RewardName(r);
  if (r.kind == Reward::Kind::Coins) {
    const int32_t amount = vip ? kVipCoins : kCoins;
    payCoins(amount);
    sprite = testSprite.texture ? testSprite : rewards.coinSprite;
    name = fmt::format("{} coins", amount);
  }
  RewardCanvasStart(name, sprite, vip ? kVipView : kItemView);
}

void RewardCanvas::GameModeReward() {
  RewardController& rewards = *RewardController::Instance();
  const int32_t id = rewards.oldGameModeLock().front();
  // The picture list holds at most six entries, so an id that passes this test also fits
  // kModeNames.
  const bool pictured = id < static_cast<int32_t>(rewards.GameModeUITextures.size()) &&
                        rewards.GameModeUITextures[id].texture;
  if (!pictured) {
    engine::logError("RewardCanvas: no picture of mode {}; 100 coins instead", id);
    // The mode isn't unlocked on this path, so it stays in the lock list.
    payCoins(kCoins);
    RewardCanvasStart(fmt::format("{} coins", kCoins),
                      testSprite.texture ? testSprite : rewards.coinSprite, kModeView);
    return;
  }
  if (gameModeNameText) gameModeNameText->text = kModeNames[id];
  // Grants the mode before the page shows it; id is a copy, so it stays usable once the unlock has
  // removed the list entry.
  rewards.UnLockGameModel(id);
  // With the last locked mode gone, the pending draw names an item, granted on top.
  if (rewards.oldGameModeLock().empty()) rewards.GetRewardSprite(true);
  RewardCanvasStart(kModeNames[id], rewards.GameModeUITextures[id], kModeView);
}

void RewardCanvas::RewardCanvasStart(const std::string& itemName, const engine::Sprite& sprite,
                                     int typeIndex) {
  view_ = typeIndex;
  if (nameTMPText) nameTMPText->text = itemName;
  for (int t = 0; t < 3; ++t)
    if (rewardList[t]) rewardList[t]->SetActive(t == typeIndex);
  if (engine::UiImage* image = rewardImageList[typeIndex].get()) {
    image->sprite = sprite;
    image->preserveAspect = true;
    // The mode view keeps the size set for its image. In the other views a 500x200 picture becomes
    // 150x60.
    if (auto* rect = image->rectTransform(); rect && typeIndex != kModeView && sprite.rect.w > 0) {
      const float f = ImageFactor(sprite.rect.w, sprite.rect.h);
      rect->sizeDelta = {f * sprite.rect.w, f * sprite.rect.h};
    }
  }
  GoldCoinController::Instance()->GoldCoinShow();
  // Must follow the grant, since it drops the draw just used and picks the next; the broadcast
  // comes last so that listeners find the new preview.
  RewardController::Instance()->SetOriginalValue();
  EventCenter::Broadcast(EventType::SwitchReward);
}

}  // namespace game
