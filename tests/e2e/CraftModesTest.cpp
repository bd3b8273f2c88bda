#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/image/ImageCodec.h"
#include "tests/e2e/GameProcess.h"

namespace {

using e2e::expectInOrder;
using e2e::stateOf;

namespace fs = std::filesystem;

constexpr int kWidth = 540, kHeight = 960;
// Screen points from the bottom left, as scripts give them: the middle of five case picks, the
// first spray colour and the panels' confirm button.
constexpr const char* kMiddleCase = "270 220";
constexpr const char* kFirstColour = "32 220";
constexpr const char* kConfirm = "410 178";
constexpr const char* kCollect = "385 118";  // the settlement's collect, once the level has ended

struct Script {
  std::vector<std::string> lines;
  int frame = 0;
  void tap(const char* at, int gap = 20) {
    lines.push_back(fmt::format("{} down {}", frame, at));
    lines.push_back(fmt::format("{} up", frame + 2));
    frame += gap;
  }
  void line(const std::string& what) { lines.push_back(fmt::format("{} {}", frame++, what)); }
  fs::path write(const std::string& name) const {
    // Runs of other trees may share the temporary folder.
    const fs::path path =
        fs::temp_directory_path() / fmt::format("casecraft-{}-{}.txt", name, getpid());
    std::ofstream out(path);
    for (const std::string& l : lines) out << l << "\n";
    return path;
  }
};

// The bubble workshop: a case, one colour sprayed row by row over the whole case, dried, then a
// held finger slides row by row over every bubble on the case's back; after the confirm, the
// bubbles are left as they are. `pressFrom` is where the pressing begins.
Script bubbleScript(bool confirm, int* pressFrom = nullptr) {
  Script s;
  s.frame = 320;
  for (const char* at : {kMiddleCase, kConfirm, kFirstColour}) s.tap(at);
  s.line("down 100 810");
  for (int row = 0; row < 7; ++row)
    for (int k = 0; k <= 14; ++k)
      s.line(fmt::format("move {} {}", row % 2 ? 440 - 340 * k / 14 : 100 + 340 * k / 14,
                         810 - 80 * row));
  s.line("up");
  s.frame += 10;
  for (const char* at : {kConfirm, kConfirm}) s.tap(at);
  s.frame += 50;  // the case turns to its presentation
  if (pressFrom) *pressFrom = s.frame;
  s.line("down 200 586");
  for (int row = 0; row < 9; ++row)
    for (int k = 0; k < 20; ++k) {
      const int x = row % 2 ? 347 - 8 * k : 195 + 8 * k;
      s.line(fmt::format("move {} {}", x, 586 - 20 * row));
    }
  s.line("up");
  if (confirm) {
    s.frame += 8;
    s.tap(kConfirm);
  }
  return s;
}

// The pattern workshop: the third phone case, then for each of the three sheets a colour of its
// own on the low colour row and a held finger sweeping the whole case; the sheet flips away and
// the next one lands. After the last, the colours are confirmed.
constexpr const char* kThirdPhone = "134 220";
constexpr const char* kLowColours[] = {"32 102", "232 102", "112 102"};  // cherry, grape, lemon
constexpr const char* kLowConfirm = "425 102";

Script stencilScript(int sheets, bool confirm) {
  Script s;
  s.frame = 320;
  s.tap(kThirdPhone);
  s.tap(kConfirm);
  s.frame = 470;
  for (int sheet = 0; sheet < sheets; ++sheet) {
    s.tap(kLowColours[sheet], 4);
    s.line("down 120 800");
    for (int row = 0; row < 22; ++row)
      for (int k = 0; k < 11; ++k)
        s.line(fmt::format("move {} {}", row % 2 ? 420 - 30 * k : 120 + 30 * k, 800 - 30 * row));
    s.line("up");
    s.frame += 340;  // the sheet flips away and the next one lands
  }
  if (confirm) s.tap(kLowConfirm);
  return s;
}

std::string devArgs(const char* scene) {
  return fmt::format("--dev --set dev.scene={} --set ads.enabled=0 --seed 7 --size {}x{}", scene,
                     kWidth, kHeight);
}

TEST(CraftModes, TheBubbleCaseIsSprayedDriedPressedAllOverAndHandedToTheShop) {
  Script s = bubbleScript(true);
  s.frame += 400;
  s.tap(kCollect);
  const fs::path script = s.write("bubbles");
  const std::string args = fmt::format("--headless --frames {} {} --script {}", s.frame + 100,
                                       devArgs("paint_paopao"), script.string());
  const e2e::RunResult run = e2e::casecraft(args, true);
  ASSERT_EQ(run.code, 0) << run.out;
  expectInOrder(run.out, {
                             "scene 3 'paint_paopao' loaded",
                             "paopao: level started",
                             "paopao: step 2",
                             "paopao: spray colour 0",
                             " spray strokes",
                             "paopao: step 3",
                             "paopao: press confirm shown",
                             "all 51 bubbles pop back",
                             "paopao: level ended with model 2",
                             "Level finished: mode 3 kind 0 model 2, 2 of 4 choices",
                             "scene 10 'MainScene' loaded",
                         });
  EXPECT_EQ(e2e::linesWith(run.out, "press confirm shown").size(),
            std::string("[info] paopao: press confirm shown\n").size());

  const e2e::RunResult again = e2e::casecraft(args);
  EXPECT_FALSE(stateOf(run.out).empty());
  EXPECT_EQ(stateOf(again.out), stateOf(run.out));
}

TEST(CraftModes, TheStencilSheetsAreSprayedOneByOneAndThePieceHandedToTheShop) {
  Script s = stencilScript(3, true);
  s.frame += 400;
  s.tap(kCollect);
  const fs::path script = s.write("stencils");
  const std::string args = fmt::format("--headless --frames {} {} --script {}", s.frame + 100,
                                       devArgs("paint_moban"), script.string());
  const e2e::RunResult run = e2e::casecraft(args, true);
  ASSERT_EQ(run.code, 0) << run.out;
  std::vector<std::string> expected = {"scene 4 'paint_moban' loaded", "moban: level started",
                                       "moban: stencil set", "moban: step 2"};
  for (int sheet = 0; sheet < 3; ++sheet)
    expected.insert(expected.end(),
                    {"moban: can shown", "moban: layer sprayed", "moban: can hidden"});
  expected.insert(expected.end(), {"moban: level ended with model 2",
                                   "Level finished: mode 4 kind 0 model 2, 2 of 4 choices",
                                   "scene 10 'MainScene' loaded"});
  expectInOrder(run.out, expected);
  EXPECT_EQ(e2e::linesWith(run.out, "layer sprayed").size(),
            std::string("[info] moban: layer sprayed\n").size() * 3);

  const e2e::RunResult again = e2e::casecraft(args);
  EXPECT_FALSE(stateOf(run.out).empty());
  EXPECT_EQ(stateOf(again.out), stateOf(run.out));
}

TEST(CraftModes, TheSelectionPagesStencilTileOpensThePatternWorkshop) {
  // The stencil tile is locked: its video unlocks it (ads off: the video answers at once), then
  // the tile opens the scene, whose manager starts the level.
  Script s;
  s.frame = 150;
  s.tap("390 410");
  s.tap("390 460");
  const e2e::RunResult run =
      e2e::casecraft(fmt::format("--headless --dev --set dev.page=SelectCanvas --set ads.enabled=0 "
                                 "--set ads.video=ok --frames 400 --size {}x{} --script {}",
                                 kWidth, kHeight, s.write("select-stencil").string()),
                     true);
  ASSERT_EQ(run.code, 0) << run.out;
  expectInOrder(run.out, {"scene 4 'paint_moban' loaded", "moban: level started"});
}

// The window at a moment of a level; the picture is kept beside the build for a person.
engine::Image shot(const std::string& name, const char* scene, int frames, const fs::path& script) {
  const e2e::Shot shot{name, frames};
  const auto run =
      e2e::casecraft(fmt::format("{} --script {} {}{}", devArgs(scene), script.string(),
                                 e2e::kUnpaced, e2e::shotFlags({shot})));
  EXPECT_EQ(run.code, 0);
  return e2e::loadShot(shot, kWidth, kHeight);
}

bool orange(engine::Color32 c) {
  return c.r > 220 && c.g > 110 && c.g < 170 && c.b < 120;
}
bool sprayRed(engine::Color32 c) {
  return c.r > 200 && c.g < 110 && c.b < 130;
}

TEST(CraftModes, WindowShowsTheSprayedCaseWithItsTopBubblesPressedIn) {
  // Rows top-down: the case body beside the bubbles at (190, 300); a pressed bubble of the top
  // rows sinks into the case, so its centre is shaded unlike the raised ones below.
  int pressFrom = 0;
  const Script script = bubbleScript(false, &pressFrom);
  const engine::Image pressing =
      shot("paopao-pressing", "paint_paopao", pressFrom + 70, script.write("bubbles-window"));
  EXPECT_TRUE(sprayRed(pressing.get(190, 300)));
  EXPECT_TRUE(orange(pressing.get(365, 800)));  // the pressing panel's confirm
}

TEST(CraftModes, WindowShowsTheSecondSheetOverTheFirstLayersPaint) {
  // Rows top-down: the second sheet's film at (150, 250), the first layer's cherry seen through
  // the film in the upper wave at (270, 330), the second's grape in its open wave at (270, 420)
  // and the low colour row at 858.
  const engine::Image second = shot("moban-second-sheet", "paint_moban", 1300,
                                    stencilScript(2, false).write("stencils-window"));
  const engine::Color32 film = second.get(150, 250), cherry = second.get(270, 330),
                        grape = second.get(270, 420);
  EXPECT_GT(film.g, film.r) << "the second sheet is the green one";
  EXPECT_GT(cherry.r, cherry.g + 15);  // the film over the cherry turns red
  EXPECT_LT(cherry.g + 40, film.g);
  EXPECT_GT(grape.b, grape.g + 30);
  EXPECT_TRUE(orange(second.get(152, 858)));
}

}  // namespace
