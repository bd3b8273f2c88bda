// A fast marker stroke on the content pack's first phone case: the pen tip's volume (a ball of
// 0.01) moves 0.1 per physics step over the marker target (a layer-13 mesh collider), so every step
// samples about 1,000 points 0.0001 apart, casts a ray for each against the case's mesh and stamps
// the pack's 32² marker brush on a 512² transparent marker layer. 200 physics steps of 0.02 s. Ours
// is MarkDraw, which stamps a step's samples as one batch; the reference does the same work the
// plain way, every stamp re-tinted and composited in floats; a second reference stamps with the
// game's single-stamp Brush, one sample at a time. Prints median and p95 step times and ratios.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "bench/game/paint/FrameTimes.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/platform/Log.h"
#include "engine/resources/ResourcePack.h"
#include "engine/scene/World.h"
#include "game/paint/MarkDraw.h"
#include "game/paint/PaintReference.h"

namespace {

constexpr int kSurface = 512, kSteps = 200;
constexpr float kStep = 0.02f;
const game::Rgba kInk{0.85f, 0.1f, 0.3f, 1.0f};

std::shared_ptr<const engine::Image> markerBrush() {
  if (auto img = engine::resources().texture("Texture/Brush/Marker")) return img;
  engine::logWarn("marker bench: no marker brush in the content pack, using a solid 32² one");
  return std::make_shared<engine::Image>(32, 32, engine::Color32{255, 255, 255, 255});
}

// The tip at step s: back and forth along the case's diagonal, 0.1 a step.
glm::vec3 tipAt(int s) {
  const glm::vec3 a{-0.025f, 0.012f, -0.045f}, b{0.025f, 0.012f, 0.0416f};  // 0.1 apart
  return s % 2 == 0 ? a : b;
}

using StampFn = std::function<void(engine::Image&, int x, int y)>;

// A tip that stamps each sample as it is taken.
class PlainTip : public engine::Component {
 public:
  engine::Image* rt1 = nullptr;
  StampFn stamp;
  glm::vec3 previous{0.0f};
  size_t stamps = 0;

  void onTriggerEnter(engine::GameObject*) override { previous = transform().position(); }
  void onTriggerStay(engine::GameObject* other) override {
    auto* mesh = other->GetComponent<engine::MeshCollider>();
    engine::PhysicsScene& physics = engine::PhysicsScene::of(world());
    const glm::vec3 current = transform().position();
    for (const glm::vec3& o : game::toolPathSamples(previous, current, game::MarkDraw::kStep)) {
      auto hit = physics.Raycast(*mesh, {o, {0, -1, 0}});
      if (!hit) continue;
      if (auto p = game::mapTexel(hit->textureCoord(), kSurface, kSurface)) {
        stamp(*rt1, p->x, p->y);
        ++stamps;
      }
    }
    previous = current;
  }
};

struct MarkerScene {
  engine::World world;
  engine::Image rt1{kSurface, kSurface, {0, 0, 0, 0}};
  std::shared_ptr<const engine::Image> brush = markerBrush();
  engine::GameObject* tip = nullptr;

  MarkerScene() {
    engine::GameObject* target = world.CreateGameObject("mark");
    target->setLayer(game::MarkDraw::kMarkLayer);
    target->transform().setRotation(glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0)));
    auto mesh = engine::resources().mesh("Mesh/Model/Phone/Phone1");
    if (!mesh) mesh = std::make_shared<engine::Mesh>(engine::makeQuad(0.072f, 0.148f));
    target->AddComponent<engine::MeshCollider>()->setMesh(*mesh);
    tip = world.CreateGameObject("PenTip");
    tip->transform().setPosition(tipAt(0));
    auto* volume = tip->AddComponent<engine::SphereCollider>();
    volume->isTrigger = true;
    volume->radius = 0.01f;  // a pen tip, touching the case's back 0.006 below
  }

  // One timed world step per physics step; the first steps only make contact.
  FrameTimes run() {
    world.step(kStep);
    FrameTimes times;
    for (int s = 1; s <= kSteps; ++s) {
      tip->transform().setPosition(tipAt(s));
      times.time([&] { world.step(kStep); });
    }
    return times;
  }
};

FrameTimes oursTimes, referenceTimes, singleTimes;
size_t referenceStamps = 0;

void ours(benchmark::State& state) {
  for (auto _ : state) {
    MarkerScene scene;
    game::Brush brush(scene.brush.get());
    auto tip = std::make_unique<game::MarkDraw>(&scene.rt1, game::MarkDraw::Hooks{});
    tip->InitCollider({&brush, kInk}, 0);
    scene.tip->AddComponent<game::MarkDrawComponent>()->Own(std::move(tip));
    oursTimes = scene.run();
  }
}

FrameTimes runPlain(const std::function<StampFn(MarkerScene&)>& stampOf, size_t* stamps) {
  MarkerScene scene;
  auto* tip = scene.tip->AddComponent<PlainTip>();
  tip->rt1 = &scene.rt1;
  tip->stamp = stampOf(scene);
  FrameTimes times = scene.run();
  if (stamps) *stamps = tip->stamps;
  return times;
}

void reference(benchmark::State& state) {
  for (auto _ : state) {
    referenceTimes = runPlain(
        [](MarkerScene& scene) -> StampFn {
          return [&scene](engine::Image& target, int x, int y) {
            game::referenceStamp(*scene.brush, target, x, y, 1, kInk);
          };
        },
        &referenceStamps);
  }
}

void singleStamps(benchmark::State& state) {
  for (auto _ : state) {
    game::Brush brush;
    singleTimes = runPlain(
        [&brush](MarkerScene& scene) -> StampFn {
          brush = game::Brush(scene.brush.get());
          return
              [&brush](engine::Image& target, int x, int y) { brush.stamp(target, x, y, 1, kInk); };
        },
        nullptr);
  }
}

BENCHMARK(ours)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(reference)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(1);
BENCHMARK(singleStamps)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

}  // namespace

int main(int argc, char** argv) {
  if (!engine::resources().open(CASECRAFT_CONTENT_DIR))
    engine::logWarn("marker bench: no content pack in {}", CASECRAFT_CONTENT_DIR);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  printComparison("marker physics step, plain reference (last runs)", oursTimes, referenceTimes);
  printComparison("marker physics step, single Brush stamps (last runs)", oursTimes, singleTimes);
  std::printf("stamps per step: %.0f\n", static_cast<double>(referenceStamps) / kSteps);
  benchmark::Shutdown();
}
