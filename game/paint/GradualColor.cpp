/*
 * Blends between two colours by folding time into a triangle wave, without keeping state.
 */
#include "game/paint/GradualColor.h"

#include <cmath>

namespace game {

float pingPong(float t, float length) {
  if (!(length > 0)) return 0;
  float period = 2 * length;
  // Floor also folds negative times: t = -0.5 with length 1 gives r = 1.5, hence 0.5.
  float r = t - std::floor(t / period) * period;
  return length - std::fabs(r - length);
}

Rgba GradualColor(const CycleColors& colors, float t) {
  float p = pingPong(3 * t, 1);
  return colors.OriginColor + (colors.TargetColor - colors.OriginColor) * p;
}

}  // namespace game
