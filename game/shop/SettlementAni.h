#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/shop/PictureAnimation.h"

namespace game {

// The star celebration of the settlement: the stars banner, ribbons, fireworks and a coin shower.
class SettlementAni : public engine::Component {
 public:
  static constexpr float kBannerTime = 0.9f;  // of "c1".."c3", before the idle loop

  engine::Ref<PictureAnimation> topSkeletonGraphic;         // editor: stars banner
  engine::Ref<PictureAnimation> ribbonSkeletonGraphic;      // editor
  engine::Ref<PictureAnimation> fireworksSkeletonGraphic;   // editor
  engine::Ref<PictureAnimation> clickCoinsSkeletonGraphic;  // editor
  std::vector<engine::Ref<engine::GameObject>> stars;       // editor: filled stars, left to right

  // The banner's animation of a star count: "c1" for none or one star (a level without stars is
  // no three-star celebration), "c2", "c3".
  static std::string BannerFor(int32_t stars);
  void SettlementAniStart(int32_t startsCount);
};

}  // namespace game
