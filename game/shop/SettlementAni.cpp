/*
 * Starts the settlement's animations together, then after kBannerTime moves the banner to its idle
 * loop and stops the coin shower; the ribbons play once and the fireworks keep looping.
 */
#include "game/shop/SettlementAni.h"

#include <algorithm>

#include "engine/scene/World.h"

namespace game {

std::string SettlementAni::BannerFor(int32_t stars) {
  return "c" + std::to_string(std::clamp(stars, 1, 3));
}

void SettlementAni::SettlementAniStart(int32_t startsCount) {
  // The stars use the raw count and the banner the clamped one: 0 lights no star but still plays
  // "c1".
  for (size_t i = 0; i < stars.size(); ++i)
    if (stars[i]) stars[i]->SetActive(static_cast<int32_t>(i) < startsCount);
  const std::string banner = BannerFor(startsCount);
  if (topSkeletonGraphic) {
    topSkeletonGraphic->Play(banner, false);
    // The digit is cut from the banner's name, so "c2" is followed by "daiji_2".
    world().after(life(), kBannerTime, [this, idle = "daiji_" + banner.substr(1)] {
      if (topSkeletonGraphic) topSkeletonGraphic->Play(idle, true);
    });
  }
  if (ribbonSkeletonGraphic) ribbonSkeletonGraphic->Play("animation", false);
  if (fireworksSkeletonGraphic) fireworksSkeletonGraphic->Play("animation", true);
  if (clickCoinsSkeletonGraphic) {
    clickCoinsSkeletonGraphic->Play("animation", true);
    world().after(life(), kBannerTime, [this] {
      if (clickCoinsSkeletonGraphic) clickCoinsSkeletonGraphic->ClearTrack();
    });
  }
}

}  // namespace game
