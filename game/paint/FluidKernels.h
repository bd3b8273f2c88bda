#pragma once

// The inner loops of the fluid solver, one grid row at a time, in a portable and an AVX2+FMA form
// chosen at run time, and the cache-blocked driver for repeated relaxations.
//
// Grid conventions (shared with FluidReference): a square n x n grid of cell centres, row j holds
// texture v = (j + 0.5) / n (row 0 at the bottom), column i holds u = (i + 0.5) / n. Distances and
// velocities are in cells; velocity is cells moved per step at advectSpeed 1. Walls sit on the
// basin edge: velocity outside is the negated mirror cell (no flow through or along the wall),
// pressure outside equals the mirror cell (no push through the wall). Advection looks up fields
// with bilinear filtering, positions clamped to the outermost cell centres.

#include <cstddef>
#include <new>
#include <vector>

#include "engine/platform/ThreadPool.h"

#if defined(__x86_64__) || defined(__i386__)
#include <xmmintrin.h>
#endif

namespace game::fluid {

// Grids start on a cache line so that rows of a multiple of eight cells store whole vectors
// without splitting them across lines.
template <class T>
struct CacheLineAllocator {
  using value_type = T;
  CacheLineAllocator() = default;
  template <class U>
  CacheLineAllocator(const CacheLineAllocator<U>&) {}
  T* allocate(size_t count) {
    return static_cast<T*>(::operator new(count * sizeof(T), std::align_val_t(64)));
  }
  void deallocate(T* p, size_t) { ::operator delete(p, std::align_val_t(64)); }
  friend bool operator==(const CacheLineAllocator&, const CacheLineAllocator&) { return true; }
};
using FloatGrid = std::vector<float, CacheLineAllocator<float>>;

// out = c0 * mid + c1 * (L + R + B + T) - rhs, where the form a kernel implements is one of:
//   viscous relaxation: c0 * mid + c1 * sum (rhs unused), walls negate;
//   pressure relaxation: c1 * sum - rhs (c0 unused, rhs = divergence / 4), walls mirror.
using RelaxRowFn = void (*)(const float* below, const float* mid, const float* above,
                            const float* rhs, float* out, int n, float c0, float c1);

struct Kernels {
  const char* name;
  RelaxRowFn diffuseRow;
  RelaxRowFn pressureRow;
  // quarterDiv = (dU/dx + dV/dy) / 4 by central differences; vBelow/vAbove are the wall-negated
  // ghost rows at the grid's edge.
  void (*divergenceRow)(const float* u, const float* vBelow, const float* vAbove, float* quarterDiv,
                        int n);
  // u, v -= gradient of p (central differences, mirrored walls), in place.
  void (*projectRow)(const float* pBelow, const float* p, const float* pAbove, float* u, float* v,
                     int n);
  // Row j of the self-advected velocity: back-trace by speed * (u, v) and sample both fields.
  void (*advectVelocityRow)(const float* u, const float* v, int n, int j, float speed, float* outU,
                            float* outV);
  // Row j of the advected colour (RGBA interleaved, 4 floats a cell).
  void (*advectColourRow)(const float* u, const float* v, const float* rgba, int n, int j,
                          float speed, float* outRgba);
};

const Kernels& portableKernels();
const Kernels& avx2Kernels();
bool cpuHasAvx2Fma();
// AVX2 when the processor has it, the portable set otherwise.
const Kernels& bestKernels();

// Repeated relaxations cut into chunks of `depth` iterations; in a chunk each tile of rows is
// carried through every iteration while it is in cache, recomputing a halo of depth - 1 rows on
// each side so that no tile waits for another. Each cell sees exactly the arithmetic of plain
// one-pass-at-a-time relaxation, so the result is the same bit for bit.
struct RelaxField {
  float* current;  // holds the start and, on return, the result
  float* spare;    // scratch of the same size
};

struct RelaxJob {
  RelaxRowFn row;
  float c0 = 0, c1 = 0;
  bool negateWalls = false;
  const float* rhs = nullptr;  // n x n, or null
  int n = 0;
};

class Relaxer {
 public:
  Relaxer(int tileRows = 128, int depth = 4) : tileRows_(tileRows), depth_(depth) {}
  // Prepares scratch for an n x n grid and up to `parts` threads; allocates only when these grow.
  void reserve(int n, int parts);
  void run(const RelaxJob& job, RelaxField* fields, int fieldCount, int iterations,
           engine::ThreadPool* pool);

 private:
  struct Scratch {
    FloatGrid level[2];
    FloatGrid ghost;
  };
  void runTile(const RelaxJob& job, const float* src, float* dst, int t0, int t1, int k,
               Scratch& s) const;

  int tileRows_, depth_;
  int n_ = 0;
  std::vector<Scratch> scratch_;
};

// Sets flush-to-zero and denormals-are-zero on this thread while it lives.
class FlushDenormals {
 public:
#if defined(__x86_64__) || defined(__i386__)
  FlushDenormals() : saved_(_mm_getcsr()) {
    _mm_setcsr(saved_ | 0x8040);
  }
  ~FlushDenormals() {
    _mm_setcsr(saved_);
  }

 private:
  unsigned saved_;
#endif
};

// Runs body(begin, end, part) over rows [0, count) on the pool (inline without one), with
// denormals flushed to zero meanwhile: decaying velocities would otherwise slow every pass down.
template <class F>
void forRows(engine::ThreadPool* pool, int count, const F& body) {
  auto part = [&](int begin, int end, int index) {
    FlushDenormals flush;
    body(begin, end, index);
  };
  if (pool) {
    pool->parallelFor(count, part);
  } else if (count > 0) {
    part(0, count, 0);
  }
}

}  // namespace game::fluid
