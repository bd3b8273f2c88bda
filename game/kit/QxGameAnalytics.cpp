/*
 * Reports level, custom and ad events. Level and custom events leave at once, through the native
 * bridge on Android and by HTTP post elsewhere, while ad events collect in eventAdList. That list
 * starts going out after a successful login, whose reply supplies the uid and configuration and
 * which starts the repeating timer behind processQueue. A login the server refuses is scheduled
 * again with a growing wait. The queue, its busy flag, the timer tag and the retry wait are static
 * state that these steps share across calls.
 */
#include "game/kit/QxGameAnalytics.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <utility>

#include <fmt/format.h>

#include "engine/platform/Settings.h"
#include "game/core/QXLocalStorage.h"
#include "game/core/SaveKeys.h"
#include "game/kit/AdManagerLinks.h"
#include "game/kit/EventLevelInfo.h"
#include "game/kit/NativeBridge.h"
#include "game/kit/PlatUtils.h"
#include "game/kit/QxHttpRequest.h"
#include "game/kit/QxTimer.h"
#include "game/kit/QxUtils.h"

namespace game {
namespace {

using Json = nlohmann::ordered_json;
using Done = std::function<void(bool ok, const std::string& text)>;

// Kit state of this Part that callers do not see.
struct Hidden {
  // Tag of the queue timer; 0 means none was started, which no real timer can have because tags
  // begin at 1001.
  int32_t queueTimer = 0;
  // Seconds before the next login retry, not the time already waited.
  float loginWait = QxGameAnalytics::kQueuePeriod;
};
Hidden& hidden() {
  static Hidden h;
  return h;
}

void vjLog(std::string_view message, QxLogType type = QxLogType::Info) {
  QxUtils::showLog(fmt::format("[VjAnalytics] --- {}", message), type);
}

// Trailing slashes are cut because endpoint() adds its own: "host//" becomes "host", and "ae/ad"
// then gives "host/ae/ad". A setting of slashes alone ends up empty and counts as offline.
std::string baseUrl() {
  std::string url = engine::settings().getString(QxGameAnalytics::kUrlSetting);
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url;
}

std::string endpoint(std::string_view path) {
  return fmt::format("{}/{}", baseUrl(), path);
}

Json withStatics(Json body) {
  // Kept in a local because items() only refers to the object; looping over a temporary could
  // leave it dangling. On equal names the static value replaces the one in the body.
  const Json statics = QxGameAnalytics::getStaticParame();
  for (const auto& [key, value] : statics.items()) body[key] = value;
  return body;
}

// Here ok means only that the request went through; whether the server took the report is for
// accepted() to decide. done is called unchecked, so it must not be empty.
void connect(const std::string& url, const Json& body, Done done) {
  const std::string text = body.dump();
  vjLog("connect: #url" + url + " #paramer:" + text);
  QxHttpRequest::PostRequest(url, {{"data", text}},
                             {[done](const std::string& r) { done(true, r); },
                              [done](const std::string& e) { done(false, e); }});
}

// The reply's "code" when it is a JSON object with a whole-number code.
std::optional<int64_t> replyCode(const Json& reply) {
  if (!reply.is_object()) return std::nullopt;
  auto it = reply.find("code");
  // A code sent as the text "0" or as 0.0 is not an integer in JSON terms and gives no code at
  // all.
  if (it == reply.end() || !it->is_number_integer()) return std::nullopt;
  return it->get<int64_t>();
}

// The reply when the request went through and the server answered code 0.
std::optional<Json> accepted(bool ok, const std::string& text) {
  if (!ok) return std::nullopt;
  // With exceptions off, broken text parses to a discarded value, which is not an object and so
  // yields no code.
  Json reply = Json::parse(text, nullptr, false);
  // An empty optional compares unequal to 0, so a missing code is refused just like code 1.
  if (replyCode(reply) != 0) return std::nullopt;
  return reply;
}

// Reports are not sent again; a reply without code 0 is a failure all the same.
Done logOutcome(const char* success, const char* failure) {
  // Only the pointers are captured and the reply comes later, so both labels must outlive the
  // request; string literals do.
  return [success, failure](bool ok, const std::string& text) {
    if (accepted(ok, text))
      vjLog(success + text);
    else
      vjLog(failure + text, QxLogType::Warn);
  };
}

void startQueue() {
  Hidden& h = hidden();
  // The tag alone is not enough: after ClearTimers it names no live timer, and the queue needs a
  // new one. A repeated login finds the live timer and adds no second one.
  if (h.queueTimer != 0 && QxTimer::GetTimer(h.queueTimer)) return;
  h.queueTimer =
      QxTimer::SetInterval(QxGameAnalytics::kQueuePeriod, QxGameAnalytics::processQueue, -1);
}

void applyLogin(const Json& reply) {
  const auto data = reply.find("data");
  const bool hasUid = data != reply.end() && data->is_object() && data->contains("uid") &&
                      (*data)["uid"].is_number_integer();
  const int64_t uid = hasUid ? (*data)["uid"].get<int64_t>() : 0;
  // The uid is read as 64 bits and stored as 32, so the range is checked before the cast. A uid of
  // 3000000000 exceeds 2147483647 and leaves the saved one in place.
  if (hasUid && uid >= std::numeric_limits<int32_t>::min() &&
      uid <= std::numeric_limits<int32_t>::max())
    QXLocalStorage::setIntItem(SaveKeys::st_key_uid.name, static_cast<int32_t>(uid));
  else
    vjLog("登录回复中没有可用的 data.uid，保留已存的 uid", QxLogType::Warn);
  const auto appData = reply.find("app_data");
  // Without an app_data object the configuration already held stays in force; with one it is
  // replaced whole, not merged.
  if (appData == reply.end() || !appData->is_object()) return;
  QxUtils::configJsonData = *appData;
  QxUtils::show_log_to_console = QxUtils::getConfigBooleanValue("show_log_to_console", false);
}

void attemptLogin(Done done);

// Without a login the ad queue never goes out: try again later, waiting longer each time.
void loginFailed(const Done& done, const std::string& text) {
  Hidden& h = hidden();
  vjLog(fmt::format("{} 秒后重新登录", h.loginWait), QxLogType::Warn);
  // The retry carries no callback, so the caller of login() hears of the first failure only and is
  // not called twice.
  QxTimer::SetTimeout(h.loginWait, [] { attemptLogin({}); });
  // Doubled after the timer is set, so the waits run 10, 20, 40, 80, 160 and then 300 seconds,
  // since 320 is capped.
  h.loginWait = std::min(h.loginWait * 2, QxGameAnalytics::kLongestLoginWait);
  if (done) done(false, text);
}

void postLogin(const Json& body, Done done) {
  connect(endpoint(QxGameAnalytics::kLoginPath), body, [done](bool ok, const std::string& text) {
    const auto reply = accepted(ok, text);
    if (!reply) {
      vjLog("登录失败! >>result:" + text, QxLogType::Error);
      return loginFailed(done, text);
    }
    vjLog("登录成功! >>result:" + text);
    // A later failure starts again from the short wait.
    hidden().loginWait = QxGameAnalytics::kQueuePeriod;
    // The uid is stored before the queue starts, so batches built from then on can carry it.
    applyLogin(*reply);
    startQueue();
    if (done) done(true, text);
  });
}

void attemptLogin(Done done) {
  // Shared because getDeviceInfo takes the body by reference and answers through a callback; the
  // captured pointer keeps the body alive until then. Without qxTool the login goes out with the
  // static fields alone.
  auto body = std::make_shared<Json>(QxGameAnalytics::getStaticParame());
  if (!QxUtils::qxTool) return postLogin(*body, std::move(done));
  QxUtils::qxTool->getDeviceInfo(*body, [body, done](bool ok, const std::string& text) {
    if (ok) return postLogin(*body, done);
    // The login must still end, or the server-init signal would never come.
    vjLog("获取设备信息失败", QxLogType::Error);
    if (done) done(false, text);
  });
}

// The native call gets two arguments, or three when there is a game name; an empty name is left
// out, not passed as empty text.
NativeArgs levelArgs(int32_t level, std::string_view status, std::string_view gameName) {
  NativeArgs args{level, std::string(status)};
  if (!gameName.empty()) args.emplace_back(std::string(gameName));
  return args;
}

void logLevel(std::string_view label, int32_t level, std::string_view gameName) {
  if (gameName.empty())
    vjLog(fmt::format("{} #level={}", label, level));
  else
    vjLog(fmt::format("{} #level={} #name={}", label, level, gameName));
}

void postLevel(int32_t level, std::string_view status) {
  const EventLevelInfo info{std::string(status), QxUtils::ConvertDateTimeToLong(), level};
  connect(endpoint(QxGameAnalytics::kLevelPath), withStatics(info.toJson()),
          logOutcome("上报关卡事件成功:", "上报关卡事件失败:"));
}

// Win and fail: the ad manager may show its settlement ad first; only HTTP checks the switch.
void levelEnd(std::string_view label, int32_t level, std::string_view gameName,
              std::string_view status) {
  if (!QxUtils::openAd) return;
  logLevel(label, level, gameName);
  // The link may be unset, hence the test. It is called ahead of both report paths, so the ad
  // manager hears of the level's end even when checkSwitch() then stops the post.
  if (adManagerLinks().showGameOverAd) adManagerLinks().showGameOverAd(level, status);
  if (PlatUtils::isAndroid) {
    CallStatic("eventLevel", levelArgs(level, status, gameName));
    return;
  }
  if (QxGameAnalytics::checkSwitch()) postLevel(level, status);
}

// The numbers are sent as event_value_type, so changing them changes what the server receives.
enum ValueType { kNoValue = 0, kNumber = 1, kText = 2, kJson = 3 };

// A custom event: the bridge call on Android, else the event body when the switch allows.
void customEvent(std::string_view logLine, std::string_view method, NativeArgs args,
                 std::string_view name, const Json& value, ValueType type) {
  if (!QxUtils::openAd) return;
  vjLog(logLine);
  if (PlatUtils::isAndroid) {
    CallStatic(method, args);
    return;
  }
  if (!QxGameAnalytics::checkSwitch()) return;
  Json body = {{"event_key", name}, {"event_type", 2}};
  // An event without a value omits event_value entirely, but its type 0 is still sent.
  if (type != kNoValue) body["event_value"] = value;
  body["event_value_type"] = static_cast<int>(type);
  connect(endpoint(QxGameAnalytics::kEventPath), withStatics(std::move(body)),
          logOutcome("上报自定义事件成功:", "上报自定义事件失败:"));
}

void queueAd(VjAdType adType, VjAdStatus adStatus, std::optional<AdEventParameter> parameter) {
  if (!QxGameAnalytics::checkSwitch()) return;
  // The time is taken on queueing, so an event keeps its own moment however long its batch waits.
  QxGameAnalytics::eventAdList.push_back(
      {adType, adStatus, std::move(parameter), QxUtils::ConvertDateTimeToLong()});
}

}  // namespace

void QxGameAnalytics::Reset() {
  eventAdList.clear();
  isProcessQueue = false;
  cur_level = 0;
  hidden() = {};
}

// The order matters: Android passes before the app id and address are looked at, since those two
// conditions apply only to the other platforms. A debug build is refused on every platform.
bool QxGameAnalytics::checkSwitch() {
  if (!QxUtils::openAd) return false;
  if (PlatUtils::isDebug) {
    vjLog("测试模式下，不进行服务器上报！");
    return false;
  }
  if (PlatUtils::isAndroid) return true;
  if (!QxUtils::config || QxUtils::config->otherConfig.vj_app_id.empty()) {
    vjLog("vj_app_id 未配置，不进行上报！");
    return false;
  }
  if (baseUrl().empty()) {
    vjLog(fmt::format("{} 未设置，离线运行，不进行上报！", kUrlSetting));
    return false;
  }
  return true;
}

nlohmann::ordered_json QxGameAnalytics::getStaticParame() {
  std::string uuid = QXLocalStorage::getStringItem(SaveKeys::st_key_uuid);
  // The first call makes the uuid and saves it; later calls read the same one back, so reports
  // from one installation share it while the save lasts.
  if (uuid.empty()) {
    uuid = QxUtils::agenerteUUID();
    QXLocalStorage::setStringItem(SaveKeys::st_key_uuid.name, uuid);
  }
  Json j = {{"app_id", QxUtils::config ? QxUtils::config->otherConfig.vj_app_id : ""},
            {"sdk_version", QxUtils::version},
            {"app_type", 3},
            {"country", "CN"},
            {"uuid", uuid},
            {"uid", QXLocalStorage::getIntItem(SaveKeys::st_key_uid)},
            {"is_aes", false}};
  if (PlatUtils::isDebug) {
    j["channel"] = "test";
    j["app_version"] = "1.0.0";
    j["kyx_app_id"] = "test";
  }
  return j;
}

void QxGameAnalytics::login(LoginDone done) {
  vjLog("调用登录接口");
  // Debug and offline runs answer success at once, inside this call, so a caller waiting for the
  // login can go on. No queue timer is started on these paths.
  if (PlatUtils::isDebug) return done(true, "");
  if (baseUrl().empty()) {
    vjLog(fmt::format("{} 未设置，离线运行，不登录", kUrlSetting));
    return done(true, "");
  }
  attemptLogin(std::move(done));
}

void QxGameAnalytics::GameStart(int32_t level, std::string_view gameName) {
  if (!QxUtils::openAd) return;
  // Stored before checkSwitch(), so the current level is right even when nothing is reported.
  cur_level = level;
  logLevel("GameStart", level, gameName);
  if (!checkSwitch()) return;
  if (PlatUtils::isAndroid)
    CallStatic("eventLevel", levelArgs(level, "start", gameName));
  else
    postLevel(level, "start");
}

void QxGameAnalytics::GameWin(int32_t level, std::string_view gameName) {
  levelEnd("GameWin", level, gameName, "complete");
}

void QxGameAnalytics::GameFail(int32_t level, std::string_view gameName) {
  levelEnd("GameFail", level, gameName, "fail");
}

void QxGameAnalytics::EventWithName(std::string_view name) {
  customEvent(fmt::format("上报自定义事件:{}", name), "eventWithName", {std::string(name)}, name,
              {}, kNoValue);
}

void QxGameAnalytics::EventWithNameAndstringValue(std::string_view name, std::string_view value) {
  customEvent(fmt::format("上报自定义事件:{} #value={}", name, value),
              "eventWithNameAndstringValue", {std::string(name), std::string(value)}, name,
              std::string(value), kText);
}

void QxGameAnalytics::EventWithNameAndIntValue(std::string_view name, float value) {
  customEvent(fmt::format("上报自定义事件:{} #value={}", name, value), "eventWithNameAndIntValue",
              {std::string(name), value}, name, value, kNumber);
}

void QxGameAnalytics::EventWithNameAndJsonValue(std::string_view name, const Json& value) {
  // The value travels as its JSON text: an object {"a":1} arrives as a string holding those
  // characters, both over the bridge and in the post.
  const std::string text = value.dump();
  customEvent(fmt::format("上报自定义事件:{} #value={}", name, text), "eventWithNameAndJsonValue",
              {std::string(name), text}, name, text, kJson);
}

void QxGameAnalytics::EventAd(VjAdType adType, VjAdStatus adStatus) {
  queueAd(adType, adStatus, std::nullopt);
}

void QxGameAnalytics::EventAdWithObj(VjAdType adType, VjAdStatus adStatus,
                                     AdEventParameter parameter) {
  queueAd(adType, adStatus, std::move(parameter));
}

void QxGameAnalytics::processQueue() {
  vjLog(fmt::format("处理广告事件队列：#length={} #isProcessQueue={}", eventAdList.size(),
                    isProcessQueue));
  // A request may outlast the 10-second period; without the flag the next tick would send the same
  // events again.
  if (isProcessQueue || eventAdList.empty()) return;
  isProcessQueue = true;
  // Remembers how many events this batch holds, because more may be queued before the answer
  // comes.
  const size_t n = eventAdList.size();
  Json batch = Json::array();
  for (size_t i = 0; i < n; ++i) batch.push_back(eventAdList[i].toJson());
  Json body = getStaticParame();
  // The batch is put in as text, so the server has to parse ad_data a second time after the body.
  body["ad_data"] = batch.dump();
  connect(endpoint(kAdPath), body, [n](bool ok, const std::string& text) {
    if (accepted(ok, text)) {
      // Removes only what was sent: with 3 sent and 2 added meanwhile, the first 3 go and 2
      // remain. The min covers a list that Reset() emptied while the request was out.
      eventAdList.erase(eventAdList.begin(), eventAdList.begin() + std::min(n, eventAdList.size()));
      vjLog("上报广告事件队列成功!");
    } else {
      vjLog("上报广告事件队列失败！" + text, QxLogType::Warn);
    }
    // Cleared after success and failure alike, so a refused batch is tried again on a later tick.
    isProcessQueue = false;
  });
}

}  // namespace game
