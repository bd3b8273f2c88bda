#include "game/paint/PaintReference.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <vector>

namespace game {

namespace {

// One bilinear tap: the two neighbouring brush texels (clamped at the border) and the weight of
// the second.
struct Tap {
  int i0, i1;
  float f;
};

// Texel centres [first, first + count) mapped into a brush of `size` texels stretched over
// [origin, origin + extent); the clamping is done here, once per column or row.
void fillTaps(std::vector<Tap>& taps, int first, int count, float origin, float extent, int size) {
  taps.resize(count);
  for (int k = 0; k < count; ++k) {
    const float u = (first + k + 0.5f - origin) / extent * size - 0.5f;
    const float fl = std::floor(u);
    const int i = static_cast<int>(fl);
    taps[k] = {std::clamp(i, 0, size - 1), std::clamp(i + 1, 0, size - 1), u - fl};
  }
}

struct Premultiplied {
  float r, g, b, a;
};

inline Premultiplied premultiplied(const engine::Color32& c) {
  const float a = c.a * (1.0f / 255.0f);
  return {c.r * a, c.g * a, c.b * a, static_cast<float>(c.a)};
}

inline Premultiplied mix(const Premultiplied& p, const Premultiplied& q, float f) {
  return {p.r + (q.r - p.r) * f, p.g + (q.g - p.g) * f, p.b + (q.b - p.b) * f,
          p.a + (q.a - p.a) * f};
}

// Rounded to nearest; inline, where lround would be a library call per channel.
inline uint8_t byte(float v) {
  return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f);
}

}  // namespace

void referenceStamp(const engine::Image& brush, engine::Image& target, int x, int y, float scale,
                    const Rgba& colour) {
  if (brush.empty() || target.empty()) return;
  const StampRect r = stampRect(x, y, brush.width(), brush.height(), scale);
  const engine::PixelRect c = engine::clipTo(coveredTexels(r), target.width(), target.height());
  if (c.empty()) return;
  // Scratch kept between calls: a stamp allocates nothing once the sizes have been seen.
  thread_local std::vector<Tap> columns, rows;
  fillTaps(columns, c.x, c.w, r.left, r.width, brush.width());
  fillTaps(rows, c.y, c.h, r.top, r.height, brush.height());
  // The tint of premultiplied texels, (r·a, g·a, b·a) of the colour, and its alpha per 0..255.
  const Rgba k = glm::clamp(colour, 0.0f, 1.0f);
  const float kr = k.r * k.a, kg = k.g * k.a, kb = k.b * k.a, ka = k.a * (1.0f / 255.0f);
  for (int l = 0; l < c.h; ++l) {
    const Tap& ty = rows[l];
    const engine::Color32* b0 = brush.row(ty.i0);
    const engine::Color32* b1 = brush.row(ty.i1);
    engine::Color32* d = target.row(c.y + l) + c.x;
    for (int m = 0; m < c.w; ++m) {
      const Tap& tx = columns[m];
      const Premultiplied top = mix(premultiplied(b0[tx.i0]), premultiplied(b0[tx.i1]), tx.f);
      const Premultiplied bottom = mix(premultiplied(b1[tx.i0]), premultiplied(b1[tx.i1]), tx.f);
      const Premultiplied s = mix(top, bottom, ty.f);
      const float sa = s.a * ka, da = d[m].a * (1.0f / 255.0f);
      const float keep = da * (1.0f - sa), outA = sa + keep;
      if (outA <= 0.0f) continue;
      const float toByte = 1.0f / outA, dstScale = keep * toByte;
      d[m] = {byte(s.r * kr * toByte + d[m].r * dstScale),
              byte(s.g * kg * toByte + d[m].g * dstScale),
              byte(s.b * kb * toByte + d[m].b * dstScale), byte(outA * 255.0f)};
    }
  }
  target.markDirty(c);
}

}  // namespace game
