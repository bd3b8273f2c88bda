/*
 * Holds the fixed words a level report uses for its status.
 */
#pragma once

namespace game {

// Level-report status words.
struct LevelStatus {
  static constexpr const char* GameStart = "start";
  static constexpr const char* GameWin = "complete";
  static constexpr const char* GameFail = "fail";
  static constexpr const char* GameSkip = "skip";
};

}  // namespace game
