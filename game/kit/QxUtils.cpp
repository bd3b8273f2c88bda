/*
 * Runs the kit's start-up and then serves configuration values, logging, toasts and native
 * call-backs. Start-up loads and checks the local configuration, picks the platform tool, queues a
 * server-init callback and calls the tool's init, which leads to the signal that runs the queue.
 * Configuration, tool and queue are static, so the accessors need no component; the HTTP client
 * belongs to the component and is stepped by its update. Typed accessors share one path: find the
 * key, turn its value into text, parse it, and fall back to the caller's default.
 */
#include "game/kit/QxUtils.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <random>
#include <utility>

#include <fmt/format.h>

#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "engine/platform/ParseNumber.h"
#include "engine/platform/Settings.h"
#include "engine/resources/ResourcePack.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Screen.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameLinks.h"
#include "game/core/LevelStatus.h"
#include "game/kit/AdManagerLinks.h"
#include "game/kit/NativeBridge.h"
#include "game/kit/PlatUtils.h"
#include "game/kit/QxAESUtils.h"
#include "game/kit/QxConstant.h"
#include "game/kit/QxGameAnalytics.h"

namespace game {
namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kConfigResource = "QxConfig/configs";
constexpr const char* kHttpTimeoutSetting = "kit.http_timeout";

void createAdManager() {
  if (adManagerLinks().create) adManagerLinks().create();
}

// The value under `key` as text, as the accessors parse it; nothing when the key is absent.
std::optional<std::string> presentText(std::string_view key) {
  const Json& config = QxUtils::configJsonData;
  if (!config.is_object()) return std::nullopt;
  auto it = config.find(key);
  if (it == config.end()) return std::nullopt;
  // A string loses its JSON quotes and anything else is dumped, so the number 30 and the string
  // "30" parse alike. A JSON null counts as present and gives the text null.
  return it->is_string() ? it->get<std::string>() : it->dump();
}

std::optional<int32_t> parseInt(std::string_view text) {
  if (auto v = engine::parseNumber<int32_t>(text)) return v;
  // A server may write a whole number as 30.0.
  auto d = engine::parseNumber<double>(text);
  // The range is tested before the cast, because converting a double that does not fit int32_t is
  // undefined. 30.0 gives 30, 30.5 fails the trunc test and 3000000000 the range test; NaN fails
  // too, being unequal to itself.
  if (!d || std::trunc(*d) != *d || *d < std::numeric_limits<int32_t>::min() ||
      *d > std::numeric_limits<int32_t>::max())
    return std::nullopt;
  return static_cast<int32_t>(*d);
}

std::optional<float> parseFloat(std::string_view text) {
  auto v = engine::parseNumber<float>(text);
  // Infinity and NaN count as unparsable, so the caller gets its default and not a value that
  // spoils later arithmetic.
  if (!v || !std::isfinite(*v)) return std::nullopt;
  return v;
}

std::optional<bool> parseBool(std::string_view text) {
  if (text == "true") return true;
  if (text == "false") return false;
  // Otherwise as a boolean parser reads it: any case, surrounding blanks ignored.
  const auto first = text.find_first_not_of(" \t\r\n");
  // Empty or all-blank text stops here; the substr below needs a real start position.
  if (first == std::string_view::npos) return std::nullopt;
  // For " True " first is 1 and the last non-blank is 4, so the length is 4 - 1 + 1 = 4 and "True"
  // is left.
  text = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
  std::string lower(text);
  // The unsigned char parameter matters: tolower is undefined for the negative values a plain char
  // can hold, such as bytes of UTF-8 text.
  std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (lower == "true") return true;
  if (lower == "false") return false;
  return std::nullopt;
}

// A server value that does not parse is logged and gives the default: it must not end the game.
template <class T>
T typedValue(std::string_view key, T def, std::optional<T> (*parse)(std::string_view)) {
  if (!QxUtils::openAd) return def;
  const auto text = presentText(key);
  if (!text) {
    QxUtils::showLog(fmt::format("配置中没有{}参数！", key));
    return def;
  }
  const auto value = parse(*text);
  if (!value) {
    QxUtils::showLog(
        fmt::format("配置参数 {} 的值无法解析: {}，返回本地默认值: {}", key, *text, def),
        QxLogType::Error);
    return def;
  }
  QxUtils::showLog(fmt::format("服务器包含字段: {}，返回值: {}", key, *value));
  return *value;
}

void forwardNativeCallBack(std::string_view method, std::string_view text) {
  if (method == "rewardVideoAdCallBack") return QxUtils::rewardVideoAdCallBack(text);
  QxUtils::showLog(fmt::format("原生端回调了未知方法: {}", method), QxLogType::Warn);
}

// Installed in gameLinks by awake. A status other than start, win or fail sends no report and
// leaves only a warning.
void reportLevel(std::string_view status, int level, std::string_view gameName) {
  if (status == LevelStatus::GameStart) return QxGameAnalytics::GameStart(level, gameName);
  if (status == LevelStatus::GameWin) return QxGameAnalytics::GameWin(level, gameName);
  if (status == LevelStatus::GameFail) return QxGameAnalytics::GameFail(level, gameName);
  QxUtils::showLog(fmt::format("不上报的关卡状态: {}", status), QxLogType::Warn);
}

}  // namespace

