/*
 * Moves a mode tile between its centred and off-centre states: PlayAnimation leads through
 * GameTypeShow to the raised look, StopAnimation through GameTypeHid back to the lowered one. Two
 * facts about locking are kept apart: curLock holds what RewardController answered at start, while
 * the lock object's visibility decides whether a centred tile opens. The video path hides only the
 * lock object, so curLock stays true and nothing is saved here.
 */
#include "game/shop/SelectGameType.h"

#include <fmt/format.h>

#include "game/core/EventCenter.h"
#include "game/shop/RewardController.h"
#include "game/shop/RewardedVideo.h"
#include "game/shop/ShopSound.h"

namespace game {
namespace {

void setActive(const engine::Ref<engine::GameObject>& o, bool on) {
  if (o) o->SetActive(on);
}

template <class T>
void raise(const engine::Ref<T>& o, float dy) {
  if (!o) return;
  engine::Transform& t = o->transform();
  t.setLocalPosition(t.localPosition() + glm::vec3(0.0f, dy, 0.0f));
}

}  // namespace

void SelectGameType::start() {
  if (gameTypeButton) gameTypeButton->setInteractable(false);
  if (!RewardController::Instance()->IsModeLocked(gameEnum)) {
    setActive(lockGameObject, false);
    curLock = false;
  }
  if (abButton) abButton->onClick.addListener([this] { abButtonOnclick(); }, life());
}

void SelectGameType::onEnable() {
  EventCenter::AddListener(EventType::UnLockAll, life(),
                           CallBack<>::bind<&SelectGameType::UnLockAll>(this));
}

void SelectGameType::onDisable() {
  EventCenter::RemoveListener(EventType::UnLockAll,
                              CallBack<>::bind<&SelectGameType::UnLockAll>(this));
}

void SelectGameType::tint(glm::vec4 color) {
  if (!skeletonGraphic) return;
  if (auto* image = skeletonGraphic->GetComponent<engine::UiImage>()) image->color = color;
}

void SelectGameType::PlayAnimation() {
  // A tile whose lock still shows skips this block: it is neither lit nor made clickable, only
  // raised by LockSetHeight below.
  if (lockGameObject && !lockGameObject->activeSelf()) {
    if (skeletonGraphic) skeletonGraphic->Play("animation", true);
    if (starSkeletonGraphic) {
      starSkeletonGraphic->gameObject().SetActive(true);
      starSkeletonGraphic->Play("animation", false);
    }
    tint(glm::vec4(1.0f));
    GameTypeShow();
  }
  if (curLock) LockSetHeight(true);
}

void SelectGameType::GameTypeShow() {
  if (gameTypeButton) gameTypeButton->setInteractable(true);
  setActive(back, true);
  // curLock is still true on a tile opened by a video, which has to swap its grey picture for the
  // animated one; GameTypeHid swaps them back.
  if (curLock) {
    if (skeletonGraphic) skeletonGraphic->gameObject().SetActive(true);
    setActive(greyImage, false);
  }
  tint(glm::vec4(1.0f));
  SetHeight(true);
}

void SelectGameType::StopAnimation() {
  if (starSkeletonGraphic) starSkeletonGraphic->gameObject().SetActive(false);
  if (skeletonGraphic) skeletonGraphic->ClearTrack();
  GameTypeHid();
}

void SelectGameType::GameTypeHid() {
  // After UnLockAll a tile stays clickable off centre as well.
  if (gameTypeButton) gameTypeButton->setInteractable(isAdministrator);
  tint(kOffCentre);
  if (curLock) {
    if (skeletonGraphic) skeletonGraphic->gameObject().SetActive(false);
    if (starSkeletonGraphic) starSkeletonGraphic->gameObject().SetActive(false);
    setActive(greyImage, true);
  }
  setActive(back, false);
  setActive(crownImage, false);
  SetHeight(false);
  LockSetHeight(false);
}

void SelectGameType::SetHeight(bool up) {
  // The moves are relative, so a repeat must be stopped here: two raises in a row would put the
  // tile 100 units up, and one lowering would bring it back only to 50.
  if (up == setHeight) return;  // raised once, lowered once
  setHeight = up;
  const float dy = up ? kRaise : -kRaise;
  raise(skeletonGraphic, dy);
  raise(back, dy);
  if (curLock) {
    raise(greyImage, dy);
    raise(lockGameObject, dy);
  }
}

// Needs its own flag because a locked tile is raised without SetHeight. If a video then opens it,
// the grey picture and the lock get both raises, 100 units in all, and GameTypeHid takes both
// back.
void SelectGameType::LockSetHeight(bool up) {
  if (up == lockSetHeight) return;
  lockSetHeight = up;
  const float dy = up ? kRaise : -kRaise;
  raise(greyImage, dy);
  raise(lockGameObject, dy);
}

void SelectGameType::abButtonOnclick() {
  playShopSound(SoundEnum::Click);
  playRewardedVideo(fmt::format("carousel mode {}", gameEnum),
                    [self = engine::Ref<SelectGameType>(this)] {
                      // The tile may be gone by the time the video ends.
                      if (!self) return;
                      setActive(self->lockGameObject, false);
                      self->PlayAnimation();
                    });
}

}  // namespace game
