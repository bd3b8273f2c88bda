#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/image/Image.h"
#include "engine/image/ImageCodec.h"

// A white round brush whose edge fades out over three texels: nearly all of it solid.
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

struct BenchBrush {
  std::string name;
  engine::Image shape;
};

// The content pack's spray, marker and glue brushes (the spray's interior is almost all
// translucent), then the synthetic solid one at the same size.
inline std::vector<BenchBrush> benchBrushes() {
  std::vector<BenchBrush> out;
  for (const char* name : {"Spray", "Marker", "Glue"}) {
    const std::string path = std::string(CASECRAFT_CONTENT_DIR) + "/Texture/Brush/" + name + ".png";
    auto shape = engine::loadImage(path);
    if (!shape) {
      std::fprintf(stderr, "no brush at %s: build the content pack first\n", path.c_str());
      std::exit(1);
    }
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
    out.push_back({lower, std::move(*shape)});
  }
  out.push_back({"solid", roundBrush(out.front().shape.width())});
  return out;
}
