#pragma once

#include "engine/image/Image.h"
#include "game/paint/PaintSurface.h"

namespace game {

// The stamp done the plain way, to check and measure Brush against: the whole brush re-tinted,
// then every covered texel sampled and composited in floats.
void referenceStamp(const engine::Image& brush, engine::Image& target, int x, int y, float scale,
                    const Rgba& colour);

}  // namespace game
