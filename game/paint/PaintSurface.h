#pragma once

// The painting primitives on CPU pictures: texel mapping, the stamp rectangle, tinting, clears,
// stretched draws and region copies. A paint surface is an engine::Image used as a drawing target;
// every writer marks only the rectangle it touched as dirty.
//
// Compositing ("over"): the source is tinted, premultiplied by its own alpha sa and laid over the
// destination, whose texels hold straight (unpremultiplied) colour with alpha da:
//   out.a   = sa + da × (1 − sa)
//   out.rgb = (src.rgb × sa + dst.rgb × da × (1 − sa)) / out.a     (dst unchanged when out.a = 0)
// On an opaque destination this is the usual src × sa + dst × (1 − sa) with alpha staying 1. On a
// transparent one (the marker layer starts as black with alpha 0) a stamp keeps its own colour and
// alpha instead of being darkened towards the layer's black.

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <optional>

#include "engine/image/Image.h"

namespace game {

// Colours are four floats (r, g, b, a) in 0..1.
using Rgba = glm::vec4;

// One texel of a surface: column from the left, row from the top.
struct TexelPoint {
  int x = 0, y = 0;
  friend bool operator==(const TexelPoint&, const TexelPoint&) = default;
};

// x = trunc(u × W), y = trunc(H − v × H) for a texture coordinate with v growing upwards. Nothing
// is clamped: u = 1 gives x = W. Nothing for a coordinate that is not a finite number or that lands
// beyond the int range (logged).
std::optional<TexelPoint> mapTexel(glm::vec2 uv, int width, int height);

// The rectangle a brush of bw × bh texels covers at scale s centred on (x, y): left and top are
// whole texels, width and height stay fractional.
struct StampRect {
  float left = 0, top = 0, width = 0, height = 0;
  friend bool operator==(const StampRect&, const StampRect&) = default;
};
StampRect stampRect(int x, int y, int brushWidth, int brushHeight, float scale);

// The texels whose centres lie inside r (a rasteriser's rule: [left, left + width)), not clipped.
engine::PixelRect coveredTexels(const StampRect& r);

// tinted(i, j) = base(i, j) × colour, component by component, alpha included.
engine::Color32 tintTexel(engine::Color32 base, const Rgba& colour);
// CreateTexture: a tinted copy of a brush image.
engine::Image tintImage(const engine::Image& base, const Rgba& colour);
// SetTextureColor: rewrite t as base × colour (t takes base's size).
void retint(engine::Image& t, const engine::Image& base, const Rgba& colour);

// A straight-alpha texel multiplied by its own alpha (rounded to nearest).
engine::Color32 premultiply(engine::Color32 c);

// The source over dst with straight-alpha destination texels (see the operator above); the source
// colour is premultiplied: r, g, b ≤ a.
engine::Color32 overPremultiplied(engine::Color32 dst, engine::Color32 srcPremultiplied);

// Every texel of dst replaced by source (stretched when the sizes differ).
void copyOver(const engine::Image& source, engine::Image& dst);
// source stretched over the whole of dst and composited by its alpha.
void drawOver(const engine::Image& source, engine::Image& dst);

// The pattern copy of the spray tool: the stamp rectangle shrunk about its centre to 0.8 of its
// size, moved inside the target, and the source's texels at the same positions composited over the
// target. Only texels inside both pictures are read and written; returns the texels written.
engine::PixelRect regionCopy(const engine::Image& source, engine::Image& target,
                             const StampRect& rect);

}  // namespace game
