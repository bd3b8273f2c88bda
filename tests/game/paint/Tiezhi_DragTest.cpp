/*
 * Tests how a sideways drag turns a film and how the film comes off once turned far enough. The
 * angle calculation is checked alone first, then pointer events are sent to a component in a small
 * world, where stepping the world lets the component react and the tweens run.
 */
#include "game/paint/Tiezhi_Drag.h"

#include <gtest/gtest.h>

#include "engine/render/SceneRendering.h"
#include "engine/scene/Screen.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenManager.h"

namespace game {
namespace {

TEST(Tiezhi_Drag, ASidewaysDragTurnsTheFilmWithinItsRange) {
  // The turn is dx / screen * 2 * 3.14, added to the angle and clamped to 0 to 3.14: -200 of 1000
  // gives -1.256.
  const struct {
    float angle, dx, screen, expected;
  } cases[] = {
      {3.14f, -200.0f, 1000.0f, 3.14f - 1.256f},  // a fifth of the screen to the left
      {0.0f, 1000.0f, 1000.0f, 3.14f},            // a whole screen would be 6.28
      {0.5f, -500.0f, 1000.0f, 0.0f},
      {1.0f, 300.0f, 0.0f, 1.0f},  // no screen width yet: no turn, no division by zero
  };
  for (const auto& c : cases)
    EXPECT_NEAR(Tiezhi_Drag::Dragged(c.angle, c.dx, c.screen, 2.0f), c.expected, 1e-5)
        << c.angle << " by " << c.dx << " on " << c.screen;
}

TEST(Tiezhi_Drag, PeelingPastTheLimitPeelsTheFilmOffOnce) {
  engine::tweens().clear();
  engine::World world;
  // Screen width and tweens are shared by the whole process, so both are put back at the end for
  // later tests.
  const int savedWidth = engine::Screen::width;
  engine::Screen::width = 1000;
  engine::GameObject* o = world.CreateGameObject("film");
  auto* renderer = o->AddComponent<engine::MeshRenderer>();
  auto* film = o->AddComponent<Tiezhi_Drag>();
  film->tiezhiMat = renderer;
  film->angle = 0.0f;
  film->canDrag = true;
  world.step(0.125f);
  engine::PointerEventData e;
  e.position = {100.0f, 0.0f};
  film->OnPointerDown(e);
  e.position.x = 350.0f;  // 1.57: not yet
  film->OnDrag(e);
  world.step(0.125f);
  EXPECT_TRUE(film->canDrag);
  // Only the 50 since the last event count: 1.57 + 0.05 * 6.28 = 1.884, which is past the limit.
  e.position.x = 400.0f;  // 1.884
  film->OnDrag(e);
  world.step(0.125f);
  EXPECT_FALSE(film->canDrag);
  EXPECT_TRUE(film->dragOver);
  e.position.x = 0.0f;
  film->OnDrag(e);  // ignored now
  film->OnPointerUp(e);
  // Two seconds of steps let the peeling animation reach its end values.
  for (int i = 0; i < 16; ++i) world.step(0.125f);
  EXPECT_FLOAT_EQ(film->angle, Tiezhi_Drag::kPeeled);
  EXPECT_FLOAT_EQ(renderer->properties.floats.at("_angle"), Tiezhi_Drag::kPeeled);
  EXPECT_NEAR(o->transform().localPosition().x, Tiezhi_Drag::kAside, 1e-5);
  engine::Screen::width = savedWidth;
  engine::tweens().clear();
}

TEST(Tiezhi_Drag, ADragThatBeganBeforeTheFilmCouldBePeeledTurnsNothing) {
  engine::World world;
  auto* film = world.CreateGameObject("film")->AddComponent<Tiezhi_Drag>();
  // Set by hand because this world is never stepped.
  film->screenX = 1000.0f;
  film->angle = 0.0f;
  engine::PointerEventData e;
  e.position = {100.0f, 0.0f};
  film->OnPointerDown(e);  // not yet peelable
  film->canDrag = true;
  e.position.x = 900.0f;
  film->OnDrag(e);
  EXPECT_FLOAT_EQ(film->angle, 0.0f);
  film->OnPointerUp(e);
  // This press, at 900, starts a real drag, so only the 50 up to 950 turn the film.
  film->OnPointerDown(e);
  e.position.x = 950.0f;
  film->OnDrag(e);
  EXPECT_NEAR(film->angle, 2.0f * 0.05f * 3.14f, 1e-5);
}

}  // namespace
}  // namespace game
