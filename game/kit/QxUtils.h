#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/HttpClient.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/kit/QxCommonConfig.h"
#include "game/kit/QxTool.h"

namespace game {

enum class QxLogType { Info = 0, Warn = 1, Error = 2 };

// The publishing kit's entry in scene 0. Creating it runs the kit's start-up: the built-in
// configuration "QxConfig/configs" (the native side's on Android), its checks, the platform
// tool, then the server-init signal (on the desktop after the analytics login). Other kit code
// asks it for configuration values by key, each with a local default. It owns the kit's HTTP
// client, stepped once per frame (setting "kit.http_timeout": seconds per request); when the kit
// goes, requests still out get a moment to arrive, their answers unheard.
class QxUtils : public engine::Component {
 public:
  static constexpr const char* version = "1.1.0";
  static constexpr double kDefaultHttpTimeout = 15.0;
  static constexpr double kCloseWaitSeconds = 1.0;

  // The kit's process state; Reset() gives a fresh process (tests).
  static inline bool openAd = true;  // master switch: off, every kit operation returns at once
  static inline bool directShowLog = true;
  static inline engine::Ref<QxUtils> instance;
  static inline std::unique_ptr<QxTool> qxTool;
  static inline nlohmann::ordered_json configJsonData;  // local section, then the server's
  static inline bool show_log_to_console = false;
  static inline int64_t startTime = 0;
  static inline bool commonIsInit = false;
  static inline std::optional<QxCommonConfig> config;
  static inline std::vector<std::function<void()>> serverInitEvents;
  static void Reset();

  void awake() override;
  void update() override;
  void onDestroy() override;
  engine::HttpClient* http() { return http_.get(); }
  bool closing() const { return closing_; }

  static int32_t getConfigIntValue(std::string_view key, int32_t def);
  static float getConfigFloatValue(std::string_view key, float def);
  static std::string getConfigStrValue(std::string_view key, std::string_view def);
  static bool getConfigBooleanValue(std::string_view key, bool def);
  static nlohmann::ordered_json getConfigJsonArryValue(std::string_view key);
  static bool checkConfigHashKey(std::string_view key);

  static void registerServerInitEvent(std::function<void()> callback);
  static void emitServerInit();
  static bool checkCommonIsInit();

  static void showLog(std::string_view message, QxLogType type = QxLogType::Info);
  static int64_t ConvertDateTimeToLong();
  static std::string agenerteUUID();

  // A black bar with a white message under the scene's "Canvas", removed after kToastSeconds;
  // nullptr when the scene has no "Canvas".
  static engine::GameObject* showMsg(std::string_view text);
  static constexpr float kToastSeconds = 3.0f;
  // Android asks the native side unless the configuration turns it off; other platforms log only.
  static void showQxRealNameAuthPanel();
  static void exitGame();

  // The native side's call-back after a rewarded video; handed to the ad manager.
  static void rewardVideoAdCallBack(std::string_view result);

 private:
  static std::optional<nlohmann::ordered_json> loadLocalConfig();
  static bool init_local_config(const std::optional<nlohmann::ordered_json>& local);
  static void chooseTool();
  void startHttp();

  std::unique_ptr<engine::HttpClient> http_;
  bool closing_ = false;
};

}  // namespace game
