#pragma once

#include <fmt/format.h>
#include <cstdint>
#include <string>

#include "game/core/GameEnum.h"

namespace game {

// The game's level play report, sent as a named event.
struct PlayMode {
  int32_t level = 0;
  int32_t mode = 0;
  int32_t playType = 0;  // a GameEnum value
  int32_t modelId = -1;
  int32_t isStart = 0;

  std::string EventName(int32_t reportedLevelIndex) const {
    // An undefined mode reads as its number, as the enumeration's own text would.
    const auto name = GameEnumName(playType);
    return fmt::format("report- {},curLevel-{}，type-{}，playmode-{}，modelI-{}，isStar-{}",
                       reportedLevelIndex, level, mode,
                       name ? std::string(*name) : std::to_string(playType), modelId, isStart);
  }
};

}  // namespace game
