/*
 * Draws anti-aliased pictures from signed distance functions. Shape builders wrap a distance
 * function and a bounding box, and operators such as unite and grow combine them into new shapes.
 * Canvas::fill visits the box, turns distance into coverage, asks the paint for a straight colour
 * and passes it to blendPixel, which stores it premultiplied. Drawing order matters, since later
 * fills lie over earlier ones; pixel and toImage convert back to straight colour. Noise comes from
 * hashes alone and keeps no state.
 */
#include "tools/assetgen/Paint2D.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

// Reads the bytes as red, green, blue from the top: 0xFF8000 gives (1, 0.502, 0).
Rgba rgb(uint32_t hex, float alpha) {
  return {((hex >> 16) & 0xff) / 255.0f, ((hex >> 8) & 0xff) / 255.0f, (hex & 0xff) / 255.0f,
          alpha};
}
Rgba mix(const Rgba& a, const Rgba& b, float t) {
  return a + (b - a) * t;
}
Rgba lighten(const Rgba& c, float amount) {
  return {glm::mix(vec3(c), vec3(1.0f), amount), c.a};
}
Rgba darken(const Rgba& c, float amount) {
  return {vec3(c) * (1.0f - amount), c.a};
}
Rgba withAlpha(Rgba c, float a) {
  c.a = a;
  return c;
}

uint32_t hash3(int x, int y, uint32_t seed) {
  // Unsigned arithmetic wraps by definition, so negative coordinates and large products are well
  // defined and give the same hash again.
  uint32_t h = seed * 0x9E3779B1u ^ static_cast<uint32_t>(x) * 0x85EBCA77u ^
               static_cast<uint32_t>(y) * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return h;
}
float hash01(int x, int y, uint32_t seed) {
  // The 24 bits left fit a float exactly, so the result stays below 1; the full 32 bits could
  // round up to it.
  return (hash3(x, y, seed) >> 8) / 16777216.0f;
}

float valueNoise(vec2 p, uint32_t seed) {
  vec2 i = glm::floor(p), f = p - i;
  // Smooth weights have zero slope at lattice points, which hides the grid lines that plain linear
  // blending would show.
  vec2 u = f * f * (3.0f - 2.0f * f);
  int x = static_cast<int>(i.x), y = static_cast<int>(i.y);
  float a = hash01(x, y, seed), b = hash01(x + 1, y, seed);
  float c = hash01(x, y + 1, seed), d = hash01(x + 1, y + 1, seed);
  return glm::mix(glm::mix(a, b, u.x), glm::mix(c, d, u.x), u.y);
}

float fbm(vec2 p, uint32_t seed, int octaves) {
  float sum = 0.0f, amp = 0.5f, norm = 0.0f;
  for (int o = 0; o < octaves; ++o) {
    sum += amp * valueNoise(p, seed + o * 131u);
    norm += amp;
    amp *= 0.5f;
    // A factor slightly off 2 keeps the lattices of the octaves from lining up. Dividing by norm
    // at the end holds the sum in 0..1, so at least one octave is needed.
    p *= 2.03f;
  }
  return sum / norm;
}

Shape circle(vec2 c, float r) {
  // The 2 pixel margin of the box leaves room for the soft edge; fill adds its feather on top.
  return {[=](vec2 p) { return glm::length(p - c) - r; }, c - r - 2.0f, c + r + 2.0f};
}

Shape ellipse(vec2 c, vec2 radii) {
  // Distance scaled by the smaller radius: close enough to exact for anti-aliasing.
  float k = std::min(radii.x, radii.y);
  return {[=](vec2 p) { return (glm::length((p - c) / radii) - 1.0f) * k; }, c - radii - 2.0f,
          c + radii + 2.0f};
}

Shape roundRect(vec2 c, vec2 half, float radius) {
  return {[=](vec2 p) {
            // The corner radius should not exceed the smaller half size. With half (52, 7) and
            // radius 7, the centre gives q = (-45, 0) and a distance of -7, the way to the long
            // edge.
            vec2 q = glm::abs(p - c) - half + radius;
            return glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - radius;
          },
          c - half - 2.0f, c + half + 2.0f};
}

