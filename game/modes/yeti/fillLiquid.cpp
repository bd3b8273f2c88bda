/*
 * Lowers a compartment's height frame by frame to its full mark and passes heights and colours to
 * the hooks.
 */
#include "game/modes/yeti/fillLiquid.h"

namespace game {

void fillLiquid::Start(const Rgba& first) {
  height = baseHeight;
  set("_height", height);
  colour("_backColor", backColor);
  colour("_fresentColor", fresentColor);
  SetCurFrontColor(first);
}

void fillLiquid::SetCurFrontColor(const Rgba& colour_) {
  frontColor = colour_;
  colour("_frontColor", frontColor);
}

void fillLiquid::fill(float dt) {
  if (off_) return;
  // By default addSpeed is 0.275 a second, so falling from 1.1 to -1.1 takes about 8 seconds. The
  // last step ends just below lastHeight.
  if (height >= lastHeight) {
    height -= dt * addSpeed;
    set("_height", height);
    if (hooks_.wave) hooks_.wave(fillWobblePower);
    return;
  }
  fillisDone = true;
  if (isVibrate) return;
  isVibrate = true;
  if (hooks_.vibrate) hooks_.vibrate();
}

void fillLiquid::AddHeight(float amount) {
  height += amount;
  set("_height", height);
}

}  // namespace game
