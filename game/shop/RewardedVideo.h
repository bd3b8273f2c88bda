#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace game {

// What a rewarded-video request reports back: watched, or not with the reason.
struct RewardVideoCallBack {
  RewardVideoCallBack() = default;
  RewardVideoCallBack(std::function<void()> success, std::function<void(std::string)> fail)
      : onSuccess(std::move(success)), onFail(std::move(fail)) {}

  std::function<void()> onSuccess;
  std::function<void(std::string)> onFail;
};

// The one way game code asks for a rewarded video. The ad manager installs its own; until then a
// test agent answers at once: watched, or not watched when the setting "ads.video" is "fail".
class RewardedVideo {
 public:
  virtual ~RewardedVideo() = default;
  // Exactly one of the callbacks runs, once.
  virtual void ADVideoPlay(RewardVideoCallBack callBack) = 0;
};

RewardedVideo& rewardedVideo();
// Replaces the agent; nullptr restores the test agent.
void installRewardedVideo(std::unique_ptr<RewardedVideo> agent);

// Asks for a video and runs `onSuccess` only when it was watched; a refusal is logged.
void playRewardedVideo(std::string_view what, std::function<void()> onSuccess);

}  // namespace game
