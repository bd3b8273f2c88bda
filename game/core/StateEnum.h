#pragma once

namespace game {

// Craft steps, shared by the whole game.
enum StateEnum {
  StateModel = 0,
  StateGlue = 1,
  StateSpray = 2,
  StateDryer = 3,
  StatePropylene = 4,
  StateWater = 5,
  StateSyringe = 6,
  StateSticker = 7,
  StateSticker3D = 8,
  StateMark = 9,
  StatePendant = 10,
  StatePowder = 11,
  StateHandleCore = 12,
  StateGameOver = 13,
};

}  // namespace game
