#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "engine/scene/Singleton.h"
#include "game/core/SaveKeys.h"

namespace game {

// The one owner of coin credits. Every credit adds to GoldCoinCount of the game state and saves
// the new total before it returns; totals saturate at the int32 maximum instead of wrapping.
// A burst (coins flying into the counter over a second or two) opens an account that owes its
// whole amount; what open accounts still owe is saved too, so a process that dies mid-burst pays
// the rest at the next start. An account pays each coin once and closes once.
class CoinLedger : public engine::MonoSingletonDontDestroy<CoinLedger> {
 public:
  // What the open accounts of a burst still owe the balance, summed.
  static constexpr IntKey GoldCoinOwed{"GoldCoinOwed", 0};

  using Account = uint64_t;

  // Adds `amount` (not negative) and saves; returns the new balance.
  int32_t credit(int64_t amount, std::string_view reason);

  // An account that owes `amount`; 0 (no account) for a negative amount.
  Account open(int64_t amount, std::string_view reason);
  // Pays up to `amount` of what the account still owes; returns what was paid.
  int32_t pay(Account account, int64_t amount);
  // Pays everything the account still owes and closes it; a closed account pays nothing.
  int32_t close(Account account);
  int32_t owed(Account account) const;

  // Pays what a dead process's accounts still owed. Runs before the first credit of a process,
  // once the game state has read the saved balance.
  void recover();

 private:
  struct Open {
    int32_t owed = 0;
    std::string reason;
  };
  int32_t add(int64_t amount, std::string_view reason);
  void saveOwed(int64_t change);

  std::map<Account, Open> accounts_;
  Account next_ = 1;
  bool recovered_ = false;
};

}  // namespace game
