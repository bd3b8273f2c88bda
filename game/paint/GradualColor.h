#pragma once

#include "game/paint/PaintSurface.h"

namespace game {

// The two catalogue colours a painting colour cycles between.
struct CycleColors {
  Rgba OriginColor{1.0f};
  Rgba TargetColor{1.0f};
};

// t folded back and forth over [0, length]: rises from 0 to length, falls back, and so on.
float pingPong(float t, float length);

// OriginColor + (TargetColor − OriginColor) × pingpong(3 × t): OriginColor at t = 0, TargetColor at
// 1/3 s, OriginColor again at 2/3 s (t is the game time in seconds).
Rgba GradualColor(const CycleColors& colors, float t);

}  // namespace game
