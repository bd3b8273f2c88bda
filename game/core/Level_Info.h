#pragma once

#include <cstdint>

namespace game {

// One customer order. Flags hold 0 or 1.
struct Level_Info {
  int32_t LevelId = 0;
  int32_t Mode = 0;  // model kind: 0 phone case, 1 flat case, 2 handle
  int32_t RoleId = 0;
  int32_t IsVIP = 0;
  int32_t IsAuction = 0;
  float SliderValue = 0.0f;
  int32_t IsHammer = 0;
  int32_t CleanIndex = 0;
  int32_t HaveModelIndex = -1;  // catalog key of the requested model; -1 when asked in words

  Level_Info() = default;
  Level_Info(int32_t levelId, int32_t mode, int32_t roleId, int32_t isVIP, int32_t isAuction,
             float sliderValue, int32_t isHammer, int32_t cleanIndex, int32_t haveModelIndex)
      : LevelId(levelId),
        Mode(mode),
        RoleId(roleId),
        IsVIP(isVIP),
        IsAuction(isAuction),
        SliderValue(sliderValue),
        IsHammer(isHammer),
        CleanIndex(cleanIndex),
        HaveModelIndex(haveModelIndex) {}

  friend bool operator==(const Level_Info&, const Level_Info&) = default;
};

// The day with its current order.
struct DayInfo {
  int32_t DayCount = 0;
  int32_t ClientCount = 0;
  Level_Info CurLevelInfos;
};

}  // namespace game
