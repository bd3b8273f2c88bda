/*
 * Checks that a batch of parallel rays cast at one collider gives the answers each ray gets when
 * cast alone. Each case puts a mesh of stacked surfaces in a fresh world, sweeps a jittered line
 * of origins across it, and compares the batch with single casts index by index. Both calls query
 * the same collider, so a difference comes from the way of casting and not from the scene. A
 * second test covers the ray length and a disabled collider.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <random>
#include <vector>

#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

// Two quads stacked 0.1 apart with a box through them: rays meet several surfaces, the nearest
// counts.
Mesh layered() {
  Mesh m = makeBox({0.3f, 0.2f, 0.1f});
  for (float z : {0.1f, 0.2f}) {
    Mesh q = makeQuad(0.5f, 0.4f);
    // Taken before the quad's vertices are appended. With n vertices already in the mesh, the
    // quad's index 0 must become n, or its triangles would join the box's vertices.
    const uint32_t base = static_cast<uint32_t>(m.positions.size());
    for (size_t i = 0; i < q.positions.size(); ++i) {
      m.positions.push_back(q.positions[i] + glm::vec3(0.05f, 0, z));
      m.normals.push_back(q.normals[i]);
      // Each layer gets its own texture range: 0.1 to 0.6 for the first quad, 0.2 to 0.7 for the
      // second. A hit on the wrong one is therefore also far outside the texture tolerance below.
      m.uvs.push_back(q.uvs[i] * 0.5f + glm::vec2(z));
    }
    for (uint32_t k : q.indices) m.indices.push_back(base + k);
  }
  return m;
}

TEST(PhysicsParallelRaycast, FindsWhatEachRayFindsAlone) {
  struct Case {
    const char* name;
    Pose pose;
    glm::vec3 from, to, direction;
  } cases[] = {
      {"straight down a path", {}, {-0.3f, -0.2f, 1}, {0.3f, 0.25f, 1}, {0, 0, -1}},
      {"turned and scaled, slanted",
       {{0.1f, 0, 0.2f}, glm::angleAxis(0.6f, glm::normalize(glm::vec3(1, 2, 0))), {1.5f, 0.7f, 2}},
       {-0.4f, -0.3f, 1.5f},
       {0.4f, 0.2f, 1.2f},
       {0.2f, -0.1f, -1}},
      {"from below", {}, {-0.2f, 0.1f, -1}, {0.25f, -0.15f, -1}, {0, 0, 2}},
      {"one point", {}, {0.05f, 0.05f, 1}, {0.05f, 0.05f, 1}, {0, 0, -1}},
  };
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> jitter(-0.02f, 0.02f);
  for (const Case& c : cases) {
    PhysicsWorld world;
    ColliderDesc desc;
    desc.pose = c.pose;
    ColliderId id = world.addMesh(layered(), desc);
    std::vector<glm::vec3> origins;
    // Gives 401 origins, with both ends of the line included. In the "one point" case the line has
    // no length and only the jitter spreads the rays.
    for (int i = 0; i <= 400; ++i)
      origins.push_back(glm::mix(c.from, c.to, i / 400.0f) +
                        glm::vec3(jitter(rng), jitter(rng), 0));
    auto many = world.raycastParallel(id, origins, c.direction);
    ASSERT_EQ(many.size(), origins.size());
    int hits = 0;
    for (size_t i = 0; i < origins.size(); ++i) {
      auto one = world.raycast(id, {origins[i], c.direction});
      // Must stop the test on a mismatch: the lines below read many[i] after checking only the
      // single result.
      ASSERT_EQ(one.has_value(), many[i].has_value())
          << c.name << " ray " << i << " at " << origins[i].x << "," << origins[i].y << " d "
          << (many[i] ? many[i]->distance : -1);
      if (!one) continue;
      ++hits;
      EXPECT_NEAR(one->distance, many[i]->distance, 1e-4f) << c.name << " ray " << i;
      EXPECT_LT(glm::distance(one->textureCoord, many[i]->textureCoord), 1e-3f) << c.name;
      EXPECT_LT(glm::distance(one->point, many[i]->point), 1e-4f) << c.name;
    }
    // Without this, a case whose rays all miss would pass without comparing a single hit.
    EXPECT_GT(hits, 0) << c.name;
  }
}

TEST(PhysicsParallelRaycast, RespectsTheLengthAndDisabledColliders) {
  PhysicsWorld world;
  ColliderId id = world.addMesh(makeQuad(), {});
  // The quad lies at z = 0 with half width 0.5, so with length 2 the first ray hits at 1, the
  // second would need 3, and the third passes beside it.
  const std::vector<glm::vec3> origins{{0, 0, 1}, {0.2f, 0, 3}, {2, 2, 1}};
  auto hits = world.raycastParallel(id, origins, {0, 0, -1}, 2);
  EXPECT_TRUE(hits[0]);
  EXPECT_FALSE(hits[1]) << "beyond the length";
  EXPECT_FALSE(hits[2]) << "beside the quad";
  world.setEnabled(id, false);
  for (const auto& h : world.raycastParallel(id, origins, {0, 0, -1})) EXPECT_FALSE(h);
}

}  // namespace
}  // namespace engine
