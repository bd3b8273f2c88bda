// Undo on the spray painter with 101 strokes of 100 stamps each on a 1024 x 1024 surface, for each
// brush at scale 1: the last stroke goes and the other 100 x 100 stamps come back in their recorded
// colours. Ours is DrawOn3D_byPoint.UndoDraw:
//  - right after painting, split into its checkpoint restore (one surface copy) and its replay (the
//    strokes after that copy, stamped as the undo stamps them);
//  - the worst undo of a walk that undoes every stroke one by one (the slowest of the 100);
//  - after a brush size change, when every stroke must come back at the new size from the clean
//    surface (no copy can hold that).
// The reference is the plain undo: copy the clean look, then stamp every remaining point plainly.
// Prints medians, ratios and what undo keeps in memory.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "bench/MedianReporter.h"
#include "bench/game/paint/BenchBrush.h"
#include "game/paint/DrawOn3D_byPoint.h"
#include "game/paint/PaintReference.h"

namespace {

constexpr int kSurface = 1024, kStrokes = 101, kStamps = 100;

struct Scene {
  engine::Image rt{kSurface, kSurface}, rt2{kSurface, kSurface};
  engine::Image look{kSurface, kSurface, {220, 220, 230, 255}};
  engine::Image blank{4, 4, {0, 0, 0, 255}};
  engine::Image brush, dry{8, 8, {255, 255, 255, 255}};
  game::DrawOn3D_byPoint painter;

  // Paints the strokes through the painter's own frame loop, as a player would.
  explicit Scene(const engine::Image& shape)
      : brush(shape),
        painter({&rt, &rt2, &look, &blank, &brush, &dry}, {{0, {{1, 0, 0, 1}, {0, 0, 1, 1}}}}, {}) {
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
  }
  Scene(const Scene&) = delete;

