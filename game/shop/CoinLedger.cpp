#include "game/shop/CoinLedger.h"

#include <algorithm>
#include <limits>

#include "engine/platform/Log.h"
#include "game/core/GameController.h"
#include "game/core/QXLocalStorage.h"

namespace game {
namespace {

constexpr int64_t kMax = std::numeric_limits<int32_t>::max();

int32_t saturated(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, 0, kMax));
}

// The game state that holds the balance; none before it has read the saved balance or while the
// process shuts down, when crediting would overwrite the saved balance with a sum from 0.
GameController* state(std::string_view reason) {
  if (GameController::HasInstance() && GameController::Instance()->IsInitialised())
    return GameController::Instance();
  engine::logError("coins: no game state with the saved balance to credit ({}); left unpaid",
                   reason);
  return nullptr;
}

}  // namespace

void CoinLedger::recover() {
  if (recovered_ || !state("what the last run owed")) return;
  recovered_ = true;
  const int32_t owed = QXLocalStorage::getIntItem(GoldCoinOwed);
  if (owed <= 0) return;
  // Cleared first: a death between the two writes loses this credit rather than paying it twice.
  QXLocalStorage::setIntItem(GoldCoinOwed.name, 0);
  add(owed, "a burst cut short by the end of the last run");
}

int32_t CoinLedger::add(int64_t amount, std::string_view reason) {
  GameController* game = state(reason);
  if (!game) return 0;
  const int32_t total = saturated(static_cast<int64_t>(game->GoldCoinCount) + amount);
  if (total - static_cast<int64_t>(game->GoldCoinCount) < amount)
    engine::logWarn("coins: the balance is full; {} of {} ({}) not credited",
                    amount - (total - game->GoldCoinCount), amount, reason);
  game->GoldCoinCount = total;
  QXLocalStorage::setIntItem(SaveKeys::GoldCoinCount.name, total);
  engine::logInfo("coins: +{} ({}), balance {}", amount, reason, total);
  return total;
}

int32_t CoinLedger::credit(int64_t amount, std::string_view reason) {
  recover();
  if (amount >= 0) return add(amount, reason);
  engine::logError("coins: a credit of {} ({}) is negative; refused", amount, reason);
  GameController* game = state(reason);
  return game ? game->GoldCoinCount : 0;
}

void CoinLedger::saveOwed(int64_t change) {
  const int64_t owed = QXLocalStorage::getIntItem(GoldCoinOwed) + change;
  QXLocalStorage::setIntItem(GoldCoinOwed.name, saturated(owed));
}

CoinLedger::Account CoinLedger::open(int64_t amount, std::string_view reason) {
  recover();
  if (amount < 0) {
    engine::logError("coins: a burst of {} ({}) is negative; refused", amount, reason);
    return 0;
  }
  const Account account = next_++;
  accounts_[account] = {saturated(amount), std::string(reason)};
  saveOwed(saturated(amount));
  return account;
}

int32_t CoinLedger::pay(Account account, int64_t amount) {
  auto it = accounts_.find(account);
  if (it == accounts_.end()) {
    if (account != 0) engine::logWarn("coins: account {} is closed; nothing paid", account);
    return 0;
  }
  const int32_t paid = static_cast<int32_t>(std::clamp<int64_t>(amount, 0, it->second.owed));
  if (paid == 0 || !state(it->second.reason)) return 0;
  it->second.owed -= paid;
  // The debt goes down first: a death between the two writes loses this one payment at most.
  saveOwed(-paid);
  add(paid, it->second.reason);
  return paid;
}

int32_t CoinLedger::close(Account account) {
  auto it = accounts_.find(account);
  if (it == accounts_.end()) return 0;
  const int32_t paid = pay(account, it->second.owed);
  accounts_.erase(account);
  return paid;
}

int32_t CoinLedger::owed(Account account) const {
  auto it = accounts_.find(account);
  return it == accounts_.end() ? 0 : it->second.owed;
}

}  // namespace game
