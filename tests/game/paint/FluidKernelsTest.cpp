#include "game/paint/FluidKernels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

using namespace game::fluid;

namespace {

std::vector<float> randomGrid(int n, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> d(-1.0f, 1.0f);
  std::vector<float> g(static_cast<size_t>(n) * n);
  for (float& x : g) x = d(rng);
  return g;
}

// Plain relaxation, one full pass per iteration, with the same row kernel.
std::vector<float> plainRelax(const RelaxJob& job, std::vector<float> x, int iterations) {
  const int n = job.n;
  std::vector<float> next(x.size()), ghost(n);
  for (int t = 0; t < iterations; ++t) {
    for (int j = 0; j < n; ++j) {
      const float* mid = x.data() + static_cast<size_t>(j) * n;
      auto wall = [&]() -> const float* {
        if (!job.negateWalls) return mid;
        for (int i = 0; i < n; ++i) ghost[i] = -mid[i];
        return ghost.data();
      };
      const float* below = j > 0 ? mid - n : wall();
      const float* above = j < n - 1 ? mid + n : wall();
      job.row(below, mid, above, job.rhs ? job.rhs + static_cast<size_t>(j) * n : nullptr,
              next.data() + static_cast<size_t>(j) * n, n, job.c0, job.c1);
    }
    x.swap(next);
  }
  return x;
}

std::vector<const Kernels*> kernelSets() {
  std::vector<const Kernels*> sets{&portableKernels()};
  if (cpuHasAvx2Fma()) sets.push_back(&avx2Kernels());
  return sets;
}

}  // namespace

TEST(FluidRelaxer, BlockedRelaxationEqualsPlainBitForBit) {
  struct Case {
    int n, tileRows, depth, threads, iterations;
    bool pressure;
  };
  const Case cases[] = {
      {64, 32, 8, 2, 55, true}, {37, 8, 5, 3, 13, true}, {50, 64, 8, 1, 8, false},
      {29, 4, 9, 4, 20, false}, {16, 16, 1, 2, 3, true}, {9, 3, 7, 2, 7, false},
  };
  for (const Kernels* k : kernelSets()) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << k->name << " n " << c.n << " tile " << c.tileRows
                                      << " depth " << c.depth << " threads " << c.threads);
      const std::vector<float> rhs = randomGrid(c.n, 7);
      RelaxJob job = c.pressure ? RelaxJob{k->pressureRow, 0, 0.25f, false, rhs.data(), c.n}
                                : RelaxJob{k->diffuseRow, 1.0f / 3, 0.5f / 3, true, nullptr, c.n};
      const std::vector<float> start = randomGrid(c.n, 3);
      std::vector<float> a = start, b(start.size());
      engine::ThreadPool pool(c.threads);
      Relaxer relaxer(c.tileRows, c.depth);
      RelaxField field{a.data(), b.data()};
      relaxer.run(job, &field, 1, c.iterations, &pool);
      const std::vector<float> want = plainRelax(job, start, c.iterations);
      ASSERT_EQ(0, std::memcmp(field.current, want.data(), want.size() * sizeof(float)));
    }
  }
}

TEST(FluidKernels, Avx2RowsMatchPortableRows) {
  if (!cpuHasAvx2Fma()) GTEST_SKIP() << "no AVX2 + FMA here";
  const Kernels& p = portableKernels();
  const Kernels& x = avx2Kernels();
  for (int n : {4, 8, 21, 64}) {
    SCOPED_TRACE(testing::Message() << "n " << n);
    std::vector<float> u = randomGrid(n, 1), v = randomGrid(n, 2), c = randomGrid(2 * n, 3);
    for (float& f : u) f *= 3.0f * n;  // back-traces that leave the grid get clamped
    // Fused multiply-adds round differently; errors scale with the largest value in play.
    auto near = [&](const std::vector<float>& a, const std::vector<float>& b) {
      for (size_t i = 0; i < a.size(); ++i) ASSERT_NEAR(a[i], b[i], 1e-5f * 3.0f * n) << "at " << i;
    };
    const int j = n / 2;
    std::vector<float> pu(n), pv(n), xu(n), xv(n);
    p.advectVelocityRow(u.data(), v.data(), n, j, 0.7f, pu.data(), pv.data());
    x.advectVelocityRow(u.data(), v.data(), n, j, 0.7f, xu.data(), xv.data());
    near(pu, xu);
    near(pv, xv);
    std::vector<float> pc(4 * n), xc(4 * n);
    p.advectColourRow(u.data(), v.data(), c.data(), n, j, 0.7f, pc.data());
    x.advectColourRow(u.data(), v.data(), c.data(), n, j, 0.7f, xc.data());
    near(pc, xc);
    const float* row = u.data() + j * n;
    p.divergenceRow(row, v.data(), v.data() + n, pu.data(), n);
    x.divergenceRow(row, v.data(), v.data() + n, xu.data(), n);
    near(pu, xu);
    std::vector<float> pu2(row, row + n), pv2(v.begin(), v.begin() + n), xu2 = pu2, xv2 = pv2;
    p.projectRow(c.data(), c.data() + n, c.data() + 2 * n, pu2.data(), pv2.data(), n);
    x.projectRow(c.data(), c.data() + n, c.data() + 2 * n, xu2.data(), xv2.data(), n);
    near(pu2, xu2);
    near(pv2, xv2);
  }
}
