// The watercolour dyeing and liquid colouring workshops played through the real input path in the
// game binary: a recorded mouse drops colours on the water, stirs it and confirms the dip, or
// glues the case and fills the insert's compartments with the syringe. Screenshots of the marbled
// basin, the dyed case and the filled insert go to CASECRAFT_DEMO_DIR, or the build folder.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <glm/vec2.hpp>

#include "engine/image/ImageCodec.h"
#include "tests/e2e/GameProcess.h"
#include "tests/e2e/MouseScript.h"

namespace {

using e2e::expectInOrder;
using e2e::stateOf;

namespace fs = std::filesystem;

constexpr int kWidth = 540, kHeight = 960;
// Screen points from the bottom left at that size: the panels' confirm, the pick row's height
// and pick i's x, the water in the cup seen from above, a point on the presented case.
constexpr glm::vec2 kConfirmAt{410, 178};
constexpr int kPickY = 220;
int pickX(int i) {
  return 51 + 62 * i + i / 2;
}
constexpr int kWaterX = 270, kWaterY = 475;
constexpr glm::vec2 kOnTheCaseAt{270, 700};
constexpr int kStirConfirmFrame = 2420, kDyeConfirmFrame = 2780;
constexpr int kBackFromTheCupFrame = 2990;  // the dyed case rising to its presentation
// The settlement's collect, well after the watercolour level has ended.
constexpr glm::vec2 kCollectAt{385, 118};
constexpr int kCollectFrame = 3500;

class Script {
 public:
  void tap(int frame, const std::string& at) {
    text_ += fmt::format("{} down {}\n{} up\n", frame, at, frame + 2);
  }
  void line(const std::string& s) { text_ += s + "\n"; }
  fs::path save(const std::string& name) const {
    const fs::path path =
        fs::temp_directory_path() / fmt::format("casecraft-{}-{}.txt", name, getpid());
    std::ofstream(path) << text_;
    return path;
  }

 private:
  std::string text_;
};

std::string point(float x, float y) {
  return fmt::format("{} {}", std::lround(x), std::lround(y));
}
std::string point(glm::vec2 p) {
  return point(p.x, p.y);
}

// Model, three drops of aqua, blush and butter ten seconds apart, the colours' confirm, strokes
// across the water and a spiral, the stirring's confirm and, five seconds later, the dyeing's.
fs::path watercolourScript() {
  Script s;
  s.tap(150, point(kConfirmAt));
  const int drops[][2] = {{4, 320}, {0, 940}, {2, 1560}};
  for (const auto& [pick, frame] : drops) {
    s.tap(frame - 20, point(pickX(pick), kPickY));
    s.tap(frame, point(kWaterX, kWaterY));
  }
  s.tap(2180, point(kConfirmAt));
  int f = 2200;
  for (int stroke = 0; stroke < 5; ++stroke, f += 30) {
    const float x = 225 + 22 * stroke, y0 = stroke % 2 ? 525 : 425, y1 = stroke % 2 ? 425 : 525;
    s.line(fmt::format("{} down {}", f, point(x, y0)));
    for (int k = 1; k < 25; ++k)
      s.line(fmt::format("{} move {}", f + k, point(x, y0 + (y1 - y0) * k / 24)));
    s.line(fmt::format("{} up", f + 25));
  }
  s.line(fmt::format("{} down {}", f, point(kWaterX, kWaterY)));
  for (int k = 1; k < 60; ++k) {
    const float a = k * 0.12f, r = 5 + 45.0f * k / 60;
    s.line(fmt::format("{} move {}", f + k,
                       point(kWaterX + r * std::cos(a), kWaterY + r * std::sin(a))));
  }
  s.line(fmt::format("{} up", f + 60));
  s.tap(kStirConfirmFrame, point(kConfirmAt));
  s.tap(kDyeConfirmFrame, point(kConfirmAt));
  s.tap(kCollectFrame, point(kCollectAt));
  return s.save("shuicai");
}

// Model, the glue bottle twice over the case (well past the coat's target however the frames
// fall) and the glue's confirm, then for each of the insert's four compartments a liquid and
// 8.3 s of holding on the case, then the liquids' confirm.
constexpr glm::vec2 kCaseTop{130, 790}, kCaseBottom{410, 340};
constexpr int kGlueRows = 14, kGlueSteps = 22;
constexpr int kGlueSweepFrames = kGlueRows * (kGlueSteps + 1) + 3;  // down, the moves, up
constexpr int kGlueFrom = 200, kGlueConfirmFrame = kGlueFrom + 2 * kGlueSweepFrames + 10;
constexpr int kFirstLiquidFrame = kGlueConfirmFrame + 200;
constexpr int kFillConfirmFrame = kFirstLiquidFrame + 4 * 530 + 20;
constexpr int kLiquidCollectFrame = kFillConfirmFrame + 960;

fs::path liquidScript() {
  e2e::MouseScript s(150);
  s.click(kConfirmAt);
  s.waitUntil(kGlueFrom);
  for (int sweep = 0; sweep < 2; ++sweep) s.sweep(kCaseTop, kCaseBottom, kGlueRows, kGlueSteps);
  s.waitUntil(kGlueConfirmFrame);
  s.click(kConfirmAt);
  for (int k = 0; int pick : {1, 3, 5, 6}) {
    s.waitUntil(kFirstLiquidFrame + 530 * k++);
    s.click(glm::vec2(pickX(pick), kPickY));
    s.waitUntil(s.frame() + 3);
    s.down(kOnTheCaseAt);
    s.wait(499);
    s.up();
  }
  s.waitUntil(kFillConfirmFrame);
  s.click(kConfirmAt);
  s.waitUntil(kLiquidCollectFrame);
  s.click(kCollectAt);
  const fs::path path = fs::temp_directory_path() / fmt::format("casecraft-yeti-{}.txt", getpid());
  s.save(path);
  return path;
}

std::string devRun(const std::string& scene, const fs::path& script, int frames) {
  return fmt::format(
      "--dev --set dev.scene={} --set ads.enabled=0 --size {}x{} --seed 3 --frames {} --script {}",
      scene, kWidth, kHeight, frames, script.string());
}

struct Mode {
  const char* scene;
  fs::path (*script)();
  int frames;
  std::vector<std::string> lines;
};

TEST(DyeingModes, EachModeIsPlayedToTheShopAndReplaysToTheSameState) {
  const Mode modes[] = {
      {"paint_shuicai",
       watercolourScript,
       kCollectFrame + 100,
       {"scene 5 'paint_shuicai' loaded", "paint_shuicai: level started",
        "paint_shuicai: the case is dyed", "paint_shuicai: level ended with model 0",
        "Level finished: mode 5 kind 0 model 0", "scene 10 'MainScene' loaded"}},
      {"paint_yeti",
       liquidScript,
       kLiquidCollectFrame + 100,
       {"scene 6 'paint_yeti' loaded", "paint_yeti: level started", "paint_yeti: the glue covers",
        "paint_yeti: insert ", "paint_yeti: level ended with model 0",
        "Level finished: mode 6 kind 0 model 0", "scene 10 'MainScene' loaded"}},
  };
  for (const Mode& mode : modes) {
    SCOPED_TRACE(mode.scene);
    const std::string args = "--headless " + devRun(mode.scene, mode.script(), mode.frames);
    const e2e::RunResult run = e2e::casecraft(args, true);
    ASSERT_EQ(run.code, 0) << run.out;
    expectInOrder(run.out, mode.lines);
    const e2e::RunResult again = e2e::casecraft(args);
    EXPECT_FALSE(stateOf(run.out).empty());
    EXPECT_EQ(stateOf(again.out), stateOf(run.out));
  }
}

// One window run of the scene, ending with the last of `shots`.
std::map<std::string, engine::Image> windowShots(const std::string& scene, const fs::path& script,
                                                 const std::vector<e2e::Shot>& shots) {
  const auto run = e2e::casecraft(devRun(scene, script, shots.back().frame) + " " + e2e::kUnpaced +
                                  e2e::shotFlags(shots));
  EXPECT_EQ(run.code, 0);
  return e2e::loadShots(shots, kWidth, kHeight);
}

// Shares of a rectangle's pixels (top-down rows) that are clear (near white, no dye), that are
// warm (the drops' yellow) and that are dark (nothing of the water should be).
struct Mix {
  float clear = 0, warm = 0, dark = 0;
};
Mix mixIn(const engine::Image& img, int x0, int y0, int x1, int y1) {
  int clear = 0, warm = 0, dark = 0, all = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x, ++all) {
      const engine::Color32 c = img.get(x, y);
      if (c.r > 235 && c.g > 235 && c.b > 225) ++clear;
      if (c.r > 150 && c.g > 120 && c.b < c.r - 30) ++warm;
      if (c.r < 70 && c.g < 70 && c.b < 70) ++dark;
    }
  const auto share = [all](int n) { return static_cast<float>(n) / static_cast<float>(all); };
  return {share(clear), share(warm), share(dark)};
}

