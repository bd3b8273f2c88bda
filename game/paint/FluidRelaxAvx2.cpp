// The relaxation rows of FluidKernelsAvx2.cpp's set, in AVX2 + FMA, compiled for that target per
// function so the rest of the program needs no special flags.
#include <immintrin.h>

#include "game/paint/FluidKernels.h"

#define CC_AVX2 __attribute__((target("avx2,fma")))

namespace game::fluid {

namespace {

// Relaxation runs in 128-bit vectors: a processor that splits 256-bit work in two gains nothing
// from the wider form, and neighbours shifted in from the registers next door cost one shuffle
// instead of a load that crosses cache lines. Each row's vectors are loaded once, aligned when the
// row is; the rows of a block share the loads between them.
template <bool Pressure>
CC_AVX2 inline __m128 relax4(__m128 l, __m128 m, __m128 r, __m128 b, __m128 a, __m128 rhs,
                             __m128 c0, __m128 c1) {
  const __m128 sum = _mm_add_ps(_mm_add_ps(_mm_add_ps(l, r), b), a);
  return Pressure ? _mm_fmsub_ps(c1, sum, rhs) : _mm_fmadd_ps(c1, sum, _mm_mul_ps(c0, m));
}

// [p3, c0, c1, c2] and [c1, c2, c3, n0]: the left and right neighbours of the cells of `c`.
CC_AVX2 inline __m128 fromLeft(__m128 p, __m128 c) {
  return _mm_castsi128_ps(_mm_alignr_epi8(_mm_castps_si128(c), _mm_castps_si128(p), 12));
}
CC_AVX2 inline __m128 fromRight(__m128 c, __m128 n) {
  return _mm_castsi128_ps(_mm_alignr_epi8(_mm_castps_si128(n), _mm_castps_si128(c), 4));
}

// The pointers of a block in locals, so that stores through `out` are not taken to change them.
template <int Rows>
struct BlockRows {
  const float* in[Rows + 2];
  const float* rhs[Rows];
  float* out[Rows];
};

// Cells i..i + 3 of each row of the block; then the block moves one vector to the right.
template <bool Pressure, int Rows>
CC_AVX2 inline void relaxChunk(const BlockRows<Rows>& k, int i, __m128 (&prev)[Rows],
                               __m128 (&cur)[Rows], const __m128 (&next)[Rows], __m128 c0,
                               __m128 c1) {
#pragma GCC unroll 4
  for (int r = 0; r < Rows; ++r) {
    const __m128 below = r == 0 ? _mm_loadu_ps(k.in[0] + i) : cur[r - 1];
    const __m128 above = r == Rows - 1 ? _mm_loadu_ps(k.in[Rows + 1] + i) : cur[r + 1];
    const __m128 rhs = Pressure ? _mm_loadu_ps(k.rhs[r] + i) : _mm_setzero_ps();
    _mm_storeu_ps(k.out[r] + i,
                  relax4<Pressure>(fromLeft(prev[r], cur[r]), cur[r], fromRight(cur[r], next[r]),
                                   below, above, rhs, c0, c1));
  }
#pragma GCC unroll 4
  for (int r = 0; r < Rows; ++r) {
    prev[r] = cur[r];
    cur[r] = next[r];
  }
}

template <bool Pressure, int Rows>
CC_AVX2 void relaxBlock(const RowBlock& block, int n, float c0, float c1) {
  BlockRows<Rows> k;
  for (int r = 0; r < Rows + 2; ++r) k.in[r] = block.in[r];
  for (int r = 0; r < Rows; ++r) k.rhs[r] = block.rhs[r], k.out[r] = block.out[r];
  const float wall = Pressure ? 1.0f : -1.0f;
  const __m128 vc0 = _mm_set1_ps(c0), vc1 = _mm_set1_ps(c1), zero = _mm_setzero_ps();
  __m128 prev[Rows], cur[Rows], next[Rows];
#pragma GCC unroll 4
  for (int r = 0; r < Rows; ++r) {
    prev[r] = _mm_set1_ps(wall * k.in[r + 1][0]);  // the ghost left of column 0
    cur[r] = _mm_loadu_ps(k.in[r + 1]);
  }
  int i = 0;
#pragma GCC unroll 2
  for (; i + 8 <= n; i += 4) {
#pragma GCC unroll 4
    for (int r = 0; r < Rows; ++r) next[r] = _mm_loadu_ps(k.in[r + 1] + i + 4);
    relaxChunk<Pressure, Rows>(k, i, prev, cur, next, vc0, vc1);
  }
  // The last whole vector: its right neighbour is the next cell or the ghost beyond the wall.
  for (int r = 0; r < Rows; ++r) {
    const float* m = k.in[r + 1];
    next[r] = _mm_set1_ps(i + 4 < n ? m[i + 4] : wall * m[n - 1]);
  }
  relaxChunk<Pressure, Rows>(k, i, prev, cur, next, vc0, vc1);
  // Up to three cells past the last whole vector, with the same arithmetic one lane wide.
  for (i += 4; i < n; ++i) {
    for (int r = 0; r < Rows; ++r) {
      const float* m = k.in[r + 1];
      const __m128 right = _mm_set_ss(i + 1 < n ? m[i + 1] : wall * m[i]);
      const __m128 rhs = Pressure ? _mm_set_ss(k.rhs[r][i]) : zero;
      const __m128 res =
          relax4<Pressure>(_mm_set_ss(m[i - 1]), _mm_set_ss(m[i]), right, _mm_set_ss(k.in[r][i]),
                           _mm_set_ss(k.in[r + 2][i]), rhs, vc0, vc1);
      k.out[r][i] = _mm_cvtss_f32(res);
    }
  }
}

template <bool Pressure>
CC_AVX2 void relaxRows(const RowBlock& k, int n, float c0, float c1) {
  static_assert(kMaxBlockRows == 2);
  (k.rows == 2 ? relaxBlock<Pressure, 2> : relaxBlock<Pressure, 1>)(k, n, c0, c1);
}

}  // namespace

const RelaxKernels& avx2RelaxKernels() {
  static const RelaxKernels k{relaxRows<false>, relaxRows<true>};
  return k;
}

}  // namespace game::fluid
