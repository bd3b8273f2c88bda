/*
 * Checks tweens that drive an object's transform while the world is stepped. With frames of 0.02 s
 * a one second tween reaches its end on frame 50, and its completion callback follows one frame
 * later. The tween manager is reached through a global function, while world and box are new for
 * each test.
 */
#include "engine/scene/TransformTweens.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/World.h"

namespace engine {
namespace {

constexpr float kFrame = 0.02f;

class TransformTweenTest : public ::testing::Test {
 protected:
  // tweens() is not a member of the fixture, so leftovers could run on into the next test.
  void TearDown() override { tweens().clear(); }
  void run(int frames) {
    for (int i = 0; i < frames; ++i) world.step(kFrame);
  }
  World world;
  GameObject* box = world.CreateGameObject("box");
};

TEST_F(TransformTweenTest, MoveReachesItsTargetAndCompletesOnALaterFrame) {
  int completedAt = -1;
  transformTweens::move(box->transform(), {1, 2, 3}, 1.0f)->onComplete([&] {
    completedAt = static_cast<int>(world.time().frameCount);
  });
  run(50);
  EXPECT_EQ(box->transform().position(), glm::vec3(1, 2, 3));
  EXPECT_EQ(completedAt, -1);
  run(1);
  EXPECT_EQ(completedAt, 51);
}

TEST_F(TransformTweenTest, FullTurnRotatesOnceAroundInsteadOfStandingStill) {
  // Start and end are the same orientation, so blending the two rotations would not move the box;
  // the 180 degrees at half time show that it really turns.
  transformTweens::rotate(box->transform(), {0, 360, 0}, 1.0f)->setEase(Ease::Linear);
  run(25);
  EXPECT_NEAR(box->transform().eulerAngles().y, 180.0f, 0.5f);
  run(25);
  // A quaternion and its negative are the same rotation, hence the absolute value.
  EXPECT_NEAR(std::abs(glm::dot(box->transform().rotation(), glm::quat(1, 0, 0, 0))), 1.0f, 1e-5f);
}

TEST_F(TransformTweenTest, OneAxisMoveLeavesTheOthersFree) {
  transformTweens::moveAxis(box->transform(), 1, 5.0f, 0.2f, true);
  run(1);
  // x is changed by hand while the tween runs; it keeps 7 because the tween writes y alone.
  box->transform().setLocalPosition({7, box->transform().localPosition().y, 0});
  run(20);
  EXPECT_EQ(box->transform().localPosition(), glm::vec3(7, 5, 0));
}

TEST_F(TransformTweenTest, TweenDiesWithItsObject) {
  bool completed = false;
  transformTweens::scale(box->transform(), glm::vec3(2), 1.0f)->onComplete([&] {
    completed = true;
  });
  run(5);
  world.Destroy(box);
  run(60);
  EXPECT_FALSE(completed);
  EXPECT_EQ(tweens().activeCount(), 0);
}

}  // namespace
}  // namespace engine
