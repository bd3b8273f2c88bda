// One stamp of a 64 x 64 brush at scale 3 into a 1024 x 1024 surface, with a new colour for every
// stamp as colour cycling gives: the prepared brush against the plain way (re-tint the whole brush,
// then sample and composite every texel in floats). Prints medians and their ratio.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "bench/MedianReporter.h"
#include "bench/game/paint/BenchBrush.h"
#include "game/paint/Brush.h"
#include "game/paint/GradualColor.h"
#include "game/paint/PaintReference.h"

namespace {

constexpr int kSurface = 1024;
constexpr float kScale = 3;

// Stamps walk over the surface and cycle their colour, so no two are alike.
struct Walk {
  int i = 0;
  int x() const { return 100 + (i * 37) % 800; }
  int y() const { return 100 + (i * 53) % 800; }
  game::Rgba colour() const {
    return game::GradualColor({{1, 0.2f, 0.1f, 1}, {0.1f, 0.4f, 1, 1}}, i * 0.01f);
  }
};

template <class StampFn>
void run(benchmark::State& state, StampFn stamp) {
  engine::Image surface(kSurface, kSurface, {200, 180, 160, 255});
  Walk walk;
  for (auto _ : state) {
    stamp(surface, walk);
    ++walk.i;
    benchmark::DoNotOptimize(surface.data());
  }
}

void ours(benchmark::State& state) {
  engine::Image shape = roundBrush(64);
  game::Brush brush(&shape);
  run(state,
      [&](engine::Image& s, const Walk& w) { brush.stamp(s, w.x(), w.y(), kScale, w.colour()); });
}

void reference(benchmark::State& state) {
  engine::Image shape = roundBrush(64);
  run(state, [&](engine::Image& s, const Walk& w) {
    game::referenceStamp(shape, s, w.x(), w.y(), kScale, w.colour());
  });
}

BENCHMARK(ours)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(reference)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double ours = reporter.median("ours"), reference = reporter.median("reference");
  std::printf("\nmedian us per stamp: ours %.2f, reference %.2f\n", ours, reference);
  if (ours > 0) std::printf("reference / ours = %.1fx\n", reference / ours);
  benchmark::Shutdown();
}