  // Back to the strokes right after painting; the copies the painter keeps of the first 100
  // strokes stay as an undo leaves them, so the next undo does the same work again.
  void repaint(const Scene& painted) {
    painter.strokes.steps = painted.painter.strokes.steps;
    painter.colorIdList = painted.painter.colorIdList;
  }
};

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// Per brush: the painted scene, a working one, and what the undos found.
struct Rig {
  std::unique_ptr<Scene> painted, work;
  game::DrawOn3D_byPoint::UndoTrace afterPainting, worst, newSize;
  double megabytes = 0;
};
std::map<std::string, Rig> rigs;

Rig& rigFor(const BenchBrush& b) {
  Rig& r = rigs[b.name];
  if (!r.painted) {
    r.painted = std::make_unique<Scene>(b.shape);
    r.work = std::make_unique<Scene>(b.shape);
  }
  return r;
}

void undoAfterPainting(benchmark::State& state, const BenchBrush& b) {
  Rig& r = rigFor(b);
  for (auto _ : state) {
    state.PauseTiming();
    r.work->repaint(*r.painted);
    state.ResumeTiming();
    r.work->painter.UndoDraw();
    benchmark::DoNotOptimize(r.work->rt.data());
  }
  r.afterPainting = r.work->painter.lastUndo();
  r.megabytes = r.work->painter.UndoMemoryBytes() / 1e6;
}

// What that undo's restore does: one copy of the surface.
void restoreOnly(benchmark::State& state, const BenchBrush& b) {
  Rig& r = rigFor(b);
  for (auto _ : state) {
    game::copyOver(r.painted->rt, r.work->rt);
    benchmark::DoNotOptimize(r.work->rt.data());
  }
}

// The stamps of strokes [from, from + count) in their recorded colours.
std::vector<game::StampAt> stampsOf(const Scene& s, int from, int count) {
  std::vector<game::StampAt> out;
  for (int k = from; k < from + count; ++k) {
    const game::Step& step = s.painter.strokes.steps[k];
    for (size_t i = 0; i < step.points.size(); ++i)
      out.push_back({step.points[i].posx, step.points[i].posy, step.pointsColors[i]});
  }
  return out;
}

// What that undo's replay does: its strokes stamped in one batch over the restored copy.
void replayOnly(benchmark::State& state, const BenchBrush& b) {
  Rig& r = rigFor(b);
  const std::vector<game::StampAt> stamps =
      stampsOf(*r.painted, r.afterPainting.restoredStrokes, r.afterPainting.replayedStrokes);
  game::Brush brush(&r.painted->brush);
  for (auto _ : state) {
    state.PauseTiming();
    game::copyOver(r.painted->rt, r.work->rt);
    state.ResumeTiming();
    brush.stampAll(r.work->rt, stamps, 1);
    benchmark::DoNotOptimize(r.work->rt.data());
  }
}

// Every stroke of a freshly painted scene undone one by one; the iteration's time is the slowest
// undo of the walk.
void worstOfWalk(benchmark::State& state, const BenchBrush& b) {
  Rig& r = rigFor(b);
  for (auto _ : state) {
    Scene scene(b.shape);
    double slowest = 0;
    while (scene.painter.GetStepsCount() > 0) {
      const auto t0 = Clock::now();
      scene.painter.UndoDraw();
      const double ms = msSince(t0);
      if (ms > slowest) slowest = ms, r.worst = scene.painter.lastUndo();
    }
    state.SetIterationTime(slowest / 1e3);
  }
}

// A size change before the undo: every stroke comes back at the new size from the clean surface.
// The size flips each time, and the copies of the other size are gone by then.
void newSize(benchmark::State& state, const BenchBrush& b) {
  Rig& r = rigFor(b);
  bool flip = false;
  for (auto _ : state) {
    state.PauseTiming();
    r.work->repaint(*r.painted);
    r.work->painter.brushSize = (flip = !flip) ? 1.00001f : 1.0f;
    state.ResumeTiming();
    r.work->painter.UndoDraw();
    benchmark::DoNotOptimize(r.work->rt.data());
  }
  r.newSize = r.work->painter.lastUndo();
  r.work->painter.brushSize = 1;
}

void reference(benchmark::State& state, const BenchBrush& b) {
  Rig& r = rigFor(b);
  const Scene& s = *r.painted;
  for (auto _ : state) {
    game::copyOver(s.look, r.work->rt);
    for (int k = 0; k + 1 < kStrokes; ++k) {
      const game::Step& step = s.painter.strokes.steps[k];
      for (size_t i = 0; i < step.points.size(); ++i) {
        game::referenceStamp(s.brush, r.work->rt, step.points[i].posx, step.points[i].posy, 1,
                             step.pointsColors[i]);
      }
    }
    benchmark::DoNotOptimize(r.work->rt.data());
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const std::vector<BenchBrush> brushes = benchBrushes();
  using Fn = void (*)(benchmark::State&, const BenchBrush&);
  const std::pair<const char*, Fn> kinds[] = {
      {"ours", undoAfterPainting}, {"ours_restore", restoreOnly}, {"ours_replay", replayOnly},
      {"ours_worst", worstOfWalk}, {"ours_new_size", newSize},    {"reference", reference}};
  for (const BenchBrush& b : brushes) {
    for (const auto& [kind, fn] : kinds) {
      auto* bm = benchmark::RegisterBenchmark(("undo_" + b.name + "/" + kind).c_str(),
                                              [&b, fn = fn](benchmark::State& s) { fn(s, b); });
      bm->Unit(benchmark::kMillisecond)->ReportAggregatesOnly(true);
      const std::string k = kind;
      if (k == "ours_worst")
        bm->UseManualTime()->Iterations(1)->Repetitions(3);
      else if (k == "reference")
        bm->Iterations(1)->Repetitions(3);
      else
        bm->Repetitions(7);
    }
  }
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n");
  for (const BenchBrush& b : brushes) {
    const std::string n = "undo_" + b.name;
    auto m = [&](const char* kind) { return reporter.median(n + "/" + kind); };
    const double reference = m("reference");
    printComparison(n, m("ours"), reference, "ms");
    printComparison(n + "_worst", m("ours_worst"), reference, "ms");
    printComparison(n + "_new_size", m("ours_new_size"), reference, "ms");
    const Rig& r = rigs[b.name];
    if (m("ours") <= 0) continue;
    std::printf(
        "%s after painting: restore %.3f ms (a copy of %d strokes), replay %.3f ms (%d strokes, "
        "%zu stamps); worst of the walk replays %d strokes (%zu stamps) after a copy of %d; "
        "a new size replays %d strokes after a copy of %d; undo memory %.1f MB\n",
        n.c_str(), m("ours_restore"), r.afterPainting.restoredStrokes, m("ours_replay"),
        r.afterPainting.replayedStrokes, r.afterPainting.replayedStamps, r.worst.replayedStrokes,
        r.worst.replayedStamps, r.worst.restoredStrokes, r.newSize.replayedStrokes,
        r.newSize.restoredStrokes, r.megabytes);
  }
  benchmark::Shutdown();
}
