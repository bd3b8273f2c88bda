#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "game/kit/AdEventParameter.h"
#include "game/kit/EventAdInfo.h"
#include "game/kit/VjAdType.h"

namespace game {

// The game's reports to the publisher. On Android they go to the native side. Elsewhere the kit
// logs in to the analytics server at the address of the setting "kit.analytics_url" and posts
// each report as the form field "data" holding a JSON object; without an address the kit runs
// offline: nothing is sent and nothing waits. Ad events are queued and sent in batches every
// 10 seconds once the login succeeded; a batch the server does not accept stays queued. A
// failed login is tried again later, waiting longer each time, so the queue is sent once the
// server answers.
class QxGameAnalytics {
 public:
  static constexpr const char* kUrlSetting = "kit.analytics_url";
  static constexpr const char* kLoginPath = "as/login/v2";
  static constexpr const char* kEventPath = "ae/event";
  static constexpr const char* kAdPath = "ae/ad";
  static constexpr const char* kLevelPath = "ae/glevel";
  static constexpr float kQueuePeriod = 10.0f;
  static constexpr float kLongestLoginWait = 300.0f;

  static inline std::vector<EventAdInfo> eventAdList;
  static inline bool isProcessQueue = false;
  static inline int32_t cur_level = 0;
  static void Reset();

  // ok is true only when the server answered with code 0 (or nothing had to be asked).
  using LoginDone = std::function<void(bool ok, const std::string& text)>;
  static void login(LoginDone done);

  static void GameStart(int32_t level, std::string_view gameName = {});
  static void GameWin(int32_t level, std::string_view gameName = {});
  static void GameFail(int32_t level, std::string_view gameName = {});
  static void EventWithName(std::string_view name);
  static void EventWithNameAndstringValue(std::string_view name, std::string_view value);
  static void EventWithNameAndIntValue(std::string_view name, float value);
  static void EventWithNameAndJsonValue(std::string_view name, const nlohmann::ordered_json& value);
  static void EventAd(VjAdType adType, VjAdStatus adStatus);
  static void EventAdWithObj(VjAdType adType, VjAdStatus adStatus, AdEventParameter parameter);

  static bool checkSwitch();
  static nlohmann::ordered_json getStaticParame();
  // The queue task of the 10-second timer.
  static void processQueue();
};

}  // namespace game
