/*
 * Turns an event value into its name through a table whose positions mirror the enumeration's
 * order.
 */
#include "game/core/EventType.h"

#include <array>
#include <string_view>

namespace game {
namespace {

// Too many names fail to compile, but too few leave empty names at the end and a swapped pair goes
// unnoticed, so change this list together with the enumeration.
constexpr std::array<std::string_view, kEventTypeCount> kNames = {
    "SprayShow",
    "SprayHid",
    "SwitchSyringe",
    "WaterColorPenClick",
    "CleanCompleted",
    "TemplateOut",
    "PaintingEnd",
    "SelectColor",
    "SelectPendant",
    "SelectSticker",
    "SelectHandleCore",
    "SelectSticker3D",
    "SelectMarkPen",
    "SelectPhone",
    "SelectFlat",
    "SelectHandle",
    "SelectPopBubbles",
    "ChangeSelectOff",
    "ChangeSelectID",
    "SelectItemUI",
    "UnLockAll",
    "GameStart",
    "CustomerLeaves",
    "VIPSkip",
    "ShowRoleModel",
    "JumpStop",
    "Wobble",
    "ClearMark",
    "AdvertisingInit",
    "AdvertisingHide",
    "AdvertisingGlueOnclick",
    "AdvertisingDryerOnclick",
    "BackStarShow",
    "BackStarHide",
    "GameOverRole",
    "AllExpressionHide",
    "CoinShow",
    "BrushSizeSlider",
    "SwitchReward",
    "HoldingPhone",
    "CreateCaseEffect",
    "DestroyCaseEffect",
    "ShowPhotoDetail",
    "DeleteNew",
};

}  // namespace

// The unsigned conversion makes a negative value a huge index, so one bounds check covers both
// ends: -1 returns "-1" and 44 returns "44".
std::string EventTypeName(EventType type) {
  const auto index = static_cast<std::size_t>(type);
  if (index < kNames.size()) return std::string(kNames[index]);
  return std::to_string(static_cast<int>(type));
}

}  // namespace game
