/*
 * Tests physics as game objects see it: colliders, bodies and hinges are added as components, the
 * world is stepped, and the results are read from transforms, trigger callbacks and rays. Rays go
 * through PhysicsScene::of(world), which has to reflect moved transforms and switched colliders
 * even when no frame ran in between. Destroyed objects and scene loads are checked after one more
 * frame. Stepping always goes through frames(), so counts of frames translate directly into
 * simulated time.
 */
#include "engine/physics/PhysicsComponents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// Records the trigger contacts its object hears.
class ContactLog : public Component {
 public:
  std::vector<std::string> seen;
  void onTriggerEnter(GameObject* other) override { seen.push_back("enter " + other->name()); }
  void onTriggerStay(GameObject* other) override { seen.push_back("stay " + other->name()); }
  void onTriggerExit(GameObject* other) override { seen.push_back("exit " + other->name()); }
};

class PhysicsComponentsTest : public ::testing::Test {
 protected:
  // Each frame advances 0.02 s, so 100 frames are 2 s. The trigger test also counts on one round
  // of contact events per frame.
  void frames(int n) {
    for (int i = 0; i < n; ++i) world.step(0.02f);
  }
  World world;
};

TEST_F(PhysicsComponentsTest, RayHitOnAMeshGivesItsObjectAndTextureCoordinate) {
  GameObject* quad = world.CreateGameObject("case");
  quad->setLayer(9);
  quad->AddComponent<MeshCollider>()->setMesh(makeQuad(2.0f, 2.0f));
  quad->transform().setPosition({0, 0, 5});
  frames(1);
  // The mask has one bit per layer, so 1u << 9 lets through the quad on layer 9 while 1u << 3
  // below filters it out.
  auto hit =
      PhysicsScene::of(world).Raycast(Ray{{0.5f, 0.5f, 10}, {0, 0, -1}}, {kUnlimited, 1u << 9});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->gameObject, quad);
  // The quad is 2 wide and centred on x = 0, so x = 0.5 lies at (0.5 + 1) / 2 = 0.75 of its width.
  // The same holds for y.
  EXPECT_NEAR(hit->textureCoord().x, 0.75f, 1e-4f);
  EXPECT_NEAR(hit->textureCoord().y, 0.75f, 1e-4f);
  EXPECT_FALSE(
      PhysicsScene::of(world).Raycast(Ray{{0.5f, 0.5f, 10}, {0, 0, -1}}, {kUnlimited, 1u << 3}));

  quad->transform().setPosition({10, 0, 5});  // moved this frame: the ray sees it moved
  EXPECT_FALSE(PhysicsScene::of(world).Raycast(Ray{{0.5f, 0.5f, 10}, {0, 0, -1}}));
}

TEST_F(PhysicsComponentsTest, TriggerContactsReachBothObjectsOncePerFixedStep) {
  GameObject* can = world.CreateGameObject("can");
  auto* canLog = can->AddComponent<ContactLog>();
  auto* canShape = can->AddComponent<SphereCollider>();
  canShape->isTrigger = true;
  GameObject* model = world.CreateGameObject("model");
  auto* modelLog = model->AddComponent<ContactLog>();
  model->AddComponent<BoxCollider>();
  can->transform().setPosition({5, 0, 0});
  // Runs one frame with the shapes 5 apart, which must add nothing to the logs.
  frames(1);
  can->transform().setPosition({0, 0, 0});
  // The three overlapping frames give one enter and two stays. Of the two frames after moving
  // away, the first gives the exit and the second must stay silent.
  frames(3);
  can->transform().setPosition({5, 0, 0});
  frames(2);
  const std::vector<std::string> expected = {"enter model", "stay model", "stay model",
                                             "exit model"};
  EXPECT_EQ(canLog->seen, expected);
  // The model's own collider is not a trigger, yet its components hear the same four events, with
  // the can named as the other object.
  EXPECT_EQ(modelLog->seen.front(), "enter can");
  EXPECT_EQ(modelLog->seen.size(), 4u);
}

