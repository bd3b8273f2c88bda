/*
 * Picks one picture from a list when the component starts, wrapping the reported level number
 * round the list.
 */
#include "game/core/DayChange.h"

#include "engine/platform/Log.h"
#include "game/core/GameController.h"

namespace game {

void DayChange::start() {
  engine::UiImage* slot = image.get();
  if (!slot || sprites.empty()) {
    engine::logWarn("DayChange on \"{}\": no picture slot or no day pictures", gameObject().name());
    return;
  }
  const int count = static_cast<int>(sprites.size());
  // In C++ % keeps the sign, hence the second step: with 7 pictures, 9 gives 2 and -1 gives 6.
  const int index = (GameController::Instance()->ReportedLevelIndex % count + count) % count;
  slot->sprite = sprites[static_cast<size_t>(index)];
}

}  // namespace game
