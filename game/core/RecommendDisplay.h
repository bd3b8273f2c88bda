#pragma once

#include <cstdint>

#include "engine/image/Sprite.h"

namespace game {

// One recommended item as the panel shows it: its catalog id and its button picture.
struct RecommendDisplay {
  RecommendDisplay() = default;
  RecommendDisplay(int32_t id, engine::Sprite sprite) : recommendId(id), recommendSprite(sprite) {}

  int32_t recommendId = -1;
  engine::Sprite recommendSprite;
};

}  // namespace game
