// Ray casts against a mesh collider of about 10k triangles: the physics world (Bullet's triangle
// tree plus our texture-coordinate lookup) against a plain loop over every triangle.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <glm/gtc/constants.hpp>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "bench/MedianReporter.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

using engine::Mesh;
using engine::Ray;

// A UV sphere: 70 stacks by 72 slices, 10080 triangles.
Mesh makeSphere(int stacks = 70, int slices = 72) {
  Mesh m;
  m.name = "sphere";
  // Both loops include their last value, so column 72 repeats column 0's positions with u = 1
  // instead of 0. Without that seam column the last strip would interpolate u backwards across the
  // whole texture. The grid has 71 x 73 = 5183 vertices.
  for (int i = 0; i <= stacks; ++i) {
    float theta = glm::pi<float>() * static_cast<float>(i) / static_cast<float>(stacks);
    for (int j = 0; j <= slices; ++j) {
      float phi = glm::two_pi<float>() * static_cast<float>(j) / static_cast<float>(slices);
      glm::vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta),
                  -std::sin(theta) * std::sin(phi));
      m.positions.push_back(n);
      m.normals.push_back(n);
      m.uvs.emplace_back(static_cast<float>(j) / static_cast<float>(slices),
                         1.0f - static_cast<float>(i) / static_cast<float>(stacks));
    }
  }
  // A row holds slices + 1 vertices, so at(1, 0) is 73 with the default 72 slices.
  auto at = [&](int i, int j) { return static_cast<uint32_t>(i * (slices + 1) + j); };
  for (int i = 0; i < stacks; ++i) {
    for (int j = 0; j < slices; ++j) {
      // Both triangles wind counter-clockwise seen from outside. bruteForce relies on this order
      // to tell front faces from back ones. In the rows at the poles one triangle of each pair has
      // almost no area, yet it still counts among the 10080.
      m.indices.insert(m.indices.end(), {at(i, j), at(i + 1, j), at(i + 1, j + 1)});
      m.indices.insert(m.indices.end(), {at(i, j), at(i + 1, j + 1), at(i, j + 1)});
    }
  }
  return m;
}

std::vector<Ray> makeRays(size_t count) {
  // The fixed seed gives the same rays on each run, so timings can be compared between runs.
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  auto inBall = [&] {
    glm::vec3 p;
    // Draws from the cube until the point falls inside the unit ball, which keeps the points
    // evenly spread instead of crowding towards the corners.
    do p = {unit(rng), unit(rng), unit(rng)};
    while (glm::dot(p, p) > 1.0f);
    return p;
  };
  std::vector<Ray> rays;
  for (size_t i = 0; i < count; ++i) {
    // Origins lie on a sphere of radius 3, well outside the mesh. The small offset moves a draw at
    // the exact centre off zero, which has no direction to normalize.
    glm::vec3 from = glm::normalize(inBall() + glm::vec3(1e-3f)) * 3.0f;
    // Each ray aims at a point within 0.8 of the centre, so it crosses the unit sphere. The
    // direction is left unnormalized, with a length between 2.2 and 3.8.
    rays.push_back({from, inBall() * 0.8f - from});
  }
  return rays;
}

struct Reference {
  float distance;
  glm::vec2 uv;
};

// The straightforward version: Möller–Trumbore against every front-facing triangle, keep the
// nearest, interpolate the UVs.
std::optional<Reference> bruteForce(const Mesh& m, const Ray& ray) {
  // With a unit direction, dist below is a true length that can be compared with the physics
  // world's distance.
  glm::vec3 d = glm::normalize(ray.direction);
  float best = std::numeric_limits<float>::infinity();
  glm::vec2 uv{0.0f};
  for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    uint32_t i0 = m.indices[t], i1 = m.indices[t + 1], i2 = m.indices[t + 2];
    glm::vec3 e1 = m.positions[i1] - m.positions[i0], e2 = m.positions[i2] - m.positions[i0];
    glm::vec3 p = glm::cross(d, e2);
    // det equals minus the dot product of d and the outward normal e1 x e2, so it is positive only
    // when the ray runs against the normal.
    float det = glm::dot(e1, p);
    if (det < 1e-12f) continue;  // back face or parallel
    glm::vec3 s = ray.origin - m.positions[i0];
    float u = glm::dot(s, p) / det;
    if (u < 0.0f || u > 1.0f) continue;
    glm::vec3 q = glm::cross(s, e1);
    float v = glm::dot(d, q) / det;
    if (v < 0.0f || u + v > 1.0f) continue;
    float dist = glm::dot(e2, q) / det;
    // Drops hits at or behind the origin and those no nearer than the best so far; on a tie the
    // earlier triangle stays.
    if (dist <= 0.0f || dist >= best) continue;
    best = dist;
    // u and v are the weights of i1 and i2, and i0 gets the rest: u = 0.25 and v = 0.25 leave 0.5
    // for i0.
    uv = m.uvs[i0] * (1.0f - u - v) + m.uvs[i1] * u + m.uvs[i2] * v;
  }
  if (!std::isfinite(best)) return std::nullopt;
  return Reference{best, uv};
}

const Mesh& sphere() {
  static const Mesh m = makeSphere();
  return m;
}
const std::vector<Ray>& rays() {
  static const std::vector<Ray> r = makeRays(512);
  return r;
}

void BM_PhysicsWorld(benchmark::State& state) {
  engine::PhysicsWorld world;
  // The collider is set up before the timed loop, so only the casts are measured.
  world.addMesh(sphere(), {});
  for (auto _ : state) {
    for (const Ray& ray : rays()) benchmark::DoNotOptimize(world.raycast(ray));
  }
  // One iteration casts all 512 rays, so the reported time is per batch while the item rate is per
  // ray.
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * rays().size()));
}

void BM_BruteForce(benchmark::State& state) {
  for (auto _ : state) {
    for (const Ray& ray : rays()) benchmark::DoNotOptimize(bruteForce(sphere(), ray));
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * rays().size()));
}

// The repetitions yield the median aggregate that MedianReporter stores, and the unit must match
// the "us" printed in main.
BENCHMARK(BM_PhysicsWorld)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BruteForce)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

// Both versions must agree before their speeds mean anything.
void checkAgreement() {
  engine::PhysicsWorld world;
  world.addMesh(sphere(), {});
  int hits = 0, mismatches = 0;
  for (const Ray& ray : rays()) {
    auto ours = world.raycast(ray);
    auto ref = bruteForce(sphere(), ray);
    // Once both agree on whether there is a hit, a hit in ours means ref holds one too, so reading
    // it is valid. Disagreements are counted and printed but do not stop the run.
    if (ours.has_value() != ref.has_value() ||
        (ours && (std::abs(ours->distance - ref->distance) > 1e-3f ||
                  glm::distance(ours->textureCoord, ref->uv) > 1e-3f))) {
      ++mismatches;
    }
    hits += ours.has_value();
  }
  std::printf("%zu triangles, %zu rays, %d hits, %d disagreements\n", sphere().indices.size() / 3,
              rays().size(), hits, mismatches);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Running this first also builds the shared sphere and rays, so their construction stays out of
  // the timings.
  checkAgreement();
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double ours = reporter.median("BM_PhysicsWorld"), plain = reporter.median("BM_BruteForce");
  std::printf("\nper %zu rays:\n", rays().size());
  printComparison("raycast", ours, plain, "us");
  benchmark::Shutdown();
  return 0;
}
