#pragma once

#include <string>

namespace game {

// Which branch of the kit runs. The desktop build takes the branch for other platforms; tests
// switch to the editor or Android branches. The mini-game targets do not exist in this product.
struct PlatUtils {
  static inline bool isAndroid = false;
  static inline bool isDebug = false;  // the desktop editor
  static constexpr bool isWechat = false;
  static constexpr bool isOppoKyx = false;
  static inline std::string native_channel;
};

}  // namespace game
