/*
 * Grows a saved progress bar and arms the chest when it is full. SliderStart sets the start and
 * the target, update moves the bar every frame, and a timer calls finish, which saves the result
 * and picks what a tap on the chest does. A bar shown without growth takes its value from
 * GameController in start. Chest taps lead to TreasureOnclick, which empties the bar and opens the
 * reward page, or to Tips, which shows a hint.
 */
#include "game/shop/SliderController.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/scene/World.h"
#include "game/content/SoundController.h"
#include "game/core/GameController.h"
#include "game/core/QXLocalStorage.h"
#include "game/core/UIController.h"
#include "game/shop/ShopSound.h"

namespace game {
namespace {

constexpr float kSettle = 0.1f;  // after the growth, before the chest or the hint

// Writes both copies: start and SliderStart read the one in GameController, the stored one is for
// later runs.
void save(float value) {
  GameController::Instance()->CurSliderValue = value;
  QXLocalStorage::setFloatItem(SliderController::kKey, value);
}

}  // namespace

void SliderController::start() {
  if (started_) return;  // a growth already shows its own start
  startValue = curValue = GameController::Instance()->CurSliderValue;
  show(startValue);
  if (startValue >= 1.0f) TreasureAniStart();
}

void SliderController::SliderStart(float addValue) {
  started_ = true;
  startValue = curValue = GameController::Instance()->CurSliderValue;
  targetValue = startValue + addValue;
  // A bar that is already full stays at 1 without the growing sound, yet finish still runs and
  // arms the chest.
  if (startValue >= 1.0f)
    targetValue = 1.0f;
  else
    playShopSound(SoundEnum::Slider);
  elapsed_ = 0.0f;
  growing_ = true;
  show(startValue);
  // The timer, not update, ends the growth: with the default duration finish runs after 2.1
  // seconds.
  world().after(life(), duration + kSettle, [this] { finish(); });
}

void SliderController::update() {
  if (!growing_) return;
  elapsed_ += world().time().deltaTime;
  // Capped at 1 so that a long frame can't overshoot. From 0.25 to 0.5, one second of two gives t
  // = 0.5 and the value 0.375, shown as 38%.
  const float t = std::min(elapsed_ / duration, 1.0f);
  curValue = startValue + (targetValue - startValue) * t;
  show(curValue);
  if (t >= 1.0f) {
    growing_ = false;
    show(targetValue);
  }
}

void SliderController::finish() {
  growing_ = false;
  curValue = targetValue;
  if (curValue >= 1.0f) {
    save(1.0f);
    TreasureAniStart();
  } else {
    save(curValue);
    bindChest(false);
  }
}

void SliderController::onDestroy() {
  // Leaving the page mid-growth still keeps this level's quarter; a bar that never grew leaves
  // the saved progress alone.
  if (started_) save(std::min(targetValue, 1.0f));
}

void SliderController::show(float v) {
  if (sliderValueText) sliderValueText->text = fmt::format("{}%", std::lround(v * 100.0f));
  if (sliderAni) sliderAni->SetValue(std::clamp(v, 0.0f, 1.0f));
}

void SliderController::bindChest(bool ready) {
  ready_ = ready;
  if (!treasureButton) return;
  // Old listeners go first, so a tap runs either the reward or the hint, not both.
  treasureButton->onClick.removeAllListeners();
  if (ready)
    treasureButton->onClick.addListener([this] { TreasureOnclick(); }, life());
  else
    treasureButton->onClick.addListener([this] { Tips(); }, life());
}

void SliderController::TreasureAniStart() {
  bindChest(true);
  if (treasureAnimation) treasureAnimation->AniStart();
  if (bottomLight) {
    bottomLight->gameObject().SetActive(true);
    bottomLight->IsRotate = true;
  }
}

void SliderController::TreasureOnclick() {
  if (!ready_) return;
  playShopSound(SoundEnum::Click);
  // The target is cleared too, because onDestroy saves it and would otherwise bring the full bar
  // back.
  targetValue = curValue = 0.0f;
  save(0.0f);
  bindChest(false);
  if (treasureAnimation) treasureAnimation->AniStop();
  if (bottomLight) {
    bottomLight->IsRotate = false;
    bottomLight->gameObject().SetActive(false);
  }
  show(0.0f);
  UIController::Instance()->EjectPages(PagesEnum::RewardCanvas);
}

void SliderController::Tips() {
  playShopSound(SoundEnum::Click);
  if (tipsPrefab.empty()) return;
  engine::Transform* parent = tipsParent ? &tipsParent->transform() : &transform();
  if (engine::GameObject* tip = world().Instantiate(tipsPrefab, parent)) {
    glm::vec3 p = tip->transform().localPosition();
    tip->transform().setLocalPosition({p.x, p.y, -100.0f});
    tip->SetActive(true);
  }
}

}  // namespace game
