/*
 * Checks the row kernels of the fluid and the relaxer that runs many relaxation passes over a grid
 * in blocks and on several threads. Relaxer results are compared byte by byte with plainRelax,
 * which makes one whole pass after another with the same kernel, so blocking and threading may not
 * change even the rounding. The portable and AVX2 kernels are compared with each other within a
 * tolerance instead. Grids come from fixed seeds, which keeps a failure repeatable.
 */
#include "game/paint/FluidKernels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "engine/platform/Log.h"

using namespace game::fluid;

namespace {

// Returns n * n values in [-1, 1). A call with 2 * n gives 4 * n * n values, enough for four
// channels in each of n * n cells.
std::vector<float> randomGrid(int n, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> d(-1.0f, 1.0f);
  std::vector<float> g(static_cast<size_t>(n) * n);
  for (float& x : g) x = d(rng);
  return g;
}

// Plain relaxation, one full pass per iteration, one row at a time with the same kernel.
std::vector<float> plainRelax(const RelaxJob& job, std::vector<float> x, int iterations) {
  const int n = job.n;
  std::vector<float> next(x.size()), ghost(n);
  // The given start then serves for its size alone, just as the relaxer has to disregard what its
  // grids hold.
  if (job.startsAtZero) std::fill(x.begin(), x.end(), 0.0f);
  for (int t = 0; t < iterations; ++t) {
    for (int j = 0; j < n; ++j) {
      const float* mid = x.data() + static_cast<size_t>(j) * n;
      // Supplies the row beyond the first or last one: the edge row itself for pressure, or its
      // negative for velocity. The negative lives in the shared ghost buffer, so the pointer is
      // good only until the next row needs it.
      auto wall = [&]() -> const float* {
        if (!job.negateWalls) return mid;
        for (int i = 0; i < n; ++i) ghost[i] = -mid[i];
        return ghost.data();
      };
      // A block of one output row reads three input rows: below, middle and above.
      RowBlock block{1, {}, {}, {}};
      block.in[0] = j > 0 ? mid - n : wall();
      block.in[1] = mid;
      block.in[2] = j < n - 1 ? mid + n : wall();
      block.rhs[0] = job.rhs ? job.rhs + static_cast<size_t>(j) * n : nullptr;
      block.out[0] = next.data() + static_cast<size_t>(j) * n;
      job.rows(block, n, job.c0, job.c1);
    }
    // The new values become the input of the next pass. With zero iterations nothing is swapped
    // and the start is returned.
    x.swap(next);
  }
  return x;
}

// The AVX2 set is added just where the processor can run it, so the relaxer tests still run with
// the portable set elsewhere.
std::vector<const Kernels*> kernelSets() {
  std::vector<const Kernels*> sets{&portableKernels()};
  if (cpuHasAvx2Fma()) sets.push_back(&avx2Kernels());
  return sets;
}

}  // namespace

TEST(FluidRelaxer, BlockedRelaxationEqualsPlainBitForBit) {
  struct Case {
    int n, depth, threads, iterations;
    bool pressure, startsAtZero;
  };
  // The sizes include grids smaller than the depth (6 against 30), depths above the iteration
  // count, iteration counts that do not divide by the depth, and no iterations at all.
  const Case cases[] = {
      {64, 28, 2, 55, true, true}, {64, 8, 2, 55, true, false},  {37, 5, 3, 13, true, false},
      {50, 8, 1, 8, false, false}, {29, 9, 4, 20, false, false}, {16, 1, 2, 3, true, true},
      {9, 7, 2, 7, false, false},  {6, 30, 3, 30, true, false},  {21, 4, 2, 0, true, true},
  };
  for (const Kernels* k : kernelSets()) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message()
                   << k->name << " n " << c.n << " depth " << c.depth << " threads " << c.threads
                   << " iterations " << c.iterations);
      const std::vector<float> rhs = randomGrid(c.n, 7);
      // The diffusion weights belong to a viscosity of 0.5: 1 / (1 + 4 * 0.5) = 1/3 for the cell
      // and 0.5 / 3 for each neighbour, together 1.
      RelaxJob job = c.pressure ? RelaxJob{k->pressureRows, 0, 0.25f, false, rhs.data(), c.n}
                                : RelaxJob{k->diffuseRows, 1.0f / 3, 0.5f / 3, true, nullptr, c.n};
      job.startsAtZero = c.startsAtZero;
      // Random even when the job starts at zero, so a run that reads the old contents by mistake
      // gives a different result.
      const std::vector<float> start = randomGrid(c.n, 3);
      std::vector<float> a = start, b(start.size());
      engine::ThreadPool pool(c.threads);
      Relaxer relaxer(c.depth);
      RelaxField field{a.data(), b.data()};
      relaxer.run(job, &field, 1, c.iterations, &pool);
      const std::vector<float> want = plainRelax(job, start, c.iterations);
      // The result may end up in either buffer, so it is read through field.current and not
      // through a.
      ASSERT_EQ(0, std::memcmp(field.current, want.data(), want.size() * sizeof(float)));
    }
  }
}

