/*
 * Turns ad requests into calls to Android's native ad code or into placeholder cards. The shared
 * base checks the location's switch for banners and interstitials, hands the presenting to the
 * subclass, and repeats banners and icons on timers that call the same present methods.
 * initAdConfig fills the switches from the configuration, and locations it did not fill use the
 * defaults. The placeholder agent reports a rewarded video's outcome to the ad manager itself.
 */
#include "game/kit/AdAgent.h"

#include <fmt/format.h>

#include "engine/platform/Settings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Screen.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/kit/NativeBridge.h"
#include "game/kit/QxAdManager.h"
#include "game/kit/QxConstant.h"
#include "game/kit/QxTimer.h"
#include "game/kit/QxUtils.h"

namespace game {
namespace {

using Json = nlohmann::ordered_json;

// A placement element of the server's list, or nothing when a member is missing or mistyped.
std::optional<QxAdConfig> readAdConfig(const Json& element) {
  if (!element.is_object()) return std::nullopt;
  const auto location = element.find("location");
  const auto banner = element.find("show_banner_ad");
  const auto interstitial = element.find("show_intersitial_ad");
  if (location == element.end() || !location->is_number_integer() || banner == element.end() ||
      !banner->is_boolean() || interstitial == element.end() || !interstitial->is_boolean())
    return std::nullopt;
  // Read as 64 bits first, so that a location such as 3000000000 is refused instead of being cut
  // down to an int32.
  const int64_t value = location->get<int64_t>();
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return QxAdConfig{static_cast<int32_t>(value), banner->get<bool>(), interstitial->get<bool>()};
}

// A tag of -1 means no timer is pending, so clearing twice in a row does nothing the second time.
void clearTimer(int32_t& tag) {
  if (tag >= 0) QxTimer::ClearTimer(tag);
  tag = -1;
}

engine::GameObject* instantiateCard(const char* path) {
  engine::World* world = engine::World::current();
  if (!world) return nullptr;
  engine::GameObject* card = world->Instantiate(path);
  if (!card) QxUtils::showLog(fmt::format("广告预制体不存在！ #path={}", path), QxLogType::Error);
  return card;
}

void destroyCard(engine::Ref<engine::GameObject>& card) {
  if (card && engine::World::current()) engine::World::current()->Destroy(card.get());
  // The reference is emptied even when there is no world to destroy the card in.
  card = {};
}

}  // namespace

void AdAgent::initAdConfig() {
  const Json list = QxUtils::getConfigJsonArryValue("ad_location_configs");
  if (!list.is_array()) return;
  // A bad element costs only itself. When a location appears twice, the later element wins.
  for (const Json& element : list) {
    if (auto config = readAdConfig(element))
      adConfigs[config->location] = *config;
    else
      QxUtils::showLog("广告位置配置无效，已跳过: " + element.dump(), QxLogType::Warn);
  }
}

const QxAdConfig& AdAgent::configFor(int32_t location) const {
  // Static, because the method returns a reference that must stay valid after the call.
  static const QxAdConfig defaults;
  const auto it = adConfigs.find(location);
  return it == adConfigs.end() ? defaults : it->second;
}

// The timer callbacks hold a bare this, so they must be cancelled before the agent is gone.
QxAdAgentBase::~QxAdAgentBase() {
  clearTimer(refreshBannerTimer);
  clearTimer(refreshIconTimer);
}

void QxAdAgentBase::showBannerAd(const QxAdParame& parame) {
  if (!configFor(parame.location).show_banner_ad) {
    QxUtils::showLog("当前位置不显示Banner！");
    // This also takes down a banner, and stops the refresh, that was started for another location.
    return hideBannerAd();
  }
  presentBanner(parame);
  // The earlier interval goes even if no new one follows: with a refresh time of 0 or less the
  // banner stays up without being refreshed.
  clearTimer(refreshBannerTimer);
  const float seconds = QxUtils::getConfigFloatValue("banner_refresh_time", 0.0f);
  if (seconds <= 0.0f) return;
  // The callback runs after parame may be gone, so it keeps its own copy of the location. Each
  // refresh builds a new request from that alone, while the icon refresh below repeats the whole
  // original request.
  const int32_t location = parame.location;
  refreshBannerTimer = QxTimer::SetInterval(
      seconds,
      [this, seconds, location] {
        QxUtils::showLog(fmt::format("定时{}秒刷新Banner！", seconds));
        presentBanner(QxAdParame(location, true));
      },
      -1);
}

void QxAdAgentBase::hideBannerAd() {
  // The timer has to stop as well, or its next tick would bring the banner back.
  clearTimer(refreshBannerTimer);
  removeBanner();
}

void QxAdAgentBase::showIntersititialAd(const QxAdParame& parame) {
  if (!configFor(parame.location).show_intersitial_ad)
    return QxUtils::showLog("当前位置不显示插屏！");
  presentInterstitial(parame);
}

// Unlike banners and interstitials, the icon is presented without looking at the location's
// switch.
void QxAdAgentBase::showNativeIcon(const QxAdParame& parame) {
  presentIcon(parame);
  clearTimer(refreshIconTimer);
  float seconds = QxUtils::getConfigFloatValue("native_icon_refresh_time", kDefaultIconRefresh);
  // Exactly 3 is refused too: 3.0 becomes 15, while 3.5 is kept. So a configured 0 does not turn
  // the refresh off, as it does for the banner.
  if (seconds <= kShortestIconRefresh) {
    QxUtils::showLog("悬浮ICON必须大于3秒，当前默认为15秒刷新", QxLogType::Warn);
    seconds = kDefaultIconRefresh;
  }
  refreshIconTimer = QxTimer::SetInterval(
      seconds, [this, parame] { presentIcon(parame); }, -1);
}

void QxAdAgentBase::hideNativeIcon() {
  clearTimer(refreshIconTimer);
  removeIcon();
}

// Android.

void QxAdAgentNativeAndroid::showReardVideo() {
  CallStatic("showVideo");
}
void QxAdAgentNativeAndroid::showIntersititialVideoAd() {
  CallStatic("showFullScreenVideo");
}
void QxAdAgentNativeAndroid::presentBanner(const QxAdParame& parame) {
  CallStatic("showBanner", {parame.toJson().dump()});
}
void QxAdAgentNativeAndroid::removeBanner() {
  CallStatic("hideBanner", {std::string()});
}
void QxAdAgentNativeAndroid::presentInterstitial(const QxAdParame&) {
  CallStatic("showInterstitial");
}
void QxAdAgentNativeAndroid::presentIcon(const QxAdParame& parame) {
  // The screen size is filled into a copy at each presentation, so a timed refresh sends the
  // current size and not that of the first request.
  QxAdParame now = parame;
  now.winSizeWidth = engine::Screen::width;
  now.winSizeHeight = engine::Screen::height;
  CallStatic("showNativeIcon", {now.toJson().dump()});
}
void QxAdAgentNativeAndroid::removeIcon() {
  CallStatic("hideNativeIcon");
}

// The test agent.

QxAdAgentDebug::~QxAdAgentDebug() {
  // The base destructor clears only its own two timers, and this one's callback also holds a bare
  // this.
  clearTimer(videoTimer_);
}

bool QxAdAgentDebug::cardsEnabled() {
  return engine::settings().getBool("ads.enabled", true);
}

float QxAdAgentDebug::interstitialScale(int width, int height) {
  // The whole-number quotient is the publisher's rule: below the reference width it falls to 1.
  const float scale =
      width > height ? static_cast<float>(width / 1920) * 0.7f : static_cast<float>(width / 1080);
  // Landscape 2340 x 1080 gives 2340 / 1920 = 1, so 0.7, and portrait 2160 x 3840 gives 2.
  // Landscape 1280 x 720 gives 0, which would shrink the card to nothing, so 1 is used.
  return scale > 0.0f ? scale : 1.0f;
}

void QxAdAgentDebug::showReardVideo() {
  // A new request replaces one still running: the older timeout is cancelled and reports no
  // outcome.
  clearTimer(videoTimer_);
  destroyCard(video_);
  // With cards off, the outcome is reported before this call returns.
  if (!cardsEnabled()) return finishVideo();
  video_ = instantiateCard(kVideoTemplate);
  videoTimer_ = QxTimer::SetTimeout(kVideoSeconds, [this] {
    // This timeout has fired, so its tag is dropped and a later clearTimer will not pass it to
    // QxTimer.
    videoTimer_ = -1;
    finishVideo();
  });
}

void QxAdAgentDebug::finishVideo() {
  destroyCard(video_);
  // Anything but "fail", an unset value included, counts as watched.
  const bool watched = engine::settings().getString("ads.video") != "fail";
  const Json answer = watched ? Json{{"code", 1}, {"msg", "test agent: watched"}}
                              : Json{{"code", 0}, {"msg", "the test agent is set to fail"}};
  // Without a manager instance the outcome is dropped.
  if (QxAdManager::HasInstance()) QxAdManager::Instance().rewardVideoAdCallBack(answer.dump());
}

void QxAdAgentDebug::presentBanner(const QxAdParame&) {
  destroyCard(banner_);
  if (cardsEnabled()) banner_ = instantiateCard(kBannerTemplate);
}
void QxAdAgentDebug::removeBanner() {
  destroyCard(banner_);
}
void QxAdAgentDebug::presentInterstitial(const QxAdParame&) {
  if (!cardsEnabled()) return;
  engine::GameObject* card = instantiateCard(kInterstitialTemplate);
  // Level ends ask for one just before the next scene loads; it stays until the player closes it.
  if (card) engine::World::current()->DontDestroyOnLoad(card);
  // A template without a "Card" child is still shown, at its own scale.
  engine::Transform* face = card ? card->transform().Find("Card") : nullptr;
  if (face)
    face->setLocalScale(
        glm::vec3(interstitialScale(engine::Screen::width, engine::Screen::height)));
}
void QxAdAgentDebug::presentIcon(const QxAdParame&) {
  destroyCard(icon_);
  if (cardsEnabled()) icon_ = instantiateCard(kIconTemplate);
}
void QxAdAgentDebug::removeIcon() {
  destroyCard(icon_);
}

}  // namespace game
