// The same loops as FluidKernelsPortable.cpp in AVX2 + FMA, compiled for that target per function
// so the rest of the program needs no special flags; used only when the processor reports both.
#include <immintrin.h>

#include <algorithm>

#include "game/paint/FluidKernels.h"

#define CC_AVX2 __attribute__((target("avx2,fma")))

namespace game::fluid {

namespace {

// Writes a quarter of the divergence: the central difference's 0.5 times 0.25 gives the 0.125. The
// pressure kernel then computes 0.25 * sum - rhs and need not scale the right-hand side again. vb
// and va are the v rows below and above, and at a wall the caller must pass a ghost row there.
CC_AVX2 void divergenceRow(const float* u, const float* vb, const float* va, float* out, int n) {
  const int last = n - 1;
  const __m256 eighth = _mm256_set1_ps(0.125f);
  int i = 1;
  // Scalar cells up to index 7 let the vector loop start at 8, so its stores are aligned whenever
  // the row itself is. On a row with last <= 8 this loop does all the inner cells.
  for (; i < std::min(8, last); ++i) out[i] = 0.125f * ((u[i + 1] - u[i - 1]) + (va[i] - vb[i]));
  // The bound is last, not n, because the load at u + i + 1 reads up to u[i + 8], which must not
  // pass u[last].
  for (; i + 8 <= last; i += 8) {
    const __m256 du = _mm256_sub_ps(_mm256_loadu_ps(u + i + 1), _mm256_loadu_ps(u + i - 1));
    const __m256 dv = _mm256_sub_ps(_mm256_loadu_ps(va + i), _mm256_loadu_ps(vb + i));
    _mm256_storeu_ps(out + i, _mm256_mul_ps(eighth, _mm256_add_ps(du, dv)));
  }
  for (; i < last; ++i) out[i] = 0.125f * ((u[i + 1] - u[i - 1]) + (va[i] - vb[i]));
  // The ghost beyond a wall is the negated edge cell, so u[1] - (-u[0]) becomes a sum. With u[0] =
  // 2, u[1] = 4 and equal v rows the result is 0.125 * 6 = 0.75.
  out[0] = 0.125f * ((u[1] + u[0]) + (va[0] - vb[0]));
  out[last] = 0.125f * ((-u[last] - u[last - 1]) + (va[last] - vb[last]));
}

// Subtracts the pressure gradient from one velocity row in place. Pressure is mirrored at the side
// walls, so the ghost equals the edge cell and the end columns use 0.5 * (p[1] - p[0]) and 0.5 *
// (p[last] - p[last - 1]).
CC_AVX2 void projectRow(const float* pb, const float* p, const float* pa, float* u, float* v,
                        int n) {
  const int last = n - 1;
  const float u0 = 0.5f * (p[1] - p[0]);
  const float uLast = 0.5f * (p[last] - p[last - 1]);
  const __m256 half = _mm256_set1_ps(0.5f);
  int i = 1;
  for (; i < std::min(8, last); ++i) u[i] -= 0.5f * (p[i + 1] - p[i - 1]);
  for (; i + 8 <= last; i += 8) {
    const __m256 g = _mm256_sub_ps(_mm256_loadu_ps(p + i + 1), _mm256_loadu_ps(p + i - 1));
    _mm256_storeu_ps(u + i, _mm256_fnmadd_ps(half, g, _mm256_loadu_ps(u + i)));
  }
  for (; i < last; ++i) u[i] -= 0.5f * (p[i + 1] - p[i - 1]);
  u[0] -= u0;
  u[last] -= uLast;
  // The v update starts again from column 0 and runs to n: its neighbours come from the rows pb
  // and pa, so the side columns need no special case.
  i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256 g = _mm256_sub_ps(_mm256_loadu_ps(pa + i), _mm256_loadu_ps(pb + i));
    _mm256_storeu_ps(v + i, _mm256_fnmadd_ps(half, g, _mm256_loadu_ps(v + i)));
  }
  for (; i < n; ++i) v[i] -= 0.5f * (pa[i] - pb[i]);
}

// Bilinear footprints of eight back-traced cells: corner indices and the two weights of each axis.
// `run` is set when the eight corner indices are consecutive, as they are wherever the flow is
// smooth: the corners are then plain vector loads instead of one load per lane.
struct Footprints {
  // The 32-byte alignment is required by the aligned stores in footprints and the aligned loads in
  // advectVelocityRow; both fault on a misaligned address.
  alignas(32) int index[8];
  alignas(32) float fx[8], fy[8];
  bool run;
};

// Traces eight cells back along their velocity. u and v must already point at cell (i, j), whereas
// the indices produced count from the start of the whole field.
CC_AVX2 inline void footprints(const float* u, const float* v, int n, int j, int i, float speed,
                               Footprints& out) {
  const __m256 top = _mm256_set1_ps(static_cast<float>(n - 1));
  const __m256 zero = _mm256_setzero_ps();
  const __m256i lastPair = _mm256_set1_epi32(n - 2);
  const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  const __m256 vs = _mm256_set1_ps(speed);
  const __m256 xs = _mm256_add_ps(_mm256_set1_ps(static_cast<float>(i)), _mm256_cvtepi32_ps(lanes));
  // Operand order matters here: the max instruction returns its second operand when either is NaN,
  // so a NaN position becomes 0 and still gives an index inside the grid.
  const __m256 x =
      _mm256_min_ps(_mm256_max_ps(_mm256_fnmadd_ps(vs, _mm256_loadu_ps(u), xs), zero), top);
  const __m256 y = _mm256_min_ps(
      _mm256_max_ps(_mm256_fnmadd_ps(vs, _mm256_loadu_ps(v), _mm256_set1_ps(static_cast<float>(j))),
                    zero),
      top);
  // Truncation equals floor because the position is not negative. The cap at n - 2 keeps the
  // right-hand corner inside the row: with n = 8, x = 7 gives corner 6 and weight 1, which selects
  // column 7 exactly.
  const __m256i i0 = _mm256_min_epi32(_mm256_cvttps_epi32(x), lastPair);
  const __m256i j0 = _mm256_min_epi32(_mm256_cvttps_epi32(y), lastPair);
  _mm256_store_ps(out.fx, _mm256_sub_ps(x, _mm256_cvtepi32_ps(i0)));
  _mm256_store_ps(out.fy, _mm256_sub_ps(y, _mm256_cvtepi32_ps(j0)));
  const __m256i index = _mm256_add_epi32(_mm256_mullo_epi32(j0, _mm256_set1_epi32(n)), i0);
  _mm256_store_si256(reinterpret_cast<__m256i*>(out.index), index);
  // Compares all eight indices with index[0] + 0..7. A run cannot wrap into the next row, since a
  // corner never has column n - 1 and that index would be missing from the sequence.
  const __m256i consecutive = _mm256_add_epi32(_mm256_set1_epi32(out.index[0]), lanes);
  out.run = _mm256_movemask_epi8(_mm256_cmpeq_epi32(index, consecutive)) == -1;
}

CC_AVX2 inline __m256 lerp8(__m256 a, __m256 b, __m256 t) {
  return _mm256_fmadd_ps(b, t, _mm256_fnmadd_ps(a, t, a));  // a(1-t) + bt, exact at t = 0 and 1
}

// f is the start of the whole field. On a run, four unaligned loads fetch all the corners;
// otherwise each corner vector is gathered lane by lane. Both paths apply the same lerps, so the
// choice affects speed and not the result.
CC_AVX2 inline __m256 sample8(const float* f, int n, const Footprints& s, __m256 fx, __m256 fy) {
  if (s.run) {
    const float* p = f + s.index[0];
    const __m256 bottom = lerp8(_mm256_loadu_ps(p), _mm256_loadu_ps(p + 1), fx);
    const __m256 upper = lerp8(_mm256_loadu_ps(p + n), _mm256_loadu_ps(p + n + 1), fx);
    return lerp8(bottom, upper, fy);
  }
  const int* k = s.index;
#define CC_AT(o)                                                                               \
  _mm256_setr_ps(f[k[0] + o], f[k[1] + o], f[k[2] + o], f[k[3] + o], f[k[4] + o], f[k[5] + o], \
                 f[k[6] + o], f[k[7] + o])
  const __m256 bottom = lerp8(CC_AT(0), CC_AT(1), fx);
  const __m256 upper = lerp8(CC_AT(n), CC_AT(n + 1), fx);
#undef CC_AT
  return lerp8(bottom, upper, fy);
}

// Weights of cells l and l + 1 of a footprint, each spread over the four channels of its cell.
CC_AVX2 inline __m256 pairWeights(const float* w, int l) {
  // The high half is the first argument, so cell l + 1 comes before cell l here. Swapping them
  // would exchange the weights of the two cells.
  return _mm256_set_m128(_mm_broadcast_ss(w + l + 1), _mm_broadcast_ss(w + l));
}

// The last few cells of a row that do not fill a vector.
struct TailCell {
  size_t index;
  float fx, fy;
};

// Scalar counterpart of footprints, with the same clamping and the same n - 2 cap. Here u and v
// are the whole fields, and the cell's offset is added inside.
CC_AVX2 inline TailCell tailCell(const float* u, const float* v, int n, int j, int i, float speed) {
  const size_t c = static_cast<size_t>(j) * n + i;
  const float top = static_cast<float>(n - 1);
  const float x = std::min(std::max(static_cast<float>(i) - speed * u[c], 0.0f), top);
  const float y = std::min(std::max(static_cast<float>(j) - speed * v[c], 0.0f), top);
  const int i0 = std::min(static_cast<int>(x), n - 2), j0 = std::min(static_cast<int>(y), n - 2);
  return {static_cast<size_t>(j0) * n + i0, x - static_cast<float>(i0), y - static_cast<float>(j0)};
}

CC_AVX2 inline float lerp1(float a, float b, float t) {
  return a * (1.0f - t) + b * t;
}

// Works for interleaved fields: the right neighbour is `channels` floats on and the upper one n *
// channels. With n = 8, 4 channels, index 3 and ch 1, the corners are floats 13, 17, 45 and 49.
CC_AVX2 inline float sample1(const float* f, int n, const TailCell& c, int channels, int ch) {
  const float* p = f + c.index * channels + ch;
  const float* q = p + static_cast<size_t>(n) * channels;
  return lerp1(lerp1(p[0], p[channels], c.fx), lerp1(q[0], q[channels], c.fx), c.fy);
}

// u and v are whole fields, while outU and outV point at the start of row j. The outputs must not
// overlap the inputs, because later cells may trace back to any row.
CC_AVX2 void advectVelocityRow(const float* u, const float* v, int n, int j, float speed,
                               float* outU, float* outV) {
  const size_t row = static_cast<size_t>(j) * n;
  Footprints s;
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    footprints(u + row + i, v + row + i, n, j, i, speed, s);
    const __m256 fx = _mm256_load_ps(s.fx), fy = _mm256_load_ps(s.fy);
    const __m256 nu = sample8(u, n, s, fx, fy);
    const __m256 nv = sample8(v, n, s, fx, fy);
    _mm256_storeu_ps(outU + i, nu);
    _mm256_storeu_ps(outV + i, nv);
  }
  for (; i < n; ++i) {
    const TailCell c = tailCell(u, v, n, j, i, speed);
    outU[i] = sample1(u, n, c, 1, 0);
    outV[i] = sample1(v, n, c, 1, 0);
  }
}

