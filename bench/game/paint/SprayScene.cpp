// A spray scene on a 1024 x 1024 phone-case surface: the can sweeps over the case for 100 strokes
// (50 fixed steps of 0.02 s each, samples 0.002..0.005 apart, brush sizes 1 to 3, plain,
// special and pattern colours), with real ray casts against the case's mesh collider on layer 9,
// once per brush (the content pack's spray, marker and glue brushes and the synthetic solid one).
// Ours is SprayPaint with its tiled snapshots; the reference does the same work the plain way:
// every sample stamped plainly (PaintReference.h) and two full-surface copies per finished stroke.
// Prints the median and p95 frame times with their ratios, the memory the snapshots hold beside
// the full-copy figure, and the time of each of the 100 undos that follow (the reference copies
// both surfaces back).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/MedianReporter.h"
#include "bench/game/paint/BenchBrush.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/scene/World.h"
#include "game/paint/PaintReference.h"
#include "game/paint/SprayPaint.h"

namespace {

constexpr int kSurface = 1024, kStrokes = 100, kStepsPerStroke = 50;
constexpr float kStep = 0.02f;

engine::Image picture(uint8_t r, uint8_t g, uint8_t b) {
  engine::Image img(kSurface, kSurface);
  for (int y = 0; y < kSurface; ++y) {
    for (int x = 0; x < kSurface; ++x) {
      uint8_t v = static_cast<uint8_t>(((x / 16 + y / 16) % 2) * 40);
      img.set(x, y,
              {static_cast<uint8_t>(r + v / 2), static_cast<uint8_t>(g + v / 3),
               static_cast<uint8_t>(b + v / 4), 255});
    }
  }
  return img;
}

game::PaintColorRef colour(int id) {
  auto c = std::make_shared<game::PaintColor>();
  c->ColorId = id;
  c->OriginColor = {0.07f * (id % 13), 0.4f, 0.9f - 0.04f * id, 1.0f};
  c->TargetColor = {0.9f, 0.07f * (id % 13), 0.3f, 1.0f};
  c->specialId = id >= 13 ? 13 : (id >= 10 ? id - 10 : -1);
  return c;
}

// The case: a 0.8 x 1.6 quad facing up on layer 9; its texture coordinate spans the surface.
struct CaseWorld {
  engine::World world;
  engine::MeshCollider* collider = nullptr;
  CaseWorld() {
    engine::GameObject* model = world.CreateGameObject("PhoneCase");
    model->setLayer(9);
    model->transform().setRotation(glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0)));
    collider = model->AddComponent<engine::MeshCollider>();
    collider->setMesh(engine::makeQuad(0.8f, 1.6f));
  }
  std::optional<glm::vec2> down(const glm::vec3& origin) {
    auto hit = engine::PhysicsScene::of(world).Raycast(*collider, {origin, {0, -1, 0}});
    if (!hit) return std::nullopt;
    return hit->textureCoord();
  }
};

// Where the can is at step s of stroke k: a continuous zig-zag over the case.
glm::vec3 canAt(int k, int s) {
  float t = static_cast<float>(s) / kStepsPerStroke;
  float x = -0.35f + 0.7f * std::fabs(std::fmod(t * 1.5f + 0.37f * k, 2.0f) - 1.0f);
  float z = -0.7f + 1.4f * std::fabs(std::fmod(0.13f * k + 0.2f * t, 2.0f) - 1.0f);
  return {x, 0.2f, z};
}

struct Pictures {
  engine::Image rt{kSurface, kSurface}, rt2{kSurface, kSurface}, relief{kSurface, kSurface};
  engine::Image look = picture(200, 200, 210), blank{4, 4, {0, 0, 0, 0}};
  engine::Image brush, dry{64, 64, {255, 255, 255, 255}};
  engine::Image original = picture(128, 128, 250), poison = picture(20, 200, 20);
  engine::Image poo = picture(120, 70, 20), asphalt = picture(40, 40, 40);
  engine::Image pattern0 = picture(250, 20, 20), pattern1 = picture(20, 20, 250);
  game::PaintColorMap catalogue;
  explicit Pictures(const engine::Image& shape) : brush(shape) {
    for (int id = 0; id < 15; ++id) catalogue.set(id, colour(id));
  }
};

struct Run {
  std::vector<double> frameMs, undoMs;
  size_t heldBytes = 0;
};

double percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[std::min(v.size() - 1, static_cast<size_t>(p * v.size()))];
}

