/*
 * Drives the painting props with made-up finger frames and checks where they go and which effects
 * they start. The first tests need no scene: they call Start and then Update by hand, with
 * finger() supplying the press, hold and release flags and callbacks counting the effects. The
 * liquid, drop shape and hue tests check plain arithmetic in the same way. The PropTweenTest cases
 * step a real World instead, so tweens advance with its frames, and the last one passes mouse
 * input through a camera to a can bound to a scene object.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

#include <glm/gtc/quaternion.hpp>

#include "engine/render/SceneRendering.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenManager.h"
#include "game/paint/DropShapeController.h"
#include "game/paint/JiaoShui.h"
#include "game/paint/Penqi.h"
#include "game/paint/PropyleneLidAni.h"
#include "game/paint/SyringeAni.h"
#include "game/paint/Wobble.h"
#include "tests/support/MouseInput.h"

namespace game {
namespace {

constexpr float kFrame = 0.125f;  // exact in binary, so timers add up without drift

// The camera 5 above the table looking straight down; the finger ray goes through (x, z).
PropFrame finger(float x, float z, bool pressBegan, bool held, bool released) {
  PropFrame f;
  f.dt = kFrame;
  f.pressBegan = pressBegan;
  f.held = held;
  f.released = released;
  // A can at height 1 asks for depth 4 and gets y = 5 - 4 = 1, so it keeps its height wherever the
  // finger goes.
  f.fingerAtDepth = [x, z](float depth) { return glm::vec3(x, 5 - depth, z); };
  return f;
}

// The callbacks capture this fixture's address, so it must not be copied or moved. Only the wiggle
// and one press effect are counted; the other callbacks are left empty, which the can has to
// tolerate.
struct CanFixture {
  bool overUI = false;
  int wiggles = 0, effects = 0;
  Penqi can{[this] { return overUI; }, nullptr,
            Penqi::Effects{[this] { ++wiggles; }, {}, [this] { ++effects; }, {}, {}, {}, {}, {}},
            true};
  CanFixture() {
    can.position = {0, 1, 0};
    can.Start({0, 5, 0});  // zOffset 4: the can follows the finger at height 1
  }
};

TEST(PropsTest, CanFollowsTheFingerAtItsDepthWithTheShift) {
  CanFixture f;
  f.can.positionShift = {0, 0.15f, 0};
  f.can.Update(finger(0.3f, -0.2f, true, true, false));
  EXPECT_NEAR(glm::distance(f.can.position, glm::vec3(0.3f, 1.15f, -0.2f)), 0, 1e-5f);
  EXPECT_EQ(f.effects, 1);
  f.can.Update(finger(0.4f, -0.2f, false, true, false));
  EXPECT_EQ(f.effects, 1);  // once per press
}

// The press is refused when it begins, and sliding off the interface does not revive it: the can
// moves again only after a release and a new press.
TEST(PropsTest, CanIgnoresAPressThatStartsOverTheInterface) {
  CanFixture f;
  f.overUI = true;
  f.can.Update(finger(0.5f, 0.5f, true, true, false));
  f.overUI = false;  // slides onto the model
  f.can.Update(finger(0.6f, 0.5f, false, true, false));
  EXPECT_EQ(f.can.position, glm::vec3(0, 1, 0));
  f.can.Update(finger(0.6f, 0.5f, false, false, true));
  f.can.Update(finger(0.6f, 0.5f, true, true, false));  // pressed again
  EXPECT_NEAR(f.can.position.x, 0.6f, 1e-5f);
}

TEST(PropsTest, IdleCanWigglesOneSecondAfterItStopsThenEveryThreeSeconds) {
  CanFixture f;
  f.can.Update(finger(0, 0, true, true, false));
  f.can.Update(finger(0, 0, false, false, true));
  std::vector<int> wiggleFrames;
  // Sixty frames are 7.5 s: room for wiggles at 7, 31 and 55, but not for the next one at 79.
  for (int frame = 1; frame <= 60; ++frame) {
    int before = f.wiggles;
    f.can.Update(finger(0, 0, false, false, false));
    if (f.wiggles != before) wiggleFrames.push_back(frame);
  }
  // Timer 2 on the last frame it moved; the release frame counts too, so 3 s is reached 1 s
  // (8 frames) after that move, then every 24 frames.
  EXPECT_EQ(wiggleFrames, (std::vector<int>{7, 31, 55}));
}

TEST(PropsTest, StirringStickStaysOnItsCircle) {
  struct Case {
    float x, z, wantX, wantZ;
  };
  // The circle has radius 0.1 about the start. (0.3, 0.4) is 0.5 away and is scaled by 0.1 / 0.5
  // to (0.06, 0.08); (0.03, 0.04) is 0.05 away and stays as it is.
  for (Case c : {Case{0.3f, 0, 0.1f, 0}, Case{0, -0.3f, 0, -0.1f}, Case{0.03f, 0.04f, 0.03f, 0.04f},
                 Case{0.3f, 0.4f, 0.06f, 0.08f}}) {
    int stirs = 0, pauses = 0;
    JiaoShui stick(
        [] { return false; },
        JiaoShui::Hooks{[] { return false; }, [&] { ++stirs; }, [&] { ++pauses; }, {}, {}});
    stick.isRange = true;
    stick.position = {0, 1, 0};
    stick.Start({0, 5, 0});
    stick.Update(finger(c.x, c.z, true, true, false));
    EXPECT_NEAR(stick.position.x, c.wantX, 1e-5f) << c.x << "," << c.z;
    EXPECT_NEAR(stick.position.z, c.wantZ, 1e-5f) << c.x << "," << c.z;
    EXPECT_EQ(stick.position.y, 1.0f);
    stick.Update(finger(c.x, c.z, false, false, true));
    EXPECT_EQ(stirs, 1);
    EXPECT_EQ(pauses, 1);
  }
}

TEST(PropsTest, StirringStickIgnoresAPressOnTheUiLayer) {
  JiaoShui stick([] { return false; }, JiaoShui::Hooks{[] { return true; }, {}, {}, {}, {}});
  stick.isRange = true;
  stick.Start({0, 5, 0});
  stick.Update(finger(0.05f, 0, true, true, false));
  EXPECT_EQ(stick.position, glm::vec3(0, 0, 0));
}

TEST(PropsTest, DropShapeMakesASphereAboutTheCentroid) {
  engine::Mesh cube;
  for (int i = 0; i < 8; ++i) {
    // Bits 0, 1 and 2 of i choose x, y and z: i = 5 gives (3, -1, 1). The corners average to (2,
    // 0, 0), off the origin, so a sphere built about the origin would fail.
    cube.positions.push_back({i & 1 ? 3.0f : 1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f});
  }
  cube.indices = {0, 1, 2, 1, 3, 2, 4, 6, 5, 5, 6, 7};
  DropShapeController drop;
  drop.radius = 0.5f;
  drop.Start(cube);
  for (const glm::vec3& v : cube.positions) {
    EXPECT_NEAR(glm::distance(v, glm::vec3(2, 0, 0)), 0.5f, 1e-5f);
  }
}

TEST(PropsTest, WobbleGainsAtMostMaxWobblePerFrame) {
  Wobble w{{}};
  glm::vec3 p(0.0f);
  for (int frame = 0; frame < 20; ++frame) {
    float beforeX = w.wobbleAmountToAddX;
    float settled = beforeX - beforeX * 0.02f;  // recovery over one 0.02 s frame
    p.x += 0.02f;                               // 1 unit per second sideways
    w.Update(0.02f, p, glm::vec3(0.0f), 0);
    // Recovery is taken off first, so what remains is this frame's gain alone, which may be 0.03
    // at most in either direction.
    EXPECT_LE(std::fabs(w.wobbleAmountToAddX - settled), 0.03f + 1e-6f) << frame;
  }
  // A frame without time leaves the liquid a number.
  w.Update(0, p + glm::vec3(1, 0, 0), glm::vec3(0.0f), 0);
  // One unit moved in zero seconds would be an infinite speed if the distance were simply divided
  // by the time.
  EXPECT_TRUE(std::isfinite(w.wobbleAmountToAddX));
}

TEST(PropsTest, ShakingFollowsTheTiltAndCustomWavePushes) {
  std::vector<std::pair<std::string, float>> set;
  Wobble w{[&](const char* n, float v) { set.emplace_back(n, v); }};
  w.OnWobbleEvent();
  w.Update(0.02f, glm::vec3(0.0f), glm::vec3(0.0f), 0.99f);  // 0.99^7 ≈ 0.93 → 1
  ASSERT_EQ(set.size(), 1u);
  EXPECT_EQ(set[0], (std::pair<std::string, float>{"_WobbleX", -10.0f}));
  w.Update(0.02f, glm::vec3(0.0f), glm::vec3(0.0f), 0.5f);
  // 0.5^7 is 0.0078125, so the value sent is about -0.078, against -10 for the tilt above that
  // snaps to 1.
  EXPECT_NEAR(set.back().second, std::pow(0.5f, 7.0f) * -10, 1e-6f);
  size_t count = set.size();
  w.Update(0.02f, glm::vec3(0.0f), glm::vec3(0.0f), 0.5f);  // same tilt: nothing new
  EXPECT_EQ(set.size(), count);

  Wobble calm{{}};
  MobileWeight weight(&calm);
  weight.isShakingStep = true;
  weight.Update(0.2f);
  EXPECT_EQ(calm.lastPos, glm::vec3(2, 0, 0));
}

TEST(PropsTest, HueShiftWrapsAndKeepsSaturationAndValue) {
  Rgba red = shiftHue({1, 0, 0, 0.5f}, 0.08f);
  EXPECT_NEAR(red.r, 1, 1e-5f);
  // Hue 0.08 lies in the first sixth of the circle, where green climbs from 0 to 1: 0.08 x 6 =
  // 0.48. The alpha of 0.5 comes back as 1.
  EXPECT_NEAR(red.g, 0.48f, 1e-4f);
  EXPECT_NEAR(red.b, 0, 1e-5f);
  EXPECT_EQ(red.a, 1.0f);
  Rgba magenta = shiftHue({1, 0, 0.48f, 1}, 0.08f);  // hue 0.92 wraps to 0
  EXPECT_NEAR(magenta.r, 1, 1e-4f);
  EXPECT_NEAR(magenta.b, 0, 1e-3f);
}

class PropTweenTest : public ::testing::Test {
 protected:
  // The tween manager is shared between tests and its tweens may still refer to objects of this
  // world, so it is emptied before the world is destroyed.
  void TearDown() override { engine::tweens().clear(); }
  void run(int frames) {
    for (int i = 0; i < frames; ++i) world.step(0.02f);
  }
  engine::World world;
};

TEST_F(PropTweenTest, LidMovesInThenHandsThePenOver) {
  engine::GameObject* lid = world.CreateGameObject("lid");
  engine::GameObject* holder = world.CreateGameObject("holder");
  engine::GameObject* pen = world.CreateGameObject("pen");
  pen->transform().SetParent(&holder->transform());
  PropyleneLidAni ani(lid->transform(), nullptr, {});
  ani.MoveIn(0, 2, pen->transform(), {0, 2, 0});
  // 51 frames are 1.02 s: the lid has arrived and the pen still hangs on its holder. The next 52
  // bring it to 2.06 s, when the pen has arrived and has no parent.
  run(51);
  EXPECT_NEAR(glm::distance(lid->transform().position(), glm::vec3(1.6654f, 1.5457f, 2.4755f)), 0,
              1e-4f);
  EXPECT_EQ(pen->transform().parent(), &holder->transform());
  run(52);
  EXPECT_NEAR(glm::distance(pen->transform().position(), glm::vec3(0, 2, 0)), 0, 1e-4f);
  EXPECT_EQ(pen->transform().parent(), nullptr);
}

TEST_F(PropTweenTest, SyringePumpsUntilStoppedThenRests) {
  engine::GameObject* needle = world.CreateGameObject("needle");
  needle->transform().setLocalPosition({0, 1, 0});
  SyringeAni syringe(needle->transform(), {});
  syringe.Start();
  syringe.targetPos = {0, 0, 0};
  syringe.Play(false);
  EXPECT_FALSE(syringe.IsStart);
  syringe.Play(true);
  run(75);  // 1.5 s: on the way back
  EXPECT_NEAR(needle->transform().localPosition().y, 0.5f, 0.03f);
  // Stopped halfway, the needle must return to its starting height rather than stay where the pump
  // left it.
  syringe.Stop();
  run(5);
  EXPECT_EQ(needle->transform().localPosition(), glm::vec3(0, 1, 0));
  EXPECT_FALSE(syringe.IsStart);
}

TEST_F(PropTweenTest, CanInASceneFollowsTheMouseAndWigglesWhenLeftAlone) {
  engine::GameObject* camera = world.CreateGameObject("Main Camera");
  camera->setTag("MainCamera");
  camera->transform().setPosition({0, 5, 0});
  camera->transform().setRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
  auto* cam = camera->AddComponent<engine::CameraComponent>();
  engine::GameObject* object = world.CreateGameObject("Penqi");
  object->transform().setPosition({0, 1, 0});
  engine::GameObject* body = world.CreateGameObject("body");
  body->transform().SetParent(&object->transform());
  Penqi::Effects fx;
  // The wiggle turns the child body while the finger moves the parent, so neither overwrites the
  // other's transform.
  fx.playWiggle = PenqiComponent::wiggleOf(body->transform());
  fx.stopWiggle = PenqiComponent::stopWiggleOf(body->transform());
  Penqi can([] { return false; }, nullptr, fx, false);
  object->AddComponent<PenqiComponent>()->Bind(can, body->transform());

  // Projecting the wanted world point, at the can's height of 1, to the screen keeps window
  // coordinates out of the test.
  const glm::vec2 target = testsupport::screenOf(*cam, {0.2f, 1, -0.1f});
  testsupport::feedMouse(world, engine::RawInputEvent::Type::MouseDown, target);
  run(2);
  EXPECT_NEAR(glm::distance(object->transform().position(), glm::vec3(0.2f, 1, -0.1f)), 0, 1e-3f);
  testsupport::feedMouse(world, engine::RawInputEvent::Type::MouseUp, target);
  run(45);  // 0.9 s after the last move: still
  EXPECT_NEAR(body->transform().localEulerAngles().y, 0, 1e-3f);
  run(15);  // the wiggle began 1 s after the move
  // An angle just below zero can read as nearly 360, so the smaller of y and 360 - y is the real
  // swing: 355 counts as 5.
  float y = body->transform().localEulerAngles().y;
  EXPECT_GT(std::min(y, 360 - y), 1.0f);
}

}  // namespace
}  // namespace game
