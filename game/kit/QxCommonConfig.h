#pragma once

#include <string>

namespace game {

struct QxNativeAndroidConfig {
  std::string appId;
  std::string version = "1.0.0";
  std::string channel = "1.0.0";
};

struct QxOtherConfig {
  std::string vj_app_id;
};

// The kit's validated local configuration.
struct QxCommonConfig {
  QxNativeAndroidConfig androidConfig;
  QxOtherConfig otherConfig;
};

}  // namespace game