TEST(DyeingModes, WindowShowsTheMarbledBasinThenTheDyedCase) {
  const fs::path script = watercolourScript();
  // Rows top-down: the water spans about 215..325 across and 435..535 down; back from the cup the
  // case rises to its presentation at about 150..390 across and 10..495 down.
  const auto pictures = windowShots(
      "paint_shuicai", script,
      {{"shuicai-basin", kStirConfirmFrame - 5}, {"shuicai-dyed", kBackFromTheCupFrame}});
  const engine::Image& basin = pictures.at("shuicai-basin");
  const Mix water = mixIn(basin, 220, 440, 320, 530);
  EXPECT_GT(water.clear, 0.05f) << "the stirred water keeps streaks of clear water";
  EXPECT_GT(water.warm, 0.2f) << "and streaks of the drops";
  EXPECT_LT(water.dark, 0.01f) << "undyed water is clear, not black";

  const engine::Image& dyed = pictures.at("shuicai-dyed");
  const Mix onCase = mixIn(dyed, 195, 60, 345, 450);
  EXPECT_GT(onCase.clear, 0.05f) << "the case shows the pattern, not a plain coat";
  EXPECT_GT(onCase.warm, 0.2f);
  EXPECT_LT(onCase.dark, 0.01f) << "where no dye came the case keeps its white";
}

TEST(DyeingModes, WindowShowsTheInsertFilledWithFourLiquids) {
  const engine::Image filled =
      windowShots("paint_yeti", liquidScript(), {{"yeti-filled", kFillConfirmFrame - 10}})
          .at("yeti-filled");
  // Down the insert's middle (top-down rows 300..550): the distinct liquid colours seen.
  std::set<uint32_t> colours;
  for (int y = 300; y < 550; y += 4) {
    const engine::Color32 c = filled.get(262, y);
    const bool glassOrCase = c.r > 215 && c.g > 215 && c.b > 215;
    if (!glassOrCase) colours.insert((c.r / 32) << 16 | (c.g / 32) << 8 | (c.b / 32));
  }
  EXPECT_GE(colours.size(), 4u);
}

}  // namespace
