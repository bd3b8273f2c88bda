/*
 * Turns a coin reward into a burst of flying coins, each paying its share into the balance when it
 * arrives. CoinEffectShow opens a ledger account for the whole amount and launches the coins, then
 * flyHome sends them to the counter one by one in random order.
 */
#include "game/shop/CoinEffect.h"

#include <algorithm>

#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/platform/Settings.h"
#include "engine/scene/World.h"
#include "game/core/EventCenter.h"
#include "game/shop/CoinShow.h"
#include "game/shop/FlyControl.h"
#include "game/shop/GoldCoinController.h"
#include "game/shop/ShopSound.h"

namespace game {

engine::GameObject* CoinEffect::target() const {
  return targetPos ? targetPos.get() : counterIcon(world());
}

void CoinEffect::CoinEffectShow() {
  GoldCoinController* counter = GoldCoinController::Instance();
  const int32_t amount = counter->AddGoldCoinCount;
  const int32_t coins = std::max(num, 0);
  if (coins != num) engine::logWarn("CoinEffect: {} coins per burst read as none", num);
  Burst burst;
  burst.account = CoinLedger::Instance()->open(amount, "coin burst");
  // The division drops the remainder: 205 over 10 coins pays 20 each, and the other 5 belong to no
  // coin, only to the account opened for the full amount. The test also avoids dividing by zero.
  burst.share = coins > 0 ? std::max(amount, 0) / coins : 0;
  playShopSound(SoundEnum::Coin1);
  for (int32_t i = 0; i < coins; ++i) {
    engine::GameObject* coin = world().Instantiate(Coin, &transform());
    auto* fly = coin ? coin->GetComponent<FlyControl>() : nullptr;
    if (!fly) {
      engine::logWarn("CoinEffect: coin template {} makes no flying coin", Coin);
      if (coin) world().Destroy(coin);
      break;
    }
    coin->transform().setLocalPosition(glm::vec3(0.0f));
    coin->transform().setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // The account and share are copied because burst is moved into bursts_ before any coin lands.
    fly->onArrive = [account = burst.account, share = burst.share] {
      CoinLedger::Instance()->pay(account, share);
      GoldCoinController::Instance()->GoldCoinShow();
      EventCenter::Broadcast(EventType::CoinShow);
    };
    fly->FlyCoinOne();
    burst.waiting.emplace_back(coin);
  }
  bursts_.push_back(std::move(burst));
  // The routine gets an index, not a reference, since a later burst can make the vector reallocate
  // while it waits.
  StartCoroutine(flyHome(bursts_.size() - 1, engine::Ref<engine::GameObject>(target())));
}

engine::Routine CoinEffect::flyHome(size_t index, engine::Ref<engine::GameObject> home) {
  co_await engine::waitSeconds(kFirstFlight);
  while (true) {
    // Coins destroyed during a wait are dropped first, so the draw below picks among those still
    // present.
    std::erase_if(bursts_[index].waiting, [](const auto& c) { return !c; });
    if (bursts_[index].waiting.empty()) co_return;
    co_await engine::waitSeconds(kPick);
    auto& waiting = bursts_[index].waiting;
    if (waiting.empty()) co_return;
    const auto pick = waiting.begin() + engine::random().range(0, static_cast<int>(waiting.size()));
    engine::Ref<engine::GameObject> coin = *pick;
    // Taking the coin out before its launch means it is sent home only once.
    waiting.erase(pick);
    co_await engine::waitSeconds(kLaunch);
    if (coin)
      if (auto* fly = coin->GetComponent<FlyControl>()) fly->FlyCoinTwo(home.get());
  }
}

void CoinEffect::update() {
  // A developer shortcut only: every press would credit the amount again.
  if (engine::settings().getBool("dev", false) && world().input().GetKeyDown("r")) CoinEffectShow();
}

void CoinEffect::onDestroy() {
  if (!CoinLedger::HasInstance()) return;  // the process is ending: the saved debt pays next run
  for (const Burst& burst : bursts_) CoinLedger::Instance()->close(burst.account);
  bursts_.clear();
  if (GoldCoinController::HasInstance()) GoldCoinController::Instance()->GoldCoinShow();
}

}  // namespace game
