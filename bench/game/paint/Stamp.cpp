// One stamp of each brush at scale 3 (a 128² brush covers 384²) into a 1024 x 1024 surface, with a
// new colour for every stamp as colour cycling gives: the prepared brush against the plain stamp
// (sample, tint and composite every covered texel in floats, nothing kept between stamps). Prints
// medians and their ratio per brush.
#include <benchmark/benchmark.h>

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

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const std::vector<BenchBrush> brushes = benchBrushes();
  for (const BenchBrush& b : brushes) {
    benchmark::RegisterBenchmark(("stamp_" + b.name + "/ours").c_str(),
                                 [&b](benchmark::State& state) {
                                   game::Brush brush(&b.shape);
                                   run(state, [&](engine::Image& s, const Walk& w) {
                                     brush.stamp(s, w.x(), w.y(), kScale, w.colour());
                                   });
                                 })
        ->Unit(benchmark::kMicrosecond)
        ->Repetitions(7)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark(("stamp_" + b.name + "/reference").c_str(),
                                 [&b](benchmark::State& state) {
                                   run(state, [&](engine::Image& s, const Walk& w) {
                                     game::referenceStamp(b.shape, s, w.x(), w.y(), kScale,
                                                          w.colour());
                                   });
                                 })
        ->Unit(benchmark::kMicrosecond)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
  }
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n");
  for (const BenchBrush& b : brushes) {
    const std::string n = "stamp_" + b.name;
    printComparison(n, reporter.median(n + "/ours"), reporter.median(n + "/reference"), "us");
  }
  benchmark::Shutdown();
}
