/*
 * Looks up a table cloth and hands its picture to the caller's material setter.
 */
#include "game/paint/TableClothController.h"

#include "engine/platform/Log.h"

namespace game {

void TableClothController::Apply(const FashionMap& tableCloths, int tableClothId,
                                 const SetBaseMap& setBaseMap) {
  const FashionRef* cloth = tableCloths.find(tableClothId);
  // A missing key and an empty entry both leave the material untouched.
  if (!cloth || !*cloth) {
    engine::logWarn("table cloth {} is not in the catalogue; the cloth keeps its look",
                    tableClothId);
    return;
  }
  if (setBaseMap) setBaseMap((*cloth)->BackSprite);
}

}  // namespace game
