#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/Ref.h"
#include "engine/scene/Singleton.h"
#include "engine/ui/Graphic.h"

namespace game {

// Amounts the compact format reads: far beyond any int32 balance, up to the largest unit.
using CoinAmount = __int128;

// The coin counter of the overlay page, for the whole process. Pages credit coins with a burst by
// setting AddGoldCoinCount and calling CoinEffectShow of their CoinEffect.
class GoldCoinController : public engine::MonoSingletonDontDestroy<GoldCoinController> {
 public:
  engine::Ref<engine::Text> goldCoinText;             // editor
  engine::Ref<engine::GameObject> goldCoinTransform;  // editor: the coin icon
  engine::Ref<engine::GameObject> goldCoinParent;     // editor: the counter's container
  int32_t AddGoldCoinCount = 0;

  // Saves the balance (a negative one as 0) and shows it when the counter is there.
  void GoldCoinShow();
  void Hid();
  void Show();
  engine::GameObject* GetCoinTransform() const { return goldCoinTransform.get(); }

  // The compact text of an amount: from 10,000 up, divided by the unit's divisor with fixNum
  // decimals (0 to 9; halves away from zero) and the unit's suffix; below that in full.
  static std::string FormatNum(CoinAmount n, int32_t fixNum);
  // The counter's text: one decimal, or none when that makes more than four characters.
  static std::string CounterText(int32_t balance);
  // Clamps a negative balance to 0, saves it and returns it.
  static int32_t SaveBalance();
};

}  // namespace game
