/*
 * Provides the single shared pools object, created on first use.
 */
#include "game/content/CatalogRewardPools.h"

namespace game {

CatalogRewardPools& catalogRewardPools() {
  static CatalogRewardPools pools;
  return pools;
}

}  // namespace game
