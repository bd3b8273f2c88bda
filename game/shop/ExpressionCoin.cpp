/*
 * Opens a ledger account for the whole reward, scatters the coins around the bubble and lets the
 * flyHome routine send them off one at a time; arrive() pays a share for each landing. Closing the
 * account, on destruction or at the next show, pays whatever the landings did not.
 */
#include "game/shop/ExpressionCoin.h"

#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/scene/TransformTweens.h"
#include "engine/scene/World.h"
#include "game/shop/CoinShow.h"
#include "game/shop/GoldCoinController.h"
#include "game/shop/ShopSound.h"

namespace game {

void ExpressionCoin::CoinShow(int32_t total) {
  CoinLedger::Instance()->close(account_);  // a second show settles the first one's coins
  totalCoin = total;
  surplusCoin = total;
  arrived_ = 0;
  account_ = CoinLedger::Instance()->open(total, "reaction bubble");
  playShopSound(SoundEnum::Coin1);
  for (int32_t i = 0; i < num; ++i) {
    engine::GameObject* coin = world().Instantiate(coinPrefab, &transform());
    // A coin that cannot be made ends the scatter, not the payout: the account already owes the
    // full total.
    if (!coin) break;
    coin->transform().setLocalPosition(glm::vec3(0.0f));
    const glm::vec3 spot(engine::random().range(min_x, max_x), engine::random().range(min_y, max_y),
                         0.0f);
    engine::transformTweens::localMove(coin->transform(), spot, kScatter);
    ts.emplace_back(coin);
  }
  StartCoroutine(flyHome());
}

engine::Routine ExpressionCoin::flyHome() {
  co_await engine::waitSeconds(kFirstFlight);
  while (!ts.empty()) {
    co_await engine::waitSeconds(kPick);
    // Coins may be destroyed during the waits, so dead references go before one is picked.
    std::erase_if(ts, [](const auto& c) { return !c; });
    if (ts.empty()) co_return;
    const auto pick = ts.begin() + engine::random().range(0, static_cast<int>(ts.size()));
    engine::Ref<engine::GameObject> coin = *pick;
    ts.erase(pick);
    co_await engine::waitSeconds(kLaunch);
    if (!coin) continue;
    glm::vec3 to = coin->transform().position();
    const engine::GameObject* target = targetPos ? targetPos.get() : counterIcon(world());
    // Only x and y come from the target; the coin keeps its own depth. With no target it "flies"
    // to where it already is, and still arrives and pays.
    if (target) to = {target->transform().position().x, target->transform().position().y, to.z};
    engine::transformTweens::move(coin->transform(), to, kFlight)
        ->setEase(engine::Ease::Linear)
        .onComplete([self = engine::Ref<ExpressionCoin>(this), coin] {
          if (self && coin) self->arrive(coin.get());
        });
  }
}

void ExpressionCoin::arrive(engine::GameObject* coin) {
  playShopSound(SoundEnum::Coin);
  // Whole-number division: 100 over 3 coins pays 33 each, and the last 1 stays owed until the
  // account closes.
  const int32_t share = num > 0 ? totalCoin / num : 0;
  CoinLedger::Instance()->pay(account_, share);
  surplusCoin = totalCoin - share * ++arrived_;
  GoldCoinController::Instance()->GoldCoinShow();
  world().Destroy(coin);
}

void ExpressionCoin::onDestroy() {
  if (!CoinLedger::HasInstance()) return;  // the process is ending: the saved debt pays next run
  // Closing comes before the refresh, so the counter shows the balance with the remainder
  // included.
  CoinLedger::Instance()->close(account_);
  surplusCoin = 0;
  if (GoldCoinController::HasInstance()) GoldCoinController::Instance()->GoldCoinShow();
}

}  // namespace game
