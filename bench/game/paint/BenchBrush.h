#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/image/Image.h"

// A white round brush whose edge fades out over three texels, like the content's brush pictures.
inline engine::Image roundBrush(int size) {
  engine::Image img(size, size);
  const float c = size / 2.0f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float a = std::clamp((c - std::hypot(x + 0.5f - c, y + 0.5f - c)) / 3.0f, 0.0f, 1.0f);
      img.set(x, y, {255, 255, 255, static_cast<uint8_t>(std::lround(a * 255))});
    }
  return img;
}
