#pragma once

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <vector>

#include "engine/image/Image.h"

namespace assetgen {

using glm::vec2;
using glm::vec3;
using glm::vec4;

// Straight (not premultiplied) RGBA in 0..1.
using Rgba = vec4;

Rgba rgb(uint32_t hex, float alpha = 1.0f);
Rgba mix(const Rgba& a, const Rgba& b, float t);
Rgba lighten(const Rgba& c, float amount);  // towards white
Rgba darken(const Rgba& c, float amount);   // towards black
Rgba withAlpha(Rgba c, float a);

// Deterministic noise: a hash of integer lattice points, smooth value noise and its fractal sum.
uint32_t hash3(int x, int y, uint32_t seed);
float hash01(int x, int y, uint32_t seed);
float valueNoise(vec2 p, uint32_t seed);
float fbm(vec2 p, uint32_t seed, int octaves = 4);

// A 2D shape as a signed distance in pixels (negative inside) with the box outside which it is
// known to be empty, so fills visit only that box.
struct Shape {
  std::function<float(vec2)> sdf;
  vec2 lo{-1e9f}, hi{1e9f};
};

Shape circle(vec2 c, float r);
Shape ellipse(vec2 c, vec2 radii);
Shape roundRect(vec2 c, vec2 half, float radius);
Shape polygon(std::vector<vec2> points);  // any simple polygon, either winding
Shape capsule(vec2 a, vec2 b, float r);
Shape ring(vec2 c, float r, float halfWidth);
Shape unite(Shape a, Shape b);
Shape subtract(Shape a, Shape b);
Shape intersect(Shape a, Shape b);
Shape grow(Shape s, float by);  // positive grows, negative shrinks
Shape outline(Shape s, float halfWidth);

// Colour of a fill at a point; d is the signed distance of the shape there.
using Paint = std::function<Rgba(vec2 p, float d)>;
Paint solid(Rgba c);

// A float RGBA canvas (premultiplied) drawn with anti-aliased shapes and composited "over".
class Canvas {
 public:
  Canvas(int w, int h, Rgba background = {0, 0, 0, 0});
  int width() const { return w_; }
  int height() const { return h_; }
  vec2 size() const { return vec2(w_, h_); }
  vec2 center() const { return size() * 0.5f; }

  // feather > 1 softens the edge (shadows, glows).
  void fill(const Shape& s, const Paint& paint, float feather = 1.0f);
  void fill(const Shape& s, Rgba c, float feather = 1.0f) { fill(s, solid(c), feather); }
  // Per-pixel paint over the whole canvas.
  void shade(const std::function<Rgba(vec2 p)>& paint);
  void blendPixel(int x, int y, Rgba straight);

  Rgba pixel(int x, int y) const;  // straight
  engine::Image toImage() const;

 private:
  int w_, h_;
  std::vector<vec4> px_;  // premultiplied
};

// Common looks built from the primitives.
void dropShadow(Canvas& cv, const Shape& s, vec2 offset, float softness, float alpha);
// A lit blob: darker rim, lighter centre, offset highlight; `glossy` adds a crisp highlight.
void blobLight(Canvas& cv, const Shape& s, vec2 center, float radius, bool glossy);  // light only
void shadedBlob(Canvas& cv, const Shape& s, vec2 center, float radius, Rgba base, bool glossy);
void sparkle(Canvas& cv, vec2 c, float r, Rgba colour);

}  // namespace assetgen