void QxUtils::Reset() {
  openAd = true;
  directShowLog = true;
  instance = {};
  qxTool.reset();
  configJsonData = Json();
  show_log_to_console = false;
  startTime = 0;
  commonIsInit = false;
  config.reset();
  serverInitEvents.clear();
  PlatUtils::native_channel.clear();
}

void QxUtils::awake() {
  if (!openAd) {
    // showLog is silent with the kit off; this one line says why.
    engine::logInfo("[QxCommon]:广告已手动关闭。");
    // The ad manager is created even with the kit off. No tool, HTTP client or configuration
    // follows, and the accessors answer with their defaults.
    createAdManager();
    return;
  }
  startTime = ConvertDateTimeToLong();
  // A further component stops here while the first is still held. It gets no HTTP client, which is
  // why update and onDestroy test http_.
  if (instance) return;
  showLog(fmt::format("星禾广告组件， 版本：{} init", version));
  instance = this;
  // Must be filled before the local configuration is loaded, since loadLocalConfig and
  // init_local_config write through it.
  config = QxCommonConfig{};
  QxAESUtils::MarkSecrets(engine::settings());
  startHttp();
  gameLinks().reportLevel = reportLevel;
  nativeBridge().setReceiver(QxConstant::CallbackObject, forwardNativeCallBack);

  if (!init_local_config(loadLocalConfig())) {
    // On this path qxTool stays unset, so callbacks registered later are dropped with a warning
    // and exitGame does nothing.
    createAdManager();
    showLog("本地配置验证失败，请先检查本地配置！", QxLogType::Error);
    return;
  }
  showLog("本地配置文件：" + configJsonData.dump());
  createAdManager();
  chooseTool();
  // Comes after chooseTool because a callback registered without a tool is dropped. Being queued
  // before init, it is run by the signal itself, on Android within the init call below.
  registerServerInitEvent([] {
    // Read inside the callback and not during awake, because the server's values may have taken
    // the place of the local section by then.
    show_log_to_console = getConfigBooleanValue("show_log_to_console", false);
    showLog("组件配置初始化完成，执行广告配置初始化！");
    if (adManagerLinks().initAdConfig) adManagerLinks().initAdConfig();
  });
  qxTool->init(configJsonData);
  world().DontDestroyOnLoad(&gameObject());
}

void QxUtils::update() {
  if (http_) http_->step();
}

void QxUtils::onDestroy() {
  // A report sent just before the game closes should still reach the server; what it answers
  // no longer matters, and the world is going.
  closing_ = true;
  // Blocks the closing game, so it is entered only with requests out and is given a limit of one
  // second. closing_ is set first so that code running during the wait can see it.
  if (http_ && http_->pending() > 0) http_->waitAll(kCloseWaitSeconds);
}

void QxUtils::startHttp() {
  http_ = std::make_unique<engine::HttpClient>();
  http_->setDefaultTimeout(engine::settings().getFloat(kHttpTimeoutSetting, kDefaultHttpTimeout));
}

std::optional<Json> QxUtils::loadLocalConfig() {
  if (PlatUtils::isAndroid) {
    const auto text = CallStaticString("getLocalConfig");
    showLog("获取到原生端服务器配置:" + text.value_or(""));
    if (!text || text->empty()) return std::nullopt;
    // With exceptions turned off, malformed text gives a discarded value. That is not an object,
    // so the next test refuses it together with arrays and plain values.
    Json parsed = Json::parse(*text, nullptr, false);
    if (parsed.is_object()) return parsed;
    showLog("原生端服务器配置不是 JSON 对象，忽略", QxLogType::Error);
    return std::nullopt;
  }
  const auto text = engine::resources().text(kConfigResource);
  const Json root = text ? Json::parse(*text, nullptr, false) : Json();
  const auto other = root.is_object() ? root.find("other") : root.end();
  // The order of the tests matters: each one guards the next, and operator[] on a const Json needs
  // a key that exists.
  const bool hasAppId = root.is_object() && other != root.end() && other->is_object() &&
                        other->contains("vj_app_id") && (*other)["vj_app_id"].is_string();
  if (!hasAppId) {
    showLog("vj_app_id 未配置！组件不执行初始化！", QxLogType::Error);
    return std::nullopt;
  }
  // The id goes into config only; configJsonData gets just the section returned below, so the
  // accessors do not find the id under "other".
  config->otherConfig.vj_app_id = (*other)["vj_app_id"].get<std::string>();
  // The mini-game sections are for targets this product does not have.
  const auto section = root.find("test");
  if (section == root.end()) return std::nullopt;
  return *section;
}

