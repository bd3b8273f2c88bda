#pragma once

#include "engine/image/Image.h"
#include "game/paint/PaintSurface.h"

namespace game {

// The stamp done the plain way, to check and measure Brush against: every covered texel sampled
// from the brush (bilinear, premultiplied), tinted and composited in floats, with the same formulas
// as Brush but nothing kept between stamps.
void referenceStamp(const engine::Image& brush, engine::Image& target, int x, int y, float scale,
                    const Rgba& colour);

}  // namespace game
