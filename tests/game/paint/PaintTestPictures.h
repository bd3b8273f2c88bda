#pragma once

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/image/Image.h"

namespace painttest {

// A round brush: opaque white inside, alpha falling to 0 over the last texels of the radius.
inline engine::Image roundBrush(int size) {
  engine::Image img(size, size);
  float c = size / 2.0f;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      float d = std::hypot(x + 0.5f - c, y + 0.5f - c);
      float a = std::clamp((c - d) / 2.0f, 0.0f, 1.0f);
      img.set(x, y, {255, 255, 255, static_cast<uint8_t>(std::lround(a * 255))});
    }
  }
  return img;
}

// A picture whose texels all differ, with the given alpha (or a varying one when alpha < 0).
inline engine::Image pattern(int w, int h, int alpha = 255) {
  engine::Image img(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint8_t a = alpha < 0 ? static_cast<uint8_t>((x * 37 + y * 11) % 256) : alpha;
      img.set(x, y,
              {static_cast<uint8_t>(x * 7 + y), static_cast<uint8_t>(y * 5 + 3),
               static_cast<uint8_t>((x * y) % 251), a});
    }
  }
  return img;
}

// The largest difference of two pictures in colour weighted by alpha, and in alpha: a faint
// texel's colour carries little of what is seen.
inline int maxDifference(const engine::Image& a, const engine::Image& b) {
  int worst = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      engine::Color32 p = a.get(x, y), q = b.get(x, y);
      auto weighted = [](int c, int alpha) {
        return static_cast<int>(std::lround(c * alpha / 255.0));
      };
      worst = std::max({worst, std::abs(weighted(p.r, p.a) - weighted(q.r, q.a)),
                        std::abs(weighted(p.g, p.a) - weighted(q.g, q.a)),
                        std::abs(weighted(p.b, p.a) - weighted(q.b, q.a)), std::abs(p.a - q.a)});
    }
  }
  return worst;
}

inline bool samePixels(const engine::Image& a, const engine::Image& b) {
  return a.width() == b.width() && a.height() == b.height() &&
         std::equal(a.data(), a.data() + a.width() * a.height(), b.data());
}

}  // namespace painttest
