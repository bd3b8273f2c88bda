/*
 * Lends this scene's counter widgets to the process-wide GoldCoinController. start hands over the
 * three references, listens for CoinShow and draws the balance once; onDestroy takes them back, so
 * the controller does not hold on to the widgets of a closed scene.
 */
#include "game/shop/GoldCoinOverlay.h"

#include "engine/scene/World.h"
#include "game/core/EventCenter.h"
#include "game/core/PagesEnum.h"
#include "game/core/UIController.h"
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
  // After the references are set, since GoldCoinShow draws nothing without goldCoinParent.
  counter->GoldCoinShow();
}

void GoldCoinOverlay::Open(engine::World& world) {
  if (!world.FindWithTag(std::string(PagesEnumName(PagesEnum::Canvas2))))
    UIController::Instance()->EjectPages(PagesEnum::Canvas2);
}

void GoldCoinOverlay::onDestroy() {
  if (!GoldCoinController::HasInstance()) return;
  GoldCoinController* counter = GoldCoinController::Instance();
  // The new overlay's start may run before this onDestroy; clearing then would blank its counter.
  if (counter->goldCoinParent.get() != goldCoinParent.get()) return;  // another overlay took over
  counter->goldCoinText = nullptr;
  counter->goldCoinTransform = nullptr;
  counter->goldCoinParent = nullptr;
}

}  // namespace game
