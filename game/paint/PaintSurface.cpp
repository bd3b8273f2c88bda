/*
 * Turns texture coordinates and brush sizes into texel rectangles, and tints, blends and copies
 * pictures on the CPU. A stamp goes from mapTexel to stampRect to coveredTexels, or to regionCopy
 * for a pattern. Blending expects a premultiplied source over a straight-alpha destination, so a
 * straight source passes through premultiply first. The functions keep no state between calls, and
 * those that write a picture mark what they changed as dirty.
 */
#include "game/paint/PaintSurface.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Log.h"
#include "game/paint/Brush.h"

namespace game {

using engine::Color32;
using engine::Image;
using engine::PixelRect;

namespace {

constexpr double kIntReach = 2147483647.0;

// Rounds towards zero, so -0.5 gives 0. The check runs in double because float cannot hold
// 2147483647 exactly, and it is written negated so that NaN, which fails every comparison, is
// rejected too.
std::optional<int> truncated(float v) {
  double t = std::trunc(static_cast<double>(v));
  if (!(std::fabs(t) <= kIntReach)) return std::nullopt;
  return static_cast<int>(t);
}

// Clamped first, since casting a double beyond the int range is undefined.
int ceilToInt(double v) {
  return static_cast<int>(std::clamp(std::ceil(v), -kIntReach, kIntReach));
}

uint8_t toByte(float v) {
  return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f)));
}

}  // namespace

std::optional<TexelPoint> mapTexel(glm::vec2 uv, int width, int height) {
  float fw = static_cast<float>(width), fh = static_cast<float>(height);
  // Rows count downwards while v grows upwards: (0.5, 0.25) on 1024 x 512 gives x = 512 and y =
  // 512 - 128 = 384. v = 0 gives y = height, one past the last row, so callers must allow for
  // points off the surface.
  std::optional<int> x = truncated(uv.x * fw), y = truncated(fh - uv.y * fh);
  if (!x || !y) {
    engine::logWarn("texture coordinate ({}, {}) does not map to a texel of a {} x {} surface",
                    uv.x, uv.y, width, height);
    return std::nullopt;
  }
  return TexelPoint{*x, *y};
}

StampRect stampRect(int x, int y, int brushWidth, int brushHeight, float scale) {
  float bw = static_cast<float>(brushWidth), bh = static_cast<float>(brushHeight);
  // Only the half size is truncated: a brush 5 wide at scale 1 on x = 10 starts at 10 - 2 = 8 and
  // covers 8 to 12.
  return {static_cast<float>(x) - std::trunc(bw * 0.5f * scale),
          static_cast<float>(y) - std::trunc(bh * 0.5f * scale), bw * scale, bh * scale};
}

// Texel i has its centre at i + 0.5, hence the 0.5 taken off before rounding up. Left 8 and width
// 2.4 give x0 = ceil(7.5) = 8 and x1 = ceil(9.9) = 10, so texels 8 and 9; the centre of 10 lies
// outside. A sliver between two centres covers nothing.
PixelRect coveredTexels(const StampRect& r) {
  int x0 = ceilToInt(static_cast<double>(r.left) - 0.5);
  int y0 = ceilToInt(static_cast<double>(r.top) - 0.5);
  int x1 = ceilToInt(static_cast<double>(r.left) + r.width - 0.5);
  int y1 = ceilToInt(static_cast<double>(r.top) + r.height - 0.5);
  if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
  return {x0, y0, x1 - x0, y1 - y0};
}

Color32 tintTexel(Color32 base, const Rgba& colour) {
  // The factor is clamped to 0..1, so a tint can darken a channel but not brighten it.
  auto mul = [](uint8_t v, float c) { return toByte(v * std::clamp(c, 0.0f, 1.0f)); };
  return {mul(base.r, colour.r), mul(base.g, colour.g), mul(base.b, colour.b),
          mul(base.a, colour.a)};
}

Image tintImage(const Image& base, const Rgba& colour) {
  Image out;
  retint(out, base, colour);
  return out;
}

void retint(Image& t, const Image& base, const Rgba& colour) {
  if (t.width() != base.width() || t.height() != base.height()) {
    t = Image(base.width(), base.height());
  }
  const Color32* src = base.data();
  Color32* dst = t.data();
  size_t n = static_cast<size_t>(base.width()) * base.height();
  for (size_t i = 0; i < n; ++i) dst[i] = tintTexel(src[i], colour);
  t.markAllDirty();
}

Color32 premultiply(Color32 c) {
  // Adding 127 makes the integer division round to nearest: 101 at alpha 128 is 12928 / 255 = 50.7
  // and gives 51. The result never exceeds c.a, which overPremultiplied depends on.
  auto mul = [&](uint8_t v) { return static_cast<uint8_t>((v * c.a + 127) / 255); };
  return {mul(c.r), mul(c.g), mul(c.b), c.a};
}

