#include "game/paint/FluidKernels.h"

#include <algorithm>

#include "engine/platform/Log.h"

namespace game::fluid {

bool cpuHasAvx2Fma() {
#if defined(__x86_64__) || defined(__i386__)
  static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
  return has;
#else
  return false;
#endif
}

const Kernels& bestKernels() {
  return cpuHasAvx2Fma() ? avx2Kernels() : portableKernels();
}

namespace {
constexpr int kBlockRows = kMaxBlockRows;  // rows an iteration advances per wavefront step
constexpr int kRingRows = kBlockRows + 2;  // rows of an iteration still needed by the next
}  // namespace

void Relaxer::reserve(int n, int parts) {
  if (n == n_ && static_cast<int>(scratch_.size()) >= parts) return;
  n_ = n;
  // Whole cache lines per row, plus one line so that the rows of a ring do not sit 4 KiB apart.
  stride_ = (static_cast<size_t>(n) + 15) / 16 * 16 + 16;
  scratch_.resize(std::max<size_t>(scratch_.size(), parts));
  for (Scratch& s : scratch_) {
    s.rings.assign(kMaxFields * (depth_ + 1) * kRingRows * stride_, 0.0f);
    s.zero.assign(n, 0.0f);
    for (auto& g : s.ghost) g.assign(n, 0.0f);
  }
}

void Relaxer::sweep(const RelaxJob& job, const RelaxField* fields, int fieldCount, int t0, int t1,
                    int k, Scratch& s) const {
  const int n = job.n;
  // Iteration `level` is needed on rows reaching k - level rows past the band on either side, and
  // one more for a sink, which takes a row with its neighbours.
  const int reach = job.sink ? 1 : 0;
  auto lo = [&](int level) { return std::max(0, t0 - (k - level) - reach); };
  auto hi = [&](int level) { return std::min(n, t1 + (k - level) + reach); };
  auto ring = [&](int f, int level, int j) {
    const size_t set = static_cast<size_t>(f) * (depth_ + 1) + level;
    return s.rings.data() + (set * kRingRows + j % kRingRows) * stride_;
  };
  auto in = [&](int f, int level, int j) -> const float* {
    if (level > 0 || job.source) return ring(f, level, j);
    return job.startsAtZero ? s.zero.data() : fields[f].current + static_cast<size_t>(j) * n;
  };
  auto out = [&](int f, int level, int j) {
    return level == k && !job.sink ? fields[f].spare + static_cast<size_t>(j) * n
                                   : ring(f, level, j);
  };
  int sunk = t0;  // rows before this have gone to the sink
  auto drain = [&](int done) {
    // Row j goes once the result has row j + 1, or j is the last row.
    const int ready = std::min(t1, done == n ? n : done - 1);
    for (; sunk < ready; ++sunk) {
      const float* mid = ring(0, k, sunk);
      (*job.sink)(sunk, sunk > 0 ? ring(0, k, sunk - 1) : mid, mid,
                  sunk < n - 1 ? ring(0, k, sunk + 1) : mid);
    }
  };
  auto wall = [&](const float* row, int side) -> const float* {
    if (!job.negateWalls) return row;
    float* ghost = s.ghost[side].data();
    for (int i = 0; i < n; ++i) ghost[i] = -row[i];
    return ghost;
  };
  // At step t iteration `level` does rows [B t - level - B, B t - level): the rows above them
  // were done by the iteration before earlier in the same step. The start counts as iteration 0.
  const int first = lo(0) / kBlockRows, last = (hi(k) - 1 + k) / kBlockRows + 1;
  for (int t = first; t <= last; ++t) {
    if (job.source) {
      const int a = std::max(lo(0), kBlockRows * t - kBlockRows),
                b = std::min(hi(0), kBlockRows * t);
      for (int j = a; j < b; ++j) {
        float* rows[kMaxFields];
        for (int f = 0; f < fieldCount; ++f) rows[f] = ring(f, 0, j);
        (*job.source)(j, rows);
      }
    }
    for (int level = 1; level <= k; ++level) {
      const int a = std::max(lo(level), kBlockRows * t - level - kBlockRows);
      const int b = std::min(hi(level), kBlockRows * t - level);
      if (a >= b) continue;
      for (int f = 0; f < fieldCount; ++f) {
        RowBlock block{b - a, {}, {}, {}};
        for (int r = 0; r < block.rows; ++r) {
          block.in[r + 1] = in(f, level - 1, a + r);
          block.rhs[r] = job.rhs ? job.rhs + static_cast<size_t>(a + r) * n : nullptr;
          block.out[r] = out(f, level, a + r);
        }
        block.in[0] = a > 0 ? in(f, level - 1, a - 1) : wall(block.in[1], 0);
        block.in[block.rows + 1] = b < n ? in(f, level - 1, b) : wall(block.in[block.rows], 1);
        job.rows(block, n, job.c0, job.c1);
      }
    }
    if (job.sink) drain(std::min(hi(k), kBlockRows * t - k));
  }
}

void Relaxer::run(const RelaxJob& job, RelaxField* fields, int fieldCount, int iterations,
                  engine::ThreadPool* pool) {
  const int n = job.n;
  const size_t cells = static_cast<size_t>(n) * n;
  if (fieldCount < 1 || fieldCount > (job.sink ? 1 : kMaxFields)) {
    engine::logError("fluid: cannot relax {} fields at once{}, nothing done", fieldCount,
                     job.sink ? " into a sink" : "");
    return;
  }
  if (iterations <= 0) {
    if (job.source) {
      forRows(pool, n, [&](int begin, int end, int) {
        for (int j = begin; j < end; ++j) {
          float* rows[kMaxFields];
          for (int f = 0; f < fieldCount; ++f)
            rows[f] = fields[f].spare + static_cast<size_t>(j) * n;
          (*job.source)(j, rows);
        }
      });
      for (int f = 0; f < fieldCount; ++f) std::swap(fields[f].current, fields[f].spare);
    } else if (job.startsAtZero) {
      for (int f = 0; f < fieldCount; ++f)
        std::fill(fields[f].current, fields[f].current + cells, 0.0f);
    }
    if (job.sink) {
      forRows(pool, n, [&](int begin, int end, int) {
        const float* p = fields[0].current;
        for (int j = begin; j < end; ++j) {
          const float* mid = p + static_cast<size_t>(j) * n;
          (*job.sink)(j, j > 0 ? mid - n : mid, mid, j < n - 1 ? mid + n : mid);
        }
      });
    }
    return;
  }
  reserve(n, pool ? pool->size() : 1);
  // Sweeps of near-equal depth.
  const int sweeps = (iterations + depth_ - 1) / depth_;
  RelaxJob pass = job;
  for (int w = 0; w < sweeps; ++w) {
    const int k = iterations * (w + 1) / sweeps - iterations * w / sweeps;
    pass.sink = w == sweeps - 1 ? job.sink : nullptr;
    forRows(pool, n, [&](int begin, int end, int part) {
      sweep(pass, fields, fieldCount, begin, end, k, scratch_[part]);
    });
    for (int f = 0; f < fieldCount; ++f) std::swap(fields[f].current, fields[f].spare);
    pass.startsAtZero = false;
    pass.source = nullptr;
  }
}

}  // namespace game::fluid
