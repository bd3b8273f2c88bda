#pragma once

#include <cstdint>

#include "engine/image/Sprite.h"

namespace game {

// One blank model or handle core of the model catalog.
struct GameModel {
  GameModel() = default;
  GameModel(int32_t id, int32_t type, engine::Sprite uiTexture, int32_t isUnLock)
      : GModelId(id), GModelType(type), GModelUITexture(uiTexture), IsUnLock(isUnLock) {}

  int32_t GModelId = 0;  // key of the model; for a handle core, its group number
  int32_t GModelType = 0;
  engine::Sprite GModelUITexture;
  int32_t IsUnLock = 0;
};

}  // namespace game