Color32 overPremultiplied(Color32 dst, Color32 src) {
  // Also keeps outA below from being zero when both texels are transparent.
  if (src.a == 0) return dst;
  if (dst.a == 255) {
    auto over = [&](uint8_t s, uint8_t d) {
      // Multiplying by 0x8081 and shifting by 23 is an exact division by 255 here; the largest
      // product, 65152 * 0x8081, still fits in an int. With s ≤ src.a the sum stays within 255: s
      // = 100 at alpha 128 over d = 200 gives 100 + 100 = 200.
      return static_cast<uint8_t>(s + ((d * (255 - src.a) + 127) * 0x8081 >> 23));
    };
    return {over(src.r, dst.r), over(src.g, dst.g), over(src.b, dst.b), 255};
  }
  float sa = src.a / 255.0f, da = dst.a / 255.0f;
  float keep = da * (1.0f - sa);
  float outA = sa + keep;
  // s already carries its alpha, so only d is weighted; dividing by outA returns to straight
  // colour. Over a transparent texel, s = 100 at alpha 128 becomes 100 / 0.502 = 199.
  auto channel = [&](uint8_t s, uint8_t d) { return toByte((s + d * keep) / outA); };
  return {channel(src.r, dst.r), channel(src.g, dst.g), channel(src.b, dst.b),
          toByte(outA * 255.0f)};
}

void copyOver(const Image& source, Image& dst) {
  if (source.empty() || dst.empty()) {
    engine::logWarn("copy skipped: {} x {} picture onto a {} x {} surface", source.width(),
                    source.height(), dst.width(), dst.height());
    return;
  }
  if (source.width() == dst.width() && source.height() == dst.height()) {
    std::copy(source.data(), source.data() + static_cast<size_t>(dst.width()) * dst.height(),
              dst.data());
  } else {
    // Stretched with the nearest source texel, as a blit of another size does.
    for (int y = 0; y < dst.height(); ++y) {
      // The product is taken in 64 bits so that large pictures cannot overflow it. Going from 4
      // rows to 8, row 5 reads 5 * 4 / 8 = 2.
      const Color32* row =
          source.row(static_cast<int>(int64_t{y} * source.height() / dst.height()));
      Color32* out = dst.row(y);
      for (int x = 0; x < dst.width(); ++x) {
        out[x] = row[static_cast<int>(int64_t{x} * source.width() / dst.width())];
      }
    }
  }
  dst.markAllDirty();
}

void drawOver(const Image& source, Image& dst) {
  Brush whole(&source);
  whole.draw(dst, {0, 0, static_cast<float>(dst.width()), static_cast<float>(dst.height())},
             Rgba(1.0f));
}

PixelRect regionCopy(const Image& source, Image& target, const StampRect& rect) {
  // A tenth comes off each side. Left 90 and width 20 on a target 100 wide shrink to left 92 and
  // width 16, then move to left 84 to fit.
  float width = rect.width * 0.8f, height = rect.height * 0.8f;
  float left = rect.left + 0.1f * rect.width, top = rect.top + 0.1f * rect.height;
  // Moved inside the target; a region wider than the target starts at its edge.
  left = std::max(0.0f, std::min(left, static_cast<float>(target.width()) - width));
  top = std::max(0.0f, std::min(top, static_cast<float>(target.height()) - height));
  std::optional<int> x0 = truncated(left), y0 = truncated(top);
  std::optional<int> w = truncated(width), h = truncated(height);
  if (!x0 || !y0 || !w || !h) {
    engine::logWarn("pattern copy skipped: region ({}, {}, {} x {}) is not a drawable size",
                    rect.left, rect.top, rect.width, rect.height);
    return {};
  }
  // Only where both pictures have texels: a smaller pattern picture is not read past its edge.
  PixelRect r = engine::clipTo(engine::clipTo({*x0, *y0, *w, *h}, target.width(), target.height()),
                               source.width(), source.height());
  if (r.empty()) return {};
  // Both pictures use the same x and y, so neighbouring stamps uncover adjoining parts of one
  // pattern instead of repeating it.
  for (int y = r.y; y < r.y + r.h; ++y) {
    const Color32* src = source.row(y);
    Color32* dst = target.row(y);
    for (int x = r.x; x < r.x + r.w; ++x) {
      // Pattern pictures are mostly opaque: over an opaque texel the result is the texel itself.
      if (src[x].a == 255)
        dst[x] = src[x];
      else
        dst[x] = overPremultiplied(dst[x], premultiply(src[x]));
    }
  }
  target.markDirty(r);
  return r;
}

}  // namespace game
