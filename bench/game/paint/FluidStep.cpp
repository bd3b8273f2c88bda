// One full fluid step at 512 x 512 with every pass (self-advection, 8 diffusion relaxations,
// force, divergence, 55 pressure relaxations, projection, colour advection): the solver on two
// threads and on one, against a plain single-threaded pass list (PlainFluid.inc) built for AVX2
// and FMA, once at the project's optimisation level (where GCC vectorises only loops it can
// replace whole, which leaves these scalar) and once with the vectoriser's full cost model, as -O3
// has it. Checks first that the solver and the pass list compute the same water, then prints
// medians and ratios.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <glm/vec2.hpp>
#include <map>
#include <string>
#include <vector>

#include "bench/MedianReporter.h"
#include "engine/image/Image.h"
#include "engine/platform/ThreadPool.h"
#include "game/paint/FluidImage.h"
#include "game/paint/FluidSolver.h"

#if defined(__x86_64__)
#pragma GCC push_options
#pragma GCC target("avx2,fma")
#endif
namespace plain {
#include "bench/game/paint/PlainFluid.inc"
}  // namespace plain
#pragma GCC optimize("tree-vectorize", "vect-cost-model=dynamic")
namespace vectorised {
#include "bench/game/paint/PlainFluid.inc"
}  // namespace vectorised
#if defined(__x86_64__)
#pragma GCC pop_options
#endif

namespace {

// A finger going round the basin, one point a step, so that no step finds the water at rest.
game::FluidForce stir(int frame) {
  auto at = [](int f) {
    const float a = 0.1f * static_cast<float>(f);
    return glm::vec2(0.5f + 0.3f * std::cos(a), 0.5f + 0.3f * std::sin(a));
  };
  return {at(frame - 1), at(frame), true};
}

engine::Image basin() {
  engine::Image img(512, 512);
  for (int y = 0; y < 512; ++y) {
    for (int x = 0; x < 512; ++x) {
      const uint8_t band = static_cast<uint8_t>((x / 32) * 16);
      img.set(x, y, {band, static_cast<uint8_t>(255 - band), static_cast<uint8_t>(y / 2), 255});
    }
  }
  return img;
}

template <class Sim>
void runSteps(benchmark::State& state, Sim& sim) {
  sim.ReInitTexture(basin());
  int frame = 1;
  for (int warm = 0; warm < 10; ++warm) sim.step(stir(frame++));
  for (auto _ : state) {
    sim.step(stir(frame++));
    benchmark::DoNotOptimize(sim.velocityX());
  }
}

void oursOnThreads(benchmark::State& state) {
  engine::ThreadPool pool(static_cast<int>(state.range(0)));
  game::FluidSolver sim(game::FluidParams{}, &pool);
  state.SetLabel(sim.kernelName());
  runSteps(state, sim);
}

template <class Plain>
void reference(benchmark::State& state) {
  Plain sim;
  runSteps(state, sim);
}

// Both versions stirred alike for 50 steps: the largest velocity difference beside the largest
// speed.
void checkAgreement() {
  engine::ThreadPool pool(2);
  game::FluidSolver ours(game::FluidParams{}, &pool);
  plain::PlainFluid plain;
  ours.ReInitTexture(basin());
  plain.ReInitTexture(basin());
  for (int f = 1; f <= 50; ++f) {
    ours.step(stir(f));
    plain.step(stir(f));
  }
  float diff = 0, speed = 0;
  for (size_t i = 0; i < 512 * 512; ++i) {
    for (auto [a, b] : {std::pair{ours.velocityX(), plain.velocityX()},
                        std::pair{ours.velocityY(), plain.velocityY()}}) {
      diff = std::max(diff, std::abs(a[i] - b[i]));
      speed = std::max(speed, std::abs(b[i]));
    }
  }
  std::printf("after 50 stirred steps: largest velocity difference %.3g, largest speed %.3g\n",
              diff, speed);
}

// Every figure is a median of repetitions in wall-clock time (the solver's threads included).
benchmark::internal::Benchmark* timed(benchmark::internal::Benchmark* b, int repetitions) {
  return b->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->Repetitions(repetitions)
      ->ReportAggregatesOnly(true);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  timed(benchmark::RegisterBenchmark("ours_2_threads", oursOnThreads)->Arg(2), 7);
  timed(benchmark::RegisterBenchmark("ours_1_thread", oursOnThreads)->Arg(1), 7);
  timed(benchmark::RegisterBenchmark("reference", reference<plain::PlainFluid>), 5);
  timed(benchmark::RegisterBenchmark("reference_vectorised", reference<vectorised::PlainFluid>), 5);
  checkAgreement();
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double two = reporter.median("ours_2_threads"), one = reporter.median("ours_1_thread");
  const double reference = reporter.median("reference");
  const double vectorised = reporter.median("reference_vectorised");
  std::printf("\n");
  printComparison("fluid_step_2_threads", two, reference, "ms");
  printComparison("fluid_step_1_thread", one, reference, "ms");
  printComparison("fluid_step_2_threads_vs_vectorised", two, vectorised, "ms");
  printComparison("fluid_step_1_thread_vs_vectorised", one, vectorised, "ms");
  benchmark::Shutdown();
}
