// A headless frame of the glue step on the content pack's first phone case: the glue bottle's
// volume slides quickly over the case's glue layer (0.05 per physics step, so 11 samples a step)
// for 10 s of 60 Hz frames, with real trigger contacts and ray casts against the case's mesh; the
// rings grow every 0.2 s and the coverage is measured every third frame. Surfaces 512², the
// pack's glue brush, c1 = 2 and c2 = 1.
// Ours is GluePaint; the reference does the same work the plain way: every stamp and ring re-tinted
// and composited in floats. Prints median and p95 frame times with their ratio. (Batching a step's
// stamps, as the marker does, saves nothing here: glue stamps rarely cover each other's solid
// core, so GluePaint stamps one by one.)
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

#include "bench/game/paint/FrameTimes.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/platform/Log.h"
#include "engine/resources/ResourcePack.h"
#include "engine/scene/World.h"
#include "game/paint/GluePaint.h"
#include "game/paint/PaintReference.h"

namespace {

constexpr int kSurface = 512, kFrames = 600;
constexpr float kFrame = 1.0f / 60.0f, kSpeed = 2.5f;  // 0.05 per 0.02 s physics step
constexpr float kC1 = 2, kC2 = 1;

std::shared_ptr<const engine::Image> packPicture(const char* path, int size) {
  if (auto img = engine::resources().texture(path)) return img;
  engine::logWarn("glue bench: no {} in the content pack, using a solid brush", path);
  return std::make_shared<engine::Image>(size, size, engine::Color32{255, 255, 255, 255});
}

std::shared_ptr<const engine::Mesh> packMesh() {
  if (auto m = engine::resources().mesh("Mesh/Model/Phone/Phone1")) return m;
  engine::logWarn("glue bench: no case mesh in the content pack, gluing a flat quad");
  return std::make_shared<engine::Mesh>(engine::makeQuad(0.072f, 0.148f));
}

// Where the bottle is at a time: a zig-zag over the back of the case.
glm::vec3 bottleAt(float t) {
  const float along = kSpeed * t;
  const float x = -0.03f + 0.06f * std::fabs(std::fmod(along / 0.06f, 2.0f) - 1.0f);
  const float z = -0.065f + 0.13f * std::fabs(std::fmod(along / 1.3f, 2.0f) - 1.0f);
  return {x, 0.03f, z};
}

// How a reference lays one stamp.
using StampFn = std::function<void(engine::Image&, int x, int y, float scale)>;

// The glue step done stamp by stamp, on the same contacts.
class PlainGlue : public engine::Component {
 public:
  game::GlueTextures t;
  StampFn stamp;
  std::vector<game::m_point> points;
  size_t posIndex = 0;
  int times = 0;
  float rippleTime = 0, percent = 0;
  glm::vec3 previous{0.0f};

  void update() override {
    if (++times % 3 == 0) {
      int64_t count = 0, n = static_cast<int64_t>(t.rt->width()) * t.rt->height();
      for (int64_t i = 0; i < n; i += 100)
        count += t.rt->getBottomUp(static_cast<int>(i % t.rt->width()),
                                   static_cast<int>(i / t.rt->width()))
                     .r != 0;
      percent = static_cast<float>(count * 100 / (n / 100));
    }
    rippleTime += world().time().deltaTime;
    if (rippleTime <= 0.2f) return;
    rippleTime = 0;
    for (size_t i = posIndex; i < points.size(); ++i) {
      if (points[i].level > 4) {
        ++posIndex;
        continue;
      }
      stamp(*t.rt2, points[i].posx, points[i].posy, game::ringScale(kC1, kC2, points[i].level));
      ++points[i].level;
    }
  }
  void onTriggerEnter(engine::GameObject*) override { previous = transform().position(); }
  void onTriggerStay(engine::GameObject* other) override {
    auto* mesh = other->GetComponent<engine::MeshCollider>();
    engine::PhysicsScene& physics = engine::PhysicsScene::of(world());
    const glm::vec3 current = transform().position();
    for (const glm::vec3& o : game::toolPathSamples(previous, current, game::GluePaint::kStep)) {
      auto hit = physics.Raycast(*mesh, {o, -transform().forward()}, 1000);
      if (!hit) continue;
      auto p = game::mapTexel(hit->textureCoord(), kSurface, kSurface);
      if (!p) continue;
      stamp(*t.rt, p->x, p->y, kC1);
      stamp(*t.rt2, p->x, p->y, kC2);
      points.push_back({p->x, p->y, 0});
    }
    previous = current;
  }
};

struct GlueScene {
  engine::World world;
  engine::Image rt{kSurface, kSurface}, rt2{kSurface, kSurface};
  engine::Image blank{4, 4, {0, 0, 0, 255}}, white{4, 4, {255, 255, 255, 255}};
  std::shared_ptr<const engine::Image> brush = packPicture("Texture/Brush/Glue", 64);
  engine::GameObject* bottle = nullptr;

