// Undo on the spray painter with 101 strokes of 100 stamps each: the last stroke goes and the
// other 100 x 100 stamps are replayed in their recorded colours on a 1024 x 1024 surface with a
// 64 x 64 brush. Ours is DrawOn3D_byPoint.UndoDraw, right after painting (from its checkpoints)
// and in the worst case (every stroke from the clean surface); the reference replays every point
// the plain way (copy the clean look, then re-tint the whole brush and composite in floats).
// Prints medians, their ratio and what undo keeps in memory.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "bench/MedianReporter.h"
#include "bench/game/paint/BenchBrush.h"
#include "game/paint/DrawOn3D_byPoint.h"
#include "game/paint/PaintReference.h"

namespace {

constexpr int kSurface = 1024, kStrokes = 101, kStamps = 100;

// Surface copies and replay scratch the painter holds after the runs, by benchmark.
std::map<std::string, double> undoMegabytes;

struct Scene {
  engine::Image rt{kSurface, kSurface}, rt2{kSurface, kSurface};
  engine::Image look{kSurface, kSurface, {220, 220, 230, 255}};
  engine::Image blank{4, 4, {0, 0, 0, 255}};
  engine::Image brush = roundBrush(64), dry{8, 8, {255, 255, 255, 255}};
  game::DrawOn3D_byPoint painter{
      {&rt, &rt2, &look, &blank, &brush, &dry}, {{0, {{1, 0, 0, 1}, {0, 0, 1, 1}}}}, {}};
  std::vector<game::Step> strokes;
  std::vector<int> ids;

  // Paints the strokes through the painter's own frame loop, as a player would.
  Scene() {
    painter.Start();
    painter.CreatePenqiPre();
    painter.curPaintMode = game::DrawOn3D_byPoint::PaintMode::paint;
    float time = 0;
    for (int s = 0; s < kStrokes; ++s) {
      for (int p = 0; p < kStamps; ++p) {
        glm::vec2 uv(0.1f + 0.8f * p / kStamps, 0.1f + 0.8f * s / kStrokes);
        painter.Update({true, false, time += 0.02f}, [&] { return std::optional(uv); });
      }
      painter.Update({false, true, time}, {});
    }
    strokes = painter.strokes.steps;
    ids = painter.colorIdList;
  }
};

// The undo right after painting: the painter's checkpoints leave a few strokes to replay.
void ours(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) {
    state.PauseTiming();
    scene.painter.strokes.steps = scene.strokes;
    scene.painter.colorIdList = scene.ids;
    state.ResumeTiming();
    scene.painter.UndoDraw();
    benchmark::DoNotOptimize(scene.rt.data());
  }
  undoMegabytes["ours"] = scene.painter.UndoMemoryBytes() / 1e6;
}

// The worst case: the brush size differs from the one the checkpoints were made at, so every
// stroke is replayed from the clean surface (and checkpoints are made again on the way).
void oursFullReplay(benchmark::State& state) {
  Scene scene;
  bool flip = false;
  for (auto _ : state) {
    state.PauseTiming();
    scene.painter.strokes.steps = scene.strokes;
    scene.painter.colorIdList = scene.ids;
    scene.painter.brushSize = (flip = !flip) ? 1.00001f : 1.0f;
    state.ResumeTiming();
    scene.painter.UndoDraw();
    benchmark::DoNotOptimize(scene.rt.data());
  }
  undoMegabytes["ours_full_replay"] = scene.painter.UndoMemoryBytes() / 1e6;
}

void reference(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) {
    game::copyOver(scene.look, scene.rt);
    for (int s = 0; s + 1 < kStrokes; ++s) {
      const game::Step& step = scene.strokes[s];
      for (size_t i = 0; i < step.points.size(); ++i) {
        game::referenceStamp(scene.brush, scene.rt, step.points[i].posx, step.points[i].posy, 1,
                             step.pointsColors[i]);
      }
    }
    benchmark::DoNotOptimize(scene.rt.data());
  }
}

BENCHMARK(ours)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(oursFullReplay)
    ->Name("ours_full_replay")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);
BENCHMARK(reference)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double ours = reporter.median("ours"), full = reporter.median("ours_full_replay");
  const double reference = reporter.median("reference");
  std::printf("\nmedian ms per undo: ours %.2f, ours full replay %.2f, reference %.2f\n", ours,
              full, reference);
  if (ours > 0 && full > 0)
    std::printf("reference / ours = %.1fx, reference / ours full replay = %.1fx\n",
                reference / ours, reference / full);
  std::printf("undo memory MB: ours %.1f, ours full replay %.1f (surface %.1f)\n",
              undoMegabytes["ours"], undoMegabytes["ours_full_replay"],
              kSurface * kSurface * 4 / 1e6);
  benchmark::Shutdown();
}
