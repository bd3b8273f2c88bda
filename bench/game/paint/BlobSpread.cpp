// One frame of the acrylic blob under the finger: the content pack's phone blob (512 vertices),
// the finger circling over it, the touch rules, the spring and the mesh rewritten with fresh
// normals for the renderer, at 60 Hz frames.
// Ours is Deformation_Custom; the reference does the same work the plain way: one Euler step a
// frame (no sub-steps), distances with square roots, and the normals summed into a fresh array.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "bench/MedianReporter.h"
#include "engine/platform/Log.h"
#include "engine/resources/ResourcePack.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/paint/Deformation_Custom.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kScale = 1.0f / 50.0f;  // blob units to metres, as the film template sets
constexpr float kReach = 0.014f, kPush = 40.0f;

engine::Mesh blobMesh() {
  if (auto m = engine::resources().mesh("Mesh/Blob/Phone")) return *m;
  engine::logWarn("blob bench: no blob in the content pack, using a 16 x 32 grid");
  engine::Mesh m;
  for (int r = 0; r < 32; ++r)
    for (int c = 0; c < 16; ++c) m.positions.push_back({c * 0.2f - 1.6f, r * 0.2f - 3.2f, 0.0f});
  for (int r = 0; r + 1 < 32; ++r)
    for (int c = 0; c + 1 < 16; ++c) {
      const uint32_t a = r * 16 + c;
      m.indices.insert(m.indices.end(), {a, a + 1, a + 17, a, a + 17, a + 16});
    }
  return m;
}

// The finger in world units on frame f: circles widening from the middle.
glm::vec3 finger(int f) {
  const float t = (f % 600) / 600.0f, a = t * 6.2831853f * 6;
  return {0.03f * t * std::cos(a), 0.065f * t * std::sin(a), 0.0f};
}

struct Plain {
  std::vector<glm::vec3> home, cur, vel;
  std::vector<uint8_t> placed;
  std::vector<float> startDistance;
  int count = 0, placedCount = 0;
  engine::Mesh mesh;

  explicit Plain(engine::Mesh m) : mesh(std::move(m)) {
    home = mesh.positions;
    count = static_cast<int>(home.size());
    cur.resize(count);
    vel.assign(count, glm::vec3(0.0f));
    placed.assign(count, 0);
    startDistance.resize(count);
    for (int i = 0; i < count; ++i) {
      const float len = glm::length(home[i]);
      cur[i] = len <= 0.001f ? home[i] : home[i] / len * 0.001f;
      startDistance[i] = glm::distance(home[i], cur[i]);
    }
  }
  void frame(glm::vec3 hit, float dt) {
    for (int i = 0; i < count; ++i) {
      const float d = glm::distance(home[i], cur[i]);
      if (d <= 0.5f && !placed[i]) placed[i] = 1, ++placedCount;
      if (glm::distance(hit, cur[i] * kScale) >= kReach) continue;
      if (d <= 0.01f) {
        cur[i] = home[i];
      } else if (placed[i] || d > 0.1f * startDistance[i]) {
        const float factor = placed[i] ? 1.0f : placedCount / count * 10 + 1;
        vel[i] += glm::normalize(home[i] - cur[i]) * kPush * dt * factor;
      }
    }
    for (int i = 0; i < count; ++i) {
      vel[i] *= 1.0f - 5.0f * dt;
      cur[i] += vel[i] * dt;
    }
    mesh.positions = cur;
    std::vector<glm::vec3> normals(count, glm::vec3(0.0f));
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
      const uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
      const glm::vec3 n = glm::cross(cur[b] - cur[a], cur[c] - cur[a]);
      normals[a] += n, normals[b] += n, normals[c] += n;
    }
    for (glm::vec3& n : normals) n = glm::length(n) > 0 ? glm::normalize(n) : glm::vec3(0, 0, 1);
    mesh.normals = std::move(normals);
  }
};

void ours(benchmark::State& state) {
  engine::World world;
  engine::GameObject* film = world.CreateGameObject("propylene");
  film->transform().setLocalScale(glm::vec3(kScale));
  auto* blob = film->AddComponent<game::Deformation_Custom>();
  blob->springForce = 0.0f;
  blob->tooFarPower = kPush;
  blob->beForceDistance = kReach;
  blob->Init(std::make_shared<engine::Mesh>(blobMesh()), 0);
  int f = 0;
  for (auto _ : state) {
    blob->Touch(finger(f++), kFrame);
    blob->Spring(kFrame);
    benchmark::DoNotOptimize(blob->mesh()->normals.data());
  }
  state.counters["vertices"] = blob->vertexCount();
}

void reference(benchmark::State& state) {
  Plain plain(blobMesh());
  int f = 0;
  for (auto _ : state) {
    plain.frame(finger(f++), kFrame);
    benchmark::DoNotOptimize(plain.mesh.normals.data());
  }
}

BENCHMARK(ours)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(reference)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  if (!engine::resources().open(CASECRAFT_CONTENT_DIR))
    engine::logWarn("blob bench: no content pack in {}", CASECRAFT_CONTENT_DIR);
  benchmark::Initialize(&argc, argv);
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  printComparison("blob frame (touch, spring, normals), median", reporter.median("ours"),
                  reporter.median("reference"), "us");
  benchmark::Shutdown();
}
