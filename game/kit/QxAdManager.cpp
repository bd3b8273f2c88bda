/*
 * Decides whether an ad may be shown and hands the request to the agent that shows it. create()
 * picks the agent for the platform and fills the hooks in adManagerLinks() and gameLinks(),
 * through which other code reaches the manager. Show requests pass the openAd switch and the kit's
 * init check, and those for ads other than rewarded videos also a start-up wait. Interstitials
 * keep an interval too and may be delayed by a timer. A rewarded video is a round trip:
 * showReardVideoAd stores the callbacks and rewardVideoAdCallBack uses them up when the answer
 * arrives.
 */
#include "game/kit/QxAdManager.h"

#include <fmt/format.h>

#include "engine/scene/World.h"
#include "game/core/GameLinks.h"
#include "game/core/StateCtr.h"
#include "game/kit/AdManagerLinks.h"
#include "game/kit/PlatUtils.h"
#include "game/kit/QxTimer.h"
#include "game/kit/QxUtils.h"

namespace game {
namespace {

using Json = nlohmann::ordered_json;

std::unique_ptr<QxAdManager>& manager() {
  static std::unique_ptr<QxAdManager> current;
  return current;
}

// The types for which adShowListener counts a showing and reads a height.
bool isBanner(VjAdType type) {
  return type == VjAdType::BANNER || type == VjAdType::NATIVE_BANNER ||
         type == VjAdType::NATIVE_TEMPLATE_BANNER;
}

// A craft step is running while the scene has its step bar; ads there break the player's work.
bool inCraftStep() {
  engine::World* world = engine::World::current();
  return world && world->FindObjectOfType<StateCtr>() != nullptr;
}

// An unknown show type matches nothing, so showGameOverAd then falls back to the plain
// interstitial.
bool statusMatches(std::string_view showType, std::string_view status) {
  return showType == "all" || (showType == "success" && status == "complete") ||
         (showType == "fail" && status == "fail");
}

struct VideoAnswer {
  int64_t code = 0;
  std::string msg;
};

// The native side's {"code": c, "msg": m}; nothing when it is not that shape.
std::optional<VideoAnswer> parseAnswer(std::string_view text) {
  // With exceptions off, broken text parses to a discarded value, which is not an object and so
  // ends at the next line.
  const Json json = Json::parse(text, nullptr, false);
  if (!json.is_object()) return std::nullopt;
  const auto code = json.find("code");
  if (code == json.end() || !code->is_number_integer()) return std::nullopt;
  VideoAnswer answer{code->get<int64_t>(), {}};
  const auto msg = json.find("msg");
  // A message of another type is kept as its JSON text: {"code":0,"msg":{"a":1}} gives the message
  // {"a":1}.
  if (msg != json.end()) answer.msg = msg->is_string() ? msg->get<std::string>() : msg->dump();
  return answer;
}

int64_t nowMs() {
  return QxUtils::ConvertDateTimeToLong();
}

}  // namespace

QxAdManager& QxAdManager::Instance() {
  if (!manager()) create();
  return *manager();
}

bool QxAdManager::HasInstance() {
  return manager() != nullptr;
}

// Does nothing when a manager exists, so it may be called again.
void QxAdManager::create() {
  if (manager()) return;
  std::unique_ptr<AdAgent> agent;
  if (PlatUtils::isAndroid)
    agent = std::make_unique<QxAdAgentNativeAndroid>();
  else
    agent = std::make_unique<QxAdAgentDebug>();
  manager() = std::make_unique<QxAdManager>(std::move(agent));
  AdManagerLinks& links = adManagerLinks();
  // The hooks capture nothing and go through Instance(), so one called after Reset() builds a new
  // manager instead of reaching the destroyed one.
  links.initAdConfig = [] { Instance().initAdConfig(); };
  links.showGameOverAd = [](int32_t level, std::string_view status) {
    Instance().showGameOverAd(level, status);
  };
  links.rewardVideoAdCallBack = [](std::string_view result) {
    Instance().rewardVideoAdCallBack(result);
  };
  gameLinks().showInterstitial = [](int location) { Instance().showIntersititialAd(location); };
  // Runs last, once the manager is stored and the hooks are filled, so an agent that calls
  // Instance() during init() gets this manager.
  manager()->adAgent().init();
}

void QxAdManager::Reset() {
  manager().reset();
}

QxAdManager::QxAdManager(std::unique_ptr<AdAgent> agent) : adAgent_(std::move(agent)) {}

// The timers' callbacks hold this, so pending ones must be cleared before the manager goes.
QxAdManager::~QxAdManager() {
  if (autoTimer_ >= 0) QxTimer::ClearTimer(autoTimer_);
  for (int32_t tag : delayTimers_) QxTimer::ClearTimer(tag);
}

// Compares whole seconds since startTime: with first_show_ad_time 30, 29.9 seconds count as 29 and
// are refused. Without the setting there is no wait.
bool QxAdManager::checkShowAdTime() const {
  const int64_t seconds = (nowMs() - QxUtils::startTime) / 1000;
  const float first = QxUtils::getConfigFloatValue("first_show_ad_time", 0.0f);
  QxUtils::showLog(
      fmt::format("验证当前广告显示时间：#showAdTime={} #first_show_ad_time={}", seconds, first));
  return static_cast<float>(seconds) >= first;
}

// Not a pure check: a true answer also starts the next interval, so call it only when the ad is
// going to be shown. With an interval of 30, a request 20 seconds after the last is refused and
// leaves the old time in place. A missing, zero or negative interval becomes -1, below any elapsed
// time from 0 up.
bool QxAdManager::checkInsertAdTime() {
  float gap = QxUtils::getConfigFloatValue("interstitial_show_interval_time", -1.0f);
  if (gap <= 0.0f) gap = -1.0f;
  const int64_t now = nowMs();
  const int64_t elapsed = (now - insertLastShowTime) / 1000;
  if (gap > static_cast<float>(elapsed)) {
    QxUtils::showLog(fmt::format("插屏间隔未到：#interval={} #elapsed={}", gap, elapsed));
    return false;
  }
  insertLastShowTime = now;
  return true;
}

void QxAdManager::showBannerAd(int32_t location) {
  if (!QxUtils::openAd || !QxUtils::checkCommonIsInit()) return;
  QxUtils::showLog(fmt::format("展示Banner广告 #location={}", location));
  if (checkShowAdTime()) adAgent_->showBannerAd(QxAdParame(location, false));
}

// Hiding skips the start-up wait, here and in hideNativeIcon and hideCustomAd.
void QxAdManager::hideBannerAd() {
  if (QxUtils::openAd && QxUtils::checkCommonIsInit()) adAgent_->hideBannerAd();
}

void QxAdManager::showIntersititialAd(int32_t location) {
  if (!QxUtils::openAd || !QxUtils::checkCommonIsInit()) return;
  QxUtils::showLog(fmt::format("展示插屏广告 #location={}", location));
  // The order matters: a request refused by the start-up wait must not reach checkInsertAdTime,
  // which would start a new interval for an ad that was not shown.
  if (!checkShowAdTime() || !checkInsertAdTime()) return;
  const float delay = QxUtils::getConfigFloatValue("interstitial_delay_show_time", 0.0f);
  if (delay <= 0.0f) return presentInterstitial(location);
  QxUtils::showLog(fmt::format("延迟：{}秒，展示插屏广告 #location={}", delay, location));
  // Timers that have already run are dropped here, so the list does not grow with each delayed ad.
  std::erase_if(delayTimers_, [](int32_t tag) { return QxTimer::GetTimer(tag) == nullptr; });
  delayTimers_.push_back(
      QxTimer::SetTimeout(delay, [this, location] { presentInterstitial(location); }));
}

// Counts at the moment of showing, so a delayed ad whose timer is cleared first is not counted.
void QxAdManager::presentInterstitial(int32_t location) {
  ++interstitialShowCount;
  adAgent_->showIntersititialAd(QxAdParame(location, false));
}

// With ads switched off the player gets the reward at once, without a video. A kit that is not
// initialised fails the request straight away and leaves a waiting one untouched. Neither the
// start-up wait nor the interstitial interval applies here.
void QxAdManager::showReardVideoAd(RewardVideoCallBack callBack) {
  if (!QxUtils::openAd) {
    if (callBack.onSuccess) callBack.onSuccess();
    return;
  }
  QxUtils::showLog("展示激励视频广告");
  if (!QxUtils::checkCommonIsInit()) {
    if (callBack.onFail) callBack.onFail(kVideoNotReady);
    return;
  }
  // One answer comes per request; the older request would otherwise never hear its outcome.
  if (auto superseded = std::exchange(rewardVideoCallBackObj_, std::move(callBack));
      superseded && superseded->onFail) {
    QxUtils::showLog(kVideoSuperseded, QxLogType::Warn);
    superseded->onFail(kVideoSuperseded);
  }
  ++rewardVideoShowCount;
  // The callbacks must be stored by now, since an answer can arrive before the call returns, as
  // DesktopNativeBridge delivers it.
  adAgent_->showReardVideo();
}

// Exactly code 1 is success. Another code fails with the native message, and an unreadable answer
// fails with kVideoBadAnswer, so the waiting request is finished in each case. A late or repeated
// answer finds nothing waiting and is ignored, which keeps a reward from being given twice.
void QxAdManager::rewardVideoAdCallBack(std::string_view result) {
  if (!rewardVideoCallBackObj_) {
    QxUtils::showLog(fmt::format("rewardVideoAdCallBack 没有等待中的激励视频，忽略: {}", result),
                     QxLogType::Warn);
    return;
  }
  // Taken out first: the callback may ask for the next video.
  RewardVideoCallBack callBack = std::move(*rewardVideoCallBackObj_);
  rewardVideoCallBackObj_.reset();
  const auto answer = parseAnswer(result);
  if (!answer) {
    QxUtils::showLog(fmt::format("{}: {}", kVideoBadAnswer, result), QxLogType::Error);
    if (callBack.onFail) callBack.onFail(kVideoBadAnswer);
    return;
  }
  QxUtils::showLog(
      fmt::format("rewardVideoAdCallBack #code={} #msg={}", answer->code, answer->msg));
  if (answer->code == 1) {
    if (callBack.onSuccess) callBack.onSuccess();
  } else if (callBack.onFail) {
    callBack.onFail(answer->msg);
  }
}

// Leaves the interstitial interval alone: it neither waits for it nor starts a new one.
void QxAdManager::showIntersitialVideoAd() {
  if (QxUtils::openAd && QxUtils::checkCommonIsInit() && checkShowAdTime())
    adAgent_->showIntersititialVideoAd();
}

void QxAdManager::showNativeIconAd(const QxAdParame& parame) {
  if (!QxUtils::openAd || !QxUtils::checkCommonIsInit() || !checkShowAdTime()) return;
  // The server turns the icon on with a positive refresh time; a missing setting reads as -1 and
  // keeps it off.
  if (QxUtils::getConfigFloatValue("native_icon_refresh_time", -1.0f) <= 0.0f)
    return QxUtils::showLog("服务器未开启原生悬浮ICON");
  adAgent_->showNativeIcon(parame);
}

void QxAdManager::hideNativeIcon() {
  if (QxUtils::openAd && QxUtils::checkCommonIsInit()) adAgent_->hideNativeIcon();
}

void QxAdManager::showCustomAd(const QxAdParame& parame) {
  if (QxUtils::openAd && QxUtils::checkCommonIsInit() && checkShowAdTime())
    adAgent_->showCustomAd(parame);
}

void QxAdManager::hideCustomAd(int32_t location) {
  if (QxUtils::openAd && QxUtils::checkCommonIsInit()) adAgent_->hideCustomAd(location);
}

void QxAdManager::initAdConfig() {
  if (!QxUtils::openAd) return;
  adAgent_->initAdConfig();
  // A repeated call replaces the running timer, so two intervals do not show ads side by side. A
  // period that is no longer positive leaves the timer off, with autoTimer_ at -1.
  if (autoTimer_ >= 0) QxTimer::ClearTimer(autoTimer_);
  autoTimer_ = -1;
  const float period = QxUtils::getConfigFloatValue("interval_time_show_cp", 0.0f);
  if (period <= 0.0f) return;
  autoTimer_ = QxTimer::SetInterval(
      period,
      [this] {
        QxUtils::showLog("定时调用插屏广告！");
        if (inCraftStep()) return QxUtils::showLog("制作步骤中不显示定时插屏");
        // Takes the usual route, so the start-up wait, the interval and the delay hold for timed
        // ads as well.
        showIntersititialAd(QxAdLocation::Auto);
      },
      -1);
}

// Only a banner's successful showing changes anything. Its height comes from a numeric "height" in
// the JSON; broken JSON, a missing key or another type gives kDefaultBannerHeight.
void QxAdManager::adShowListener(VjAdType type, VjAdStatus status, std::string_view json) {
  QxUtils::showLog(fmt::format("AdManager adShowListener #type={} #status={}",
                               static_cast<int32_t>(type), static_cast<int32_t>(status)));
  if (!isBanner(type) || status != VjAdStatus::SHOW_SUCCESS) return;
  ++bannerShowCount;
  const Json parsed = Json::parse(json, nullptr, false);
  const auto height = parsed.is_object() ? parsed.find("height") : parsed.end();
  bannerHeight = parsed.is_object() && height != parsed.end() && height->is_number()
                     ? height->get<float>()
                     : kDefaultBannerHeight;
}

// Shows a video on multiples of auto_video_interval and an interstitial otherwise. With interval 3
// and show type "success", completing level 6 brings a video, while failing level 6 or completing
// level 7 brings the interstitial. A missing or non-positive interval rules videos out, and
// testing it first also avoids a division by zero.
void QxAdManager::showGameOverAd(int32_t level, std::string_view status) {
  if (!QxUtils::openAd) return;
  const int32_t every = QxUtils::getConfigIntValue("auto_video_interval", -1);
  const std::string showType = QxUtils::getConfigStrValue("auto_video_show_type", "all");
  const std::string videoType = QxUtils::getConfigStrValue("auto_video_type", "");
  if (every > 0 && level % every == 0 && statusMatches(showType, status)) {
    if (videoType == "reward_video") {
      QxUtils::showLog("结算显示激励视频广告！");
      // No callbacks are passed, so the outcome of this video gives no reward and reports no
      // failure.
      return showReardVideoAd({});
    }
    QxUtils::showLog("结算显示插屏视频广告！");
    return showIntersitialVideoAd();
  }
  QxUtils::showLog("结算显示插屏广告！");
  showIntersititialAd(QxAdLocation::Over);
}

}  // namespace game
