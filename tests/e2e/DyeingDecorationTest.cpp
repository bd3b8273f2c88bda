// The watercolour workshop played on to its decoration in the game binary: a case of a returning
// player is dyed, gets a sticker and a marker line, a pendant, and goes to the shop; and the
// liquid workshop's first play shows its tapping hint with the syringe. Screenshots go to
// CASECRAFT_DEMO_DIR, or the build folder.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <glm/vec2.hpp>

#include "engine/image/ImageCodec.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PreferenceStore.h"
#include "tests/e2e/GameProcess.h"
#include "tests/e2e/MouseScript.h"

namespace {

namespace fs = std::filesystem;

using e2e::expectInOrder;
using e2e::stateOf;

constexpr int kWidth = 540, kHeight = 960;
// Screen points from the bottom left at that size: the step panels' confirm, their pick row and
// pick i, the water in the cup, the sticker panel's first pick, its marker tab and confirm, the
// case back from the cup, the settlement's collect.
constexpr glm::vec2 kConfirm{410, 178};
glm::vec2 pick(int i) {
  return {static_cast<float>(51 + 62 * i + i / 2), 220.0f};
}
constexpr glm::vec2 kWater{270, 475};
constexpr glm::vec2 kFirstSticker{68, 175}, kMarkerTab{330, 267}, kStickerConfirm{415, 267};
constexpr glm::vec2 kCaseFrom{215, 760}, kCaseTo{325, 560};
constexpr glm::vec2 kCollect{385, 118};

struct Step {
  std::string name;
  int frame;  // the last frame of the run that shows it
};

// Model, a drop, a second one once the first has spread, and the colours' confirm while the
// second still spreads inside the first.
void drops(e2e::MouseScript& s) {
  s.waitUntil(150);
  s.click(kConfirm);
  for (const auto& [colour, frame] : {std::pair{4, 320}, std::pair{0, 940}}) {
    s.waitUntil(frame - 20);
    s.click(pick(colour));
    s.waitUntil(frame);
    s.click(kWater);
  }
  s.waitUntil(1000);
  s.click(kConfirm);
}

// The drops, a spiral through the water, the stirring's and the dyeing's confirms; back from the
// cup a sticker, a marker line, the decoration's confirm, a pendant and its confirm; the
// settlement's collect.
std::vector<Step> watercolour(const fs::path& path) {
  std::vector<Step> steps;
  e2e::MouseScript s(0);
  drops(s);
  s.wait(20);
  s.down(kWater);
  for (int k = 1; k < 90; ++k) {
    const float a = k * 0.15f, r = 5 + 45.0f * k / 90;
    s.move(kWater + r * glm::vec2(std::cos(a), std::sin(a)));
  }
  s.up();
  s.wait(10);
  s.click(kConfirm);
  s.wait(360);  // up over the cup, the dip, out again
  s.click(kConfirm);
  s.wait(240);  // the cup goes, the case comes back and the decoration opens
  s.click(kFirstSticker);
  s.wait(30);
  s.click(kMarkerTab);
  s.wait(10);
  s.sweep(kCaseFrom, kCaseTo, 3, 24);
  s.wait(10);
  s.click(kStickerConfirm);
  s.wait(150);  // the presentation, then the pendant panel
  s.click(pick(0));
  s.wait(60);
  steps.push_back({"pendant", s.frame()});
  s.click(kConfirm);
  s.wait(360);  // the spin, game over and the settlement
  s.click(kCollect);
  s.wait(30);
  steps.push_back({"end", s.frame()});
  s.save(path);
  return steps;
}

// A data folder where the game was played before and the watercolour workshop twice with phone
// cases, so the level has its decoration and its pendants.
fs::path returningPlayer(const std::string& name) {
  const fs::path data = e2e::freshData(name);
  engine::PreferenceStore store(engine::Paths::resolve(data.string()).prefsFile().string());
  store.setInt("GameFirst", 1);
  store.setInt("ColorfulDyeing0", 2);
  return data;
}

e2e::RunResult play(const std::string& scene, const fs::path& script, int frames,
                    const std::string& flags, bool returning) {
  const fs::path data = returning ? returningPlayer(fmt::format("casecraft-e2e-dyeing-{}", scene))
                                  : e2e::freshData(fmt::format("casecraft-e2e-dyeing-{}", scene));
  const e2e::RunResult run = testsupport::runCommand(
      fmt::format("{} --data-dir {} --dev --set dev.scene={} --set ads.enabled=0 --seed 3 "
                  "--size {}x{} --frames {} --script {} {} 2>&1",
                  e2e::binary("app/casecraft"), data.string(), scene, kWidth, kHeight, frames,
                  script.string(), flags));
  fs::remove_all(data);
  return run;
}

fs::path scriptPath(const char* name) {
  return fs::temp_directory_path() / fmt::format("casecraft-dyeing-{}-{}.txt", name, getpid());
}

fs::path shotFolder() {
  const char* dir = std::getenv("CASECRAFT_DEMO_DIR");
  return fs::path(dir && *dir ? dir : CASECRAFT_BINARY_DIR);
}

engine::Image shot(const std::string& scene, const fs::path& script, const Step& step,
                   bool returning) {
  const fs::path out = shotFolder() / fmt::format("{}-{}.png", scene, step.name);
  fs::remove(out);
  const e2e::RunResult run =
      play(scene, script, step.frame, "--screenshot " + out.string(), returning);
  EXPECT_EQ(run.code, 0) << step.name << "\n" << run.out;
  auto image = engine::loadImage(out.string());
  EXPECT_TRUE(image) << out;
  return image ? *image : engine::Image(kWidth, kHeight);
}

// Rows of the pictures are top-down; regions below are in those rows.
struct Region {
  int x0, y0, x1, y1;
};
template <class Test>
int countIn(const engine::Image& img, Region r, Test test) {
  int n = 0;
  for (int y = r.y0; y < r.y1; ++y)
    for (int x = r.x0; x < r.x1; ++x) n += test(img.get(x, y));
  return n;
}

TEST(DyeingDecoration, TheDyedCaseIsDecoratedAndHandedToTheShopTheSameEveryTime) {
  const fs::path script = scriptPath("shuicai");
  const int frames = watercolour(script).back().frame;
  const e2e::RunResult run = play("paint_shuicai", script, frames, "--headless", true);
  ASSERT_EQ(run.code, 0) << run.out;
  expectInOrder(run.out, {
                             "scene 5 'paint_shuicai' loaded",
                             "paint_shuicai: level started",
                             "paint_shuicai: the case is dyed",
                             "paint_shuicai: step 7",
                             "paint_shuicai: sticker Sticker1 on the case",
                             "paint_shuicai: pendant ",
                             "paint_shuicai: level ended with model 0",
                             "Level finished: mode 5 kind 0 model 0, 4 of 4 choices",
                             "scene 10 'MainScene' loaded",
                         });
  const e2e::RunResult again = play("paint_shuicai", script, frames, "--headless", true);
  fs::remove(script);
  EXPECT_FALSE(stateOf(run.out).empty());
  EXPECT_EQ(stateOf(again.out), stateOf(run.out));
}

// Dark pixels: the black marker line, or the water that was never dyed.
bool dark(engine::Color32 c) {
  return c.r < 70 && c.g < 70 && c.b < 70;
}
bool aqua(engine::Color32 c) {
  return c.b > 170 && c.g > 150 && c.r < 170;
}
bool blush(engine::Color32 c) {
  return c.r > 200 && c.g < 190 && c.b > 150 && c.r > c.g + 30;
}

TEST(DyeingDecoration, WindowShowsTheRingsWithTheHintThenTheDecoratedCaseToItsPendant) {
  // A first play: the second drop spreads inside the first and the circling hint asks to stir.
  const fs::path first = scriptPath("shuicai-drops");
  e2e::MouseScript s(0);
  drops(s);
  s.wait(30);
  s.save(first);
  const engine::Image basin = shot("paint_shuicai", first, {"rings", s.frame()}, false);
  fs::remove(first);
  const Region water{220, 440, 320, 530};
  EXPECT_GT(countIn(basin, water, blush), 2000) << "the new drop in the middle";
  EXPECT_GT(countIn(basin, water, aqua), 300) << "the drop before around it";
  EXPECT_GT(countIn(basin, {200, 390, 340, 570},
                    [](engine::Color32 c) { return c.r > 230 && c.g > 190 && c.b < 120; }),
            60)
      << "the circling hint over the water";

  const fs::path script = scriptPath("shuicai-window");
  const std::vector<Step> steps = watercolour(script);
  const engine::Image hung = shot("paint_shuicai", script, steps[0], true);
  fs::remove(script);
  // The dyed case presented with its pendant list: the marker line kept, the sticker on it.
  EXPECT_GT(countIn(hung, {200, 240, 340, 420}, dark), 1500);
  EXPECT_GT(countIn(hung, {250, 345, 290, 390},
                    [](engine::Color32 c) {
                      return c.r > 200 && c.g < 140 && c.b > 60 && c.r > c.b + 40;
                    }),
            200)
      << "the heart sticker";
}

// Model, the glue bottle twice over the case and the glue's confirm; a second on, the insert is
// laid on and the syringe comes with the hint.
Step syringeHint(const fs::path& path) {
  e2e::MouseScript s(150);
  s.click(kConfirm);
  s.waitUntil(200);
  for (int sweep = 0; sweep < 2; ++sweep) s.sweep({130, 790}, {410, 340}, 14, 22);
  s.wait(10);
  s.click(kConfirm);
  s.wait(90);
  s.save(path);
  return {"hint", s.frame()};
}

TEST(DyeingDecoration, TheLiquidWorkshopsFirstSyringeReplaysToTheSameState) {
  const fs::path script = scriptPath("yeti");
  const int frames = syringeHint(script).frame;
  const e2e::RunResult run = play("paint_yeti", script, frames, "--headless", false);
  ASSERT_EQ(run.code, 0) << run.out;
  expectInOrder(run.out, {"scene 6 'paint_yeti' loaded", "paint_yeti: the glue covers",
                          "paint_yeti: insert "});
  const e2e::RunResult again = play("paint_yeti", script, frames, "--headless", false);
  fs::remove(script);
  EXPECT_FALSE(stateOf(run.out).empty());
  EXPECT_EQ(stateOf(again.out), stateOf(run.out));
}

TEST(DyeingDecoration, WindowShowsTheTappingHintWithTheSyringeOnAFirstPlay) {
  const fs::path script = scriptPath("yeti-hint");
  const Step hinted = syringeHint(script);
  const engine::Image hint = shot("paint_yeti", script, hinted, false);
  fs::remove(script);
  // The hand 200 pixels over the middle of the screen (top-down rows about 280).
  EXPECT_GT(countIn(hint, {230, 220, 350, 340},
                    [](engine::Color32 c) { return c.r > 230 && c.g > 190 && c.b < 120; }),
            120);
}

}  // namespace
