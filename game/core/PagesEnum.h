#pragma once

#include <optional>
#include <string_view>

namespace game {

// The full-screen pages. A page's name is also its template's name under "prefabs/UI/Page/" and
// the tag its root object carries.
enum class PagesEnum {
  HomePageCanvas = 0,
  SetUpCanvas = 1,
  SelectCanvas = 2,
  ChangeCanvas = 3,
  PhotoCanvas = 4,
  NewPhotoCanvas = 5,
  PhotoDetailCanvas = 6,
  RewardCanvas = 7,
  SettlementCanvas = 8,
  SignCanvas = 9,
  TreasureCanvas = 10,
  VideoFailCanvas = 11,
  OrderCanvas = 12,
  Canvas1 = 13,
  Canvas2 = 14,
};

inline constexpr int kPageCount = 15;

std::string_view PagesEnumName(PagesEnum page);
// The page of a value 0..14; nothing for other values.
std::optional<PagesEnum> PagesEnumFromInt(int value);

}  // namespace game
