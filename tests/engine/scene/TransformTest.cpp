/*
 * Checks transform maths through objects of a small world: Euler angles, parent and child poses,
 * sibling order, relative moves and the version counter. The conventions it pins down are degrees,
 * +Z as forward, +X as right and +Y as up. A child's world position is its local one scaled, then
 * rotated, then shifted by the parent. Vectors are compared with a tolerance, since they pass
 * through floating-point rotations.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/platform/Log.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

::testing::AssertionResult near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) {
  if (glm::all(glm::epsilonEqual(a, b, eps))) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                       << b.x << ", " << b.y << ", " << b.z << ")";
}

}  // namespace

TEST(Transform, EulerAnglesReadBackInZeroTo360) {
  struct Case {
    // Angles wrap into range: -30 reads back as 330 and 450 as 90. At a pitch of 90, yaw and roll
    // turn about the same axis, so the last row fixes how that turn is split: 30 to yaw, 0 to
    // roll.
    glm::vec3 set, expected;
  } cases[] = {
      {{0, 0, 0}, {0, 0, 0}},     {{0, -90, 0}, {0, 270, 0}},       {{0, 360, 0}, {0, 0, 0}},
      {{0, 450, 0}, {0, 90, 0}},  {{-30, 0, 0}, {330, 0, 0}},       {{10, 20, 30}, {10, 20, 30}},
      {{0, 0, -45}, {0, 0, 315}}, {{45, 300, 200}, {45, 300, 200}}, {{0, -0.0001f, 0}, {0, 0, 0}},
      {{90, 30, 0}, {90, 30, 0}},
  };
  World world;
  Transform& t = world.CreateGameObject("t")->transform();
  for (const Case& c : cases) {
    t.setLocalEulerAngles(c.set);
    const glm::vec3 back = t.localEulerAngles();
    EXPECT_TRUE(near(back, c.expected)) << "set " << c.set.x << " " << c.set.y << " " << c.set.z;
    // near would accept -0.0005 for 0, so the half-open range is checked on its own.
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f);
      EXPECT_LT(back[i], 360.0f);
    }
  }
}

TEST(Transform, EulerOrderIsZThenXThenY) {
  World world;
  Transform& t = world.CreateGameObject("t")->transform();
  // This pose tells the orders apart: with yaw first, forward would go to +X and the pitch about X
  // would leave it there.
  t.setEulerAngles({90, 90, 0});
  // Pitch down 90 turns forward to -Y; yaw does not change that.
  EXPECT_TRUE(near(t.forward(), {0, -1, 0}));
  t.setEulerAngles({0, 90, 0});
  EXPECT_TRUE(near(t.forward(), {1, 0, 0}));
  EXPECT_TRUE(near(t.right(), {0, 0, -1}));
}

TEST(Transform, WorldPoseFollowsParent) {
  World world;
  Transform& parent = world.CreateGameObject("p")->transform();
  Transform& child = world.CreateGameObject("c")->transform();
  parent.setPosition({10, 0, 0});
  parent.setEulerAngles({0, 90, 0});
  parent.setLocalScale({2, 2, 2});
  child.SetParent(&parent, false);
  // The local point is doubled to (0, 0, 2), turned by the yaw to (2, 0, 0) and shifted by 10 to x
  // = 12.
  child.setLocalPosition({0, 0, 1});
  EXPECT_TRUE(near(child.position(), {12, 0, 0}));
  EXPECT_TRUE(near(child.eulerAngles(), {0, 90, 0}));
  EXPECT_TRUE(near(child.lossyScale(), {2, 2, 2}));
  EXPECT_TRUE(near(parent.InverseTransformPoint(child.position()), {0, 0, 1}));
  EXPECT_TRUE(near(parent.TransformPoint({0, 0, 1}), {12, 0, 0}));
  EXPECT_TRUE(near(parent.TransformDirection({0, 0, 1}), {1, 0, 0}));

  // The way back: the offset (0, 5, 0) is unchanged by the yaw and halved by the scale, giving
  // 2.5.
  child.setPosition({10, 5, 0});
  EXPECT_TRUE(near(child.localPosition(), {0, 2.5f, 0}));
}

TEST(Transform, SetParentKeepsWorldPoseOrLocalPose) {
  World world;
  Transform& parent = world.CreateGameObject("p")->transform();
  parent.setPosition({5, 0, 0});
  parent.setLocalScale({2, 2, 2});
  Transform& a = world.CreateGameObject("a")->transform();
  Transform& b = world.CreateGameObject("b")->transform();
  a.setPosition({1, 1, 1});
  b.setPosition({1, 1, 1});

  // Keeping the world pose rewrites the local one: x becomes (1 - 5) / 2 = -2 and the scale 0.5.
  a.SetParent(&parent, true);
  EXPECT_TRUE(near(a.position(), {1, 1, 1}));
  EXPECT_TRUE(near(a.lossyScale(), {1, 1, 1}));
  // Keeping the local pose moves the object instead: x becomes 5 + 2 * 1 = 7.
  b.SetParent(&parent, false);
  EXPECT_TRUE(near(b.localPosition(), {1, 1, 1}));
  EXPECT_TRUE(near(b.position(), {7, 2, 2}));

  a.SetParent(nullptr);
  EXPECT_TRUE(near(a.position(), {1, 1, 1}));
  EXPECT_EQ(parent.childCount(), 1);
}

TEST(Transform, RefusesCyclesAndKeepsSiblingOrder) {
  World world;
  LogCapture log;
  Transform& root = world.CreateGameObject("root")->transform();
  Transform& a = world.CreateGameObject("a")->transform();
  Transform& b = world.CreateGameObject("b")->transform();
  Transform& c = world.CreateGameObject("c")->transform();
  for (Transform* t : {&a, &b, &c}) t->SetParent(&root);
  // b is already a child of root, so this would close a loop; it is refused and root stays without
  // a parent.
  root.SetParent(&b);
  EXPECT_EQ(root.parent(), nullptr);
  EXPECT_TRUE(log.contains("own descendant"));

  // The order goes from a, b, c to c, a, b, and after the next move to c, b, a.
  c.SetAsFirstSibling();
  EXPECT_EQ(root.GetChild(0), &c);
  EXPECT_EQ(a.GetSiblingIndex(), 1);
  a.SetAsLastSibling();
  EXPECT_EQ(root.GetChild(2), &a);
  EXPECT_EQ(root.GetChild(3), nullptr);
}

TEST(Transform, RotateTranslateLookAt) {
  World world;
  Transform& t = world.CreateGameObject("t")->transform();
  t.Rotate({0, 90, 0});
  t.Translate({0, 0, 1});  // along its own forward, now +X
  EXPECT_TRUE(near(t.position(), {1, 0, 0}));
  t.Translate({0, 0, 1}, Space::World);
  EXPECT_TRUE(near(t.position(), {1, 0, 1}));
  t.Rotate({0, 1, 0}, -90.0f, Space::World);
  EXPECT_TRUE(near(t.eulerAngles(), {0, 0, 0}));

  t.setPosition({0, 0, 0});
  t.LookAt({0, 0, -5});
  EXPECT_TRUE(near(t.forward(), {0, 0, -1}));
  EXPECT_TRUE(near(t.up(), {0, 1, 0}));
  t.LookAt({0, 3, 0});  // straight along the up vector
  EXPECT_TRUE(near(t.forward(), {0, 1, 0}));
  // Forward and up are parallel here, so their cross product is zero, and normalising that would
  // give NaN.
  EXPECT_FALSE(glm::any(glm::isnan(t.eulerAngles())));
}

TEST(Transform, VersionGrowsWithOwnOrAncestorChange) {
  World world;
  Transform& parent = world.CreateGameObject("p")->transform();
  Transform& child = world.CreateGameObject("c")->transform();
  child.SetParent(&parent);
  const uint64_t v0 = child.version();
  // The child itself is not touched, yet its version must grow because its world pose changed.
  parent.setPosition({1, 0, 0});
  const uint64_t v1 = child.version();
  EXPECT_GT(v1, v0);
  EXPECT_EQ(child.version(), v1) << "reading does not change it";
  child.setLocalScale({2, 2, 2});
  EXPECT_GT(child.version(), v1);
}
