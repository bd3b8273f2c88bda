#include "game/paint/Deformation_Custom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace game {
namespace {

// A ring of n vertices at radius r in the XY plane, a fan about a centre vertex at the origin.
std::shared_ptr<engine::Mesh> ringMesh(int n, float r, bool centre = true) {
  auto mesh = std::make_shared<engine::Mesh>();
  if (centre) mesh->positions.push_back(glm::vec3(0.0f));
  for (int i = 0; i < n; ++i) {
    const float a = 6.2831853f * i / n;
    mesh->positions.push_back({r * std::cos(a), r * std::sin(a), 0.0f});
  }
  if (centre)
    for (int i = 0; i < n; ++i)
      mesh->indices.insert(mesh->indices.end(), {0u, uint32_t(1 + i), uint32_t(1 + (i + 1) % n)});
  return mesh;
}

class DeformationTest : public ::testing::Test {
 protected:
  Deformation_Custom& blob(std::shared_ptr<engine::Mesh> mesh, int modeIndex = 0) {
    auto* d = world.CreateGameObject("propylene")->AddComponent<Deformation_Custom>();
    d->Init(std::move(mesh), modeIndex);
    return *d;
  }
  engine::World world;
};

TEST_F(DeformationTest, StartCollapsesFarVerticesOntoTheSmallBall) {
  Deformation_Custom& d = blob(ringMesh(16, 2.0f));
  EXPECT_EQ(d.vertexCount(), 17);
  EXPECT_EQ(d.CalPercent(), 0.0f);
  EXPECT_EQ(d.current()[0], glm::vec3(0.0f));  // inside the ball: stays where it was authored
  for (size_t i = 1; i < d.current().size(); ++i) {
    EXPECT_NEAR(glm::length(d.current()[i]), 0.001f, 1e-6f);
    EXPECT_NEAR(glm::dot(glm::normalize(d.current()[i]), glm::normalize(d.spread()[i])), 1.0f,
                1e-5f);
  }
  // The mesh shows the ball, with normals for every vertex.
  EXPECT_EQ(d.mesh()->positions, d.current());
  EXPECT_EQ(d.mesh()->normals.size(), d.current().size());
}

TEST_F(DeformationTest, FlatCasesNeedVerticesCloserToHome) {
  EXPECT_EQ(blob(ringMesh(4, 1.0f), 0).tagOri_distance, 0.5f);
  EXPECT_EQ(blob(ringMesh(4, 1.0f), 1).tagOri_distance, 0.05f);
}

TEST_F(DeformationTest, EmptyMeshHasNoProgressAndTakesTouches) {
  Deformation_Custom& d = blob(std::make_shared<engine::Mesh>());
  d.Touch(glm::vec3(0.0f), 1.0f / 60);
  d.Spring(1.0f / 60);
  EXPECT_EQ(d.CalPercent(), 0.0f);
  Deformation_Custom& none = blob(nullptr);
  none.Spring(1.0f / 60);
  EXPECT_EQ(none.CalPercent(), 0.0f);
}

TEST_F(DeformationTest, TouchRules) {
  // One vertex at a time, by its distance from home after the collapse, with the finger on it.
  struct Case {
    const char* what;
    float authored;  // distance of the spread position from the origin
    bool placed;     // counted once touched
    bool snapped;    // at home at once
    bool pushed;     // gains velocity toward home
  };
  const Case cases[] = {
      {"within blink distance snaps home", 0.006f, true, true, false},
      {"within the placed distance is counted and pushed", 0.3f, true, false, true},
      {"far away is pushed but not counted", 3.0f, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->positions = {{c.authored, 0.0f, 0.0f}};
    Deformation_Custom& d = blob(mesh);
    d.beForceDistance = 10.0f;
    d.Touch(glm::vec3(0.0f), 0.1f);
    EXPECT_EQ(d.placedCount(), c.placed ? 1 : 0);
    EXPECT_EQ(d.current()[0] == d.spread()[0], c.snapped);
    d.springForce = 0.0f;
    d.damping = 0.0f;
    const glm::vec3 before = d.current()[0];
    d.Spring(0.1f);
    EXPECT_EQ(d.current()[0].x > before.x, c.pushed);
  }
}

TEST_F(DeformationTest, FingerOutOfReachPushesNothing) {
  Deformation_Custom& d = blob(ringMesh(8, 2.0f));
  d.springForce = 0.0f;
  d.beForceDistance = 0.01f;
  d.Touch(glm::vec3(1.0f, 0.0f, 0.0f), 0.1f);
  d.Spring(0.1f);
  for (const glm::vec3& v : d.current()) EXPECT_LE(glm::length(v), 0.001f + 1e-6f);
  EXPECT_FALSE(d.isSoundPlay);
}

TEST_F(DeformationTest, FarVertexIsPushedPlainlyWhileOthersArePlaced) {
  // 100 vertices: 99 sit close to home, one far away; the far one's push is not multiplied.
  auto mesh = std::make_shared<engine::Mesh>();
  for (int i = 0; i < 99; ++i) mesh->positions.push_back({0.0f, 0.2f, 0.0f});
  mesh->positions.push_back({3.0f, 0.0f, 0.0f});
  Deformation_Custom& d = blob(mesh);
  d.beForceDistance = 10.0f;
  d.springForce = d.damping = 0.0f;
  d.Touch(glm::vec3(0.0f), 0.1f);
  EXPECT_EQ(d.placedCount(), 99);
  EXPECT_NEAR(d.CalPercent(), 0.99f, 1e-6f);
  const float x0 = d.current()[99].x;
  d.Spring(0.1f);
  EXPECT_NEAR((d.current()[99].x - x0) / 0.1f, 0.1f, 1e-4f);  // tooFarPower x dt
}

TEST_F(DeformationTest, AFlatCasesVertexNearlyHomeIsStillPushedUntilPlaced) {
  // Nine tenths of its way home but outside the flat cases' placing distance: no push would
  // leave it there for good, and the spreading could never be finished.
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->positions = {{3.0f, 0.0f, 0.0f}};
  Deformation_Custom& d = blob(mesh, 1);
  d.beForceDistance = 10.0f;
  d.springForce = 0.0f;
  d.damping = 0.0f;
  while (d.spread()[0].x - d.current()[0].x > 0.25f) {
    d.Touch(glm::vec3(0.0f), 0.02f);
    d.Spring(0.02f);
  }
  d.damping = 120.0f;  // one 1/120 s step that stops the vertex where it is
  d.Spring(1.0f / 120);
  const float gap = d.spread()[0].x - d.current()[0].x;
  ASSERT_GT(gap, d.tagOri_distance);
  ASSERT_LE(gap, 0.3f);
  EXPECT_EQ(d.placedCount(), 0);
  d.damping = 0.0f;
  for (int frame = 0; frame < 200 && d.placedCount() == 0; ++frame) {
    d.Touch(d.current()[0], 1.0f / 60);
    d.Spring(1.0f / 60);
  }
  EXPECT_EQ(d.placedCount(), 1);
}

TEST_F(DeformationTest, SoundLoopsOnceWhileTouchingAndStopsOnOffSound) {
  Deformation_Custom& d = blob(ringMesh(8, 2.0f));
  int plays = 0, pauses = 0;
  d.playSound = [&] { ++plays; };
  d.pauseSound = [&] { ++pauses; };
  d.beForceDistance = 1.0f;
  d.Touch(glm::vec3(0.0f), 0.016f);
  d.Touch(glm::vec3(0.0f), 0.016f);
  EXPECT_EQ(plays, 1);
  d.OffSound();
  EXPECT_FALSE(d.isSoundPlay);
  EXPECT_EQ(pauses, 1);
}

// An untouched blob springs back to its spread shape on its own, and ends in the same place
// whatever the frame time, a hitch included.
TEST_F(DeformationTest, SpringSettlesAlikeUnderVariableFrameTimes) {
  struct Run {
    float frame;
    const char* what;
  };
  const Run runs[] = {{0.008f, "8 ms"}, {0.016f, "16 ms"}, {0.033f, "33 ms"}, {0.5f, "hitches"}};
  std::vector<float> at1s;
  for (const Run& r : runs) {
    SCOPED_TRACE(r.what);
    Deformation_Custom& d = blob(ringMesh(32, 2.0f));
    float worst = 0.0f, t = 0.0f;
    bool sampled = false;
    for (; t < 3.0f; t += std::min(r.frame, Deformation_Custom::kMaxFrame)) {
      d.Spring(r.frame);
      for (size_t i = 0; i < d.current().size(); ++i)
        worst = std::max(worst, glm::length(d.current()[i]));
      if (!sampled && t >= 1.0f) {
        at1s.push_back(glm::length(d.current()[1]));
        sampled = true;
      }
    }
    EXPECT_LT(worst, 2.0f * 1.2f);  // no overshoot blow-up
    for (size_t i = 0; i < d.current().size(); ++i)
      EXPECT_NEAR(glm::distance(d.current()[i], d.spread()[i]), 0.0f, 0.01f);
  }
  for (float v : at1s) EXPECT_NEAR(v, at1s[0], 0.05f);
}

TEST_F(DeformationTest, ChangeSizeAndFlatteningPlaceEveryVertex) {
  Deformation_Custom& d = blob(ringMesh(4, 2.0f));
  d.toZ = true;
  d.z = 0.25f;
  d.changeOffset = {0.1f, 0.0f, 0.0f};
  d.ChangeSize(0.5f);
  EXPECT_EQ(d.placedCount(), 0);
  for (size_t i = 0; i < d.current().size(); ++i) {
    EXPECT_FLOAT_EQ(d.current()[i].z, 0.25f);
    EXPECT_FLOAT_EQ(d.current()[i].x, d.spread()[i].x * 0.5f + 0.1f);
  }
}

}  // namespace
}  // namespace game
