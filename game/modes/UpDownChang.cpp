/*
 * Makes its object pulse in size while there is something to announce and hides it otherwise. Each
 * enabling decides anew through wanted, from shop stock and coins or from the saved day; a
 * JumpStop event hides a pulsing object marked isSign.
 */
#include "game/modes/UpDownChang.h"

#include <fmt/format.h>

#include "engine/platform/Clock.h"
#include "engine/scene/TransformTweens.h"
#include "game/content/FashionReadInfo.h"
#include "game/core/EventCenter.h"
#include "game/core/GameController.h"
#include "game/core/QXLocalStorage.h"
#include "game/core/SaveKeys.h"

namespace game {

void UpDownChang::onEnable() {
  // Enabling can happen many times, but the listener is added once and stays until onDestroy.
  if (!listening_)
    EventCenter::AddListener(EventType::JumpStop, life(),
                             CallBack<>::bind<&UpDownChang::OnJumpStop>(this));
  listening_ = true;
  if (wanted())
    SetAni();
  else
    gameObject().SetActive(false);
}

void UpDownChang::onDestroy() {
  if (listening_)
    EventCenter::RemoveListener(EventType::JumpStop,
                                CallBack<>::bind<&UpDownChang::OnJumpStop>(this));
}

bool UpDownChang::wanted() const {
  if (IsAni) {
    const FashionReadInfo* shop = FashionReadInfo::Instance();
    const size_t items = shop->TableClothDictionary.size() + shop->DryerDictionary.size() +
                         shop->PenDictionary.size();
    return items >= 1 && GameController::Instance()->GoldCoinCount > kShopCoins;
  }
  const engine::DateTime today = engine::clock().local();
  // Month and day are compared without zero padding, so 5 March is 3-5.
  return QXLocalStorage::getStringItem(SaveKeys::IsSignDay) !=
         fmt::format("{}-{}", today.month, today.day);
}

void UpDownChang::SetAni() {
  if (mySequence) mySequence->kill();
  // A scale of 1 swings to 1.15 and back, half a second each way; x sets all three axes.
  const float to = transform().localScale().x + 0.15f;
  mySequence = engine::tweens().sequence();
  mySequence->append(engine::transformTweens::scale(transform(), glm::vec3(to), 0.5f))
      .setLoops(-1, engine::LoopType::Yoyo);
}

void UpDownChang::OnJumpStop() {
  if (!isSign || !mySequence) return;
  gameObject().SetActive(false);
  mySequence->kill();
  mySequence = nullptr;
}

}  // namespace game
