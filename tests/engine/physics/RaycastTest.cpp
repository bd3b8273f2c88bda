/*
 * Casts rays into small scenes and checks which collider is hit and the point, normal, texture
 * coordinate and distance that come back. Meshes must give a triangle and interpolated vertex
 * data, while boxes and spheres give only a surface point and normal. Other tests cover filtering,
 * casting at one collider, ordering of several hits, rescaling and refused input. Worlds are local
 * to a test or case, so colliders never leak between them. Most scenes lie on the z axis under the
 * shared ray kDown, which makes the expected distances simple differences of z.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

constexpr float kEps = 1e-4f;

// The layer is an index here, while queries take a bit mask: a collider on layer 9 is matched by
// 1u << 9.
ColliderDesc at(glm::vec3 position, int layer = 0) {
  ColliderDesc d;
  d.pose.position = position;
  d.layer = layer;
  return d;
}

// Bounds the length of the difference, not each component. A NaN in the actual vector fails as
// well, since no comparison with NaN is true.
void expectNear(glm::vec3 actual, glm::vec3 expected, float eps, const std::string& what) {
  EXPECT_LT(glm::distance(actual, expected), eps)
      << what << ": got (" << actual.x << ", " << actual.y << ", " << actual.z << ") want ("
      << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// Starts at z = 5 and looks down, so a surface at height z is hit at distance 5 - z.
const Ray kDown{{0, 0, 5}, {0, 0, -1}};

// The point and normal are expected in world space, after the pose has been applied; the texture
// coordinate belongs to the mesh and must not change with the pose.
struct MeshHitCase {
  const char* name;
  Mesh mesh;
  Pose pose;
  Ray ray;
  glm::vec3 point;
  glm::vec3 normal;
  glm::vec2 uv;
};

TEST(PhysicsRaycast, MeshHitGivesPointNormalAndInterpolatedTextureCoord) {
  Pose plain;
  // Undoing this pose shows the expected texture value: world x = 1.5 is local (1.5 - 1) / 2 =
  // 0.25, and the quad's u is local x + 0.5 = 0.75.
  Pose movedScaled{{1, 0, 0}, glm::quat(1, 0, 0, 0), {2, 2, 1}};
  // Turned so the quad faces +Y: local (x, y) lies at world (x, 0, -y).
  Pose faceUp{{0, 0, 0}, glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0)), {2, 2, 1}};
  // On box faces the texture runs as seen from outside. At x = 0.5 on a box of size 2, u is 0.75
  // on the +Z face but 0.25 on the -Z face, where it runs the other way.
  const MeshHitCase cases[] = {
      {"quad centre", makeQuad(), plain, kDown, {0, 0, 0}, {0, 0, 1}, {0.5f, 0.5f}},
      {"quad lower left",
       makeQuad(),
       plain,
       {{-0.4f, -0.3f, 5}, {0, 0, -1}},
       {-0.4f, -0.3f, 0},
       {0, 0, 1},
       {0.1f, 0.2f}},
      {"quad upper right",
       makeQuad(),
       plain,
       {{0.45f, 0.2f, 5}, {0, 0, -1}},
       {0.45f, 0.2f, 0},
       {0, 0, 1},
       {0.95f, 0.7f}},
      {"quad slanted ray",
       makeQuad(),
       plain,
       {{-1, 0, 1}, {1, 0.25f, -1}},
       {0, 0.25f, 0},
       {0, 0, 1},
       {0.5f, 0.75f}},
      {"quad moved and scaled",
       makeQuad(),
       movedScaled,
       {{1.5f, 0.5f, 5}, {0, 0, -1}},
       {1.5f, 0.5f, 0},
       {0, 0, 1},
       {0.75f, 0.75f}},
      {"quad turned and scaled",
       makeQuad(),
       faceUp,
       {{0.5f, 5, -0.5f}, {0, -1, 0}},
       {0.5f, 0, -0.5f},
       {0, 1, 0},
       {0.75f, 0.75f}},
      {"box +Z face",
       makeBox({2, 2, 2}),
       plain,
       {{0.5f, 0.5f, 5}, {0, 0, -1}},
       {0.5f, 0.5f, 1},
       {0, 0, 1},
       {0.75f, 0.75f}},
      {"box -Z face",
       makeBox({2, 2, 2}),
       plain,
       {{0.5f, 0, -5}, {0, 0, 1}},
       {0.5f, 0, -1},
       {0, 0, -1},
       {0.25f, 0.5f}},
      {"box +X face",
       makeBox({2, 2, 2}),
       plain,
       {{5, 0.5f, 0.5f}, {-1, 0, 0}},
       {1, 0.5f, 0.5f},
       {1, 0, 0},
       {0.25f, 0.75f}},
      {"box +Y face",
       makeBox({2, 2, 2}),
       plain,
       {{0, 5, 0.5f}, {0, -1, 0}},
       {0, 1, 0.5f},
       {0, 1, 0},
       {0.5f, 0.25f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsWorld world;
    ColliderDesc desc;
    desc.pose = c.pose;
    ColliderId id = world.addMesh(c.mesh, desc);
    ASSERT_NE(id, ColliderId::None);
    auto hit = world.raycast(c.ray);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, id);
    // Mesh hits carry the index of a real triangle; hits on primitives report -1 instead.
    EXPECT_GE(hit->triangleIndex, 0);
    expectNear(hit->point, c.point, kEps, "point");
    expectNear(hit->normal, c.normal, kEps, "normal");
    EXPECT_NEAR(hit->textureCoord.x, c.uv.x, kEps);
    EXPECT_NEAR(hit->textureCoord.y, c.uv.y, kEps);
    // Distance is in world units even when the direction is not unit length. The slanted ray
    // reaches the quad after exactly one direction vector, and the distance must be that vector's
    // length, about 1.436, not 1.
    EXPECT_NEAR(hit->distance, glm::distance(c.ray.origin, c.point), kEps);
  }
}

TEST(PhysicsRaycast, NormalIsInterpolatedFromVerticesOrFaceWithoutThem) {
  Mesh bent = makeQuad();
  bent.normals = {{0, 0, 1}, {0, 0, 1}, {0, 1, 0}, {0, 1, 0}};  // top edge leans to +Y
  Mesh flat = makeQuad();
  // With no vertex normals to blend, the hit has to take its normal from the triangle itself.
  flat.normals.clear();
  PhysicsWorld world;
  ColliderId bentId = world.addMesh(bent, at({0, 0, 0}));
  ColliderId flatId = world.addMesh(flat, at({5, 0, 0}));
  // These two points lie on either side of the quad's diagonal, so both triangles have to blend
  // their normals correctly.
  for (float x : {-0.25f, 0.25f}) {
    auto hit = world.raycast(bentId, {{x, 0, 5}, {0, 0, -1}});
    ASSERT_TRUE(hit);
    // Halfway up the blend is (0, 0.5, 0.5), only about 0.71 long, so it must be normalized before
    // it is returned.
    expectNear(hit->normal, glm::normalize(glm::vec3(0, 1, 1)), kEps, "halfway up");
  }
  // Just 0.001 above the bottom edge, where the bottom normals have nearly all the weight.
  auto low = world.raycast(bentId, {{0.3f, -0.5f + 1e-3f, 5}, {0, 0, -1}});
  ASSERT_TRUE(low);
  EXPECT_GT(low->normal.z, 0.99f);
  auto face = world.raycast(flatId, {{5.2f, 0.1f, 5}, {0, 0, -1}});
  ASSERT_TRUE(face);
  expectNear(face->normal, {0, 0, 1}, kEps, "face normal");
}

TEST(PhysicsRaycast, RescaledMeshColliderKeepsItsShapeAndHitsTheNewSize) {
  PhysicsWorld world;
  ColliderId id = world.addMesh(makeQuad(), at({0, 0, 0}));
  // Kept to compare after the rescale: a new scale must reuse the same shape instead of making
  // another from the mesh.
  auto shape = world.meshShape(id);
  Ray outside{{0.75f, 0, 5}, {0, 0, -1}};
  EXPECT_FALSE(world.raycast(outside));
  world.setPose(id, {{0, 0, 0}, glm::quat(1, 0, 0, 0), {2, 2, 1}});
  EXPECT_EQ(world.meshShape(id), shape);
  auto hit = world.raycast(outside);
  ASSERT_TRUE(hit);
  // Scaled by 2, world x = 0.75 is local 0.375, which gives u = 0.875. Before the rescale the same
  // ray passed outside the half width of 0.5.
  EXPECT_NEAR(hit->textureCoord.x, 0.875f, kEps);
  world.setPose(id, {{0, 0, -2}, glm::quat(1, 0, 0, 0), {2, 2, 1}});
  hit = world.raycast(outside);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.z, -2.0f, kEps);
}

TEST(PhysicsRaycast, QueryFiltersByLayerTriggerAndDistance) {
  PhysicsWorld world;
  ColliderId low = world.addMesh(makeQuad(), at({0, 0, 0}, 9));
  ColliderId high = world.addMesh(makeQuad(), at({0, 0, 1}, 0));
  ColliderDesc volume = at({0, 0, 2}, 4);
  volume.trigger = true;
  // The box is 0.2 thick around z = 2, so kDown meets it at 5 - 2.1 = 2.9. The quads follow at 4
  // and 5, and the lengths 2.5 and 3 in the cases lie on either side of 2.9.
  ColliderId trigger = world.addBox({1, 1, 0.2f}, {0, 0, 0}, volume);
  struct Case {
    const char* name;
    RayQuery query;
    ColliderId expected;
  };
  // "layer 9 only" expects the farthest of the three colliders, so filtering has to happen while
  // searching. Finding the nearest hit first and then testing its layer would return nothing.
  const Case cases[] = {
      {"everything", {}, trigger},
      {"triggers ignored", {kUnlimited, kAllLayers, false}, high},
      {"layer 9 only", {1000, 1u << 9, true}, low},
      {"layer 0 and 9", {kUnlimited, 1u | (1u << 9), true}, high},
      {"empty layer", {kUnlimited, 1u << 3, true}, ColliderId::None},
      {"too short for anything", {2.5f, kAllLayers, true}, ColliderId::None},
      {"long enough for the trigger", {3.0f, kAllLayers, true}, trigger},
      {"zero length", {0.0f, kAllLayers, true}, ColliderId::None},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto hit = world.raycast(kDown, c.query);
    EXPECT_EQ(hit ? hit->collider : ColliderId::None, c.expected);
  }
}

TEST(PhysicsRaycast, SingleColliderCastIgnoresTheOthers) {
  PhysicsWorld world;
  ColliderId low = world.addMesh(makeQuad(), at({0, 0, 0}, 9));
  // Nearer to the ray's origin than the tested quad, so a cast that looked at the whole world
  // would return this one.
  world.addMesh(makeQuad(), at({0, 0, 1}));
  auto hit = world.raycast(low, kDown);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, low);
  EXPECT_NEAR(hit->distance, 5.0f, kEps);
  EXPECT_FALSE(world.raycast(low, kDown, 4.0f)) << "shorter than the distance";
  EXPECT_FALSE(world.raycast(low, {{0, 0, 5}, {0, 0, 1}})) << "pointing away";
  EXPECT_FALSE(world.raycast(low, {{0.6f, 0, 5}, {0, 0, -1}})) << "past the edge";
  // Quads are hit from their front only; this ray arrives from the back.
  EXPECT_FALSE(world.raycast(low, {{0, 0, -5}, {0, 0, 1}})) << "from behind";
  world.setEnabled(low, false);
  EXPECT_FALSE(world.raycast(low, kDown)) << "disabled";
  // Disabling one collider must leave the other quad visible to world casts.
  EXPECT_NE(world.raycast(kDown)->collider, low);
}

TEST(PhysicsRaycast, AllHitsComeOncePerColliderNearestFirst) {
  PhysicsWorld world;
  // Added in a different order from their heights, so the result cannot be right by insertion
  // order alone.
  ColliderId mid = world.addMesh(makeQuad(), at({0, 0, 1}));
  ColliderId box = world.addMesh(makeBox(), at({0, 0, -2}));
  ColliderId top = world.addMesh(makeQuad(), at({0, 0, 2}));
  ColliderId sphere = world.addSphere(0.5f, {0, 0, 0}, at({0, 0, -4}));
  auto hits = world.raycastAll(kDown);
  ASSERT_EQ(hits.size(), 4u);
  const ColliderId order[] = {top, mid, box, sphere};
  // The unit box at z = -2 has its top at -1.5, hence 5 + 1.5 = 6.5. The sphere's top is at -3.5,
  // hence 8.5. The ray also leaves through the far side of both, which must not add more hits.
  const float distances[] = {3.0f, 4.0f, 6.5f, 8.5f};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(hits[i].collider, order[i]) << i;
    EXPECT_NEAR(hits[i].distance, distances[i], 1e-3f) << i;
  }
  EXPECT_TRUE(world.raycastAll({{0, 5, 5}, {0, 0, -1}}).empty());
}

TEST(PhysicsRaycast, PrimitiveHitsHaveSurfaceNormalAndNoTriangle) {
  PhysicsWorld world;
  ColliderId sphere = world.addSphere(0.5f, {0, 0, 0}, at({0, 0, 0}));
  ColliderDesc scaled = at({3, 0, 0});
  scaled.pose.scale = {2, 1, 1};
  // Scaled by 2 in x around 3, the box spans x from 2 to 4. The centre offset of 0.5 lifts it to y
  // from 0 to 1, so the last ray at y = -0.1 passes below it.
  ColliderId box = world.addBox({1, 1, 1}, {0, 0.5f, 0}, scaled);
  auto s = world.raycast({{0, 5, 0}, {0, -1, 0}});
  ASSERT_TRUE(s);
  EXPECT_EQ(s->collider, sphere);
  expectNear(s->point, {0, 0.5f, 0}, 1e-3f, "sphere point");
  expectNear(s->normal, {0, 1, 0}, 1e-3f, "sphere normal");
  EXPECT_EQ(s->triangleIndex, -1);
  // Primitives have no texture mapping, so the coordinate stays zero and cannot be told from a
  // real (0, 0). The triangle index tells the two kinds of hit apart.
  EXPECT_EQ(s->textureCoord, glm::vec2(0.0f));
  auto b = world.raycast({{10, 0.5f, 0}, {-1, 0, 0}});
  ASSERT_TRUE(b);
  EXPECT_EQ(b->collider, box);
  expectNear(b->point, {4, 0.5f, 0}, 1e-3f, "box point");
  expectNear(b->normal, {1, 0, 0}, 1e-3f, "box normal");
  EXPECT_FALSE(world.raycast(box, {{10, -0.1f, 0}, {-1, 0, 0}})) << "below the raised box";
}

TEST(PhysicsRaycast, BadInputIsRefusedAndLogged) {
  LogCapture log;
  PhysicsWorld world;
  Mesh empty;
  empty.name = "empty";
  EXPECT_EQ(world.addMesh(empty, {}), ColliderId::None);
  Mesh broken = makeQuad();
  // Adds one whole triangle, so the index count stays a multiple of three and only the vertex
  // number 99 is wrong.
  broken.indices.push_back(99);
  broken.indices.push_back(0);
  broken.indices.push_back(1);
  EXPECT_EQ(world.addMesh(broken, {}), ColliderId::None);
  EXPECT_EQ(world.addBox({1, 0, 1}, {0, 0, 0}, {}), ColliderId::None);
  EXPECT_EQ(world.addSphere(-1, {0, 0, 0}, {}), ColliderId::None);
  ColliderId quad = world.addMesh(makeQuad(), {});
  EXPECT_FALSE(world.raycast({{0, 0, 5}, {0, 0, 0}}));
  EXPECT_FALSE(world.setRigidBody(quad, {})) << "mesh colliders cannot be dynamic";
  EXPECT_FALSE(world.raycast(ColliderId{1234}, kDown));
  world.setPose(quad, {{0, 0, 0}, glm::quat(1, 0, 0, 0), {0, 0, 0}});  // must not poison Bullet
  EXPECT_FALSE(world.remove(ColliderId{1234}));
  // The log is matched by fragments, so changing these words in the engine's messages breaks the
  // test.
  EXPECT_TRUE(log.contains("no triangles"));
  EXPECT_TRUE(log.contains("points past"));
  EXPECT_TRUE(log.contains("zero or invalid direction"));
  EXPECT_TRUE(log.contains("cannot be dynamic"));
}

}  // namespace
}  // namespace engine
