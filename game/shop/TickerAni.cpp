/*
 * Runs an arrow back and forth over the slots of a strip and pays the base coins times the current
 * slot's multiplier after a rewarded video. onEnable reads the slot positions and picks a random
 * start; from there Ani and Step call each other through the tween's completion. Step keeps
 * getMoney in line with index, and the video's callback reads it. Once closed_ is set, neither the
 * arrow nor the payment goes on.
 */
#include "game/shop/TickerAni.h"

#include <string>

#include "engine/platform/Random.h"
#include "engine/scene/TransformTweens.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "game/shop/GoldCoinController.h"
#include "game/shop/RewardedVideo.h"
#include "game/shop/ShopSound.h"

namespace game {

namespace tt = engine::transformTweens;

void TickerAni::onEnable() {
  if (tween_) return;  // re-enabled while moving
  if (doubleButton) {
    doubleButton->onClick.removeAllListeners();
    doubleButton->onClick.addListener([this] { DoubleOnclick(); }, life());
  }
  GetTickerArea();
  // The bounce needs two slots, since Step turns to index 1 or last - 1. The button is already
  // bound, so without a moving arrow the video still pays double.
  if (tickerAreaList.size() < 2 || !arrowTransform) {
    engine::logError("TickerAni: the ticker needs an arrow and two slots; it stays still");
    getMoney = StartCoin * 2;
    return;
  }
  index = engine::random().range(0, static_cast<int>(tickerAreaList.size()));
  glm::vec3 p = arrowTransform->transform().localPosition();
  arrowTransform->transform().setLocalPosition({tickerAreaList[index], p.y, p.z});
  // A video watched before the first step pays the slot the arrow stands on, not nothing.
  getMoney = StartCoin * Multiplier(index);
  Ani();
}

void TickerAni::GetTickerArea() {
  tickerAreaList.clear();
  if (!tickerGameObject) return;
  for (engine::UiImage* slot : tickerGameObject->GetComponentsInChildren<engine::UiImage>(true))
    tickerAreaList.push_back(slot->transform().localPosition().x);
}

// The first leg ends where the arrow already stands, so it rests for one kStep before it moves.
void TickerAni::Ani() {
  engine::Transform& arrow = arrowTransform->transform();
  tween_ = tt::moveAxis(arrow, 0, tickerAreaList[index], kStep, true);
  tween_->setEase(engine::Ease::Linear);
  // The callback holds a Ref and checks it, as the component may be gone when the tween completes.
  tween_->onComplete([alive = engine::Ref<TickerAni>(this)] {
    if (!alive || alive->closed_) return;
    alive->Step();
    alive->Ani();
  });
}

void TickerAni::Step() {
  const int32_t last = static_cast<int32_t>(tickerAreaList.size()) - 1;
  // isAdd true means the index is falling. With seven slots, 6 is followed by 5 and 0 by 1, so an
  // end slot isn't visited twice in a row.
  if (isAdd) {
    if (--index < 0) {
      index = 1;
      isAdd = false;
    }
  } else if (++index > last) {
    index = last - 1;
    isAdd = true;
  }
  getMoney = StartCoin * Multiplier(index);
  if (aDCoinText) aDCoinText->text = std::to_string(getMoney);
}

void TickerAni::DoubleOnclick() {
  if (closed_) return;
  playShopSound(SoundEnum::Click);
  playRewardedVideo("the settlement multiplier", [alive = engine::Ref<TickerAni>(this)] {
    if (!alive || alive->closed_) return;
    // Set before paying, so a second video callback finds the ticker closed and pays nothing.
    alive->closed_ = true;
    alive->stop();
    if (alive->coinEffect) {
      // The amount must be in place before the effect starts; without an effect the ledger is
      // credited directly.
      GoldCoinController::Instance()->AddGoldCoinCount = alive->getMoney;
      alive->coinEffect->CoinEffectShow();
    } else {
      CoinLedger::Instance()->credit(alive->getMoney, "the settlement multiplier");
    }
    if (alive->onDoubled) alive->onDoubled();
  });
}

void TickerAni::Close() {
  closed_ = true;
  stop();
}

// Clearing tween_ matters as well as killing it, because onEnable takes a set tween_ for a moving
// arrow.
void TickerAni::stop() {
  if (tween_) tween_->kill();
  tween_ = nullptr;
  if (doubleButton) doubleButton->onClick.removeAllListeners();
}

}  // namespace game