CC_AVX2 void advectColourRow(const float* u, const float* v, const float* rgba, int n, int j,
                             float speed, float* out) {
  const size_t row = static_cast<size_t>(j) * n;
  const size_t up = 4 * static_cast<size_t>(n);
  Footprints s;
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    footprints(u + row + i, v + row + i, n, j, i, speed, s);
    if (s.run) {
      // Cells l and l + 1 side by side: their corners are 32 consecutive floats of each row.
      const float* p = rgba + 4 * static_cast<size_t>(s.index[0]);
      // Each pass makes two RGBA cells. For l = 2, c is p + 8: the load at c holds cells 2 and 3,
      // the one at c + 4 their right neighbours, and the result goes to out + 4 * (i + 2).
      for (int l = 0; l < 8; l += 2) {
        const __m256 fx = pairWeights(s.fx, l), fy = pairWeights(s.fy, l);
        const float* c = p + 4 * l;
        const __m256 bottom = lerp8(_mm256_loadu_ps(c), _mm256_loadu_ps(c + 4), fx);
        const __m256 upper = lerp8(_mm256_loadu_ps(c + up), _mm256_loadu_ps(c + up + 4), fx);
        const __m256 result = lerp8(bottom, upper, fy);
        _mm256_storeu_ps(out + 4 * (i + l), result);
      }
      continue;
    }
    // Without a run each cell has its own corners, so one 128-bit vector carries the four channels
    // of a single cell and one weight serves them all.
    for (int l = 0; l < 8; ++l) {
      const float* p = rgba + 4 * static_cast<size_t>(s.index[l]);
      const float* q = p + up;
      const __m128 fx = _mm_set1_ps(s.fx[l]), fy = _mm_set1_ps(s.fy[l]);
      const __m128 bottom = _mm_fmadd_ps(_mm_loadu_ps(p + 4), fx,
                                         _mm_fnmadd_ps(_mm_loadu_ps(p), fx, _mm_loadu_ps(p)));
      const __m128 upper = _mm_fmadd_ps(_mm_loadu_ps(q + 4), fx,
                                        _mm_fnmadd_ps(_mm_loadu_ps(q), fx, _mm_loadu_ps(q)));
      _mm_storeu_ps(out + 4 * (i + l), _mm_fmadd_ps(upper, fy, _mm_fnmadd_ps(bottom, fy, bottom)));
    }
  }
  for (; i < n; ++i) {
    const TailCell c = tailCell(u, v, n, j, i, speed);
    for (int ch = 0; ch < 4; ++ch) out[4 * i + ch] = sample1(rgba, n, c, 4, ch);
  }
}

}  // namespace

// The table is built on the first call and lives until the program ends, so callers can keep its
// address. Initialisation is by position, and the two relaxation entries share one signature, so
// swapping them would still compile.
const Kernels& avx2Kernels() {
  static const Kernels k{"avx2",
                         avx2RelaxKernels().diffuseRows,
                         avx2RelaxKernels().pressureRows,
                         divergenceRow,
                         projectRow,
                         advectVelocityRow,
                         advectColourRow};
  return k;
}

}  // namespace game::fluid
