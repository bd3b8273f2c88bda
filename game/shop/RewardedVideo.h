#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "game/kit/RewardVideoCallBack.h"

namespace game {

// The one way game code asks for a rewarded video. The game installs the ad manager's; without
// it (unit tests of the shop) a stand-in answers at once: watched, or not watched when the
// setting "ads.video" is "fail".
class RewardedVideo {
 public:
  virtual ~RewardedVideo() = default;
  // Exactly one of the callbacks runs, once.
  virtual void ADVideoPlay(RewardVideoCallBack callBack) = 0;

  // Whether the last video was watched to the end; the video result page shows it.
  bool IsAdSuccess = false;
};

RewardedVideo& rewardedVideo();
// Replaces the agent; nullptr restores the test agent.
void installRewardedVideo(std::unique_ptr<RewardedVideo> agent);

// Asks for a video and runs `onSuccess` only when it was watched; a refusal is logged.
void playRewardedVideo(std::string_view what, std::function<void()> onSuccess);

}  // namespace game
