#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <glm/vec4.hpp>

#include "engine/image/Image.h"
#include "engine/image/Sprite.h"

namespace game {

// One item of the colour and decoration catalog. Records are shared between the catalog-wide map
// and the category maps, so an unlock through either is seen by both.
struct PaintColor {
  PaintColor() = default;
  PaintColor(int32_t colorId, int32_t colorType, glm::vec4 originColor, glm::vec4 targetColor,
             engine::Sprite uiTexture, std::shared_ptr<const engine::Image> materialTexture,
             std::string sticker, int32_t isUnLock)
      : ColorId(colorId),
        ColorType(colorType),
        OriginColor(originColor),
        TargetColor(targetColor),
        UITexture(uiTexture),
        MaterialTexture(std::move(materialTexture)),
        Sticker(std::move(sticker)),
        IsUnLock(isUnLock) {}

  // The unlock state to save: while the spray tool lends out a trial colour, its own state is the
  // one kept in IsTempUnLock.
  int32_t RealUnLock() const { return IsTempUnLock != -1 ? IsTempUnLock : IsUnLock; }

  int32_t ColorId = 0;
  int32_t ColorType = 0;
  glm::vec4 OriginColor{0, 0, 0, 1};
  glm::vec4 TargetColor{0, 0, 0, 1};
  engine::Sprite UITexture;
  std::shared_ptr<const engine::Image> MaterialTexture;
  std::string Sticker;  // template path; empty for colours
  int32_t IsUnLock = 0;
  int32_t IsTempUnLock = -1;
  int32_t specialId = -1;
};

}  // namespace game
