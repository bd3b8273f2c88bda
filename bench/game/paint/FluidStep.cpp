// One full fluid step at 512 x 512 with every pass (self-advection, 8 diffusion relaxations,
// force, divergence, 55 pressure relaxations, projection, colour advection): the solver on two
// threads and on one, against the plain single-threaded reference. Prints medians and ratios.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "bench/MedianReporter.h"
#include "engine/platform/ThreadPool.h"
#include "game/paint/FluidReference.h"
#include "game/paint/FluidSolver.h"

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

void reference(benchmark::State& state) {
  game::FluidReference sim;
  runSteps(state, sim);
}

BENCHMARK(oursOnThreads)
    ->Name("ours_2_threads")
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);
BENCHMARK(oursOnThreads)
    ->Name("ours_1_thread")
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);
BENCHMARK(reference)
    ->Name("reference")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Keeps the median of each benchmark for the closing comparison.
}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double two = reporter.median("ours_2_threads"), one = reporter.median("ours_1_thread");
  const double reference = reporter.median("reference");
  std::printf("\nmedian ms per step: ours 2 threads %.3f, ours 1 thread %.3f, reference %.3f\n",
              two, one, reference);
  if (two > 0 && one > 0)
    std::printf("reference / ours 2 threads = %.1fx, reference / ours 1 thread = %.1fx\n",
                reference / two, reference / one);
  benchmark::Shutdown();
}
