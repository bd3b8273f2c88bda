#pragma once

#include <functional>
#include <memory>

#include "engine/image/Image.h"
#include "game/content/FashionReadInfo.h"

namespace game {

// The table cloth shows the one the player chose.
class TableClothController {
 public:
  using SetBaseMap = std::function<void(std::shared_ptr<const engine::Image>)>;  // "_BaseMap"

  // The cloth material's "_BaseMap" becomes the BackSprite of table cloth tableClothId.
  static void Apply(const FashionMap& tableCloths, int tableClothId, const SetBaseMap& setBaseMap);
};

}  // namespace game
