#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include <fmt/format.h>

#include "engine/image/ImageCodec.h"
#include "tests/e2e/GameProcess.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 640, kHeight = 480;

bool bright(engine::Color32 c) {
  return c.r > 235 && c.g > 235 && c.b > 235;
}
bool golden(engine::Color32 c) {
  return c.r > 200 && c.g > 170 && c.b < 150;
}

int countIn(const engine::Image& shot, int x0, int y0, int x1, int y1,
            bool (*test)(engine::Color32)) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += test(shot.get(x, y));
  return n;
}

// The stage scene frozen a number of seconds into its show, in a window; the screenshot is kept
// beside the build for a person to look at.
engine::Image stageShot(const std::string& name, int kind, float at) {
  // The show is paced at 60 steps a second and the virtual clock gives a step a frame: a second
  // more always reaches the moment.
  const e2e::Shot shot{"stage-" + name, static_cast<int>(at * 60) + 60};
  const auto run = e2e::casecraft(
      fmt::format("--dev --set dev.scene=stage --set dev.stage.kind={} --set dev.stage.at={} "
                  "--size {}x{} {}{}",
                  kind, at, kWidth, kHeight, e2e::kUnpacedNoInput, e2e::shotFlags({shot})));
  EXPECT_EQ(run.code, 0);
  return e2e::loadShot(shot, kWidth, kHeight);
}

TEST(StageScene, IntroWorkingPoseAndVictorySpinOfACase) {
  // Mid-intro the case stands upright showing its inside, away from the light.
  const engine::Image intro = stageShot("intro", 0, 0.3f);
  EXPECT_EQ(countIn(intro, 280, 150, 360, 260, bright), 0);
  EXPECT_NE(intro.get(320, 200), intro.get(320, 20));

  // In the working pose the back faces the camera, centred in the spray view, with stars.
  const engine::Image working = stageShot("working", 0, 2.4f);
  EXPECT_GT(countIn(working, 280, 150, 360, 330, bright), 80 * 180 * 9 / 10);
  EXPECT_FALSE(bright(working.get(320, 20)));
  EXPECT_FALSE(bright(working.get(320, 460)));
  EXPECT_GT(countIn(working, 0, 0, kWidth, kHeight, golden), 20);

  // Mid-spin the case turns side on above the light disc.
  const engine::Image spin = stageShot("spin", 0, 6.5f);
  EXPECT_GT(countIn(spin, 0, 280, kWidth, 380, golden), 200);
  EXPECT_LT(countIn(spin, 250, 120, 390, 300, bright),
            countIn(working, 250, 120, 390, 300, bright) / 4);
}

TEST(StageScene, HandleIsStagedUnderItsOwnCamera) {
  const engine::Image working = stageShot("handle", 2, 2.4f);
  EXPECT_GT(countIn(working, 300, 220, 340, 260, bright), 40 * 40 / 2);
  EXPECT_FALSE(bright(working.get(20, 20)));
}

}  // namespace
