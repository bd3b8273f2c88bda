#include "game/paint/GluePaint.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/physics/PhysicsComponents.h"
#include "engine/render/SceneRendering.h"
#include "engine/scene/World.h"
#include "game/paint/DrawOn3D_jiaoshui.h"
#include "tests/game/paint/PaintTestPictures.h"
#include "tests/support/MouseInput.h"

namespace game {
namespace {

using engine::Color32;
using engine::Image;

constexpr Color32 kClear{0, 0, 0, 255};

// The texels of a row whose alpha-weighted brightness differs from the clear state.
int coveredInRow(const Image& img, int row) {
  int n = 0;
  for (int x = 0; x < img.width(); ++x) n += img.get(x, row) != kClear ? 1 : 0;
  return n;
}

// A glue scene in miniature: 64² surfaces cleared to opaque black, an 8² solid white brush.
struct GlueScene {
  Image rt{64, 64}, rt2{64, 64};
  Image brush{8, 8, {255, 255, 255, 255}};
  Image blank{4, 4, kClear};
  Image white{4, 4, {255, 255, 255, 255}};
  int loops = 0, pauses = 0, hints = 0;
  GluePaint::Hooks hooks{[this] { ++loops; }, [this] { ++pauses; }, [this] { ++hints; }};
  GlueTextures textures{&rt, &rt2, &brush, &blank, &white};
};

TEST(GlueCoverageTest, CountsEveryHundredthTexel) {
  struct Case {
    int width, height;
    Color32 fill;
    int percent;
  } cases[] = {
      {512, 512, {255, 0, 0, 255}, 100},  // 2622 visited over a unit of 2621
      {512, 512, {0, 0, 0, 255}, 0},
      {512, 512, {0, 255, 255, 255}, 0},  // only the red byte counts
      {9, 9, {255, 0, 0, 255}, 0},        // under 100 texels: no unit to divide by
      {10, 10, {255, 0, 0, 255}, 100},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(glueCoverage(Image(c.width, c.height, c.fill)), c.percent)
        << c.width << "x" << c.height;
  }
}

TEST(GlueCoverageTest, VisitsTheArrayBottomRowFirst) {
  // Texel 0 of the array is the bottom-left one: only it is red on a 10 × 10 surface.
  Image rt(10, 10, {0, 0, 0, 255});
  rt.set(0, 9, {255, 0, 0, 255});
  EXPECT_EQ(glueCoverage(rt), 100);
  rt.set(0, 9, {0, 0, 0, 255});
  rt.set(0, 0, {255, 0, 0, 255});
  EXPECT_EQ(glueCoverage(rt), 0);
}

TEST(GlueRingsTest, ScaleSeriesForTwoAndOne) {
  const float expected[] = {1.0f, 1.16667f, 1.33333f, 1.5f, 1.66667f};
  for (int level = 0; level < 5; ++level)
    EXPECT_NEAR(ringScale(2, 1, level), expected[level], 1e-4f) << level;
}

// On a fake clock of 0.21 s frames a point is stamped again at levels 0 to 4, growing, and then
// never again.
TEST(GlueRingsTest, APointRingsFiveTimesThenIsSkipped) {
  GlueScene s;
  GlueSurfaces glue(s.textures);
  glue.c1_size = 2;
  glue.c2_size = 1;
  glue.Clear();
  glue.Stamp({0.5f, 0.5f});
  ASSERT_EQ(glue.points.size(), 1u);
  std::vector<int> widths{coveredInRow(s.rt2, 32)};
  for (int tick = 0; tick < 7; ++tick) {
    glue.Tick(0.21f);
    widths.push_back(coveredInRow(s.rt2, 32));
  }
  // Scales 1, 1, 1.17, 1.33, 1.5, 1.67 of an 8-texel brush (rectangles 8, 8, 9.3 from 28,
  // 10.7 from 27, 12 from 26, 13.3 from 26), then nothing more.
  EXPECT_EQ(widths, (std::vector<int>{8, 8, 9, 11, 12, 13, 13, 13}));
  EXPECT_EQ(glue.points[0].level, 5);
  EXPECT_EQ(glue.posIndex, 1u);
  EXPECT_EQ(coveredInRow(s.rt, 32), 16);  // the coverage stamp at c1 only
}

TEST(GlueRingsTest, RingsWaitForMoreThanTheInterval) {
  GlueScene s;
  GlueSurfaces glue(s.textures);
  glue.Stamp({0.5f, 0.5f});
  glue.Tick(0.1f);
  glue.Tick(0.1f);
  EXPECT_EQ(glue.points[0].level, 0);
  glue.Tick(0.01f);
  EXPECT_EQ(glue.points[0].level, 1);
  EXPECT_FLOAT_EQ(glue.rippleTime, 0);
}

TEST(GluePaintTest, PercentIsMeasuredEveryThirdFrame) {
  GlueScene s;
  GluePaint glue(s.textures, s.hooks);
  glue.canDraw = true;
  s.rt.fill({255, 0, 0, 255});
  FingerInput idle;
  glue.Update(idle, false, 0.01f);
  glue.Update(idle, false, 0.01f);
  EXPECT_EQ(glue.percent(), 0);
  glue.Update(idle, false, 0.01f);
  // 41 visited texels over a unit of 40 on 64²: the formula goes a little past 100.
  EXPECT_EQ(glue.percent(), 102);
}

TEST(GluePaintTest, TheVolumeFollowsTheFingerAwayFromControls) {
  GlueScene s;
  GluePaint glue(s.textures, s.hooks);
  const FingerInput held{true, false, 0}, released{false, true, 0};
  glue.Update(held, false, 0.02f);
  EXPECT_FALSE(glue.colliderGlue) << "nothing while canDraw is false";
  glue.canDraw = true;
  glue.Update(held, true, 0.02f);
  EXPECT_FALSE(glue.colliderGlue) << "a finger over a control";
  glue.Update(held, false, 0.02f);
  EXPECT_TRUE(glue.colliderGlue);
  glue.Update(released, true, 0.02f);
  EXPECT_TRUE(glue.colliderGlue) << "a release over a control leaves the volume open";
  glue.Update(released, false, 0.02f);
  EXPECT_FALSE(glue.colliderGlue);
  EXPECT_EQ(s.pauses, 1);
}

TEST(GluePaintTest, AQuickSlideOfFiveHundredthsStampsElevenSamples) {
  GlueScene s;
  GluePaint glue(s.textures, s.hooks);
  glue.canDraw = true;
  glue.colliderGlue = true;
  std::vector<float> xs;
  auto ray = [&](const glm::vec3& origin) -> std::optional<glm::vec2> {
    xs.push_back(origin.x);
    return glm::vec2(0.25f + origin.x * 4, 0.5f);
  };
  glue.OnContactEnter({0, 0, 0});
  glue.OnContactStay({0.05f, 0, 0}, ray);
  EXPECT_EQ(xs.size(), 11u);
  EXPECT_EQ(glue.glue.points.size(), 11u);
  EXPECT_EQ(s.loops, 1);
  glue.OnContactStay({0.05f, 0, 0}, ray);  // standing still: one sample
  EXPECT_EQ(glue.glue.points.size(), 12u);
  EXPECT_EQ(s.loops, 1) << "the loop is started once";
}

TEST(GluePaintTest, NoGlueWhileTheVolumeIsClosedOrDrawingIsOff) {
  GlueScene s;
  GluePaint glue(s.textures, s.hooks);
  auto ray = [](const glm::vec3&) -> std::optional<glm::vec2> { return glm::vec2(0.5f); };
  glue.canDraw = true;
  glue.OnContactStay({0, 0, 0}, ray);
  glue.canDraw = false;
  glue.colliderGlue = true;
  glue.OnContactStay({0, 0, 0}, ray);
  EXPECT_TRUE(glue.glue.points.empty());
}

TEST(GluePaintTest, FillAllWhitensTheSheenAndInitClearsBoth) {
  GlueScene s;
  GluePaint glue(s.textures, s.hooks);
  s.rt.fill({255, 0, 0, 255});
  glue.FillAll();
  EXPECT_EQ(s.rt2.get(10, 10), (Color32{255, 255, 255, 255}));
  glue.GlueInit();
  EXPECT_EQ(s.rt.get(10, 10), kClear);
  EXPECT_EQ(s.rt2.get(10, 10), kClear);
  glue.StartCircle({1, 2, 3});
  EXPECT_EQ(s.hints, 1);
}

TEST(DrawOn3D_jiaoshuiTest, GluesUnderTheFingerAndPausesOnRelease) {
  GlueScene s;
  DrawOn3D_jiaoshui twin(s.textures, s.hooks);
  twin.Start();
  PaintRay ray = [] { return std::optional<glm::vec2>(glm::vec2(0.5f)); };
  twin.Update({true, false, 0}, ray, 0.02f);
  EXPECT_TRUE(twin.glue.points.empty()) << "nothing while canDraw is false";
  twin.canDraw = true;
  twin.Update({true, false, 0}, ray, 0.02f);
  twin.Update({true, false, 0}, ray, 0.02f);
  EXPECT_EQ(twin.glue.points.size(), 2u);
  EXPECT_EQ(s.loops, 1);
  EXPECT_NE(s.rt.get(32, 32), kClear);
  twin.Update({false, true, 0}, ray, 0.02f);
  EXPECT_EQ(s.pauses, 1);
  EXPECT_EQ(twin.percent(), glueCoverage(s.rt)) << "measured on the third frame";
}

// The bottle in a world: a press opens its volume, the physics reports the contact with the glue
// layer once per fixed step, glue lands under the bottle, and leaving stops the sound 0.5 s later.
TEST(GluePaintTest, GluesThroughThePhysicsOfAScene) {
  GlueScene s;
  GluePaint glue(s.textures, s.hooks);
  glue.canDraw = true;
  engine::World world;
  engine::GameObject* camera = world.CreateGameObject("Main Camera");
  camera->setTag("MainCamera");
  camera->transform().setPosition({0, 5, 0});
  camera->transform().setRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
  auto* cam = camera->AddComponent<engine::CameraComponent>();
  engine::GameObject* layer = world.CreateGameObject("glue");
  layer->setTag("Glue");
  layer->transform().setRotation(glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0)));
  layer->AddComponent<engine::MeshCollider>()->setMesh(engine::makeQuad(0.8f, 1.6f));
  engine::GameObject* bottle = world.CreateGameObject("GlueBottle");
  bottle->transform().setPosition({0, 0.05f, 0});
  bottle->transform().setRotation(glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0)));
  auto* volume = bottle->AddComponent<engine::SphereCollider>();
  volume->isTrigger = true;
  volume->radius = 0.1f;
  auto* binding = bottle->AddComponent<GluePaintComponent>();
  binding->pointerOverUI = [] { return false; };
  binding->Bind(glue);
  EXPECT_FALSE(volume->enabled());

  testsupport::feedMouse(world, engine::RawInputEvent::Type::MouseDown,
                         testsupport::screenOf(*cam, {0, 0, 0}));
  for (int i = 0; i < 10; ++i) world.step(0.02f);
  EXPECT_TRUE(volume->enabled());
  ASSERT_FALSE(glue.glue.points.empty());
  EXPECT_EQ(glue.glue.points[0].posx, 32);
  EXPECT_EQ(glue.glue.points[0].posy, 32);
  EXPECT_EQ(s.loops, 1);

  bottle->transform().setPosition({3, 0.05f, 0});  // off the glue layer
  world.step(0.02f);
  world.step(0.02f);
  EXPECT_TRUE(glue.isSoundPlay);
  for (int i = 0; i < 30; ++i) world.step(0.02f);
  EXPECT_FALSE(glue.isSoundPlay);
}

}  // namespace
}  // namespace game
