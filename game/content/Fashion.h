#pragma once

#include <cstdint>
#include <memory>

#include "engine/image/Image.h"
#include "engine/image/Sprite.h"

namespace game {

// One shop decoration: a table cloth, a dryer or a pen.
struct Fashion {
  Fashion() = default;
  Fashion(int32_t id, int32_t oneselfId, int32_t typeId, int32_t isUnseal, int32_t price,
          int32_t level, engine::Sprite uiSprite, std::shared_ptr<const engine::Image> backSprite)
      : Id(id),
        OneselfId(oneselfId),
        TypeId(typeId),
        IsUnseal(isUnseal),
        Price(price),
        Level(level),
        UISprite(uiSprite),
        BackSprite(std::move(backSprite)) {}

  int32_t Id = 0;
  int32_t OneselfId = 0;  // position within its kind; what the player's choice stores
  int32_t TypeId = 0;
  int32_t IsUnseal = 0;
  int32_t Price = 0;
  int32_t Level = 0;
  engine::Sprite UISprite;
  std::shared_ptr<const engine::Image> BackSprite;  // table cloths only
};

}  // namespace game
