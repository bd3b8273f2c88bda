#pragma once

#include "engine/scene/Component.h"
#include "engine/tween/Sequence.h"

namespace game {

// The attention pulse of a home-page badge: the shop badge (IsAni) while there is something to
// buy and the coins for it, the sign-in badge until today's sign-in is done.
class UpDownChang : public engine::Component {
 public:
  static constexpr int32_t kShopCoins = 1000;
  bool isSign = false;  // content
  bool IsAni = false;   // content
  engine::SequencePtr mySequence;

  void SetAni();

  void onEnable() override;
  void onDestroy() override;

 private:
  bool wanted() const;
  void OnJumpStop();
  bool listening_ = false;
};

}  // namespace game
