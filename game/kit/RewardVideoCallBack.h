#pragma once

#include <functional>
#include <string>

namespace game {

// What a rewarded-video request reports back: watched, or not with the reason.
struct RewardVideoCallBack {
  RewardVideoCallBack() = default;
  RewardVideoCallBack(std::function<void()> success, std::function<void(std::string)> fail)
      : onSuccess(std::move(success)), onFail(std::move(fail)) {}

  std::function<void()> onSuccess;
  std::function<void(std::string)> onFail;
};

}  // namespace game
