// Scene 1 "paint" played through the real input path: the scripted mouse picks from the scene's
// own lists, glues, sprays, dries and decorates the case with the tools' painters and presses the
// panels' buttons. Screenshots of the whole level go to CASECRAFT_DEMO_DIR, or the build folder,
// as paint-<step>.png.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/image/ImageCodec.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PreferenceStore.h"
#include "tests/e2e/GameProcess.h"
#include "tests/e2e/MouseScript.h"
#include "tests/e2e/PaintScript.h"

namespace {

using e2e::expectInOrder;
using e2e::stateOf;

namespace fs = std::filesystem;

using namespace e2e::paint;

// A script file of this process: other builds run the same tests at the same time.
fs::path scriptPath(const char* name) {
  return fs::temp_directory_path() / fmt::format("casecraft-paint-{}-{}.txt", name, getpid());
}

// The first order of a new game: the spray step comes up by itself; one colour, one stroke,
// the colours confirmed, then the drying; the settlement's collect at last.
fs::path firstOrderScript() {
  e2e::MouseScript s(300);
  firstOrder(s);
  s.wait(300);
  s.click(kCollect);
  const fs::path script = scriptPath("first");
  s.save(script);
  return script;
}

TEST(PaintScene, TheFirstOrderIsSprayedDriedAndHandedBackToTheShop) {
  const fs::path script = firstOrderScript();
  const std::string args =
      fmt::format("--headless --size {}x{} --frames 900 --seed 5 --set ads.enabled=0 --script {}",
                  kWidth, kHeight, script.string());
  const e2e::RunResult run = e2e::casecraft(args, true);
  ASSERT_EQ(run.code, 0) << run.out;
  // The first order skips the glue and the decoration, and spares the game-over advert.
  expectInOrder(run.out, {
                             "scene 1 'paint' loaded",
                             "paint: level started",
                             "paint: step 1",
                             "paint: step 2",
                             "paint: spray colour 0",
                             "paint: 1 spray strokes",
                             "paint: step 3",
                             "paint: level ended with model 0",
                             "Level finished: mode 1 kind 0 model 0, 2 of 5 choices",
                             "scene 10 'MainScene' loaded",
                         });
  EXPECT_EQ(e2e::linesWith(run.out, "paint: step").size(),
            std::string("[info] paint: step 1\n").size() * 3);

  const e2e::RunResult again = e2e::casecraft(args);
  fs::remove(script);
  EXPECT_EQ(stateOf(again.out), stateOf(run.out));
  EXPECT_FALSE(stateOf(run.out).empty());
}

TEST(PaintScene, ColoursAreNotConfirmedBeforeTheFirstStroke) {
  // The colour is picked and the confirm pressed, but nothing is sprayed: the level stays in
  // the spray step.
  e2e::MouseScript s(300);
  s.click(item(kRed));
  s.click(kConfirm);
  const fs::path script = scriptPath("nostroke");
  s.save(script);
  const e2e::RunResult run = e2e::casecraft(
      fmt::format("--headless --size {}x{} --frames 500 --seed 5 --set ads.enabled=0 --script {}",
                  kWidth, kHeight, script.string()),
      true);
  fs::remove(script);
  ASSERT_EQ(run.code, 0) << run.out;
  EXPECT_TRUE(e2e::contains(run.out, "paint: spray colour 0")) << run.out;
  EXPECT_FALSE(e2e::contains(run.out, "paint: step 3")) << run.out;
}

// A whole level of a phone case played for the third time: model, glue, spray in two colours,
// drying, a sticker and a pendant, then game over and the settlement's collect.
std::vector<e2e::Shot> writeLevel(const fs::path& path) {
  std::vector<e2e::Shot> steps;
  e2e::MouseScript s(260);  // the model panel has come up
  s.click(item(1));
  s.wait(25);
  steps.push_back({"paint-model", s.frame()});
  s.click(kConfirm);
  s.wait(30);
  glueCase(s);
  s.wait(20);
  steps.push_back({"paint-glue", s.frame()});
  s.click(kConfirm);
  s.wait(20);
  s.click(item(kOrange));
  s.sweep(kSprayTop, kSprayMiddle, 5, 18);
  s.click(item(kRed));
  s.sweep({kSprayTop.x, kSprayMiddle.y - 20}, kSprayBottom, 5, 18);
  s.wait(10);
  steps.push_back({"paint-spray", s.frame()});
  s.click(kConfirm);
  s.wait(30);
  dryCase(s);
  s.wait(10);
  steps.push_back({"paint-dry", s.frame()});
  s.click(kConfirm);
  s.wait(30);
  s.click(kFirstSticker);
  s.wait(30);
  steps.push_back({"paint-sticker", s.frame()});
  s.click(kStickerConfirm);
  s.wait(200);  // the presentation, then the pendant panel
  s.click(item(0));
  s.wait(60);
  steps.push_back({"paint-pendant", s.frame()});
  s.click(kConfirm);
  s.wait(60);
  steps.push_back({"paint-spin", s.frame()});
  s.wait(340);  // the spin, game over and the settlement
  s.click(kCollect);
  s.wait(30);
  steps.push_back({"paint-end", s.frame()});
  s.save(path);
  return steps;
}

// A data folder where the game was played before and the spray workshop twice with phone cases.
fs::path thirdPlayData(const std::string& name) {
  const fs::path data = e2e::freshData(name);
  engine::PreferenceStore store(engine::Paths::resolve(data.string()).prefsFile().string());
  store.setInt("GameFirst", 1);
  store.setInt("SprayColorDesign0", 2);
  return data;
}

e2e::RunResult playLevel(const std::string& flags, const fs::path& script, int frames) {
  const fs::path data = thirdPlayData(fmt::format("casecraft-e2e-paint-{}", getpid()));
  const e2e::RunResult run = testsupport::runCommand(
      fmt::format("{} --data-dir {} --dev --set dev.scene=paint --set ads.enabled=0 "
                  "--seed 5 --size {}x{} --frames {} --script {} {} 2>&1",
                  e2e::binary("app/casecraft"), data.string(), kWidth, kHeight, frames,
                  script.string(), flags));
  fs::remove_all(data);
  return run;
}

TEST(PaintScene, AWholeLevelPlaysToGameOverTheSameEveryTime) {
  const fs::path script = scriptPath("level");
  const int frames = writeLevel(script).back().frame;
  const e2e::RunResult run = playLevel("--headless", script, frames);
  ASSERT_EQ(run.code, 0) << run.out;
  expectInOrder(run.out, {
                             "scene 1 'paint' loaded",
                             "paint: level started",
                             "paint: step 1",
                             "paint: the glue covers",
                             "paint: step 2",
                             "paint: spray colour 1",
                             "paint: spray colour 0",
                             " spray strokes",
                             "paint: step 3",
                             "paint: sticker Sticker1 on the case",
                             "paint: pendant",
                             "paint: level ended with model 1",
                             "Level finished: mode 1 kind 0 model 1, 6 of 6 choices",
                             "scene 10 'MainScene' loaded",
                         });
  const e2e::RunResult again = playLevel("--headless", script, frames);
  fs::remove(script);
  EXPECT_FALSE(stateOf(run.out).empty());
  EXPECT_EQ(stateOf(again.out), stateOf(run.out));
}

// Rows of the pictures are top-down; regions below are in those rows.
struct Region {
  int x0, y0, x1, y1;
};
template <class Test>
int countIn(const engine::Image& shot, Region r, Test test) {
  int n = 0;
  for (int y = r.y0; y < r.y1; ++y)
    for (int x = r.x0; x < r.x1; ++x) n += test(shot.get(x, y));
  return n;
}
bool orange(engine::Color32 c) {
  return c.r > 220 && c.g > 120 && c.g < 200 && c.b < 120;
}
bool red(engine::Color32 c) {
  return c.r > 200 && c.g < 110 && c.b < 130;
}
bool barGreen(engine::Color32 c) {
  return c.g > 180 && c.r < 140 && c.b < 140;
}
bool pink(engine::Color32 c) {
  return c.r > 200 && c.g < 150 && c.b > 120;
}

TEST(PaintScene, WindowShowsEachStepOfTheLevel) {
  const fs::path script = scriptPath("window");
  std::vector<e2e::Shot> steps = writeLevel(script);
  steps.pop_back();  // the end is only played headless
  const auto run =
      playLevel(e2e::shotFlags(steps) + " " + e2e::kUnpaced, script, steps.back().frame);
  fs::remove(script);
  ASSERT_EQ(run.code, 0) << run.out;
  const auto shots = e2e::loadShots(steps, kWidth, kHeight);
  const Region caseTop{170, 260, 370, 330}, caseLower{170, 420, 370, 560};
  const Region glueBar{80, 705, 460, 730}, dryBarLeft{75, 705, 260, 730},
      dryBarRight{300, 705, 460, 730};
  const Region confirm{400, 785, 500, 830}, sticker{230, 340, 310, 420};
  // The model list marks the case picked; no glue, no colour yet.
  EXPECT_GT(countIn(shots.at("paint-model"), {98, 690, 108, 750}, orange), 100);
  EXPECT_EQ(countIn(shots.at("paint-model"), caseLower, red), 0);
  // The glue bar is full and the glue step can be confirmed.
  EXPECT_GT(countIn(shots.at("paint-glue"), glueBar, barGreen), 7000);
  EXPECT_GT(countIn(shots.at("paint-glue"), confirm, orange), 2000);
  // Two colours from above: orange on the upper half, red on the lower.
  EXPECT_GT(countIn(shots.at("paint-spray"), caseTop, orange), 4000);
  EXPECT_GT(countIn(shots.at("paint-spray"), caseLower, red), 15000);
  // The dryer went over part of the paint: the bar is partly filled.
  EXPECT_GT(countIn(shots.at("paint-dry"), dryBarLeft, barGreen), 2000);
  EXPECT_EQ(countIn(shots.at("paint-dry"), dryBarRight, barGreen), 0);
  // The heart sticker on the red.
  EXPECT_GT(countIn(shots.at("paint-sticker"), sticker, pink),
            countIn(shots.at("paint-dry"), sticker, pink) + 600);
  // The pendant chosen from its list, its confirm shown.
  EXPECT_GT(countIn(shots.at("paint-pendant"), {22, 690, 30, 750}, orange), 100);
  EXPECT_GT(countIn(shots.at("paint-pendant"), confirm, orange), 2000);
  // The spin: the panels are gone.
  EXPECT_EQ(countIn(shots.at("paint-spin"), confirm, orange), 0);
}

}  // namespace
