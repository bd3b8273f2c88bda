#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/kit/QxAdParame.h"
#include "game/kit/RewardVideoCallBack.h"

namespace game {

// Where the ad manager sends the requests that passed its timing rules.
class AdAgent {
 public:
  virtual ~AdAgent() = default;
  virtual void init() {}
  virtual void showBannerAd(const QxAdParame& parame) = 0;
  virtual void hideBannerAd() = 0;
  virtual void showIntersititialAd(const QxAdParame& parame) = 0;
  // The outcome comes back through QxAdManager::rewardVideoAdCallBack.
  virtual void showReardVideo() = 0;
  virtual void showNativeIcon(const QxAdParame& parame) = 0;
  virtual void hideNativeIcon() = 0;
  virtual void showIntersititialVideoAd() {}
  virtual void initAdConfig();
  virtual void showCustomAd(const QxAdParame&) {}
  virtual void hideCustomAd(int32_t) {}

  const QxAdConfig& configFor(int32_t location) const;

  std::map<int32_t, QxAdConfig> adConfigs;
  int32_t refreshBannerTimer = -1;
  int32_t refreshIconTimer = -1;
};

// The switches and refresh timers both agents share; the subclass only presents and removes.
class QxAdAgentBase : public AdAgent {
 public:
  static constexpr float kDefaultIconRefresh = 15.0f;
  static constexpr float kShortestIconRefresh = 3.0f;
  ~QxAdAgentBase() override;

  void showBannerAd(const QxAdParame& parame) override;
  void hideBannerAd() override;
  void showIntersititialAd(const QxAdParame& parame) override;
  void showNativeIcon(const QxAdParame& parame) override;
  void hideNativeIcon() override;

 protected:
  virtual void presentBanner(const QxAdParame& parame) = 0;
  virtual void removeBanner() = 0;
  virtual void presentInterstitial(const QxAdParame& parame) = 0;
  virtual void presentIcon(const QxAdParame& parame) = 0;
  virtual void removeIcon() = 0;
};

// Android: the publisher's native ad code, through the bridge.
class QxAdAgentNativeAndroid final : public QxAdAgentBase {
 public:
  void showReardVideo() override;
  void showIntersititialVideoAd() override;

 private:
  void presentBanner(const QxAdParame& parame) override;
  void removeBanner() override;
  void presentInterstitial(const QxAdParame& parame) override;
  void presentIcon(const QxAdParame& parame) override;
  void removeIcon() override;
};

// Every other platform: placeholder cards from the kit's templates under "Canvas". A rewarded
// video is a short card that then completes (setting "ads.video" = "fail": not watched). With
// "ads.enabled" = 0 no card shows and a rewarded video completes at once.
class QxAdAgentDebug final : public QxAdAgentBase {
 public:
  static constexpr const char* kBannerTemplate = "QxAdPrefabs/BannerAd";
  static constexpr const char* kInterstitialTemplate = "QxAdPrefabs/InterstitialAd";
  static constexpr const char* kIconTemplate = "QxAdPrefabs/IconAd";
  static constexpr const char* kVideoTemplate = "QxAdPrefabs/RewardVideoAd";
  static constexpr float kVideoSeconds = 2.0f;

  ~QxAdAgentDebug() override;
  void showReardVideo() override;

  static bool cardsEnabled();
  // The scale of the interstitial card on a screen of this size.
  static float interstitialScale(int width, int height);

 private:
  void presentBanner(const QxAdParame& parame) override;
  void removeBanner() override;
  void presentInterstitial(const QxAdParame& parame) override;
  void presentIcon(const QxAdParame& parame) override;
  void removeIcon() override;
  void finishVideo();

  engine::Ref<engine::GameObject> banner_, icon_, video_;
  int32_t videoTimer_ = -1;
};

}  // namespace game