bool QxUtils::init_local_config(const std::optional<Json>& local) {
  // The section can exist and still be a JSON null, so an engaged optional alone is not enough.
  if (!local || local->is_null()) {
    showLog("本地配置为空，验证失败！", QxLogType::Error);
    return false;
  }
  if (PlatUtils::isAndroid && local->is_object()) {
    QxNativeAndroidConfig& android = config->androidConfig;
    const std::pair<const char*, std::string*> members[] = {
        {"app_id", &android.appId}, {"version", &android.version}, {"channel", &android.channel}};
    // Only string members are copied; a missing or differently typed one keeps the value config
    // already had.
    for (const auto& [name, field] : members)
      if (local->contains(name) && (*local)[name].is_string()) *field = (*local)[name];
    if (local->contains("channel")) PlatUtils::native_channel = android.channel;
  }
  // Replaces the whole configuration. A section that is not an object is accepted as well, and the
  // accessors then treat every key as absent.
  configJsonData = *local;
  return true;
}

void QxUtils::chooseTool() {
  if (PlatUtils::isAndroid) {
    qxTool = std::make_unique<QxToolNativeAndroid>();
    showLog("当前平台为：Android");
  } else {
    qxTool = std::make_unique<QxToolDebug>();
    showLog("当前平台为：编辑器");
  }
}

int32_t QxUtils::getConfigIntValue(std::string_view key, int32_t def) {
  return typedValue<int32_t>(key, def, parseInt);
}

float QxUtils::getConfigFloatValue(std::string_view key, float def) {
  return typedValue<float>(key, def, parseFloat);
}

bool QxUtils::getConfigBooleanValue(std::string_view key, bool def) {
  return typedValue<bool>(key, def, parseBool);
}

// Text needs no parser, so this does not go through typedValue. A value that is not a string comes
// back in its JSON form, for example true or [1,2].
std::string QxUtils::getConfigStrValue(std::string_view key, std::string_view def) {
  if (!openAd) return std::string(def);
  const auto text = presentText(key);
  if (!text) {
    showLog(fmt::format("服务器不包含字段: {}，返回本地默认值: {}", key, def));
    return std::string(def);
  }
  showLog(fmt::format("服务器包含字段: {}，返回值: {}", key, *text));
  return *text;
}

nlohmann::ordered_json QxUtils::getConfigJsonArryValue(std::string_view key) {
  if (!openAd) return Json();
  const Json& config = configJsonData;
  // The end iterator stands for both a missing key and a configuration that is not an object, so
  // one test covers the two.
  const auto it = config.is_object() ? config.find(key) : config.end();
  if (it == config.end()) {
    showLog(fmt::format("配置中没有{}参数！", key));
    return Json();
  }
  // A server may send the array as JSON text.
  Json value = it->is_string() ? Json::parse(it->get<std::string>(), nullptr, false) : *it;
  // Only the string branch can give a discarded value, so reading the entry as a string for the
  // log is sound. Whether the result really is an array is left to the caller to check.
  if (value.is_discarded()) {
    showLog(fmt::format("配置参数 {} 不是 JSON: {}", key, it->get<std::string>()),
            QxLogType::Error);
    return Json();
  }
  showLog(fmt::format("服务器包含字段: {}，返回值: {}", key, value.dump()));
  return value;
}

bool QxUtils::checkConfigHashKey(std::string_view key) {
  return openAd && configJsonData.is_object() && configJsonData.contains(key);
}

void QxUtils::registerServerInitEvent(std::function<void()> callback) {
  // With the kit off awake returns before any signal could be sent, so the callback runs now
  // instead of waiting.
  if (!openAd) return callback();
  if (!qxTool) {
    showLog("组件未完成基础初始化，不执行回调监听", QxLogType::Warn);
    return;
  }
  // Once the signal has been sent nothing empties the queue by itself, so a late callback runs
  // before this call returns.
  if (commonIsInit) return callback();
  serverInitEvents.push_back(std::move(callback));
}

void QxUtils::emitServerInit() {
  showLog("组件初始化成功！");
  // Set before the callbacks run, so that one which registers another has it run at once and not
  // left in the queue.
  commonIsInit = true;
  // Taking the queue out first keeps the loop valid if a callback touches serverInitEvents, and a
  // second signal does not run the same callbacks again.
  auto waiting = std::exchange(serverInitEvents, {});
  for (auto& callback : waiting) callback();
}

