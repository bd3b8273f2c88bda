/*
 * Checks the particle system from emission to draw items, without a window. Tests set up a
 * ParticleSystem in a World, advance it by fixed steps with simulate or world.step, and look at
 * counts, particle state or the quads built for a camera. Particles born in a step start at age
 * zero at its end, so many tests spend a first step on the birth and measure from the next one.
 * Seeds are fixed where random values matter.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Particles.h"
#include "engine/render/SceneRendering.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

class Particles : public ::testing::Test {
 protected:
  // Gives a system that is already playing, with a fixed seed and a lifetime of exactly one
  // second. The default rate of 0 leaves bursts as the only source; tests change further settings
  // before the first step.
  ParticleSystem* make(float rate = 0.0f, std::vector<ParticleBurst> bursts = {}) {
    ParticleSystem* p = world.CreateGameObject("fx")->AddComponent<ParticleSystem>();
    p->emissionRate = rate;
    p->bursts = std::move(bursts);
    p->startLifetime = {1.0f, 1.0f};
    p->setSeed(7);
    p->Play();
    return p;
  }
  // Advances the system and notes the live count after each step. The system is changed by this,
  // so a second call goes on where the first ended.
  std::vector<int> counts(ParticleSystem* p, int steps, float dt = 0.25f) {
    std::vector<int> out;
    for (int i = 0; i < steps; ++i) {
      p->simulate(dt);
      out.push_back(p->particleCount());
    }
    return out;
  }
  World world;
};

TEST_F(Particles, CountsOverTimeForBurstsStreamsAndCycles) {
  struct Case {
    const char* what;
    float rate;
    std::vector<ParticleBurst> bursts;
    float lifetime, duration;
    bool looping;
    // Ten particles born in the first step are 0.25 s old after the second and reach 1 s in the
    // fifth, hence four tens and then 0. A rate of 20 adds 5 per step and with 0.5 s of life
    // levels off at 10. A burst at 0.5 s belongs to the step that starts there, the third.
    std::vector<int> expected;  // after each 0.25 s step
  } cases[] = {
      {"one burst lives its lifetime", 0, {{0, 10}}, 1.0f, 5, false, {10, 10, 10, 10, 0, 0}},
      {"a stream fills to rate x lifetime", 20, {}, 0.5f, 5, false, {5, 10, 10, 10, 10}},
      {"a looping burst repeats each cycle", 0, {{0, 3}}, 0.25f, 1, true, {3, 0, 0, 0, 3, 0}},
      {"a one-shot cycle does not repeat", 0, {{0, 3}}, 0.25f, 1, false, {3, 0, 0, 0, 0, 0}},
      {"a late burst waits for its time", 0, {{0.5f, 4}}, 1.0f, 5, false, {0, 0, 4, 4, 4}},
      {"the stream stops with its cycle", 8, {}, 0.25f, 0.5f, false, {2, 2, 0, 0}},
  };
  for (const Case& c : cases) {
    ParticleSystem* p = make(c.rate, c.bursts);
    // Play was already called in make, so these values are set on a playing system and count from
    // its first step.
    p->startLifetime = {c.lifetime, c.lifetime};
    p->duration = c.duration;
    p->looping = c.looping;
    EXPECT_EQ(counts(p, static_cast<int>(c.expected.size())), c.expected) << c.what;
  }
}

TEST_F(Particles, StopClearPlayAndTheCap) {
  ParticleSystem* p = make(40);
  // Long enough that no particle dies during the test, so the count changes only by emission,
  // clearing and the cap.
  p->startLifetime = {10, 10};
  // 40 per second for 0.25 s gives 10.
  p->simulate(0.25f);
  EXPECT_EQ(p->particleCount(), 10);
  p->Stop();
  p->simulate(0.25f);
  EXPECT_EQ(p->particleCount(), 10) << "stopped: no new ones, the live ones stay";
  EXPECT_TRUE(p->isAlive());
  // With true, Stop also removes the live particles, whereas the plain Stop above let them live
  // on.
  p->Stop(true);
  EXPECT_FALSE(p->isAlive());
  p->maxParticles = 15;
  p->Play();
  // One second at this rate would emit 40; the cap holds the count at 15.
  counts(p, 4);
  EXPECT_EQ(p->particleCount(), 15);
}

TEST_F(Particles, LifetimesComeFromTheRangeAndAllDieByTheLongest) {
  ParticleSystem* p = make(0, {{0, 200}});
  p->startLifetime = {0.5f, 1.5f};
  p->looping = false;
  // A tiny step that brings out the burst while all 200 particles are still new.
  p->simulate(0.01f);
  // Both start beyond the far end of the range, so the first particle replaces them.
  float lo = 10, hi = 0;
  for (const Particle& q : p->particles()) {
    lo = std::min(lo, q.lifetime);
    hi = std::max(hi, q.lifetime);
  }
  EXPECT_GE(lo, 0.5f);
  EXPECT_LE(hi, 1.5f);
  EXPECT_LT(lo, 0.7f) << "the range is used, not one value";
  EXPECT_GT(hi, 1.3f);
  // The particles are now 1 s old, the middle of the range, so some have died and some live on.
  p->simulate(1.0f);
  EXPECT_GT(p->particleCount(), 0);
  EXPECT_LT(p->particleCount(), 200);
  // The age is now 1.5 s, the longest lifetime possible, so none may be left.
  p->simulate(0.5f);
  EXPECT_EQ(p->particleCount(), 0);
}

TEST_F(Particles, MotionFollowsSpeedDirectionAndGravity) {
  ParticleSystem* p = make(0, {{0, 5}});
  // With no cone angle and no radius, every particle leaves the same point straight along forward.
  p->coneAngle = 0;
  p->radius = 0;
  p->startSpeed = {2, 2};
  p->gravityModifier = 1;
  p->transform().setPosition({1, 2, 3});
  p->transform().setEulerAngles({0, 90, 0});  // forward is +X
  p->startLifetime = {5, 5};
  // This step only gives birth. The four steps that follow make one second of flight: x goes from
  // 1 to 1 + 2 = 3 and the fall speed reaches 9.81.
  p->simulate(0.25f);
  for (int i = 0; i < 4; ++i) p->simulate(0.25f);  // one second of flight
  for (const Particle& q : p->particles()) {
    EXPECT_NEAR(q.velocity.x, 2, 1e-4);
    EXPECT_NEAR(q.velocity.y, -9.81f, 1e-3);
    EXPECT_NEAR(q.velocity.z, 0, 1e-4);
    EXPECT_NEAR(q.position.x, 3, 1e-4);
  }
}

TEST_F(Particles, SameSeedSameParticles) {
  auto positions = [&](uint64_t seed) {
    ParticleSystem* p = make(0, {{0, 20}});
    p->shape = ParticleShape::Sphere;
    p->startSpeed = {1, 3};
    // Replaces the seed that make set; no particle has been emitted yet, so all random values come
    // from this one.
    p->setSeed(seed);
    p->simulate(0.5f);
    std::vector<glm::vec3> out;
    for (const Particle& q : p->particles()) out.push_back(q.position);
    return out;
  };
  EXPECT_EQ(positions(3), positions(3));
  EXPECT_NE(positions(3), positions(4));
}

TEST_F(Particles, ColourOverLifetimeScalesTheStartColour) {
  ParticleSystem* p = make(0, {{0, 1}});
  p->startColorMin = p->startColorMax = {1, 0.5f, 0, 1};
  p->colorOverLifetime = {{0, glm::vec4(1)}, {1, {1, 1, 1, 0}}};
  p->startLifetime = {1, 1};
  p->simulate(0.25f);
  // The particle was born in the step before, so it is now at 0.5 of its one-second life. The
  // alpha curve from 1 to 0 gives 0.5 there.
  p->simulate(0.5f);
  GameObject* eye = world.CreateGameObject("eye");
  auto* camera = eye->AddComponent<CameraComponent>();
  std::vector<DrawItem> items;
  p->appendDrawItems(*camera, items);
  ASSERT_EQ(items.size(), 1u);
  const glm::vec4 c = *items[0].properties->color(kBaseColor);
  // 0.5 lies midway between 7/15 and 8/15, so rounding moves it by 1/30, about 0.033. The
  // tolerance is just above that.
  EXPECT_NEAR(c.g, 0.5f, 0.034f) << "colours are drawn in steps of 1/15";
  EXPECT_NEAR(c.a, 0.5f, 0.034f) << "half way through its life";
}

TEST_F(Particles, QuadsFaceTheCameraOneMeshPerColour) {
  ParticleSystem* p = make(0, {{0, 30}});
  p->shape = ParticleShape::Sphere;
  p->startColorMin = {1, 0, 0, 1};
  p->startColorMax = {1, 0, 0, 1};
  p->startSize = {0.5f, 0.5f};
  p->simulate(0.5f);
  GameObject* eye = world.CreateGameObject("eye");
  eye->transform().setPosition({0, 0, -10});
  // A tilted camera, so quads that merely lay in a world plane would fail the checks below.
  eye->transform().setEulerAngles({20, 30, 0});
  auto* camera = eye->AddComponent<CameraComponent>();
  std::vector<DrawItem> items;
  p->appendDrawItems(*camera, items);
  ASSERT_EQ(items.size(), 1u) << "one colour, one mesh";
  const Mesh& mesh = *items[0].mesh;
  EXPECT_EQ(mesh.vertexCount(), 30u * 4);
  EXPECT_EQ(mesh.triangleCount(), 30u * 2);
  EXPECT_EQ(items[0].material->shader, "transparent");
  const glm::vec3 forward = eye->transform().forward();
  // Each quad owns four vertices in a row. Two of its edges at right angles to the view direction
  // mean that the whole quad faces the camera.
  for (size_t q = 0; q < 30; ++q) {
    const glm::vec3 a = mesh.positions[q * 4], b = mesh.positions[q * 4 + 1],
                    c = mesh.positions[q * 4 + 2];
    EXPECT_NEAR(glm::dot(b - a, forward), 0, 1e-4);
    EXPECT_NEAR(glm::dot(c - a, forward), 0, 1e-4);
    EXPECT_NEAR(glm::length(b - a), 0.5f, 1e-4);
  }
  p->startColorMax = {0, 0, 1, 1};
  // Emit adds particles at once, without a step. Their colours lie between red and blue, while the
  // 30 red ones are still alive.
  p->Emit(30);
  items.clear();
  p->appendDrawItems(*camera, items);
  EXPECT_GT(items.size(), 2u) << "blended colours fall in several groups";
}

TEST_F(Particles, TheWorldStepsPlayingSystemsAndTheCameraCollectsThem) {
  ParticleSystem* p = world.CreateGameObject("fx")->AddComponent<ParticleSystem>();
  p->bursts = {{0, 6}};
  p->emissionRate = 0;
  ParticleSystem* idle = world.CreateGameObject("idle")->AddComponent<ParticleSystem>();
  // The flag is still read after AddComponent, because playing on awake starts no earlier than the
  // world's step.
  idle->playOnAwake = false;
  idle->bursts = {{0, 6}};
  ParticleSystem* hidden = make(0, {{0, 6}});
  hidden->gameObject().setLayer(5);
  world.step(0.1f);
  EXPECT_EQ(p->particleCount(), 6) << "played at start, stepped by the world";
  EXPECT_EQ(idle->particleCount(), 0) << "playOnAwake set after AddComponent is heard";
  GameObject* eye = world.CreateGameObject("eye");
  auto* camera = eye->AddComponent<CameraComponent>();
  // Every layer except 5 stays visible.
  camera->cullingMask = ~(1u << 5);
  std::vector<DrawItem> items;
  appendParticleItems(world, *camera, items);
  // The idle system has no particles and gives no item, the hidden one is masked out, and the
  // first remains with 6 quads of 4 vertices.
  ASSERT_EQ(items.size(), 1u) << "layer 5 is not seen";
  EXPECT_EQ(items[0].mesh->vertexCount(), 24u);
}

}  // namespace
}  // namespace engine
