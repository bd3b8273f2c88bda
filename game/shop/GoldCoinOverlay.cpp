#include "game/shop/GoldCoinOverlay.h"

#include "game/core/EventCenter.h"
#include "game/shop/GoldCoinController.h"

namespace game {

void GoldCoinOverlay::start() {
  GoldCoinController* counter = GoldCoinController::Instance();
  counter->goldCoinText = goldCoinText;
  counter->goldCoinTransform = goldCoinTransform;
  counter->goldCoinParent = goldCoinParent;
  // Pages that change the balance themselves ask the counters to show it.
  EventCenter::AddListener(EventType::CoinShow, life(), CallBack<>([] {
                             if (GoldCoinController::HasInstance())
                               GoldCoinController::Instance()->GoldCoinShow();
                           }));
  counter->GoldCoinShow();
}

void GoldCoinOverlay::onDestroy() {
  if (!GoldCoinController::HasInstance()) return;
  GoldCoinController* counter = GoldCoinController::Instance();
  if (counter->goldCoinParent.get() != goldCoinParent.get()) return;  // another overlay took over
  counter->goldCoinText = nullptr;
  counter->goldCoinTransform = nullptr;
  counter->goldCoinParent = nullptr;
}

}  // namespace game