Shape polygon(std::vector<vec2> pts) {
  vec2 lo(1e9f), hi(-1e9f);
  for (auto& p : pts) lo = glm::min(lo, p), hi = glm::max(hi, p);
  return {[pts = std::move(pts)](vec2 p) {
            float d = 1e9f;
            bool inside = false;
            for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
              vec2 a = pts[j], b = pts[i], e = b - a, w = p - a;
              // The tiny floor avoids dividing by zero when two neighbouring points coincide.
              float t = glm::clamp(glm::dot(w, e) / std::max(glm::dot(e, e), 1e-12f), 0.0f, 1.0f);
              d = std::min(d, glm::length(w - e * t));
              // Counts the edges crossed by a ray to the right; an odd count means inside. The
              // uneven comparison counts a shared corner once and skips horizontal edges, whose
              // division would be by zero.
              if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) / (b.y - a.y) * e.x)
                inside = !inside;
            }
            return inside ? -d : d;
          },
          lo - 2.0f, hi + 2.0f};
}

Shape capsule(vec2 a, vec2 b, float r) {
  return {[=](vec2 p) {
            vec2 e = b - a, w = p - a;
            float t = glm::clamp(glm::dot(w, e) / std::max(glm::dot(e, e), 1e-12f), 0.0f, 1.0f);
            return glm::length(w - e * t) - r;
          },
          glm::min(a, b) - r - 2.0f, glm::max(a, b) + r + 2.0f};
}

Shape ring(vec2 c, float r, float halfWidth) {
  return outline(circle(c, r), halfWidth);
}

Shape unite(Shape a, Shape b) {
  return {[a = a.sdf, b = b.sdf](vec2 p) { return std::min(a(p), b(p)); }, glm::min(a.lo, b.lo),
          glm::max(a.hi, b.hi)};
}
Shape subtract(Shape a, Shape b) {
  // Cutting can only remove area, so the box of a still holds.
  return {[a = a.sdf, b = b.sdf](vec2 p) { return std::max(a(p), -b(p)); }, a.lo, a.hi};
}
Shape intersect(Shape a, Shape b) {
  // Shapes whose boxes do not meet give lo above hi, and fill then visits nothing.
  return {[a = a.sdf, b = b.sdf](vec2 p) { return std::max(a(p), b(p)); }, glm::max(a.lo, b.lo),
          glm::min(a.hi, b.hi)};
}
Shape grow(Shape s, float by) {
  // Shrinking keeps the old box, which is larger than needed but still covers the shape.
  return {[f = s.sdf, by](vec2 p) { return f(p) - by; }, s.lo - std::max(by, 0.0f),
          s.hi + std::max(by, 0.0f)};
}
Shape outline(Shape s, float halfWidth) {
  return {[f = s.sdf, halfWidth](vec2 p) { return std::abs(f(p)) - halfWidth; }, s.lo - halfWidth,
          s.hi + halfWidth};
}

Paint solid(Rgba c) {
  return [c](vec2, float) { return c; };
}

Canvas::Canvas(int w, int h, Rgba bg) : w_(w), h_(h), px_(static_cast<size_t>(w) * h) {
  vec4 pre(vec3(bg) * bg.a, bg.a);
  std::fill(px_.begin(), px_.end(), pre);
}

void Canvas::blendPixel(int x, int y, Rgba c) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_ || c.a <= 0.0f) return;
  vec4& d = px_[static_cast<size_t>(y) * w_ + x];
  float a = std::min(c.a, 1.0f);
  // The "over" rule for premultiplied colour: white at alpha 0.5 on opaque black gives 0.5 grey
  // with alpha 1.
  d = vec4(vec3(c) * a, a) + d * (1.0f - a);
}

