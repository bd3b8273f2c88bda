#pragma once

// Colour between the basin's 8-bit picture and the solver's float RGBA grid. Grid row 0 is the
// bottom of the picture (texture v grows upward, picture rows run top-down); a picture of another
// size is resampled to the nearest cell.

#include "engine/image/Image.h"
#include "engine/platform/ThreadPool.h"

namespace game::fluid {

void imageToRgba(const engine::Image& image, int n, float* rgba, engine::ThreadPool* pool);
// Writes the whole picture and marks it dirty; an empty picture is left as it is.
void rgbaToImage(const float* rgba, int n, engine::Image& image, engine::ThreadPool* pool);

}  // namespace game::fluid
