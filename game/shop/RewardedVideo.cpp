/*
 * Keeps one process-wide video agent and begins with a test agent that answers before the call
 * returns, so the caller's callback may run inside its own request.
 */
#include "game/shop/RewardedVideo.h"

#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"

namespace game {
namespace {

class TestVideoAgent : public RewardedVideo {
 public:
  void ADVideoPlay(RewardVideoCallBack callBack) override {
    // Set before either callback runs, so a callback that reads it sees this video's result.
    IsAdSuccess = engine::settings().getString("ads.video") != "fail";
    if (!IsAdSuccess) {
      if (callBack.onFail) callBack.onFail("the test agent is set to fail");
    } else if (callBack.onSuccess) {
      callBack.onSuccess();
    }
  }
};

std::unique_ptr<RewardedVideo>& agent() {
  static std::unique_ptr<RewardedVideo> current = std::make_unique<TestVideoAgent>();
  return current;
}

}  // namespace

RewardedVideo& rewardedVideo() {
  return *agent();
}

void installRewardedVideo(std::unique_ptr<RewardedVideo> replacement) {
  // The previous agent is destroyed here, so a reference kept from rewardedVideo() must not be
  // used afterwards.
  agent() = replacement ? std::move(replacement) : std::make_unique<TestVideoAgent>();
}

void playRewardedVideo(std::string_view what, std::function<void()> onSuccess) {
  // The label is copied into the failure handler, since an agent may answer after the caller's
  // text is gone.
  rewardedVideo().ADVideoPlay(
      RewardVideoCallBack(std::move(onSuccess), [what = std::string(what)](const std::string& why) {
        engine::logInfo("rewarded video for {} not watched: {}; nothing unlocked", what, why);
      }));
}

}  // namespace game
