#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Singleton.h"
#include "game/content/CatalogMap.h"
#include "game/content/CatalogSource.h"
#include "game/content/Fashion.h"

namespace game {

using FashionRef = std::shared_ptr<Fashion>;
using FashionMap = CatalogMap<FashionRef>;

// The catalog of shop decorations: table cloths, then dryers, then pens, with ids running on
// across the three kinds, prices by position, and unlocks from the saved lists.
class FashionReadInfo : public engine::MonoSingletonDontDestroy<FashionReadInfo> {
 public:
  static constexpr int kKindCount = 3;  // ChangeEnum: table 0, dryer 1, pen 2

  FashionMap TableClothDictionary;
  int32_t curId = 0;
  FashionMap DryerDictionary, PenDictionary;
  std::vector<int32_t> TableList;
  std::string UnLockTableCloth = "UnLockTableClothList";
  std::vector<int32_t> DryerList;
  std::string UnLockDyer = "UnLockDyerList";
  std::vector<int32_t> PenList;
  std::string UnLockPen = "UnLockPenList";
  FashionMap TableClothLockDictionary, DryerLockDictionary, PenLockDictionary;
  std::vector<CatalogImage> TableClothBackTextures;

  // Content settings of the price rule: every PriceGroup positions the level rises by one, and the
  // price is PriceBase + PriceStep * level, over PriceLevels levels that then start again.
  int32_t PriceBase = 500, PriceStep = 500, PriceLevels = 4, PriceGroup = 3;

  void start() override;
  // Reads table cloths, dryers and pens in that order.
  void ReadAll();

  // A bought decoration: unlocked, added to its kind's saved list (once) and off the locked map.
  void Unseal(int32_t id);

 private:
  struct Kind;
  static const std::array<Kind, kKindCount>& kinds();
  void read(const Kind& k);
};

}  // namespace game
