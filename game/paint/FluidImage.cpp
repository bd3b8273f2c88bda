/*
 * Converts pictures to float cells in 0..1 and back, splitting the work by destination row so that
 * no two bands write the same memory. Both directions share one index mapping, and at equal sizes
 * a round trip returns the same bytes.
 */
#include "game/paint/FluidImage.h"

#include <algorithm>

#include "game/paint/FluidKernels.h"

namespace game::fluid {

namespace {

// The nearest cell centre of `count` cells across a span of `span` items, for item k.
inline int nearest(int k, int span, int count) {
  // For k = 1, span 4 and count 8 this is 3 * 8 / 8 = 3. The result stays below count for k <
  // span, and equals k when the sizes match.
  return static_cast<int>((static_cast<int64_t>(2 * k + 1) * count) / (2 * span));
}

inline uint8_t toByte(float c) {
  c = c > 0.0f ? (c < 1.0f ? c : 1.0f) : 0.0f;  // also sends NaN to 0
  return static_cast<uint8_t>(c * 255.0f + 0.5f);
}

}  // namespace

void imageToRgba(const engine::Image& image, int n, float* rgba, engine::ThreadPool* pool) {
  if (image.empty()) {
    std::fill(rgba, rgba + static_cast<size_t>(4) * n * n, 0.0f);
    return;
  }
  const int w = image.width(), h = image.height();
  forRows(pool, n, [&](int begin, int end, int) {
    for (int j = begin; j < end; ++j) {
      // With n = 4 and h = 8, grid row 0 maps to 1 and reads picture row 6.
      const engine::Color32* src = image.row(h - 1 - nearest(j, n, h));
      float* out = rgba + static_cast<size_t>(4) * n * j;
      for (int i = 0; i < n; ++i) {
        const engine::Color32 c = src[w == n ? i : nearest(i, n, w)];
        out[4 * i + 0] = c.r / 255.0f;
        out[4 * i + 1] = c.g / 255.0f;
        out[4 * i + 2] = c.b / 255.0f;
        out[4 * i + 3] = c.a / 255.0f;
      }
    }
  });
}

void rgbaToImage(const float* rgba, int n, engine::Image& image, engine::ThreadPool* pool) {
  if (image.empty()) return;
  const int w = image.width(), h = image.height();
  forRows(pool, h, [&](int begin, int end, int) {
    for (int y = begin; y < end; ++y) {
      // The flip comes before the mapping here, since y counts picture rows from the top.
      const float* src = rgba + static_cast<size_t>(4) * n * nearest(h - 1 - y, h, n);
      engine::Color32* out = image.row(y);
      for (int x = 0; x < w; ++x) {
        const float* c = src + 4 * (w == n ? x : nearest(x, w, n));
        out[x] = {toByte(c[0]), toByte(c[1]), toByte(c[2]), toByte(c[3])};
      }
    }
  });
  image.markAllDirty();
}

}  // namespace game::fluid
