#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/content/CatalogMap.h"
#include "game/content/GameModel.h"

namespace game {

// The ids of still-locked items that rewards draw from, filled by the catalogs when they read
// their categories, in catalog order. The reward controller owns the drawing; the pools live here
// so that the catalogs can fill them before it exists.
struct CatalogRewardPools {
  std::vector<int32_t> SprayLockList, MarkLockList, PropyleneLockList, WaterLockList,
      SyringeLockList, StickerLockList, Sticker3DLockList, PendantLockList;
  CatalogMap<std::shared_ptr<GameModel>> PhoneLockDictionary, FlatLockDictionary,
      HandleLockDictionary, PopBubblesLockDictionary, HandleCoreLockDictionary;
};

CatalogRewardPools& catalogRewardPools();

}  // namespace game
