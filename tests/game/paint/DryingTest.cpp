/*
 * Checks how a wet paint layer turns dry under a brush, and how the held dryer follows the finger,
 * blows and sounds. The drying scene stamps a solid white brush into an all-zero 32 x 32 layer and
 * reads back one texel, which is then either kWet or kDry. The dryer scene feeds hand-made frames
 * and lets the hooks write into plain fields that the tests read. Hooks in both scenes capture
 * this, so a scene must stay where it was built. AirDrying needs OnEnable before Update has an
 * effect.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/paint/AirDrying.h"
#include "game/paint/ChuiFengJi.h"
#include "game/paint/SprayPaint.h"

namespace game {
namespace {

using engine::Color32;
using engine::Image;

constexpr Color32 kWet{0, 0, 0, 0}, kDry{255, 255, 255, 255};

struct DryScene {
  Image rt{32, 32}, rt2{32, 32, kWet};
  Image brush{4, 4, kDry};
  PaintedMask mask{32, 32};
  bool hasSpray = true;
  std::vector<std::string> kept;
  // Declared last, so it is destroyed before the images, mask and list that its pointers and hooks
  // refer to.
  AirDrying dryer{
      &rt, &rt2, &brush,
      AirDrying::Hooks{[this]() -> const PaintedMask* { return hasSpray ? &mask : nullptr; },
                       [this](const std::string& name, const Image&) { kept.push_back(name); }}};
  // Stands in for a ray that hits at a fixed coordinate; uv is captured by value because the
  // callable outlives this call.
  PaintRay at(glm::vec2 uv) {
    return [uv] { return std::optional<glm::vec2>(uv); };
  }
};

TEST(AirDryingTest, DryingIsGatedByThePatternMask) {
  struct Case {
    const char* what;
    bool patternUnder, hasSpray;
    Color32 after;
  } cases[] = {
      {"ordinary colour", false, true, kDry},
      {"pattern colour", true, true, kWet},
      {"no spray painter in the scene", true, false, kDry},
  };
  for (const Case& c : cases) {
    DryScene s;
    s.hasSpray = c.hasSpray;
    // Coordinate 0.5 on a 32-texel side is texel 16, the one the brush is centred on.
    s.mask.set(16, 16, c.patternUnder);
    s.dryer.OnEnable();
    s.dryer.Update(true, false, s.at({0.5f, 0.5f}));
    EXPECT_EQ(s.rt2.get(16, 16), c.after) << c.what;
  }
}

TEST(AirDryingTest, AMaskOfAnotherSizeIsReadAtItsOwnSize) {
  DryScene s;
  s.mask = PaintedMask(64, 64);
  s.mask.set(32, 32, true);  // the same point of the case as texel (16, 16) of the layer
  s.dryer.OnEnable();
  s.dryer.Update(true, false, s.at({0.5f, 0.5f}));
  EXPECT_EQ(s.rt2.get(16, 16), kWet);
}

TEST(AirDryingTest, ACoordinateOfOneIsNoPatternAndIsClipped) {
  DryScene s;
  // The whole bottom row is pattern, so a lookup clamped from 32 to 31 would find it and keep the
  // layer wet.
  for (int x = 0; x < 32; ++x) s.mask.set(x, 31, true);
  s.dryer.OnEnable();
  s.dryer.Update(true, false, s.at({1.0f, 0.0f}));  // texel (32, 32), past the grid
  EXPECT_EQ(s.rt2.get(31, 31), kDry);
}

TEST(AirDryingTest, NothingWithoutTheFingerOrOverAControlOrBeforeEnabled) {
  DryScene s;
  // Runs before OnEnable on purpose: the same call would dry the texel afterwards.
  s.dryer.Update(true, false, s.at({0.5f, 0.5f}));
  EXPECT_EQ(s.rt2.get(16, 16), kWet) << "mode 0 before the dryer is enabled";
  s.dryer.OnEnable();
  s.dryer.Update(false, false, s.at({0.5f, 0.5f}));
  s.dryer.Update(true, true, s.at({0.5f, 0.5f}));
  s.dryer.Update(true, false, [] { return std::optional<glm::vec2>(); });
  EXPECT_EQ(s.rt2.get(16, 16), kWet);
}

TEST(AirDryingTest, PuttingTheDryerAwayKeepsTheDryingLayer) {
  DryScene s;
  s.dryer.OnDisable();
  EXPECT_EQ(s.kept, (std::vector<std::string>{"DryRt"}));
}

struct DryerScene {
  bool overUI = false;
  bool emitting = false;
  std::vector<SoundEnum> loops;
  int pauses = 0;
  int dryerId = 1;
  ChuiFengJi dryer{
      [this] { return overUI; },
      ChuiFengJi::Hooks{[this] { return emitting; }, [this] { emitting = true; },
                        [this] { emitting = false; }, [this](SoundEnum s) { loops.push_back(s); },
                        [this] { ++pauses; }, [this] { return dryerId; }}};
  PropFrame frame(bool began, bool held, bool released, float dt = 0.02f) {
    PropFrame f;
    f.dt = dt;
    f.pressBegan = began;
    f.held = held;
    f.released = released;
    // The finger's height falls as depth grows: depth 1 gives y = 2 - 1 = 1.
    f.fingerAtDepth = [](float depth) { return glm::vec3(0.1f, 2.0f - depth, 0.2f); };
    return f;
  }
};

TEST(ChuiFengJiTest, FansHumAndDryersBlow) {
  const std::pair<int, SoundEnum> cases[] = {{9, SoundEnum::FanWind},
                                             {5, SoundEnum::FanWind},
                                             {1, SoundEnum::Dryer},
                                             {0, SoundEnum::Dryer}};
  for (auto [id, sound] : cases) {
    DryerScene s;
    s.dryerId = id;
    s.dryer.Update(s.frame(true, true, false));
    EXPECT_EQ(s.loops, std::vector<SoundEnum>{sound}) << id;
  }
}

TEST(ChuiFengJiTest, FollowsTheFingerSwayingAndStopsOnRelease) {
  DryerScene s;
  s.dryer.position = {0, 1, 0};
  // The point passed in lies 1 above the dryer, so the depth is 1, the finger is at y = 1 and the
  // shift of 0.1 makes 1.1.
  s.dryer.Start({0, 2, 0});
  s.dryer.positionShift = {0, 0.1f, 0};
  s.dryer.baseAngle = 30;
  s.dryer.Update(s.frame(true, true, false, 0.05f));
  EXPECT_TRUE(s.emitting);
  EXPECT_TRUE(s.dryer.isStart);
  EXPECT_NEAR(s.dryer.position.y, 1.1f, 1e-5f);
  EXPECT_FLOAT_EQ(s.dryer.radius, 1.0f);
  // After 0.05 s the sway has reached a phase of 1 radian, which gives about 30 + 12.6 = 42.6
  // degrees.
  EXPECT_NEAR(s.dryer.bodyRotation.y, 30 + std::sin(1.0f) * 15, 1e-4f);
  s.dryer.Update(s.frame(false, true, false, 0.05f));
  EXPECT_EQ(s.loops.size(), 1u) << "the loop starts once a press";
  s.dryer.Update(s.frame(false, false, true));
  EXPECT_FALSE(s.emitting);
  EXPECT_FALSE(s.dryer.isStart);
  EXPECT_EQ(s.pauses, 1);
  s.dryer.OnDestroy();
  EXPECT_EQ(s.pauses, 1) << "nothing more to stop";
}

TEST(ChuiFengJiTest, APressOnAControlLeavesTheDryerStillForThreeSeconds) {
  DryerScene s;
  s.overUI = true;
  s.dryer.Update(s.frame(true, true, false));
  s.overUI = false;
  for (int i = 0; i < 140; ++i) s.dryer.Update(s.frame(false, true, false));  // 2.8 s more
  EXPECT_TRUE(s.dryer.isStartUI);
  EXPECT_FALSE(s.emitting);
  EXPECT_EQ(s.dryer.position, glm::vec3(0.0f));
  // These frames bring the time since the press to 3.1 s, and blowing starts although the finger
  // was not pressed again.
  for (int i = 0; i < 15; ++i) s.dryer.Update(s.frame(false, true, false));
  EXPECT_FALSE(s.dryer.isStartUI);
  EXPECT_TRUE(s.emitting);
}

TEST(ChuiFengJiTest, DestroyedWhileBlowingPausesTheSound) {
  DryerScene s;
  s.dryer.Update(s.frame(true, true, false));
  s.dryer.OnDestroy();
  EXPECT_EQ(s.pauses, 1);
  EXPECT_FALSE(s.dryer.isStart);
}

}  // namespace
}  // namespace game
