/*
 * Builds a small scene in code, opens a real 960 by 720 window and draws forty frames of it, with
 * a scripted mouse pressing the scene's button on the way. Input, stepping, drawing and presenting
 * happen in that order in one loop, and the last frame is also saved as a picture whose pixels are
 * checked. The click position, the button's layout and the checked pixels depend on one another
 * and on the window size, so a change to one means reworking the others.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/image/ImageCodec.h"
#include "engine/render/Particles.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneRendering.h"
#include "engine/render/Window.h"
#include "engine/resources/ResourcePack.h"
#include "engine/scene/Screen.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace {

// A lit phone case with a painted surface, a title, a button and a burst of stars: the renderer,
// the interface and the particles together in one frame.
struct DemoScene {
  // The material and the particle system get these two pictures by address, so the scene object
  // must stay alive and unmoved while frames are drawn.
  engine::Image paint{256, 256, {255, 255, 255, 0}};
  engine::Image star{16, 16, {255, 230, 120, 255}};
  engine::Button* button = nullptr;

  void build(engine::World& world) {
    engine::GameObject* cam = world.CreateGameObject("Main Camera");
    cam->setTag("MainCamera");
    cam->transform().setPosition({0, 0.02f, -0.3f});
    cam->transform().LookAt({0, 0, 0});
    auto* view = cam->AddComponent<engine::CameraComponent>();
    view->nearPlane = 0.01f;
    view->background = {0.96f, 0.88f, 0.80f, 1};
    world.CreateGameObject("Light")->AddComponent<engine::LightComponent>();

    engine::GameObject* phone = world.CreateGameObject("Phone1");
    phone->transform().setEulerAngles({0, 200, 0});
    auto* r = phone->AddComponent<engine::MeshRenderer>();
    auto mesh = engine::resources().mesh("Mesh/Model/Phone/Phone1");
    // Without the model in the opened content a plain box of about a phone's proportions takes its
    // place, so the test still has a case to draw.
    r->mesh = mesh ? mesh : std::make_shared<engine::Mesh>(engine::makeBox({0.07f, 0.15f, 0.01f}));
    // Squares of 32 pixels, eight to a side: pixel (40, 0) gives 1 + 0, odd, and turns pink, while
    // (40, 40) gives 2 and stays transparent.
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x)
        if ((x / 32 + y / 32) % 2) paint.set(x, y, {230, 80, 140, 255});
    paint.markAllDirty();
    r->material = engine::Material("case");
    r->material.properties.setTexture(engine::kPaintSurface, &paint);

    engine::GameObject* stars = world.CreateGameObject("Stars");
    stars->transform().setPosition({0.05f, 0.05f, -0.02f});
    auto* ps = stars->AddComponent<engine::ParticleSystem>();
    ps->looping = false;
    // With no steady emission the stars come from the single burst of 40 at time zero. They live 2
    // seconds and the forty steps last about 0.67, so they are still there for the screenshot.
    ps->emissionRate = 0;
    ps->bursts = {{0.0f, 40}};
    ps->startSpeed = {0.05f, 0.1f};
    ps->startSize = {0.006f, 0.01f};
    ps->startLifetime = {2.0f, 2.0f};
    ps->shape = engine::ParticleShape::Sphere;
    ps->radius = 0.01f;
    ps->texture = &star;
    ps->setSeed(5);

    engine::GameObject* canvas = world.CreateGameObject("Canvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::EventSystem>();
    auto* title = element(world, canvas, {0.5f, 1.0f}, {0, -60}, {600, 80});
    auto* text = title->AddComponent<engine::Text>();
    text->text = "casecraft 手机壳工坊";
    text->fontSize = 48;
    text->color = {0.35f, 0.2f, 0.3f, 1};
    text->alignment = engine::TextAnchor::MiddleCenter;
    auto* play = element(world, canvas, {0.5f, 0.0f}, {0, 90}, {260, 90});
    play->AddComponent<engine::UiImage>()->color = {0.98f, 0.55f, 0.35f, 1};
    button = play->AddComponent<engine::Button>();
    auto* label = element(world, play, {0.5f, 0.5f}, {0, 0}, {260, 90});
    auto* labelText = label->AddComponent<engine::Text>();
    labelText->text = "Play";
    labelText->fontSize = 40;
    labelText->alignment = engine::TextAnchor::MiddleCenter;
    // The label is as large as the button and lies over it, so it is kept out of hit testing and
    // the pointer meets the button's own image.
    labelText->raycastTarget = false;
  }

  // The anchor is one point of the parent, so the position is an offset from that point and the
  // size is the element's full size. The play button, anchored at {0.5, 0} with offset {0, 90}, is
  // centred at (480, 90) from the bottom left of the window.
  static engine::GameObject* element(engine::World& world, engine::GameObject* parent,
                                     glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    engine::GameObject* o = world.CreateGameObject("element");
    o->transform().SetParent(&parent->transform(), false);
    auto* rect = o->AddComponent<engine::RectTransform>();
    rect->setAnchors(anchor);
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return o;
  }
};

TEST(WindowDemoScene, DrawsTheCaseTheInterfaceAndTheStarsAndAnswersAClick) {
  engine::resources().open(CASECRAFT_CONTENT_DIR);
  auto window = engine::Window::create({960, 720, "demo", false, true, false});
  ASSERT_TRUE(window);
  auto renderer = engine::Renderer::create(*window);
  ASSERT_TRUE(renderer);
  engine::SceneRenderer scene(*renderer);
  scene.addItemSource(engine::appendParticleItems);
  engine::addInterfaceOverlay(scene);
  engine::Screen::width = window->width();
  engine::Screen::height = window->height();

  engine::World world;
  DemoScene demo;
  demo.build(world);
  int clicks = 0;
  // The listener has no owner to end it and captures the counter by reference, so the counter must
  // outlive the last step.
  demo.button->onClick.addListener([&] { ++clicks; }, engine::LifetimeRef::unowned());
  // Press and release fall on the button's centre two frames apart, which must add up to exactly
  // one click.
  world.input().loadScript("5 down 480 90\n7 up 480 90\n");

  std::vector<double> frameMs;
  for (int frame = 0; frame < 40; ++frame) {
    const auto start = std::chrono::steady_clock::now();
    world.step(1.0f / 60);
    scene.draw(world);
    // The picture is taken before present, because the back buffer's contents are not dependable
    // after a swap.
    if (frame == 39) {
      const char* dir = std::getenv("CASECRAFT_DEMO_DIR");
      const std::filesystem::path out =
          std::filesystem::path(dir ? dir : CASECRAFT_BINARY_DIR) / "demo-scene.png";
      ASSERT_TRUE(window->screenshot(out.string()));
      auto shot = engine::loadImage(out.string());
      ASSERT_TRUE(shot);
      EXPECT_NE(shot->get(480, 360), shot->get(10, 10));   // the case stands in the middle
      // Row 630 from the top is 90 from the bottom, and column 400 lies inside the button's 350 to
      // 610 but left of its centred label. The face colour is about 250 red and 89 blue, well
      // clear of both limits.
      const engine::Color32 button = shot->get(400, 630);  // top-left origin: the button's face
      EXPECT_GT(button.r, 200);
      EXPECT_LT(button.b, 140);
    }
    window->present();
    frameMs.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
  }
  EXPECT_EQ(clicks, 1);
  // The first five frames are left out as warm-up. Of the other 35 the median is at index 5 + 17 =
  // 22, and the slow screenshot frame hardly moves it. The time is printed, not tested.
  std::sort(frameMs.begin() + 5, frameMs.end());
  std::printf("demo scene frame under this GL driver: median %.2f ms\n",
              frameMs[5 + (frameMs.size() - 5) / 2]);
}

}  // namespace
