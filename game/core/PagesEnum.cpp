/*
 * Converts pages to names and integers to pages. The name table is indexed by the enumeration
 * value, so its order must follow PagesEnum.
 */
#include "game/core/PagesEnum.h"

#include <array>

namespace game {
namespace {

constexpr std::array<std::string_view, kPageCount> kNames = {
    "HomePageCanvas", "SetUpCanvas",       "SelectCanvas", "ChangeCanvas",     "PhotoCanvas",
    "NewPhotoCanvas", "PhotoDetailCanvas", "RewardCanvas", "SettlementCanvas", "SignCanvas",
    "TreasureCanvas", "VideoFailCanvas",   "OrderCanvas",  "Canvas1",          "Canvas2",
};

}  // namespace

std::string_view PagesEnumName(PagesEnum page) {
  // A page cast from a number outside the table makes at throw std::out_of_range.
  return kNames.at(static_cast<size_t>(page));
}

std::optional<PagesEnum> PagesEnumFromInt(int value) {
  if (value < 0 || value >= kPageCount) return std::nullopt;
  return static_cast<PagesEnum>(value);
}

}  // namespace game
