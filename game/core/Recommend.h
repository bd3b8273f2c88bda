/*
 * Plain record that ties a level to the catalog ids recommended for its steps. A
 * default-constructed one has -1 in every field, so unset steps read as having no recommendation.
 */
#pragma once

#include <cstdint>

namespace game {

// One level's recommended catalog ids, one per step; -1 means none.
struct Recommend {
  Recommend() = default;
  // All thirteen parameters have the same type, so the compiler accepts swapped arguments; keep to
  // the order id, level, then the steps from model to pendant.
  Recommend(int32_t id, int32_t levelId, int32_t model, int32_t glue, int32_t spray, int32_t dryer,
            int32_t propylene, int32_t water, int32_t syringe, int32_t sticker, int32_t sticker3D,
            int32_t marker, int32_t pendant)
      : Id(id),
        recommendLevelId(levelId),
        recommendModel(model),
        recommendGlue(glue),
        recommendSpray(spray),
        recommendDryer(dryer),
        recommendPropylene(propylene),
        recommendWater(water),
        recommendSyringe(syringe),
        recommendSticker(sticker),
        recommendSticker3D(sticker3D),
        recommendMarker(marker),
        recommendPendant(pendant) {}

  int32_t Id = -1;
  int32_t recommendLevelId = -1;
  int32_t recommendModel = -1;
  int32_t recommendGlue = -1;
  int32_t recommendSpray = -1;
  int32_t recommendDryer = -1;
  int32_t recommendPropylene = -1;
  int32_t recommendWater = -1;
  int32_t recommendSyringe = -1;
  int32_t recommendSticker = -1;
  int32_t recommendSticker3D = -1;
  int32_t recommendMarker = -1;
  int32_t recommendPendant = -1;
  // The long constructor has no parameter for this field, so it stays -1 there until assigned.
  int32_t recommendPowder = -1;
};

}  // namespace game
