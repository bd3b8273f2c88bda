/*
 * Shows the treasure progress as a bar with a percentage and decides what a tap on the chest does.
 * On start the value held by GameController drives both, and a value of 1 or more puts the chest
 * in its full state. Opening the full chest sets the value back to zero in the controller, the
 * local storage and the bar, so the next tap brings up the tips instead.
 */
#include "game/shop/HomePageSlider.h"

#include <cmath>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "game/core/GameController.h"
#include "game/core/QXLocalStorage.h"
#include "game/core/UIController.h"
#include "game/modes/BottomLight.h"
#include "game/shop/NumberLayout.h"
#include "game/shop/ShopSound.h"
#include "game/shop/TreasureAnimation.h"

namespace game {

void HomePageSlider::start() {
  const float value = GameController::Instance()->CurSliderValue;
  SetSliderValue(value);
  setChest(value >= 1.0f);
}

void HomePageSlider::setChest(bool full) {
  if (rewardButton) {
    // The previous listener has to go first, or a tap after a change of state would run both the
    // reward and the tips.
    rewardButton->onClick.removeAllListeners();
    rewardButton->onClick.addListener([this, full] { full ? TreasureOnclick() : Tips(); },
                                      rewardButton->life());
  }
  if (treasureAnimation) {
    if (full)
      treasureAnimation->AniStart();
    else
      treasureAnimation->AniStop();
  }
  if (bottomLight) {
    bottomLight->gameObject().SetActive(full);
    bottomLight->IsRotate = full;
  }
}

void HomePageSlider::SetSliderValue(float value) {
  if (slider) slider->setValue(value);
  const int p = static_cast<int>(std::nearbyint(value * 100.0f));
  if (engine::GameObject* digits = parent.get()) {
    // Offsets from where the digits were placed, so showing the value again does not drift.
    glm::vec3 at = digits->transform().localPosition();
    if (!based_) {
      baseX_ = at.x;
      based_ = true;
    }
    // With p = 46 the digits sit at baseX_ + 8, with p = 100 at baseX_ + 16; a single digit
    // ignores baseX_ and goes to -5.
    at.x = baseX_ + (p >= 10 ? 8.0f : 0.0f) + (p >= 100 ? 8.0f : 0.0f);
    if (p >= -9 && p <= 9) at.x = -5.0f;
    digits->transform().setLocalPosition(at);
  }
  if (numberLayout) numberLayout->DayCountStart(std::to_string(p), greenNumber1);
}

void HomePageSlider::TreasureOnclick() {
  playShopSound(SoundEnum::Click);
  GameController* game = GameController::Instance();
  game->CurSliderValue = 0.0f;
  SetSliderValue(0.0f);
  QXLocalStorage::setFloatItem("CurSliderValue", 0.0f);
  setChest(false);
  if (UIController::HasInstance()) UIController::Instance()->EjectPages(PagesEnum::RewardCanvas);
}

void HomePageSlider::Tips() {
  playShopSound(SoundEnum::Click);
  if (tipsPrefab.empty() || !tipsParent) return;
  engine::GameObject* tips = world().Instantiate(tipsPrefab, &tipsParent->transform());
  if (!tips) return;
  glm::vec3 at = tips->transform().localPosition();
  // Only the depth comes from this slider; x and y stay as the new tips object has them.
  at.z = transform().localPosition().z;
  tips->transform().setLocalPosition(at);
  tips->SetActive(true);
}

}  // namespace game
