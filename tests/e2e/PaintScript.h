#pragma once

// Scene 1 "paint" at 540x960 for mouse scripts: its screen points (pixels from the bottom left)
// and the first order of a new game.
#include <glm/vec2.hpp>

#include "tests/e2e/MouseScript.h"

namespace e2e::paint {

constexpr int kWidth = 540, kHeight = 960;
// Item k of a step panel's list, the panels' confirm button, the first sticker and the sticker
// panel's confirm.
inline glm::vec2 item(int k) {
  return {57.5f + 82.0f * k, 240.0f};
}
constexpr glm::vec2 kConfirm{450, 152};
constexpr glm::vec2 kFirstSticker{68, 175}, kStickerConfirm{415, 267};
constexpr glm::vec2 kCollect{385, 118};  // the settlement's
// Items of the colour list: the trial colours head it, plain colour 0 is fourth.
constexpr int kRed = 3, kOrange = 4;
// Sweeps over the case above the panels: in the working pose, and in the spray step's top view
// (the upper and the lower half).
constexpr glm::vec2 kCaseTop{130, 790}, kCaseBottom{410, 380};
constexpr glm::vec2 kSprayTop{160, 720}, kSprayMiddle{380, 560}, kSprayBottom{380, 380};

// The glue bottle over the case twice, well past the coat's target however the frames fall.
inline void glueCase(MouseScript& s) {
  s.sweep(kCaseTop, kCaseBottom, 14, 22);
  s.sweep(kCaseTop, kCaseBottom, 14, 22);
}
// The dryer over part of the case.
inline void dryCase(MouseScript& s) {
  s.sweep(kCaseTop, kCaseBottom, 10, 16);
}
// One colour over the whole case from above, confirmed.
inline void sprayRed(MouseScript& s) {
  s.click(item(kRed));
  s.sweep(kSprayTop, kSprayBottom, 6, 14);
  s.wait(10);
  s.click(kConfirm);
}
// The first sticker on the case, confirmed, and its presentation.
inline void stickFirst(MouseScript& s) {
  s.click(kFirstSticker);
  s.wait(30);
  s.click(kStickerConfirm);
  s.wait(200);
}

// The first order of a new game once the spray step has come up by itself: one colour, one
// stroke, the colours confirmed, then the drying confirmed; the level ends in the settlement.
inline void firstOrder(MouseScript& s) {
  sprayRed(s);
  s.wait(20);
  s.click(kConfirm);
}

}  // namespace e2e::paint
