/*
 * Keeps a scene's counter text in step with the balance and finds the icon that flying coins head
 * for. The listener is registered with life(), and start() also refreshes once itself, so the text
 * is right before the first CoinShow event.
 */
#include "game/shop/CoinShow.h"

#include "engine/scene/World.h"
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

engine::GameObject* counterIcon(engine::World& world) {
  if (engine::GameObject* icon = GoldCoinController::Instance()->GetCoinTransform()) return icon;
  const CoinShow* counter = world.FindObjectOfType<CoinShow>();
  return counter ? counter->goldCoinTransform.get() : nullptr;
}

}  // namespace game