bool QxUtils::checkCommonIsInit() {
  if (!commonIsInit) showLog("组件未初始化成功！", QxLogType::Warn);
  return commonIsInit;
}

void QxUtils::showLog(std::string_view message, QxLogType type) {
  if (!openAd) return;
  const std::string line = fmt::format("[QxCommon]:{}", message);
  // Errors pass whatever the debug flags say; only the master switch silences them. The line goes
  // in as an argument, so braces in a message, as in dumped JSON, are not read as format fields.
  if (type == QxLogType::Error) return engine::logError("{}", line);
  if (!PlatUtils::isDebug && !directShowLog) return;
  if (type == QxLogType::Warn)
    engine::logWarn("{}", line);
  else
    engine::logInfo("{}", line);
}

int64_t QxUtils::ConvertDateTimeToLong() {
  // Milliseconds, rounded down: a clock reading of 12.3456 seconds gives 12345.
  return static_cast<int64_t>(std::floor(engine::clock().unixTime() * 1000.0));
}

std::string QxUtils::agenerteUUID() {
  // Not the game's seeded source: two installations must not share an identifier.
  std::random_device device;
  std::string id;
  // Four 32-bit draws give 32 hex digits without dashes. The padding keeps the length fixed: a
  // draw of 255 becomes 000000ff.
  for (int i = 0; i < 4; ++i) id += fmt::format("{:08x}", device());
  return id;
}

void QxUtils::rewardVideoAdCallBack(std::string_view result) {
  if (adManagerLinks().rewardVideoAdCallBack) return adManagerLinks().rewardVideoAdCallBack(result);
  showLog("rewardVideoAdCallBack: 没有广告管理器接收激励视频结果", QxLogType::Warn);
}

}  // namespace game

namespace game {
namespace {

constexpr float kToastHeight = 80.0f;
constexpr float kToastTextHeight = 60.0f;
constexpr float kToastFontSize = 45.0f;
constexpr float kToastLandscapeWidth = 0.7f;  // of the screen width

engine::RectTransform* addRect(engine::GameObject& object, engine::GameObject& parent) {
  object.transform().SetParent(&parent.transform(), false);
  return object.AddComponent<engine::RectTransform>();
}

}  // namespace

engine::GameObject* QxUtils::showMsg(std::string_view text) {
  engine::World* world = engine::World::current();
  engine::GameObject* canvas = world ? world->Find("Canvas") : nullptr;
  if (!canvas) {
    engine::logWarn("toast: no \"Canvas\" in the scene for \"{}\"", text);
    return nullptr;
  }
  const bool landscape = engine::Screen::width > engine::Screen::height;
  // In landscape the margin is (1 - 0.7) / 2 = 0.15, so the bar spans 0.15 to 0.85 of the canvas;
  // in portrait it is 0 and the bar takes the full width.
  const float margin = landscape ? (1.0f - kToastLandscapeWidth) / 2.0f : 0.0f;
  engine::GameObject* bar = world->CreateGameObject("QxToast");
  engine::RectTransform* rect = addRect(*bar, *canvas);
  rect->anchorMin = {margin, 0.5f};
  rect->anchorMax = {1.0f - margin, 0.5f};
  // The x anchors lie apart, so 0 adds nothing to the anchored width; the y anchors coincide, so y
  // is the height itself.
  rect->sizeDelta = {0.0f, kToastHeight};
  bar->AddComponent<engine::UiImage>()->color = {0.0f, 0.0f, 0.0f, 1.0f};

  engine::GameObject* label = world->CreateGameObject("Text");
  engine::RectTransform* labelRect = addRect(*label, *bar);
  labelRect->anchorMin = {0.0f, 0.5f};
  labelRect->anchorMax = {1.0f, 0.5f};
  labelRect->sizeDelta = {0.0f, kToastTextHeight};
  auto* message = label->AddComponent<engine::Text>();
  message->text = std::string(text);
  message->fontSize = kToastFontSize;
  message->color = glm::vec4(1.0f);
  message->alignment = engine::TextAnchor::MiddleCenter;
  message->raycastTarget = false;
  // The label hangs under the bar, so one delayed destroy is enough for both. The returned pointer
  // must not be used after that delay.
  world->Destroy(bar, kToastSeconds);
  return bar;
}

void QxUtils::showQxRealNameAuthPanel() {
  if (PlatUtils::isAndroid) {
    // A missing or unreadable key gives 0 and the panel is requested; only a negative value turns
    // it off.
    if (getConfigIntValue("qx_game_real_name", 0) < 0)
      showLog("服务器配置不显示实名弹窗！");
    else if (qxTool)
      qxTool->showQxRealNameAuthPanel();
  }
  showLog("当前平台不显示实名弹窗！");
}

void QxUtils::exitGame() {
  if (qxTool) qxTool->exitGame();
}

}  // namespace game
