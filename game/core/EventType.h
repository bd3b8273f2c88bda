#pragma once

#include <cstddef>
#include <string>

namespace game {

// Every event of the event center. The values are fixed: names appear in its error messages and
// the order is the published numbering. Payloads are noted per event.
enum class EventType {
  SprayShow,                // none
  SprayHid,                 // none
  SwitchSyringe,            // 3D position of the liquid slot
  WaterColorPenClick,       // none
  CleanCompleted,           // none
  TemplateOut,              // none
  PaintingEnd,              // none
  SelectColor,              // int32 colour id
  SelectPendant,            // int32 pendant id
  SelectSticker,            // int32 sticker id
  SelectHandleCore,         // int32 handle core id
  SelectSticker3D,          // int32 3D sticker id
  SelectMarkPen,            // int32 marker colour id
  SelectPhone,              // int32 model id
  SelectFlat,               // int32 model id
  SelectHandle,             // int32 model id
  SelectPopBubbles,         // int32 model id
  ChangeSelectOff,          // none
  ChangeSelectID,           // int32 decoration id, ChangeEnum
  SelectItemUI,             // int32 item id
  UnLockAll,                // none
  GameStart,                // int32 customer id, -1 when the same order is resumed
  CustomerLeaves,           // none
  VIPSkip,                  // bool
  ShowRoleModel,            // none
  JumpStop,                 // none
  Wobble,                   // none
  ClearMark,                // none
  AdvertisingInit,          // none
  AdvertisingHide,          // none
  AdvertisingGlueOnclick,   // int32 glue tool id
  AdvertisingDryerOnclick,  // int32 dryer id
  BackStarShow,             // none
  BackStarHide,             // none
  GameOverRole,             // none
  AllExpressionHide,        // none
  CoinShow,                 // none
  BrushSizeSlider,          // float slider value
  SwitchReward,             // none
  HoldingPhone,             // int32 phone index
  CreateCaseEffect,         // colour (r, g, b, a)
  DestroyCaseEffect,        // none
  ShowPhotoDetail,          // picture
  DeleteNew,                // int32 colour id (10, 11 or 12)
};

inline constexpr std::size_t kEventTypeCount = 44;
static_assert(static_cast<std::size_t>(EventType::DeleteNew) + 1 == kEventTypeCount);

// The enumeration name ("SelectColor"); a value outside the enumeration gives its decimal number.
std::string EventTypeName(EventType type);

}  // namespace game
