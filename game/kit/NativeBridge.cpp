/*
 * Routes calls to the publisher's native class through one replaceable bridge and carries its
 * call-backs to receivers registered by object name. The kit calls CallStatic or CallStaticString,
 * which hand the method name to the installed bridge and turn a missing method or an exception
 * into a log line and an empty result. Call-backs travel the other way through deliver(). The
 * bridge is a process-wide object, created as the desktop one on first use.
 */
#include "game/kit/NativeBridge.h"

#include <algorithm>
#include <exception>
#include <iterator>

#include "engine/platform/Log.h"
#include "game/kit/QxConstant.h"
#include "game/kit/QxUtils.h"

namespace game {
namespace {

// What the kit calls on the publisher's class.
constexpr std::string_view kPublisherMethods[] = {"getLocalConfig",
                                                  "eventLevel",
                                                  "eventWithName",
                                                  "eventWithNameAndstringValue",
                                                  "eventWithNameAndIntValue",
                                                  "eventWithNameAndJsonValue",
                                                  "showBanner",
                                                  "hideBanner",
                                                  "showInterstitial",
                                                  "showFullScreenVideo",
                                                  "showVideo",
                                                  "showNativeIcon",
                                                  "hideNativeIcon",
                                                  "showNativeMoreGame",
                                                  "showPrivacyAgreement",
                                                  "vibrateShort",
                                                  "vibrateLong",
                                                  "gameExit",
                                                  "showRealNameAuthPanel"};

// Code 0 differs from the 1 that QxAdManager::rewardVideoAdCallBack takes as success, so this
// answer leads to onFail with this message.
constexpr const char* kNoVideo = R"({"code":0,"msg":"no rewarded video on this build"})";

std::unique_ptr<NativeBridge>& processBridge() {
  static std::unique_ptr<NativeBridge> bridge = std::make_unique<DesktopNativeBridge>();
  return bridge;
}

}  // namespace

// A second receiver for the same object replaces the first; registering an empty one makes
// deliver() return false for it.
void NativeBridge::setReceiver(std::string object, Receiver receiver) {
  receivers_[std::move(object)] = std::move(receiver);
}

// Runs the receiver before returning, on the caller's thread. The map's std::less<> lets the
// string_view be looked up without building a string.
bool NativeBridge::deliver(std::string_view object, std::string_view method,
                           std::string_view text) {
  auto it = receivers_.find(object);
  if (it == receivers_.end() || !it->second) return false;
  it->second(method, text);
  return true;
}

std::optional<std::string> DesktopNativeBridge::callStatic(std::string_view className,
                                                           std::string_view method,
                                                           const NativeArgs&) {
  const bool known = className == QxConstant::JniClassName &&
                     std::ranges::find(kPublisherMethods, method) != std::end(kPublisherMethods);
  if (!known) return std::nullopt;
  // The ad manager waits for this answer; without one the player would wait for ever.
  if (method == "showVideo") deliver(QxConstant::CallbackObject, "rewardVideoAdCallBack", kNoVideo);
  // An empty string means the call was accepted but has no text; nullopt is kept for an unknown
  // class or method. For "showVideo" the call-back has already been delivered by now, so a
  // requester must store its callbacks before calling.
  return std::string();
}

NativeBridge& nativeBridge() {
  return *processBridge();
}

// Null brings the desktop bridge back. Receivers belong to the bridge they were set on, so they
// leave with the returned one and have to be registered again on the new one.
std::unique_ptr<NativeBridge> installNativeBridge(std::unique_ptr<NativeBridge> bridge) {
  if (!bridge) bridge = std::make_unique<DesktopNativeBridge>();
  std::swap(bridge, processBridge());
  return bridge;
}

std::optional<std::string> CallStaticString(std::string_view method, const NativeArgs& args) {
  try {
    if (auto result = nativeBridge().callStatic(QxConstant::JniClassName, method, args))
      return result;
    QxUtils::showLog(fmt::format("JNI Call Error #method={}", method), QxLogType::Error);
  } catch (const std::exception& e) {
    QxUtils::showLog(fmt::format("JNI Call Error #method={} #msg={}", method, e.what()),
                     QxLogType::Error);
  }
  return std::nullopt;
}

// Tests whether a result exists, not its text, so an empty answer still counts as a call that went
// through.
bool CallStatic(std::string_view method, const NativeArgs& args) {
  return CallStaticString(method, args).has_value();
}

}  // namespace game