void Canvas::fill(const Shape& s, const Paint& paint, float feather) {
  float pad = feather;
  int x0 = std::max(0, static_cast<int>(std::floor(s.lo.x - pad)));
  int y0 = std::max(0, static_cast<int>(std::floor(s.lo.y - pad)));
  int x1 = std::min(w_, static_cast<int>(std::ceil(s.hi.x + pad)) + 1);
  int y1 = std::min(h_, static_cast<int>(std::ceil(s.hi.y + pad)) + 1);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      vec2 p(x + 0.5f, y + 0.5f);
      float d = s.sdf(p);
      // The edge itself is half covered. With feather 1, coverage is full from 0.5 pixels inside
      // and gone 0.5 outside; with feather 6 the limits are 3 pixels. Feather must be above zero.
      float cover = glm::clamp(0.5f - d / feather, 0.0f, 1.0f);
      if (cover <= 0.0f) continue;
      Rgba c = paint(p, d);
      c.a *= cover;
      blendPixel(x, y, c);
    }
}

void Canvas::shade(const std::function<Rgba(vec2 p)>& paint) {
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) blendPixel(x, y, paint(vec2(x + 0.5f, y + 0.5f)));
}

Rgba Canvas::pixel(int x, int y) const {
  // Unlike blendPixel this does no bounds check, so callers pass coordinates inside the canvas.
  // Zero alpha returns clear black rather than dividing by it.
  vec4 p = px_[static_cast<size_t>(y) * w_ + x];
  return p.a > 0.0f ? vec4(vec3(p) / p.a, p.a) : vec4(0.0f);
}

engine::Image Canvas::toImage() const {
  engine::Image img(w_, h_);
  auto q = [](float v) {
    return static_cast<uint8_t>(std::lround(glm::clamp(v, 0.0f, 1.0f) * 255.0f));
  };
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      Rgba c = pixel(x, y);
      img.row(y)[x] = {q(c.r), q(c.g), q(c.b), q(c.a)};
    }
  return img;
}

void dropShadow(Canvas& cv, const Shape& s, vec2 offset, float softness, float alpha) {
  // Sampling at p - offset moves the shape by +offset. Call this before drawing the shape, or the
  // shadow lies on top of it.
  Shape moved{[f = s.sdf, offset](vec2 p) { return f(p - offset); }, s.lo + offset, s.hi + offset};
  cv.fill(moved, Rgba(0.1f, 0.05f, 0.15f, alpha), softness);
}

void blobLight(Canvas& cv, const Shape& s, vec2 center, float radius, bool glossy) {
  // Rows run downwards, so the negative offset puts the light up and to the left.
  vec2 light = center + vec2(-0.35f, -0.4f) * radius;
  cv.fill(s, [=](vec2 p, float d) {
    float rim = glm::clamp(-d / (radius * 0.35f), 0.0f, 1.0f);  // 0 at the edge, 1 inside
    float toLight = glm::length(p - light) / (radius * 1.6f);
    float shine = glm::clamp(0.35f - toLight * 0.35f, 0.0f, 0.35f);
    // White fades out at 1.6 radii from the light. Beyond that comes a dark tint, strongest at the
    // edge and gone 0.35 radii inside it.
    return shine > 0.0f ? Rgba(1, 1, 1, shine) : Rgba(0, 0, 0, 0.28f * (1.0f - std::sqrt(rim)));
  });
  float hr = radius * (glossy ? 0.22f : 0.3f);
  cv.fill(ellipse(light + vec2(radius * 0.05f), vec2(hr * 1.2f, hr * 0.75f)),
          Rgba(1, 1, 1, glossy ? 0.85f : 0.35f), glossy ? 1.5f : hr * 0.6f);
  if (glossy) cv.fill(circle(light + vec2(hr * 1.5f, hr * 0.9f), hr * 0.22f), Rgba(1, 1, 1, 0.8f));
}

void shadedBlob(Canvas& cv, const Shape& s, vec2 center, float radius, Rgba base, bool glossy) {
  cv.fill(s, base);
  blobLight(cv, s, center, radius, glossy);
}

void sparkle(Canvas& cv, vec2 c, float r, Rgba colour) {
  std::vector<vec2> pts;
  for (int i = 0; i < 8; ++i) {
    float a = i * 3.14159265f / 4.0f;
    // Long and short points alternate, which makes four long rays along the axes.
    float rr = (i % 2 == 0) ? r : r * 0.22f;
    pts.push_back(c + vec2(std::cos(a), std::sin(a)) * rr);
  }
  cv.fill(polygon(pts), colour);
}

}  // namespace assetgen
