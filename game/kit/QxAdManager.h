#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/kit/AdAgent.h"
#include "game/kit/QxAdParame.h"
#include "game/kit/RewardVideoCallBack.h"
#include "game/kit/VjAdType.h"

namespace game {

// The single entry for banners, interstitials and rewarded videos: it applies the publisher's
// timing rules (quiet period after start, gap between interstitials, optional delay) and passes
// each request on to the platform's agent.
class QxAdManager {
 public:
  static constexpr float kDefaultBannerHeight = 315.0f;
  static constexpr const char* kVideoNotReady = "激励视频加载失败！";
  static constexpr const char* kVideoSuperseded = "激励视频被新的请求取代";
  static constexpr const char* kVideoBadAnswer = "激励视频回调格式错误";

  // The process manager; create() makes it and hooks it into the kit.
  static QxAdManager& Instance();
  static bool HasInstance();
  static void create();
  static void Reset();  // forgets the manager (tests)

  explicit QxAdManager(std::unique_ptr<AdAgent> agent);
  ~QxAdManager();
  QxAdManager(const QxAdManager&) = delete;
  QxAdManager& operator=(const QxAdManager&) = delete;

  void showBannerAd(int32_t location);
  void hideBannerAd();
  void showIntersititialAd(int32_t location);
  void showReardVideoAd(RewardVideoCallBack callBack);
  void showIntersitialVideoAd();
  void showNativeIconAd(const QxAdParame& parame);
  void hideNativeIcon();
  void showCustomAd(const QxAdParame& parame);
  void hideCustomAd(int32_t location);
  void initAdConfig();
  void rewardVideoAdCallBack(std::string_view result);
  void adShowListener(VjAdType type, VjAdStatus status, std::string_view json);
  void showGameOverAd(int32_t level, std::string_view status);
  bool checkShowAdTime() const;
  bool checkInsertAdTime();

  AdAgent& adAgent() { return *adAgent_; }
  bool videoPending() const { return rewardVideoCallBackObj_.has_value(); }

  int32_t bannerShowCount = 0;
  int32_t interstitialShowCount = 0;
  int32_t rewardVideoShowCount = 0;
  float bannerHeight = kDefaultBannerHeight;
  int64_t insertLastShowTime = 0;

 private:
  void presentInterstitial(int32_t location);

  std::optional<RewardVideoCallBack> rewardVideoCallBackObj_;
  std::unique_ptr<AdAgent> adAgent_;
  int32_t autoTimer_ = -1;
  std::vector<int32_t> delayTimers_;
};

}  // namespace game