template <class Frame>
void timeFrame(std::vector<double>& times, Frame&& frame) {
  auto t0 = std::chrono::steady_clock::now();
  frame();
  times.push_back(
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
}

Run runOurs(const engine::Image& shape) {
  Pictures p(shape);
  CaseWorld cw;
  engine::PreferenceStore prefs(":memory:");
  engine::Random random(11);
  game::NormalTest normal(&p.relief,
                          {&p.original, &p.poison, &p.poo, &p.asphalt, {&p.pattern0, &p.pattern1}},
                          &p.catalogue, &prefs, {});
  game::SprayPaint spray({&p.rt, &p.rt2, &p.look, &p.blank, &p.brush, &p.dry}, normal, &p.catalogue,
                         &prefs, random, {});
  game::Penqi can({}, &p.catalogue, {}, false);
  spray.OnEnable(canAt(0, 0));
  spray.Init();
  spray.CreatePenqiPre(can);
  spray.curPaintMode = game::SprayPaint::PaintMode::paint;
  Run run;
  float time = 0;
  for (int k = 0; k < kStrokes; ++k) {
    spray.SetCurBrushColor(k * 7 % 15);
    spray.OnBrushSizeSlider(static_cast<float>(k % 3) * 0.25f);
    spray.OnContactEnter(canAt(k, 0));
    for (int s = 0; s <= kStepsPerStroke; ++s) {
      bool last = s == kStepsPerStroke;
      timeFrame(run.frameMs, [&] {
        time += kStep;
        cw.world.step(kStep);
        spray.Update({!last, last, time}, false, [] { return true; });
        if (!last) {
          spray.OnContactStay(canAt(k, s), time, [&](const glm::vec3& o) { return cw.down(o); });
        }
      });
    }
  }
  run.heldBytes =
      spray.renderTextureLayers().bytesHeld() + normal.renderTextureLayers().bytesHeld();
  for (int k = 0; k < kStrokes; ++k) timeFrame(run.undoMs, [&] { spray.UndoDraw(); });
  return run;
}

// The same strokes done the plain way.
Run runReference(const engine::Image& shape) {
  Pictures p(shape);
  CaseWorld cw;
  engine::Random random(11);
  game::copyOver(p.look, p.rt);
  game::copyOver(p.original, p.relief);
  std::vector<engine::Image> lastCopies(2);  // the copies a full snapshot makes, kept two at a time
  Run run;
  float time = 0;
  glm::vec3 previous = canAt(0, 0);
  for (int k = 0; k < kStrokes; ++k) {
    int id = k * 7 % 15;
    float size = 1 + static_cast<float>(k % 3);
    const game::PaintColor& c = **p.catalogue.find(id);
    previous = canAt(k, 0);
    for (int s = 0; s <= kStepsPerStroke; ++s) {
      bool last = s == kStepsPerStroke;
      timeFrame(run.frameMs, [&] {
        time += kStep;
        cw.world.step(kStep);
        if (last) {
          lastCopies[0] = p.rt;
          lastCopies[1] = p.relief;
          return;
        }
        glm::vec3 current = canAt(k, s);
        float d = random.range(game::SprayPaint::kMinStep, game::SprayPaint::kMaxStep);
        for (const glm::vec3& o : game::toolPathSamples(previous, current, d)) {
          auto uv = cw.down(o);
          if (!uv) continue;
          auto texel = game::mapTexel(*uv, kSurface, kSurface);
          if (!texel) continue;
          game::StampRect r =
              game::stampRect(texel->x, texel->y, p.brush.width(), p.brush.height(), size);
          if (id >= 13) {
            game::regionCopy(id % 13 ? p.pattern1 : p.pattern0, p.rt, r);
          } else {
            game::referenceStamp(p.brush, p.rt, texel->x, texel->y, size,
                                 game::GradualColor({c.OriginColor, c.TargetColor}, time));
            game::regionCopy(p.original, p.relief, r);
          }
        }
        previous = current;
      });
    }
  }
  run.heldBytes = static_cast<size_t>(kStrokes + 1) * 2 * p.rt.byteSize();
  for (int k = 0; k < kStrokes; ++k) {
    timeFrame(run.undoMs, [&] {
      p.rt = lastCopies[0];
      p.relief = lastCopies[1];
    });
  }
  return run;
}

// The last run of each, by brush.
std::map<std::string, Run> oursRuns, referenceRuns;

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const std::vector<BenchBrush> brushes = benchBrushes();
  for (const BenchBrush& b : brushes) {
    benchmark::RegisterBenchmark(("spray_scene_" + b.name + "/ours").c_str(),
                                 [&b](benchmark::State& state) {
                                   for (auto _ : state) oursRuns[b.name] = runOurs(b.shape);
                                 })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(3);
    benchmark::RegisterBenchmark(("spray_scene_" + b.name + "/reference").c_str(),
                                 [&b](benchmark::State& state) {
                                   for (auto _ : state)
                                     referenceRuns[b.name] = runReference(b.shape);
                                 })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(1);
  }
  benchmark::RunSpecifiedBenchmarks();
  std::printf("\n");
  for (const BenchBrush& b : brushes) {
    const Run& o = oursRuns[b.name];
    const Run& r = referenceRuns[b.name];
    const std::string n = "spray_scene_" + b.name;
    printComparison(n + "_frame_median", percentile(o.frameMs, 0.5), percentile(r.frameMs, 0.5),
                    "ms");
    printComparison(n + "_frame_p95", percentile(o.frameMs, 0.95), percentile(r.frameMs, 0.95),
                    "ms");
    printComparison(n + "_undo_median", percentile(o.undoMs, 0.5), percentile(r.undoMs, 0.5), "ms");
    printComparison(n + "_undo_slowest", percentile(o.undoMs, 1.0), percentile(r.undoMs, 1.0),
                    "ms");
    if (o.frameMs.empty()) continue;
    std::printf(
        "%s: ours slowest frame %.3f ms (#%td of %zu); snapshot memory after %d strokes: "
        "ours %.1f MB, full copies %.1f MB\n",
        n.c_str(), percentile(o.frameMs, 1.0),
        std::max_element(o.frameMs.begin(), o.frameMs.end()) - o.frameMs.begin(), o.frameMs.size(),
        kStrokes, o.heldBytes / 1048576.0, r.heldBytes / 1048576.0);
  }
  benchmark::Shutdown();
}
