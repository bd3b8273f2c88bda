// Plain loops the compiler can vectorise for any target; the reference for the AVX2 set.
#include <algorithm>

#include "game/paint/FluidKernels.h"

namespace game::fluid {

namespace {

// Stores a quarter of the divergence (0.5 * 0.25 = 0.125), the form the pressure relaxation
// subtracts directly.
void divergenceRow(const float* u, const float* vb, const float* va, float* out, int n) {
  for (int i = 1; i < n - 1; ++i) out[i] = 0.125f * ((u[i + 1] - u[i - 1]) + (va[i] - vb[i]));
  const int last = n - 1;
  // With the negated ghost in place of u[-1], the difference at the wall turns into u[1] + u[0];
  // the other end mirrors this.
  out[0] = 0.125f * ((u[1] + u[0]) + (va[0] - vb[0]));
  out[last] = 0.125f * ((-u[last] - u[last - 1]) + (va[last] - vb[last]));
}

void projectRow(const float* pb, const float* p, const float* pa, float* u, float* v, int n) {
  const int last = n - 1;
  // Mirrored pressure makes the outer neighbour equal to the edge cell, leaving a one-sided
  // difference that is still scaled by 0.5.
  const float u0 = 0.5f * (p[1] - p[0]);
  const float uLast = 0.5f * (p[last] - p[last - 1]);
  for (int i = 1; i < n - 1; ++i) u[i] -= 0.5f * (p[i + 1] - p[i - 1]);
  u[0] -= u0;
  u[last] -= uLast;
  for (int i = 0; i < n; ++i) v[i] -= 0.5f * (pa[i] - pb[i]);
}

// The bilinear footprint of a back-traced position: corner index and weights.
struct Footprint {
  int index;
  float fx, fy;
};

// Clamps the position to the grid, then caps the corner at n - 2 so that corner + 1 and corner + n
// stay valid. For n = 4, x = 3 gives i0 = 2 and fx = 1.
inline Footprint footprint(float x, float y, int n) {
  const float top = static_cast<float>(n - 1);
  x = std::min(std::max(x, 0.0f), top);
  y = std::min(std::max(y, 0.0f), top);
  const int i0 = std::min(static_cast<int>(x), n - 2);
  const int j0 = std::min(static_cast<int>(y), n - 2);
  return {j0 * n + i0, x - static_cast<float>(i0), y - static_cast<float>(j0)};
}

// Two-weight lerps are exact at both ends, so a field at rest is copied unchanged.
inline float lerp(float a, float b, float t) {
  return a * (1.0f - t) + b * t;
}

inline float sample(const float* f, int n, const Footprint& s) {
  const float* p = f + s.index;
  return lerp(lerp(p[0], p[1], s.fx), lerp(p[n], p[n + 1], s.fx), s.fy);
}

// Both components are sampled from the untouched input fields, so outU and outV need storage apart
// from u and v. They are indexed from the row's first cell.
void advectVelocityRow(const float* u, const float* v, int n, int j, float speed, float* outU,
                       float* outV) {
  const int row = j * n;
  for (int i = 0; i < n; ++i) {
    const Footprint s = footprint(static_cast<float>(i) - speed * u[row + i],
                                  static_cast<float>(j) - speed * v[row + i], n);
    outU[i] = sample(u, n, s);
    outV[i] = sample(v, n, s);
  }
}

void advectColourRow(const float* u, const float* v, const float* rgba, int n, int j, float speed,
                     float* out) {
  const int row = j * n;
  for (int i = 0; i < n; ++i) {
    const Footprint s = footprint(static_cast<float>(i) - speed * u[row + i],
                                  static_cast<float>(j) - speed * v[row + i], n);
    // A cell takes four floats, so the index is scaled by 4; the right neighbour is then at +4 and
    // the row above at +4 * n. One footprint serves all four channels.
    const float* p00 = rgba + 4 * s.index;
    const float* p10 = p00 + 4 * n;
    for (int c = 0; c < 4; ++c) {
      out[4 * i + c] = lerp(lerp(p00[c], p00[4 + c], s.fx), lerp(p10[c], p10[4 + c], s.fx), s.fy);
    }
  }
}

}  // namespace

// Takes its relaxation rows from the portable relaxation set and adds the row functions above. The
// static table outlives every caller that holds a reference.
const Kernels& portableKernels() {
  static const Kernels k{"portable",
                         portableRelaxKernels().diffuseRows,
                         portableRelaxKernels().pressureRows,
                         divergenceRow,
                         projectRow,
                         advectVelocityRow,
                         advectColourRow};
  return k;
}

}  // namespace game::fluid