TEST_F(PhysicsComponentsTest, DisabledOrDestroyedCollidersAreNotHit) {
  GameObject* box = world.CreateGameObject("box");
  auto* shape = box->AddComponent<BoxCollider>();
  box->transform().setPosition({0, 0, 3});
  const Ray ray{{0, 0, 0}, {0, 0, 1}};
  EXPECT_TRUE(PhysicsScene::of(world).Raycast(ray));
  // No frame runs between switching the collider and casting, so the change has to count for the
  // very next ray.
  shape->setEnabled(false);
  EXPECT_FALSE(PhysicsScene::of(world).Raycast(ray));
  shape->setEnabled(true);
  EXPECT_TRUE(PhysicsScene::of(world).Raycast(ray));
  world.Destroy(box);
  // Unlike disabling, destruction is given a frame before the ray is cast again.
  frames(1);
  EXPECT_FALSE(PhysicsScene::of(world).Raycast(ray));
}

TEST_F(PhysicsComponentsTest, BodiesFallAndMoveTheirTransform) {
  GameObject* ground = world.CreateGameObject("ground");
  // Centred on the origin and 1 high, so its top is at y = 0.5. The ball comes to rest half a unit
  // above that, at y = 1.
  ground->AddComponent<BoxCollider>()->size = {10, 1, 10};
  GameObject* ball = world.CreateGameObject("ball");
  ball->AddComponent<SphereCollider>();
  ball->AddComponent<Rigidbody>();
  ball->transform().setPosition({0, 3, 0});
  frames(100);
  EXPECT_NEAR(ball->transform().position().y, 1.0f, 0.05f);  // resting on the ground's top
}

TEST_F(PhysicsComponentsTest, SceneLoadKeepsThePhysicsAndDropsTheSceneColliders) {
  // The builder runs for scene 1 only. Scene 2 builds nothing, so a hit after loading it could
  // only come from a collider left over from scene 1.
  world.scenes().add(1, "one", [](World& w) {
    GameObject* box = w.CreateGameObject("box");
    box->AddComponent<BoxCollider>();
    box->transform().setPosition({0, 0, 3});
  });
  world.scenes().add(2, "two", [](World&) {});
  world.LoadScene(1);
  frames(1);
  const Ray ray{{0, 0, 0}, {0, 0, 1}};
  EXPECT_TRUE(PhysicsScene::of(world).Raycast(ray));
  world.LoadScene(2);
  frames(1);
  EXPECT_FALSE(PhysicsScene::of(world).Raycast(ray));
}

// A charm a metre under a kinematic anchor, hinged to it: it hangs there instead of falling,
// whether the hinge comes with the bodies (their shapes not made yet) or after them.
TEST_F(PhysicsComponentsTest, AHingeHoldsWhetherItComesWithItsBodiesOrAfterThem) {
  for (const bool later : {false, true}) {
    // Both passes share one world, so the second builds its pair 10 units aside, clear of the
    // first pair that is still hanging there.
    const glm::vec3 at{later ? 10.0f : 0.0f, 0.0f, 0.0f};
    GameObject* top = world.CreateGameObject("anchor");
    top->transform().setPosition(at);
    top->AddComponent<SphereCollider>()->radius = 0.1f;
    top->AddComponent<Rigidbody>()->settings.kinematic = true;
    GameObject* charm = world.CreateGameObject("charm");
    charm->transform().setPosition(at + glm::vec3(0, -1, 0));
    charm->AddComponent<SphereCollider>()->radius = 0.1f;
    charm->AddComponent<Rigidbody>();
    auto addHinge = [&] {
      auto* hinge = charm->AddComponent<HingeJoint>();
      hinge->connectedBody = top->GetComponent<Rigidbody>();
      // Given in the charm's own space: one unit above its centre, which is exactly where the
      // kinematic body sits.
      hinge->anchor = {0, 1, 0};
      return hinge;
    };
    // Made anew in each pass and before the hinge is added, so it catches a failure message from
    // either order and does not mix the two passes.
    LogCapture log;
    HingeJoint* hinge = later ? nullptr : addHinge();
    // In the "later" pass this frame runs with the bodies alone; in the other the hinge is already
    // waiting when the first frame comes.
    frames(1);
    if (later) hinge = addHinge();
    frames(100);
    EXPECT_TRUE(hinge->angle().has_value()) << "later " << later;
    // An unhinged charm would fall about 0.5 * 9.81 * 2 * 2 = 19.6 units in these 2 s, so a
    // distance of 1 shows that the joint carries it.
    EXPECT_NEAR(glm::distance(charm->transform().position(), at), 1.0f, 0.05f) << "later " << later;
    EXPECT_FALSE(log.contains("could not be made")) << "later " << later;
  }
}

}  // namespace
}  // namespace engine