  GlueScene() {
    engine::GameObject* glue = world.CreateGameObject("glue");
    glue->setTag("Glue");
    glue->transform().setRotation(glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0)));
    glue->AddComponent<engine::MeshCollider>()->setMesh(*packMesh());
    bottle = world.CreateGameObject("GlueBottle");
    bottle->transform().setPosition(bottleAt(0));
    // Forward up: the bottle's rays go down, along its backward axis.
    bottle->transform().setRotation(glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0)));
    auto* volume = bottle->AddComponent<engine::SphereCollider>();
    volume->isTrigger = true;
    volume->radius = 0.05f;
    engine::RawInputEvent down;
    down.type = engine::RawInputEvent::Type::MouseDown;
    world.input().feed(down);
  }
  game::GlueTextures textures() { return {&rt, &rt2, brush.get(), &blank, &white}; }

  FrameTimes run() {
    FrameTimes times;
    for (int f = 1; f <= kFrames; ++f) {
      times.time([&] {
        bottle->transform().setPosition(bottleAt(f * kFrame));
        world.step(kFrame);
      });
    }
    return times;
  }
};

FrameTimes oursTimes, referenceTimes;
size_t oursPoints = 0, referencePoints = 0;

void ours(benchmark::State& state) {
  for (auto _ : state) {
    GlueScene scene;
    game::GluePaint glue(scene.textures(), {});
    glue.glue.c1_size = kC1;
    glue.glue.c2_size = kC2;
    glue.GlueInit();
    glue.canDraw = true;
    auto* c = scene.bottle->AddComponent<game::GluePaintComponent>();
    c->pointerOverUI = [] { return false; };
    c->Bind(glue);
    oursTimes = scene.run();
    oursPoints = glue.glue.points.size();
  }
}

FrameTimes runPlain(const StampFn& stamp, size_t* points) {
  GlueScene scene;
  auto* c = scene.bottle->AddComponent<PlainGlue>();
  c->t = scene.textures();
  c->stamp = stamp;
  game::drawOver(scene.blank, scene.rt);
  game::drawOver(scene.blank, scene.rt2);
  FrameTimes times = scene.run();
  if (points) *points = c->points.size();
  return times;
}

void reference(benchmark::State& state) {
  for (auto _ : state) {
    auto brush = packPicture("Texture/Brush/Glue", 64);
    referenceTimes = runPlain(
        [&](engine::Image& target, int x, int y, float scale) {
          game::referenceStamp(*brush, target, x, y, scale, game::Rgba(1.0f));
        },
        &referencePoints);
  }
}

BENCHMARK(ours)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(reference)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(1);

}  // namespace

int main(int argc, char** argv) {
  if (!engine::resources().open(CASECRAFT_CONTENT_DIR))
    engine::logWarn("glue bench: no content pack in {}", CASECRAFT_CONTENT_DIR);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  printComparison("glue frame (last runs)", oursTimes, referenceTimes);
  std::printf("glue points: ours %zu, reference %zu\n", oursPoints, referencePoints);
  benchmark::Shutdown();
}
