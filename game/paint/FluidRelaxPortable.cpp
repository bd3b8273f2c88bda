// The relaxation rows of the portable set: plain loops the compiler can vectorise for any target.
#include "game/paint/FluidKernels.h"

namespace game::fluid {

namespace {

// One cell in the order every relaxation kernel adds its neighbours.
template <bool Pressure>
inline float relaxCell(float l, float m, float r, float b, float a, float rhs, float c0, float c1) {
  const float sum = ((l + r) + b) + a;
  return Pressure ? c1 * sum - rhs : c0 * m + c1 * sum;
}

// Wall ghosts beside the first and last column: mirrored for pressure, negated for velocity.
template <bool Pressure>
void relaxRow(const float* b, const float* m, const float* a, const float* rhs, float* out, int n,
              float c0, float c1) {
  constexpr float wall = Pressure ? 1.0f : -1.0f;
  auto rhsAt = [&](int i) { return Pressure ? rhs[i] : 0.0f; };
  for (int i = 1; i < n - 1; ++i) {
    out[i] = relaxCell<Pressure>(m[i - 1], m[i], m[i + 1], b[i], a[i], rhsAt(i), c0, c1);
  }
  const int last = n - 1;
  out[0] = relaxCell<Pressure>(wall * m[0], m[0], m[1], b[0], a[0], rhsAt(0), c0, c1);
  out[last] = relaxCell<Pressure>(m[last - 1], m[last], wall * m[last], b[last], a[last],
                                  rhsAt(last), c0, c1);
}

template <bool Pressure>
void relaxRows(const RowBlock& k, int n, float c0, float c1) {
  for (int r = 0; r < k.rows; ++r) {
    relaxRow<Pressure>(k.in[r], k.in[r + 1], k.in[r + 2], k.rhs[r], k.out[r], n, c0, c1);
  }
}

}  // namespace

const RelaxKernels& portableRelaxKernels() {
  static const RelaxKernels k{relaxRows<false>, relaxRows<true>};
  return k;
}

}  // namespace game::fluid
