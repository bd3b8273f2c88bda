#pragma once

// The inner loops of the fluid solver, a grid row (or two) at a time, in a portable and an AVX2+FMA
// form chosen at run time, and the cache-blocked driver for repeated relaxations.
//
// Grid conventions (shared with FluidReference): a square n x n grid of cell centres, row j holds
// texture v = (j + 0.5) / n (row 0 at the bottom), column i holds u = (i + 0.5) / n. Distances and
// velocities are in cells; velocity is cells moved per step at advectSpeed 1. Walls sit on the
// basin edge: velocity outside is the negated mirror cell (no flow through or along the wall),
// pressure outside equals the mirror cell (no push through the wall). Advection looks up fields
// with bilinear filtering, positions clamped to the outermost cell centres.

#include <cstddef>
#include <functional>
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

// One or two consecutive rows of a relaxation: out = c0 * mid + c1 * (L + R + B + T) -
// rhs, where the form a kernel implements is one of:
//   viscous relaxation: c0 * mid + c1 * sum (rhs unused), walls negate;
//   pressure relaxation: c1 * sum - rhs (c0 unused, rhs = divergence / 4), walls mirror.
// Rows done together share the loads of the rows between them. A row's cells come out the same
// whichever way it is batched.
inline constexpr int kMaxBlockRows = 2;
struct RowBlock {
  int rows;                            // 1..kMaxBlockRows
  const float* in[kMaxBlockRows + 2];  // rows j - 1 .. j + rows (ghost rows at the grid's edge)
  const float* rhs[kMaxBlockRows];     // null where unused
  float* out[kMaxBlockRows];
};
using RelaxRowsFn = void (*)(const RowBlock& block, int n, float c0, float c1);

struct Kernels {
  const char* name;
  RelaxRowsFn diffuseRows;
  RelaxRowsFn pressureRows;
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

// The relaxation rows of each set, kept apart from its other passes (FluidRelax*.cpp).
struct RelaxKernels {
  RelaxRowsFn diffuseRows;
  RelaxRowsFn pressureRows;
};
const RelaxKernels& portableRelaxKernels();
const RelaxKernels& avx2RelaxKernels();

const Kernels& portableKernels();
const Kernels& avx2Kernels();
bool cpuHasAvx2Fma();
// AVX2 when the processor has it, the portable set otherwise.
const Kernels& bestKernels();

// Repeated relaxations cut into sweeps of up to `depth` iterations. A sweep runs down the rows as a
// wavefront: iteration k + 1 of row j follows as soon as iteration k has rows j - 1..j + 1, so each
// iteration keeps only the few rows the next still needs, which stay in cache, and the grid is read
// and written once per sweep instead of once per iteration. Threads take bands of rows and
// recompute a halo of up to depth - 1 rows beyond their band, so that no thread waits for another.
// Each cell sees exactly the arithmetic of plain one-pass-at-a-time relaxation, so the result is
// the same bit for bit.
struct RelaxField {
  float* current;  // holds the start and, on return, the result
  float* spare;    // scratch of the same size
};

// Makes row j of the start of every field of a relaxation, into rows[field]: a start that is the
// output of an earlier pass then never goes through memory.
using RelaxSource = std::function<void(int j, float* const* rows)>;

// Takes row j of the result with its neighbours (the row itself beyond the grid's edge), in place
// of the result being stored: a pass that follows the relaxation row by row.
using RelaxSink =
    std::function<void(int j, const float* below, const float* mid, const float* above)>;

struct RelaxJob {
  RelaxRowsFn rows;
  float c0 = 0, c1 = 0;
  bool negateWalls = false;
  const float* rhs = nullptr;  // n x n, or null
  int n = 0;
  // Where the start comes from: `source` when set (it may read `current`), otherwise all zeros
  // when `startsAtZero`, otherwise `current`.
  bool startsAtZero = false;
  const RelaxSource* source = nullptr;
  // With a sink (one field only) the result goes to it, each row once, from the thread that made
  // it; `current` and `spare` are then only scratch.
  const RelaxSink* sink = nullptr;
};

class Relaxer {
 public:
  static constexpr int kMaxFields = 2;
  // 19 takes the 55 pressure relaxations in three sweeps: deeper sweeps recompute more halo rows
  // on two threads than they save in memory traffic.
  explicit Relaxer(int depth = 19) : depth_(depth < 1 ? 1 : depth) {}
  // Prepares scratch for an n x n grid and up to `parts` threads; allocates only when these grow.
  void reserve(int n, int parts);
  // Relaxes up to kMaxFields fields with the same job.
  void run(const RelaxJob& job, RelaxField* fields, int fieldCount, int iterations,
           engine::ThreadPool* pool);

 private:
  struct Scratch {
    FloatGrid
        rings;  // for each field, the last rows of the start and of each iteration but the last
    FloatGrid zero;
    FloatGrid ghost[2];
  };
  void sweep(const RelaxJob& job, const RelaxField* fields, int fieldCount, int t0, int t1, int k,
             Scratch& s) const;

  int depth_;
  int n_ = 0;
  size_t stride_ = 0;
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
