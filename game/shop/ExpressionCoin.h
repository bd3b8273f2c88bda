#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "game/shop/CoinLedger.h"

namespace game {

// The coins of a customer's reaction bubble: they scatter around the bubble, then fly one by one
// to the counter, each paying its share; the bubble pays what is left when it goes, so it pays
// its whole amount even when it goes before any coin arrived.
class ExpressionCoin : public engine::Component {
 public:
  static constexpr float kScatter = 0.3f, kFirstFlight = 0.4f, kPick = 0.1f, kLaunch = 0.01f,
                         kFlight = 0.3f;

  std::string coinPrefab;                     // editor
  int32_t num = 3;                            // editor
  engine::Ref<engine::GameObject> targetPos;  // editor
  int32_t totalCoin = 0;
  int32_t surplusCoin = 0;  // not paid yet
  std::vector<engine::Ref<engine::GameObject>> ts;
  float max_x = 60.0f, min_x = -60.0f, max_y = 60.0f, min_y = -20.0f;  // editor

  void CoinShow(int32_t total);
  void onDestroy() override;

 private:
  engine::Routine flyHome();
  void arrive(engine::GameObject* coin);

  CoinLedger::Account account_ = 0;
  int32_t arrived_ = 0;
};

}  // namespace game
