#include "game/paint/FluidKernels.h"

#include <algorithm>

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

void Relaxer::reserve(int n, int parts) {
  if (n == n_ && static_cast<int>(scratch_.size()) >= parts) return;
  n_ = n;
  const size_t rows = static_cast<size_t>(tileRows_ + 2 * (depth_ - 1));
  scratch_.resize(std::max<size_t>(scratch_.size(), parts));
  for (Scratch& s : scratch_) {
    for (auto& level : s.level) level.assign(rows * n, 0.0f);
    s.ghost.assign(n, 0.0f);
  }
}

void Relaxer::runTile(const RelaxJob& job, const float* src, float* dst, int t0, int t1, int k,
                      Scratch& s) const {
  const int n = job.n;
  const int base = std::max(0, t0 - (k - 1));
  auto levelRow = [&](int level, int j) -> const float* {
    return level == 0 ? src + static_cast<size_t>(j) * n
                      : s.level[level & 1].data() + static_cast<size_t>(j - base) * n;
  };
  auto ghostOf = [&](const float* mid) -> const float* {
    if (!job.negateWalls) return mid;
    for (int i = 0; i < n; ++i) s.ghost[i] = -mid[i];
    return s.ghost.data();
  };
  for (int level = 1; level <= k; ++level) {
    // Level `level` is needed on rows reaching k - level rows past the tile on either side.
    const int lo = std::max(0, t0 - (k - level));
    const int hi = std::min(n, t1 + (k - level));
    for (int j = lo; j < hi; ++j) {
      const float* mid = levelRow(level - 1, j);
      const float* below = j > 0 ? levelRow(level - 1, j - 1) : ghostOf(mid);
      const float* above = j < n - 1 ? levelRow(level - 1, j + 1) : ghostOf(mid);
      float* out = level == k ? dst + static_cast<size_t>(j) * n
                              : s.level[level & 1].data() + static_cast<size_t>(j - base) * n;
      const float* rhs = job.rhs ? job.rhs + static_cast<size_t>(j) * n : nullptr;
      job.row(below, mid, above, rhs, out, n, job.c0, job.c1);
    }
  }
}

void Relaxer::run(const RelaxJob& job, RelaxField* fields, int fieldCount, int iterations,
                  engine::ThreadPool* pool) {
  const int n = job.n;
  reserve(n, pool ? pool->size() : 1);
  const int tiles = (n + tileRows_ - 1) / tileRows_;
  for (int done = 0; done < iterations;) {
    const int k = std::min(depth_, iterations - done);
    forRows(pool, tiles, [&](int begin, int end, int part) {
      for (int f = 0; f < fieldCount; ++f) {
        for (int t = begin; t < end; ++t) {
          runTile(job, fields[f].current, fields[f].spare, t * tileRows_,
                  std::min(n, (t + 1) * tileRows_), k, scratch_[part]);
        }
      }
    });
    for (int f = 0; f < fieldCount; ++f) std::swap(fields[f].current, fields[f].spare);
    done += k;
  }
}

}  // namespace game::fluid
