#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace game {

// What the kit asks of its ad manager, which starts after it. The ad manager fills the hooks;
// an empty hook means it is not there and the kit skips the step.
struct AdManagerLinks {
  std::function<void()> create;        // start-up creates the manager
  std::function<void()> initAdConfig;  // the server-init signal: read the placement configuration
  // Level win or fail report: the settlement video or interstitial ("complete" or "fail").
  std::function<void(int32_t level, std::string_view status)> showGameOverAd;
  // The native side's answer to a rewarded video, {"code": c, "msg": m}.
  std::function<void(std::string_view result)> rewardVideoAdCallBack;
};

AdManagerLinks& adManagerLinks();

}  // namespace game
