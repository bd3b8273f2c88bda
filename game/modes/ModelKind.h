#pragma once

#include "game/core/GameController.h"

namespace game {

// The blank model kind of the current order; any kind but phone and flat is a handle, as the
// model folders read it.
enum class ModelKind { Phone = 0, Flat = 1, Handle = 2 };

inline ModelKind currentModelKind() {
  const int32_t mode = GameController::Instance()->ModeIndex;
  return mode == 0 ? ModelKind::Phone : mode == 1 ? ModelKind::Flat : ModelKind::Handle;
}

}  // namespace game
