/*
 * Gives each unnumbered tile its list position once at start; an empty slot still uses up its
 * number.
 */
#include "game/shop/ScrollViewCase.h"

#include "game/shop/GameTypeItem.h"

namespace game {

void ScrollViewCase::start() {
  for (size_t i = 0; i < gameTypeItems.size(); ++i)
    if (GameTypeItem* item = gameTypeItems[i].get();
        item && item->gameTypeIndex == GameTypeItem::kUnnumbered)
      item->gameTypeIndex = static_cast<int32_t>(i);
}

}  // namespace game
