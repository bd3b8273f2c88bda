/*
 * Simulates bodies and hinges in fixed steps and compares them with simple mechanics. A body
 * starts as a collider and becomes dynamic or kinematic through setRigidBody; hinges are added
 * after that and refer to the colliders by id. Poses, velocities and hinge angles are then read
 * back between steps or after run(). Tolerances leave room for stepping and contact errors, so the
 * tests check behaviour and not exact numbers.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

constexpr float kStep = 0.02f;

ColliderDesc at(glm::vec3 position) {
  ColliderDesc d;
  d.pose.position = position;
  return d;
}

void run(PhysicsWorld& world, float seconds) {
  // Adding 0.5 rounds to the nearest step. Plain truncation could lose a step when a quotient such
  // as 0.4 / 0.02 comes out just below 20 in floating point.
  for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5f); ++i) world.step(kStep);
}

struct FallCase {
  const char* name;
  RigidBodyDesc body;
  glm::vec3 expected;  // where the sphere's carrier is after 2 s
};

// A sphere of radius 0.5 starts at height 3 above a ground box whose top is at height 0.
TEST(PhysicsRigidBody, SettingsDecideWhereASphereEndsUp) {
  RigidBodyDesc falls;
  RigidBodyDesc floats;
  floats.useGravity = false;
  // Copies the body without gravity, so nothing but its velocity acts: 1 unit per second for 2 s
  // ends at x = 2 with the height unchanged.
  RigidBodyDesc glides = floats;
  glides.velocity = {1, 0, 0};
  RigidBodyDesc pinned;
  pinned.freeze = FreezePositionY;
  RigidBodyDesc kinematic;
  kinematic.kinematic = true;
  const FallCase cases[] = {
      {"falls onto the box", falls, {0, 0.5f, 0}},
      {"without gravity stays", floats, {0, 3, 0}},
      {"without gravity keeps its velocity", glides, {2, 3, 0}},
      {"frozen height stays", pinned, {0, 3, 0}},
      {"kinematic stays", kinematic, {0, 3, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsWorld world;
    // One unit high and centred at y = -0.5, which puts its top at 0 and the resting sphere's
    // centre at 0.5.
    world.addBox({10, 1, 10}, {0, 0, 0}, at({0, -0.5f, 0}));
    ColliderId ball = world.addSphere(0.5f, {0, 0, 0}, at({0, 3, 0}));
    ASSERT_TRUE(world.setRigidBody(ball, c.body));
    run(world, 2.0f);
    EXPECT_LT(glm::distance(world.pose(ball).position, c.expected), 0.03f)
        << "at (" << world.pose(ball).position.x << ", " << world.pose(ball).position.y << ")";
  }
}

TEST(PhysicsRigidBody, FallFollowsGravityBeforeLanding) {
  PhysicsWorld world;
  world.addBox({10, 1, 10}, {0, 0, 0}, at({0, -0.5f, 0}));
  ColliderId ball = world.addSphere(0.5f, {0, 0, 0}, at({0, 3, 0}));
  world.setRigidBody(ball, {});
  // The 2.5 units down to contact take about 0.71 s, so after 0.4 s the ball is still in free
  // fall, at about 3 - 0.78 = 2.22.
  run(world, 0.4f);
  float t = 0.4f;
  // If a step updates velocity before position, the fall comes out about 0.5 * 9.81 * 0.02 * 0.4 =
  // 0.04 longer than the formula says; the tolerance of 0.05 covers that.
  EXPECT_NEAR(world.pose(ball).position.y, 3.0f - 0.5f * 9.81f * t * t, 0.05f);
  EXPECT_NEAR(world.rigidBody(ball)->velocity.y, -9.81f * t, 0.05f);
  run(world, 2.0f);
  EXPECT_NEAR(world.rigidBody(ball)->velocity.y, 0.0f, 0.05f);
  auto hit = world.raycast({{0, 10, 0}, {0, -1, 0}});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, ball) << "rays see the body where it landed";
  EXPECT_NEAR(hit->point.y, 1.0f, 0.03f);
}

TEST(PhysicsRigidBody, FreezingRotationKeepsTheBodyUpright) {
  for (bool frozen : {false, true}) {
    SCOPED_TRACE(frozen ? "frozen" : "free");
    PhysicsWorld world;
    world.setGravity({0, 0, 0});
    ColliderId box = world.addBox({1, 1, 1}, {0, 0, 0}, at({0, 0, 0}));
    RigidBodyDesc body;
    // At 2 radians per second a free body turns about 1 radian, or 57 degrees, in 0.5 s. The check
    // for 30 leaves room for damping.
    body.angularVelocity = {0, 0, 2};
    body.freeze = frozen ? FreezeRotation : FreezeNone;
    world.setRigidBody(box, body);
    run(world, 0.5f);
    float turned = glm::degrees(glm::angle(world.pose(box).rotation));
    if (frozen) {
      EXPECT_NEAR(turned, 0.0f, 0.01f);
    } else {
      EXPECT_GT(turned, 30.0f);
    }
  }
}

TEST(PhysicsRigidBody, FreezingAllStopsAMovingBody) {
  PhysicsWorld world;
  ColliderId ball = world.addSphere(0.5f, {0, 0, 0}, at({0, 3, 0}));
  world.setRigidBody(ball, {});
  run(world, 0.2f);
  // The ball is already falling at about 2 units per second here, so freezing must also stop
  // motion that has begun, not just block new motion.
  world.setFreeze(ball, FreezeAll);
  glm::vec3 stopped = world.pose(ball).position;
  run(world, 1.0f);
  EXPECT_LT(glm::distance(world.pose(ball).position, stopped), 1e-4f);
}

// A rod of length 1 hangs from the world at the origin, its top end on the hinge, and swings.
struct HingeCase {
  const char* name;
  // No value means the hinge turns freely; otherwise the two numbers are the lowest and highest
  // angle in degrees.
  std::optional<HingeDesc::Limits> limits;
  float maxSwingDegrees;
};

TEST(PhysicsHinge, HingeKeepsTheAnchorWhileTheRodSwings) {
  const HingeCase cases[] = {
      {"free swing", std::nullopt, 180.0f},
      {"limited to 20 degrees", HingeDesc::Limits{-20.0f, 20.0f}, 25.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsWorld world;
    // The centre offset puts the body's origin at the rod's top end. The length of its position is
    // therefore directly how far that end has left the anchor at the origin.
    ColliderId rod = world.addBox({0.1f, 1, 0.1f}, {0, -0.5f, 0}, at({0, 0, 0}));
    RigidBodyDesc body;
    body.velocity = {2, 0, 0};
    world.setRigidBody(rod, body);
    HingeDesc hinge;
    hinge.body = rod;
    hinge.anchor = {0, 0, 0};
    hinge.axis = {0, 0, 1};
    hinge.limits = c.limits;
    JointId joint = world.addHinge(hinge);
    ASSERT_NE(joint, JointId::None);
    float widest = 0.0f, worst = 0.0f;
    for (int i = 0; i < 150; ++i) {
      world.step(kStep);
      Pose p = world.pose(rod);
      worst = std::max(worst, glm::length(p.position));
      // The angle has a sign and the rod may swing to both sides, so the absolute value is what
      // gets compared.
      widest = std::max(widest, std::abs(*world.hingeAngle(joint)));
    }
    // A hard stop at the limit lets the joint give a little before it pulls back.
    EXPECT_LT(worst, c.limits ? 0.03f : 0.01f) << "the top end left the anchor";
    EXPECT_LT(glm::length(world.pose(rod).position), 0.005f) << "and it came back";
    EXPECT_GT(widest, 10.0f) << "the rod swings";
    EXPECT_LT(widest, c.maxSwingDegrees);
  }
}

TEST(PhysicsHinge, ChainLinkHangsOnTheLinkAboveAndLetsGoWhenRemoved) {
  PhysicsWorld world;
  ColliderId top = world.addBox({0.1f, 1, 0.1f}, {0, -0.5f, 0}, at({0, 0, 0}));
  // Its origin is at y = -1, exactly the lower end of the rod above, so the chain starts without a
  // gap for the joint to close.
  ColliderId low = world.addBox({0.1f, 1, 0.1f}, {0, -0.5f, 0}, at({0, -1, 0}));
  world.setRigidBody(top, {});
  world.setRigidBody(low, {});
  world.addHinge({top, ColliderId::None, {0, 0, 0}, {0, 0, 1}, {}, {}});
  // The anchor is the meeting point of the two rods and not a point in the lower rod's own space,
  // where that end would be the origin.
  JointId link = world.addHinge({low, top, {0, -1, 0}, {0, 0, 1}, {}, {}});
  world.setVelocity(low, {3, 0, 0});
  for (int i = 0; i < 100; ++i) {
    world.step(kStep);
    Pose a = world.pose(top), b = world.pose(low);
    // Turns the lower end of the upper rod into world space; the hinge must keep it on the origin
    // of the lower rod, even while both swing.
    glm::vec3 topEnd = a.position + a.rotation * glm::vec3(0, -1, 0);
    EXPECT_LT(glm::distance(topEnd, b.position), 0.02f) << "step " << i;
  }
  ASSERT_TRUE(world.removeJoint(link));
  float before = world.pose(low).position.y;
  // Half a second of free fall is about 1.2 units, so requiring 0.5 leaves room for upward speed
  // kept from the swing.
  run(world, 0.5f);
  EXPECT_LT(world.pose(low).position.y, before - 0.5f) << "falls once unhooked";
  // The joint is already gone, and removing it again reports false.
  EXPECT_FALSE(world.removeJoint(link));
}

TEST(PhysicsHinge, MotorTurnsTheBodyAtItsTargetSpeed) {
  PhysicsWorld world;
  world.setGravity({0, 0, 0});
  ColliderId wheel = world.addBox({1, 0.1f, 0.1f}, {0, 0, 0}, at({0, 0, 0}));
  world.setRigidBody(wheel, {});
  HingeDesc hinge;
  hinge.body = wheel;
  hinge.axis = {0, 0, 1};
  // Turning at 90 degrees per second for 0.5 s gives the 45 degrees expected below; the 3 degrees
  // of tolerance allow for getting up to speed.
  hinge.motor = HingeDesc::Motor{90.0f, 10.0f};
  JointId joint = world.addHinge(hinge);
  run(world, 0.5f);
  EXPECT_NEAR(*world.hingeAngle(joint), 45.0f, 3.0f);
  EXPECT_LT(glm::length(world.pose(wheel).position), 1e-3f);
}

}  // namespace
}  // namespace engine
