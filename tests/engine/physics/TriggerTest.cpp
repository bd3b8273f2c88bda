/*
 * Follows overlaps with trigger colliders and checks the Enter, Stay and Exit events they cause.
 * Shapes are placed, moved or dropped, step() brings the overlaps up to date, and
 * takeTriggerEvents() hands over and empties what has queued up since the last call. Removing or
 * disabling a collider queues its Exit straight away, without a step. Once a callback is set,
 * events go to it instead and the queue stays empty.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

constexpr float kStep = 0.02f;

struct Counts {
  int enter = 0, stay = 0, exit = 0;
  // Lets a test compare all three numbers at once, written in the order enter, stay, exit.
  bool operator==(const Counts&) const = default;
};

Counts count(const std::vector<TriggerEvent>& events) {
  Counts c;
  // The nested conditional yields the chosen counter itself, so the increment lands on that field.
  // Anything that is neither Enter nor Stay counts as an exit.
  for (const auto& e : events) {
    (e.phase == TriggerPhase::Enter ? c.enter : e.phase == TriggerPhase::Stay ? c.stay : c.exit)++;
  }
  return c;
}

// The user id comes back in each event, which lets the tests tell whose collider it was even after
// that collider has been removed.
ColliderDesc desc(glm::vec3 position, bool trigger, uint64_t user) {
  ColliderDesc d;
  d.pose.position = position;
  d.trigger = trigger;
  d.user.id = user;
  return d;
}

enum class Target { Box, MeshBox };

struct PassCase {
  const char* name;
  bool sphereIsTrigger;
  bool boxIsTrigger;
  Target target;
};

// A sphere of radius 0.5 crosses a unit box along X; the shapes overlap while |x| < 1, which is
// five of the positions -2.9, -2.5, ..., 2.7.
TEST(PhysicsTrigger, SphereMovingThroughABoxEntersStaysAndExits) {
  const PassCase cases[] = {
      {"trigger sphere, solid box", true, false, Target::Box},
      {"solid sphere, trigger box", false, true, Target::Box},
      {"trigger sphere, trigger box", true, true, Target::Box},
      {"trigger sphere, mesh box surface", true, false, Target::MeshBox},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsWorld world;
    // The mesh is only a surface, so the sphere must keep touching a face to stay in contact. Near
    // the middle, at x = -0.1, it is still only 0.4 from the -X face and its radius is 0.5.
    ColliderId box = c.target == Target::Box
                         ? world.addBox({1, 1, 1}, {0, 0, 0}, desc({0, 0, 0}, c.boxIsTrigger, 1))
                         : world.addMesh(makeBox(), desc({0, 0, 0}, c.boxIsTrigger, 1));
    ColliderId sphere = world.addSphere(0.5f, {0, 0, 0}, desc({-2.9f, 0, 0}, c.sphereIsTrigger, 2));
    std::vector<TriggerEvent> all;
    std::vector<int> overlapping;
    // The sphere overlaps from k = 5 (x = -0.9) to k = 9 (x = 0.7) and is clear at k = 10 (x =
    // 1.1). That makes one Enter, four Stays and one Exit.
    for (int k = 0; k < 15; ++k) {
      world.setPose(sphere, {{-2.9f + 0.4f * k, 0, 0}});
      world.step(kStep);
      auto events = world.takeTriggerEvents();
      // The pairs are current state and not part of the queue, so they are still there after the
      // events have been taken.
      if (!world.triggerPairs().empty()) overlapping.push_back(k);
      all.insert(all.end(), events.begin(), events.end());
    }
    EXPECT_EQ(count(all), (Counts{1, 4, 1}));
    EXPECT_EQ(overlapping, (std::vector<int>{5, 6, 7, 8, 9}));
    ASSERT_FALSE(all.empty());
    const TriggerEvent& first = all.front();
    EXPECT_EQ(first.phase, TriggerPhase::Enter);
    // A lone trigger is always reported as the trigger of the pair. When both are triggers, the
    // one with the lower id takes that role.
    bool sphereFirst = c.sphereIsTrigger && (!c.boxIsTrigger || sphere < box);
    EXPECT_EQ(first.trigger, sphereFirst ? sphere : box);
    EXPECT_EQ(first.other, sphereFirst ? box : sphere);
    EXPECT_EQ(first.triggerUser.id, sphereFirst ? 2u : 1u);
    EXPECT_EQ(first.otherUser.id, sphereFirst ? 1u : 2u);
  }
}

TEST(PhysicsTrigger, FallingBodyPassesThroughATriggerAndIsSeenWhereItMoved) {
  PhysicsWorld world;
  // The gate's top is at 0.1 and the ball's radius is 0.1, so they overlap while the ball's centre
  // is within 0.2 of the gate's. The ball reaches it at about 0.05 per step, slow enough to be
  // seen inside over several steps.
  ColliderId gate = world.addBox({4, 0.2f, 4}, {0, 0, 0}, desc({0, 0, 0}, true, 1));
  ColliderId ball = world.addSphere(0.1f, {0, 0, 0}, desc({0, 0.5f, 0}, false, 2));
  world.setRigidBody(ball, {});
  std::vector<TriggerEvent> all;
  for (int i = 0; i < 50; ++i) {
    world.step(0.02f);
    auto events = world.takeTriggerEvents();
    for (const auto& e : events) {
      if (e.phase == TriggerPhase::Enter) {
        // The event has to match the pose after the step's movement. The small margin covers
        // rounding and contact tolerance only.
        EXPECT_LT(world.pose(ball).position.y, 0.2f + 1e-3f) << "entered where it is now";
      }
    }
    all.insert(all.end(), events.begin(), events.end());
  }
  EXPECT_LT(world.pose(ball).position.y, -1.0f) << "a trigger does not hold bodies up";
  Counts c = count(all);
  EXPECT_EQ(c.enter, 1);
  EXPECT_EQ(c.exit, 1);
  EXPECT_GE(c.stay, 1);
  EXPECT_EQ(all.front().trigger, gate);
}

// These sizes and the reach table in the test below belong together: changing one without the
// other would move the pairs out of their intended overlap.
ColliderId addShape(PhysicsWorld& world, ShapeKind kind, const ColliderDesc& d) {
  switch (kind) {
    case ShapeKind::Box:
      return world.addBox({1, 1, 1}, {0, 0, 0}, d);
    case ShapeKind::Sphere:
      return world.addSphere(0.5f, {0, 0, 0}, d);
    case ShapeKind::Capsule:
      return world.addCapsule(0.3f, 1.2f, {0, 0, 0}, d);
    case ShapeKind::Mesh:
      return world.addMesh(makeBox(), d);
  }
  return ColliderId::None;
}

// Every shape kind as a trigger against every kind as a solid, overlapping by 0.1 and then apart.
TEST(PhysicsTrigger, EveryPairOfShapeKindsIsDetected) {
  const ShapeKind kinds[] = {ShapeKind::Box, ShapeKind::Sphere, ShapeKind::Capsule,
                             ShapeKind::Mesh};
  // In the same order as kinds. The capsule stands upright, so its reach along X is its radius.
  const float reach[] = {0.5f, 0.5f, 0.3f, 0.5f};  // half width along X
  for (int t = 0; t < 4; ++t) {
    for (int o = 0; o < 4; ++o) {
      if (kinds[t] == ShapeKind::Mesh && kinds[o] == ShapeKind::Mesh) continue;
      SCOPED_TRACE(testing::Message() << "trigger kind " << t << " vs solid kind " << o);
      PhysicsWorld world;
      ColliderId trigger = addShape(world, kinds[t], desc({0, 0, 0}, true, 1));
      // The distance at which the shapes just touch. For box and capsule that is 0.8, so the other
      // shape is placed at 0.7 to overlap and later at 0.9 to be apart.
      float apart = reach[t] + reach[o];
      ColliderId other = addShape(world, kinds[o], desc({apart - 0.1f, 0, 0}, false, 2));
      world.step(kStep);
      auto events = world.takeTriggerEvents();
      ASSERT_EQ(events.size(), 1u);
      EXPECT_EQ(events[0].phase, TriggerPhase::Enter);
      EXPECT_EQ(events[0].trigger, trigger);
      world.setPose(other, {{apart + 0.1f, 0, 0}});
      world.step(kStep);
      // The Enter was taken above, so this batch holds the Exit alone.
      EXPECT_EQ(count(world.takeTriggerEvents()), (Counts{0, 0, 1}));
    }
  }
}

TEST(PhysicsTrigger, SolidsAloneGiveNoEvents) {
  PhysicsWorld world;
  world.addBox({1, 1, 1}, {0, 0, 0}, desc({0, 0, 0}, false, 1));
  // Overlaps the box deeply, so the lack of events is due to neither shape being a trigger.
  world.addSphere(0.5f, {0, 0, 0}, desc({0.2f, 0, 0}, false, 2));
  world.step(kStep);
  EXPECT_TRUE(world.takeTriggerEvents().empty());
}

enum class Ending { Remove, Disable };

TEST(PhysicsTrigger, RemovingOrDisablingEndsThePairAtOnce) {
  for (Ending ending : {Ending::Remove, Ending::Disable}) {
    for (bool endTheTrigger : {false, true}) {
      SCOPED_TRACE(std::string(ending == Ending::Remove ? "remove " : "disable ") +
                   (endTheTrigger ? "trigger" : "other"));
      PhysicsWorld world;
      ColliderId box = world.addBox({1, 1, 1}, {0, 0, 0}, desc({0, 0, 0}, false, 7));
      ColliderId sphere = world.addSphere(0.5f, {0, 0, 0}, desc({0.2f, 0, 0}, true, 8));
      world.step(kStep);
      world.step(kStep);
      // Events of both steps are still queued: Enter from the first and Stay from the second.
      // Taking them here empties the queue before the ending is tested.
      EXPECT_EQ(count(world.takeTriggerEvents()), (Counts{1, 1, 0}));
      ColliderId gone = endTheTrigger ? sphere : box;
      if (ending == Ending::Remove) {
        world.remove(gone);
      } else {
        world.setEnabled(gone, false);
      }
      // No step runs before this, so the Exit must have been queued by remove() or setEnabled()
      // itself.
      auto events = world.takeTriggerEvents();
      ASSERT_EQ(events.size(), 1u);
      EXPECT_EQ(events[0].phase, TriggerPhase::Exit);
      EXPECT_EQ(events[0].trigger, sphere);
      EXPECT_EQ(events[0].other, box);
      // Both user ids must be intact although one of the two colliders may no longer exist.
      EXPECT_EQ(events[0].triggerUser.id, 8u);
      EXPECT_EQ(events[0].otherUser.id, 7u);
      world.step(kStep);
      // The pair has already ended, so the next step must not report a second Exit.
      EXPECT_TRUE(world.takeTriggerEvents().empty());
      if (ending == Ending::Disable) {
        world.setEnabled(gone, true);
        world.step(kStep);
        // The old pair is not resumed: the same overlap starts again with Enter and not with Stay.
        EXPECT_EQ(count(world.takeTriggerEvents()), (Counts{1, 0, 0})) << "enabled again";
      }
    }
  }
}

TEST(PhysicsTrigger, CallbackHearsEventsAndWhatItCausesInTheSameStep) {
  LogCapture log;
  PhysicsWorld world;
  ColliderId box = world.addBox({1, 1, 1}, {0, 0, 0}, desc({0, 0, 0}, false, 1));
  world.addSphere(0.2f, {0, 0, 0}, desc({0.1f, 0, 0}, true, 2));
  world.addSphere(0.2f, {0, 0, 0}, desc({-0.1f, 0, 0}, true, 3));
  std::vector<TriggerEvent> heard;
  world.setTriggerCallback([&](const TriggerEvent& e) {
    heard.push_back(e);
    if (e.phase == TriggerPhase::Enter && e.triggerUser.id == 2) {
      // Changes the world while its events are being delivered. Sphere 2 is the trigger in its
      // pair with the box and, having the lower id, also in its pair with the other sphere, so
      // this runs twice and the second removal finds nothing.
      world.remove(box);
      // The exception must end in the log and must not stop the remaining events from being
      // delivered.
      throw std::runtime_error("listener failed");
    }
  });
  world.step(kStep);
  EXPECT_TRUE(world.takeTriggerEvents().empty()) << "delivered, not queued";
  // Two triggers touch each other and the box: three enters, then the box's two exits.
  EXPECT_EQ(count(heard), (Counts{3, 0, 2}));
  EXPECT_TRUE(log.contains("listener failed"));
  heard.clear();
  world.step(kStep);
  // Only the two spheres still overlap, and their pair is carried on as a Stay.
  EXPECT_EQ(count(heard), (Counts{0, 1, 0}));
}

}  // namespace
}  // namespace engine
