#include "game/shop/CoinShow.h"

#include "game/core/EventCenter.h"
#include "game/shop/GoldCoinController.h"

namespace game {

void CoinShow::start() {
  EventCenter::AddListener(EventType::CoinShow, life(),
                           CallBack<>::bind<&CoinShow::GoldCoinShow>(this));
  GoldCoinShow();
}

void CoinShow::GoldCoinShow() {
  const int32_t balance = GoldCoinController::SaveBalance();
  if (goldCoinText) goldCoinText->text = GoldCoinController::CounterText(balance);
}

}  // namespace game
