/*
 * Draws a particle burst through a real window and renderer and reads the pixels back. It joins
 * the parts that are tested apart elsewhere: simulation, collection of draw items for a camera,
 * and capture to an image. A display is required, if only a virtual one.
 */
#include <gtest/gtest.h>

#include "engine/render/Particles.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneRendering.h"
#include "engine/render/Window.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

TEST(WindowParticles, BurstShowsAsTintedQuadsFacingTheCamera) {
  auto window = Window::create({128, 128, "particle tests", false, true, false});
  ASSERT_NE(window, nullptr) << "needs a display (xvfb-run)";
  auto renderer = Renderer::create(*window);
  ASSERT_NE(renderer, nullptr);

  World world;
  GameObject* eye = world.CreateGameObject("eye");
  auto* camera = eye->AddComponent<CameraComponent>();
  camera->projection = Projection::Orthographic;
  camera->orthographicSize = 1;  // two units fill the height
  camera->background = {0, 0, 0, 1};
  eye->transform().setPosition({0, 0, -5});

  ParticleSystem* fx = world.CreateGameObject("fx")->AddComponent<ParticleSystem>();
  fx->emissionRate = 0;
  fx->bursts = {{0, 3}};
  // No speed and no radius keep the three quads on top of each other at the origin, so the picture
  // shows a single square.
  fx->startSpeed = {0, 0};
  fx->radius = 0;
  fx->startSize = {1, 1};
  fx->startColorMin = fx->startColorMax = {1, 0, 0, 1};
  fx->Play();
  // Play alone emits nothing; this step brings out the burst.
  fx->simulate(0.1f);

  std::vector<DrawItem> items;
  appendParticleItems(world, *camera, items);
  Camera c = camera->camera();
  auto image = renderer->capture(c, 64, 64, items);
  ASSERT_TRUE(image.has_value());
  const Color32 centre = image->get(32, 32), corner = image->get(4, 4);
  EXPECT_GT(centre.r, 200);
  EXPECT_LT(centre.g, 40);
  EXPECT_LT(corner.r, 20) << "a one-unit quad covers the middle half only";
  // Two units over 64 pixels make 32 per unit, so the square covers columns 16 to 47: 20 is
  // inside, 10 is outside.
  EXPECT_GT(image->get(20, 32).r, 200);
  EXPECT_LT(image->get(10, 32).r, 20);
}

}  // namespace
}  // namespace engine
