#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/shop/CoinEffect.h"

namespace game {

// The settlement's multiplier ticker: an arrow bouncing over the slots of a strip; after a
// rewarded video the amount of the slot it is heading to is credited on top of the base coins.
class TickerAni : public engine::Component {
 public:
  static constexpr float kStep = 0.2f;

  engine::Ref<engine::GameObject> arrowTransform;    // editor
  engine::Ref<engine::GameObject> tickerGameObject;  // editor: each image in it is a slot
  engine::Ref<engine::Text> aDCoinText;              // editor
  engine::Ref<engine::Button> doubleButton;          // editor
  engine::Ref<CoinEffect> coinEffect;                // editor
  std::vector<float> tickerAreaList;
  int32_t index = 0;
  int32_t StartCoin = 0;
  int32_t getMoney = 0;
  bool isAdd = false;
  // Set by the settlement: the one way off the page once the multiplied coins fly.
  std::function<void()> onDoubled;

  // The multiplier of slot i: 2, 3, 4, 5, 4, 3, 2 over seven slots.
  static int32_t Multiplier(int32_t slot) { return (slot < 4 ? slot : 6 - slot) + 2; }

  void onEnable() override;
  void DoubleOnclick();
  // The slot after `index` in the bounce, with the direction it leaves in.
  void Step();
  // Stops the arrow and refuses the multiplier from now on (the page is being left).
  void Close();

 private:
  void GetTickerArea();
  void Ani();
  void stop();

  engine::TweenPtr tween_;
  bool closed_ = false;
};

}  // namespace game
