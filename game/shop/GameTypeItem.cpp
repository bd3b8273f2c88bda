/*
 * Runs one mode tile: start wires the buttons, and GameTypeStart opens the tile if
 * RewardController does not hold its mode locked. UnLock opens it, either from there or after a
 * rewarded video, and a tap on an open tile reads the recommendations and loads the scene. curLock
 * starts true, so a tile with a wrong mode number stays shut.
 */
#include "game/shop/GameTypeItem.h"

#include <fmt/format.h>

#include "engine/platform/Log.h"
#include "game/content/ReadInfo.h"
#include "game/core/GameController.h"
#include "game/shop/RewardController.h"
#include "game/shop/RewardedVideo.h"
#include "game/shop/ShopSound.h"

namespace game {
namespace {

constexpr float kNameRaised = 17.0f;
constexpr float kFlatDyeingPicture = -15.0f;
constexpr int32_t kFlatCase = 1, kDyeing = 4;

void setLocalY(engine::GameObject& o, float y) {
  glm::vec3 p = o.transform().localPosition();
  p.y = y;
  o.transform().setLocalPosition(p);
}

}  // namespace

bool GameTypeItem::numbered() const {
  return gameTypeIndex >= 0 && gameTypeIndex < RewardController::kModeCount;
}

void GameTypeItem::start() {
  if (gameTypeButton) gameTypeButton->onClick.addListener([this] { OnClick(); }, life());
  if (aDGameObject) aDGameObject->onClick.addListener([this] { abButtonOnclick(); }, life());
  GameTypeStart();
}

void GameTypeItem::GameTypeStart() {
  if (!numbered()) {
    // No scene to go to: the tile stays locked rather than loading a wrong one.
    engine::logError("GameTypeItem {}: mode number {} is no craft mode; the tile stays locked",
                     name(), gameTypeIndex);
    return;
  }
  if (!RewardController::Instance()->IsModeLocked(gameTypeIndex)) UnLock();
}

void GameTypeItem::UnLock() {
  if (!numbered()) return;
  if (gameTypeLock) gameTypeLock->SetActive(false);
  if (gameTypeSkeleton) gameTypeSkeleton->Play("animation", true);
  if (gameTypeNameImage) setLocalY(*gameTypeNameImage, kNameRaised);
  // The picture is lowered for mode 4 alone, and just when the current model kind is 1.
  if (gameTypeSkeleton && gameTypeIndex == kDyeing &&
      GameController::Instance()->ModeIndex == kFlatCase)
    setLocalY(gameTypeSkeleton->gameObject(), kFlatDyeingPicture);
  curLock = false;
}

void GameTypeItem::OnClick() {
  // Either sign of a lock, the flag or the visible lock object, stops the tap.
  if (curLock || (gameTypeLock && gameTypeLock->activeSelf())) return;
  playShopSound(SoundEnum::Click);
  // Craft scenes are numbered one above their modes: mode 0 loads scene 1, mode 5 loads scene 6.
  curIndex = gameTypeIndex + 1;
  JumpScene();
}

void GameTypeItem::JumpScene() {
  if (ReadInfo::HasInstance())
    ReadInfo::Instance()->ReadRecommend();
  else
    engine::logWarn("GameTypeItem: no colour catalog; scene {} starts without recommendations",
                    curIndex);
  GameController::Instance()->LoadTargetScene(curIndex);
}

void GameTypeItem::abButtonOnclick() {
  playShopSound(SoundEnum::Click);
  playRewardedVideo(fmt::format("mode {}", gameTypeIndex),
                    [self = engine::Ref<GameTypeItem>(this)] {
                      // The page may be gone when the video ends, so the tile is reached through a
                      // Ref.
                      if (self) self->UnLock();
                    });
}

}  // namespace game
