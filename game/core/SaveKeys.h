#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "game/core/GameEnum.h"

namespace game {

// A saved key with the default its readers pass. The names are the saved progress's identity:
// renaming one loses every player's value under it.
struct IntKey {
  std::string_view name;
  int32_t def;
};
struct FloatKey {
  std::string_view name;
  float def;
};
struct TextKey {
  std::string_view name;
  std::string_view def;
};
// A saved list; the default is the JSON text readers pass ("" reads as an empty list).
struct ListKey {
  std::string_view name;
  std::string_view def;  // JSON text
};

namespace SaveKeys {

inline constexpr IntKey LevelIndex{"LevelIndex", 1};
inline constexpr IntKey ReportedLevelIndex{"ReportedLevelIndex", 1};
inline constexpr IntKey DayCount{"DayCount", 0};
inline constexpr IntKey CurDayClientCount{"CurDayClientCount", 0};
inline constexpr IntKey PreDayClientCount{"PreDayClientCount", 0};
inline constexpr IntKey QueueFirst{"QueueFirst", 0};
inline constexpr IntKey IsFinishAuction{"IsFinishAuction", 0};
// The level whose settlement was paid; its customer leaves when the shop next opens.
inline constexpr IntKey SettledLevel{"SettledLevel", 0};
inline constexpr IntKey GameFirst{"GameFirst", 0};
inline constexpr IntKey photoIndex{"photoIndex", 1};
inline constexpr IntKey RewardHammer{"RewardHammer", 0};
inline constexpr IntKey GoldCoinCount{"GoldCoinCount", 0};
inline constexpr IntKey TableClothId{"TableClothId", 0};
inline constexpr IntKey DryerId{"DryerId", 0};
inline constexpr IntKey PenId{"PenId", 0};
inline constexpr IntKey SignDay{"SignDay", 0};
inline constexpr IntKey weekNumber{"weekNumber", 0};
inline constexpr IntKey sevenColorId{"sevenColorId", -1};
inline constexpr IntKey curSignSprayColor{"curSignSprayColor", -1};
inline constexpr IntKey music{"music", 1};
inline constexpr IntKey sound{"sound", 1};
inline constexpr IntKey vibrate{"vibrate", 1};
inline constexpr IntKey st_key_uid{"st_key_uid", -1};
inline constexpr IntKey st_key_privacy_panel{"st_key_privacy_panel", -1};

// Prefix of the per-colour "used once" flags; see IsOnePlayerKey.
inline constexpr IntKey IsOnePlayer{"IsOnePlayer", 0};
// Default of the first-play counters; see FirstPlayKey.
inline constexpr int32_t FirstPlayDefault = 0;

inline constexpr FloatKey CurSliderValue{"CurSliderValue", 0.0f};
inline constexpr FloatKey BrushSizeSlider{"BrushSizeSlider", 0.5f};

inline constexpr TextKey IsSignDay{"IsSignDay", "0"};
inline constexpr TextKey SignStatus{"SignStatus", ""};
inline constexpr TextKey st_key_uuid{"st_key_uuid", ""};

inline constexpr ListKey UnLockSprayColorList{"UnLockSprayColorList", ""};
inline constexpr ListKey UnLockMarkColorList{"UnLockMarkColorList", ""};
inline constexpr ListKey UnLockPropyleneColorList{"UnLockPropyleneColorList", ""};
inline constexpr ListKey UnLockWaterColorList{"UnLockWaterColorList", ""};
inline constexpr ListKey UnLockSyringeColorList{"UnLockSyringeColorList", ""};
inline constexpr ListKey UnLockStickerList{"UnLockStickerList", ""};
inline constexpr ListKey UnLockSticker3DList{"UnLockSticker3DList", ""};
inline constexpr ListKey UnLockPendantList{"UnLockPendantList", ""};
inline constexpr ListKey UnLockTableClothList{"UnLockTableClothList", ""};
inline constexpr ListKey UnLockDyerList{"UnLockDyerList", ""};
inline constexpr ListKey UnLockPenList{"UnLockPenList", ""};
inline constexpr ListKey UnLockPhoneModelList{"UnLockPhoneModelList", R"({"list":[0,1,2,3,4]})"};
inline constexpr ListKey UnLockFlatModelList{"UnLockFlatModelList", R"({"list":[0]})"};
inline constexpr ListKey UnLockHandleModelList{"UnLockHandleModelList", R"({"list":[0,1,2,3,4]})"};
inline constexpr ListKey UnLockPopBubblesModelList{"UnLockPopBubblesModelList",
                                                   R"({"list":[0,1,2,3,4]})"};
inline constexpr ListKey UnLockHandleCoreList{"UnLockHandleCoreList", R"({"list":[0,1,2,3,4]})"};
inline constexpr ListKey GameModelock{"GameModelock", R"({"list":[3,4,5]})"};
inline constexpr ListKey oldValueList{"oldValueList", R"({"list":[-1,-1,-1]})"};

// "IsOnePlayer" followed by the decimal colour id: IsOnePlayer10.
std::string IsOnePlayerKey(int32_t colorId);
// The craft mode's enumeration name followed by the decimal model kind: SprayColorDesign0. A value
// outside the enumeration is spelled as its number, as the enumeration's own text would be.
std::string FirstPlayKey(GameEnum mode, int32_t modelKind);

}  // namespace SaveKeys
}  // namespace game
