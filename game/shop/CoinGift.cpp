/*
 * Sends coin gains into a page's flying burst or straight to the ledger, and takes spending
 * directly off the game state's balance. With a burst the amount travels through AddGoldCoinCount,
 * so that must be set before CoinEffectShow runs.
 */
#include "game/shop/CoinGift.h"

#include <algorithm>

#include "engine/platform/Log.h"
#include "game/core/EventCenter.h"
#include "game/core/GameController.h"
#include "game/shop/CoinEffect.h"
#include "game/shop/CoinLedger.h"
#include "game/shop/GoldCoinController.h"

namespace game {

void giveCoins(CoinEffect* burst, int32_t amount, std::string_view reason) {
  if (amount <= 0) return;
  if (burst) {
    GoldCoinController::Instance()->AddGoldCoinCount = amount;
    burst->CoinEffectShow();
    return;
  }
  CoinLedger::Instance()->credit(amount, reason);
  GoldCoinController::Instance()->GoldCoinShow();
  EventCenter::Broadcast(EventType::CoinShow);
}

void spendCoins(int32_t amount, std::string_view reason) {
  GameController* game = GameController::Instance();
  // A negative amount counts as 0 and the balance stops at 0: spending 50 out of 30 leaves 0.
  game->GoldCoinCount = std::max(game->GoldCoinCount - std::max(amount, 0), 0);
  engine::logInfo("coins: {} spent on {}, {} left", amount, reason, game->GoldCoinCount);
  GoldCoinController::Instance()->GoldCoinShow();
  EventCenter::Broadcast(EventType::CoinShow);
}

}  // namespace game
