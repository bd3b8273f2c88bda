#pragma once

#include <cstdint>

#include "game/content/FashionReadInfo.h"

namespace game {

enum class ChangeEnum : int32_t { table = 0, dryer = 1, pen = 2 };

// The equipped position of a kind (TableClothId, DryerId or PenId of the game state).
int32_t& equippedPosition(ChangeEnum kind);
FashionMap& fashionMap(ChangeEnum kind);

}  // namespace game