TEST(FluidRelaxer, StartMadeRowByRowEqualsTheStartInMemory) {
  struct Case {
    int n, depth, threads, iterations;
  };
  const Case cases[] = {{40, 8, 2, 8}, {23, 3, 3, 7}, {12, 19, 1, 1}, {17, 4, 2, 0}};
  for (const Kernels* k : kernelSets()) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message()
                   << k->name << " n " << c.n << " depth " << c.depth << " threads " << c.threads
                   << " iterations " << c.iterations);
      const RelaxJob plain{k->diffuseRows, 1.0f / 3, 0.5f / 3, true, nullptr, c.n};
      const std::vector<float> starts[2] = {randomGrid(c.n, 5), randomGrid(c.n, 6)};
      // Fills row j of both fields on request. The job stores only a pointer to this, so it must
      // live until run returns.
      const RelaxSource source = [&](int j, float* const* rows) {
        for (int f = 0; f < 2; ++f) {
          std::copy_n(starts[f].begin() + static_cast<ptrdiff_t>(j) * c.n, c.n, rows[f]);
        }
      };
      RelaxJob job = plain;
      job.source = &source;
      const size_t cells = starts[0].size();
      // The buffers begin with 9 and 0 instead of the start values, so a row that is not fetched
      // from the source shows up.
      std::vector<float> grids[4] = {std::vector<float>(cells, 9.0f), std::vector<float>(cells),
                                     std::vector<float>(cells, 9.0f), std::vector<float>(cells)};
      RelaxField fields[2] = {{grids[0].data(), grids[1].data()},
                              {grids[2].data(), grids[3].data()}};
      engine::ThreadPool pool(c.threads);
      Relaxer(c.depth).run(job, fields, 2, c.iterations, &pool);
      for (int f = 0; f < 2; ++f) {
        const std::vector<float> want = plainRelax(plain, starts[f], c.iterations);
        ASSERT_EQ(0, std::memcmp(fields[f].current, want.data(), cells * sizeof(float)))
            << "field " << f;
      }
    }
  }
}

TEST(FluidRelaxer, SinkGetsEveryRowOfTheResultWithItsNeighbours) {
  struct Case {
    int n, depth, threads, iterations;
  };
  const Case cases[] = {{40, 19, 2, 55}, {23, 4, 3, 9}, {9, 5, 2, 5}, {12, 8, 1, 0}};
  for (const Kernels* k : kernelSets()) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message()
                   << k->name << " n " << c.n << " depth " << c.depth << " threads " << c.threads
                   << " iterations " << c.iterations);
      const std::vector<float> rhs = randomGrid(c.n, 8);
      const RelaxJob plain{k->pressureRows, 0, 0.25f, false, rhs.data(), c.n, true};
      // The job starts at zero, so rhs is passed as the start merely to give the grid its size.
      const std::vector<float> want = plainRelax(plain, rhs, c.iterations);
      const size_t width = static_cast<size_t>(c.n);
      // Filled with 7 so that a row the sink never receives fails the comparison.
      std::vector<float> got(want.size(), 7.0f), neighbours(want.size(), 7.0f);
      // Copies the rows at once and writes only to places belonging to row j, so calls for
      // different rows do not overlap.
      const RelaxSink sink = [&](int j, const float* below, const float* mid, const float* above) {
        std::copy_n(mid, c.n, got.begin() + j * width);
        // Below and above as a wall mirrors them: summed so that either one being off shows.
        for (int i = 0; i < c.n; ++i) neighbours[j * width + i] = below[i] + 2.0f * above[i];
      };
      RelaxJob job = plain;
      job.sink = &sink;
      // The contents of these grids are not compared after the run; the result is what the sink
      // was handed.
      std::vector<float> a(want.size()), b(want.size());
      RelaxField field{a.data(), b.data()};
      engine::ThreadPool pool(c.threads);
      Relaxer(c.depth).run(job, &field, 1, c.iterations, &pool);
      ASSERT_EQ(0, std::memcmp(got.data(), want.data(), want.size() * sizeof(float)));
      for (int j = 0; j < c.n; ++j) {
        // At a wall the neighbour is the edge row itself: for j = 0 the row below is row 0. That
        // is the mirroring of pressure, which is not negated.
        const float* below = want.data() + std::max(j - 1, 0) * width;
        const float* above = want.data() + std::min(j + 1, c.n - 1) * width;
        for (int i = 0; i < c.n; ++i) {
          ASSERT_EQ(neighbours[j * width + i], below[i] + 2.0f * above[i]) << j << ", " << i;
        }
      }
    }
  }
}

