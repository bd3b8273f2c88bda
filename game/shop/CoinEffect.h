#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "game/shop/CoinLedger.h"

namespace game {

// A coin burst on a page: CoinEffectShow flies AddGoldCoinCount of the coin controller into the
// counter, a share per arriving coin. Each burst keeps its own account, so a second burst on the
// same page (the settlement's multiplier) neither loses nor re-pays the first one's coins; what a
// burst still owes is paid when the page goes away, with a scene change too.
class CoinEffect : public engine::Component {
 public:
  static constexpr float kFirstFlight = 0.6f, kPick = 0.1f, kLaunch = 0.01f;

  std::string Coin;                           // editor: coin template, carrying a FlyControl
  int32_t num = 10;                           // editor: coins per burst
  engine::Ref<engine::GameObject> targetPos;  // editor; none: the counter's coin icon

  void CoinEffectShow();
  void update() override;
  void onDestroy() override;

 private:
  struct Burst {
    CoinLedger::Account account = 0;
    int32_t share = 0;  // what one coin pays
    std::vector<engine::Ref<engine::GameObject>> waiting;
  };
  engine::Routine flyHome(size_t burst, engine::Ref<engine::GameObject> target);
  engine::GameObject* target() const;

  std::vector<Burst> bursts_;
};

}  // namespace game
