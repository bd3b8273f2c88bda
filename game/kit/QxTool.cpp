/*
 * Turns kit requests into a log line and, for the Android tool, a call into native code. The
 * shared base class hands a constant action to one helper, with the flag its subclass gave the
 * constructor. The subclasses differ mainly in how init reaches the server-init signal: the
 * Android one sends it at once, the debug one when the analytics login answers.
 */
#include "game/kit/QxTool.h"

#include <exception>

#include "engine/scene/World.h"
#include "game/kit/NativeBridge.h"
#include "game/kit/QxGameAnalytics.h"
#include "game/kit/QxUtils.h"

namespace game {
namespace {

// One request of the platform tool: what it logs, and the native method Android calls for it.
struct ToolAction {
  const char* log;
  const char* method;
  NativeArgs args;
};

const ToolAction kMoreGame{"点击了更多游戏挂件", "showNativeMoreGame", {}};
const ToolAction kPrivacy{"点击了隐私协议挂件", "showPrivacyAgreement", {}};
const ToolAction kExit{"调用退出游戏功能", "gameExit", {}};
const ToolAction kShortVibration{"调用了短震动", "vibrateShort", {}};
const ToolAction kLongVibration{"调用了长震动", "vibrateLong", {}};
const ToolAction kRealName{"调用原生实名制认证弹窗", "showRealNameAuthPanel", {std::string()}};

// Any value other than Short, even an unknown number cast to the enum, gives the long vibration.
const ToolAction& vibration(VibrateType type) {
  return type == VibrateType::Short ? kShortVibration : kLongVibration;
}

// The native call does not hang on the log: with the kit off showLog prints nothing, yet the call
// is still made.
void run(const ToolAction& action, bool native) {
  QxUtils::showLog(action.log);
  if (native) CallStatic(action.method, action.args);
}

}  // namespace

void QxToolForwarding::jumpMoreGame() {
  run(kMoreGame, native_);
}
void QxToolForwarding::jumpPravicy() {
  run(kPrivacy, native_);
}
void QxToolForwarding::exitGame() {
  run(kExit, native_);
}
void QxToolForwarding::vibrate(VibrateType type) {
  run(vibration(type), native_);
}
void QxToolForwarding::showQxRealNameAuthPanel() {
  run(kRealName, native_);
}

void QxToolNativeAndroid::init(const nlohmann::ordered_json&) {
  // The native side has done the server work before the game started.
  try {
    // The waiting callbacks run inside this call, so a standard exception from one of them ends in
    // the catch below and does not leave init.
    QxUtils::emitServerInit();
  } catch (const std::exception& e) {
    QxUtils::showLog(std::string("erro 初始化安卓端工具类异常！ #msg=") + e.what(),
                     QxLogType::Error);
  }
}
void QxToolNativeAndroid::getDeviceInfo(nlohmann::ordered_json&, const DeviceInfoDone& done) {
  done(true, "");
}

void QxToolDebug::init(const nlohmann::ordered_json&) {
  QxGameAnalytics::login([](bool ok, const std::string&) {
    if (ok)
      QxUtils::showLog("测试模式拉取配置成功");
    else
      QxUtils::showLog("测试模式拉取配置失败", QxLogType::Error);
    // Sent after a failed login too, so that waiting callbacks still run, with the configuration
    // as it then stands.
    QxUtils::emitServerInit();
  });
}
void QxToolDebug::exitGame() {
  QxToolForwarding::exitGame();
  if (engine::World* world = engine::World::current()) world->requestQuit();
}
void QxToolDebug::getDeviceInfo(nlohmann::ordered_json&, const DeviceInfoDone& done) {
  done(true, "微信获取设备信息完成");
}

}  // namespace game