TEST(FluidRelaxer, TooManyFieldsAreRefusedAndLogged) {
  const int n = 8;
  std::vector<float> grids[6];
  for (auto& g : grids) g.assign(n * n, 1.0f);
  RelaxField fields[3] = {{grids[0].data(), grids[1].data()},
                          {grids[2].data(), grids[3].data()},
                          {grids[4].data(), grids[5].data()}};
  const RelaxSink sink = [](int, const float*, const float*, const float*) {};
  RelaxJob withSink{portableKernels().pressureRows, 0, 0.25f, false, nullptr, n};
  withSink.sink = &sink;
  const struct {
    // Three fields are too many for a plain job, and two are already too many for a job with a
    // sink.
    RelaxJob job;
    int fields;
  } cases[] = {{{portableKernels().diffuseRows, 0.5f, 0.1f, true, nullptr, n}, 3}, {withSink, 2}};
  for (const auto& c : cases) {
    engine::LogCapture log;
    Relaxer().run(c.job, fields, c.fields, 4, nullptr);
    EXPECT_TRUE(log.contains("cannot relax"));
    // A refused run must leave everything as it was: the same current buffer with its first value
    // still 1.
    EXPECT_EQ(fields[0].current, grids[0].data());
    EXPECT_EQ(grids[0][0], 1.0f);
  }
}

TEST(FluidKernels, Avx2RowsMatchPortableRows) {
  if (!cpuHasAvx2Fma()) GTEST_SKIP() << "no AVX2 + FMA here";
  const Kernels& p = portableKernels();
  const Kernels& x = avx2Kernels();
  // Far, random back-traces get clamped and gathered lane by lane; short, smooth ones take the
  // consecutive-corner path.
  for (bool smooth : {false, true}) {
    for (int n : {4, 8, 21, 64}) {
      SCOPED_TRACE(testing::Message() << "n " << n << (smooth ? " smooth" : " random"));
      std::vector<float> u = randomGrid(n, 1), v = randomGrid(n, 2), c = randomGrid(2 * n, 3);
      for (size_t k = 0; k < u.size(); ++k) {
        // Random speeds reach 3n, so with the factor 0.7 a trace can go back 2.1n cells, far
        // outside the grid. Smooth ones lie between 0.2 and 0.6, so the trace stays within half a
        // cell.
        u[k] = smooth ? 0.4f + 0.2f * std::sin(0.01f * static_cast<float>(k)) : u[k] * 3.0f * n;
        if (smooth) v[k] = -0.3f;
      }
      // Fused multiply-adds round differently; errors scale with the largest value in play.
      const float largest = smooth ? 1.0f : 3.0f * n;
      auto near = [&](const std::vector<float>& a, const std::vector<float>& b) {
        for (size_t i = 0; i < a.size(); ++i)
          ASSERT_NEAR(a[i], b[i], 1e-5f * largest) << "at " << i;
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
      // Any two rows of v will do as the rows below and above, since both kernels get the same
      // ones.
      p.divergenceRow(row, v.data(), v.data() + n, pu.data(), n);
      x.divergenceRow(row, v.data(), v.data() + n, xu.data(), n);
      near(pu, xu);
      // projectRow changes the velocities in place, so each kernel set gets its own copy, taken
      // before either call.
      std::vector<float> pu2(row, row + n), pv2(v.begin(), v.begin() + n), xu2 = pu2, xv2 = pv2;
      p.projectRow(c.data(), c.data() + n, c.data() + 2 * n, pu2.data(), pv2.data(), n);
      x.projectRow(c.data(), c.data() + n, c.data() + 2 * n, xu2.data(), xv2.data(), n);
      near(pu2, xu2);
      near(pv2, xv2);
      // Relaxation of one and of two rows: rows 0..3 of c are the inputs, rows of u the rhs.
      for (int rows : {1, 2}) {
        // Zero-filled, so in the one-row case the unused second half is equal in both and the
        // whole buffer can be compared.
        std::vector<float> po(2 * n), xo(2 * n);
        RowBlock block{rows, {}, {}, {}};
        // A block of rows outputs needs rows + 2 inputs: one above and one below the group.
        for (int r = 0; r < rows + 2; ++r) block.in[r] = c.data() + r * n;
        for (int pressure : {0, 1}) {
          for (auto [k, out] : {std::pair{&p, &po}, std::pair{&x, &xo}}) {
            for (int r = 0; r < rows; ++r)
              block.rhs[r] = u.data() + r * n, block.out[r] = out->data() + r * n;
            (pressure ? k->pressureRows : k->diffuseRows)(block, n, 0.6f, 0.1f);
          }
          near(po, xo);
        }
      }
    }
  }
}
