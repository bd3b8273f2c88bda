#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/image/ImageCodec.h"
#include "tests/e2e/GameProcess.h"
#include "tests/e2e/MouseScript.h"

// The bubble and pattern workshops played to the shop on their real tools: the spray can's nozzle
// over the stencils, the template film peeled off, the bubbles pressed with the hints on screen.
namespace {

using e2e::expectInOrder;
using e2e::stateOf;

namespace fs = std::filesystem;

constexpr int kWidth = 540, kHeight = 960;
// Screen points from the bottom left, as scripts give them.
constexpr glm::vec2 kModelRow{0.0f, 220.0f};  // the model picks, x by the pick
constexpr glm::vec2 kPanelOk{410.0f, 178.0f};
constexpr glm::vec2 kLowColours[] = {{32, 102}, {232, 102}, {112, 102}};  // cherry, grape, lemon
constexpr glm::vec2 kLowOk{425.0f, 102.0f};
constexpr glm::vec2 kSettlementCollect{385.0f, 118.0f};

// A tap, and the next step `gap` frames after its press.
void tap(e2e::MouseScript& s, glm::vec2 at, int gap = 20) {
  const int next = s.frame() + gap;
  s.click(at);
  s.waitUntil(next);
}

fs::path written(const e2e::MouseScript& s, const std::string& name) {
  const fs::path path = e2e::tempPath(fmt::format("casecraft-{}.txt", name));
  s.save(path);
  return path;
}

// The pattern workshop: the third phone case; for each sheet a colour of its own and a held
// finger sweeping the case under the can, then the painted film pulled off sideways while the
// sheet flips away. `peelAt` is a frame while the first film stands up off the case.
e2e::MouseScript patternScript(int* peelAt = nullptr) {
  e2e::MouseScript s(320);
  tap(s, kModelRow + glm::vec2(134.0f, 0.0f));
  tap(s, kPanelOk);
  s.waitUntil(470);
  for (int sheet = 0; sheet < 3; ++sheet) {
    tap(s, kLowColours[sheet], 4);
    s.sweep({120, 800}, {420, 170}, 22, 10);
    s.wait(30);
    s.down({150, 500});
    for (int k = 1; k <= 20; ++k) s.move({150 + 15 * k, 500});
    s.up();
    if (sheet == 0 && peelAt) *peelAt = s.frame() + 18;
    s.wait(290);  // the sheet flips away, the next one lands and the next film comes in
  }
  tap(s, kLowOk);
  return s;
}

// The bubble workshop: a case sprayed in one colour, dried, its bubbles pressed row by row; the
// finger then rests until the pressing hint shows, and the pressing is confirmed. `hintAt` is a
// frame while the hint shows.
e2e::MouseScript bubbleScript(int* hintAt = nullptr) {
  e2e::MouseScript s(320);
  for (glm::vec2 at :
       {kModelRow + glm::vec2(270.0f, 0.0f), kPanelOk, kModelRow + glm::vec2(32.0f, 0.0f)})
    tap(s, at);
  s.sweep({100, 810}, {440, 330}, 7, 14);
  s.wait(10);
  tap(s, kPanelOk);
  tap(s, kPanelOk);
  s.wait(50);
  s.sweep({195, 586}, {347, 426}, 9, 19);
  s.wait(200);  // three seconds without a press
  if (hintAt) *hintAt = s.frame();
  s.wait(10);
  tap(s, kPanelOk);
  return s;
}

std::string args(const char* scene, int frames, const fs::path& script) {
  return fmt::format(
      "--frames {} --dev --set dev.scene={} --set ads.enabled=0 --seed 7 --size {}x{} --script {}",
      frames, scene, kWidth, kHeight, script.string());
}

// The window at the last frame of `runArgs`; the picture is kept beside the build for a person.
engine::Image shot(const std::string& name, const std::string& runArgs) {
  const char* dir = std::getenv("CASECRAFT_DEMO_DIR");
  const fs::path out = fs::path(dir ? dir : CASECRAFT_BINARY_DIR) / (name + ".png");
  fs::remove(out);
  const auto run = e2e::casecraft(fmt::format("{} --screenshot {}", runArgs, out.string()));
  EXPECT_EQ(run.code, 0);
  auto picture = engine::loadImage(out.string());
  EXPECT_TRUE(picture) << out;
  return picture ? *picture : engine::Image(kWidth, kHeight);
}

// Plays `script` headless to the shop twice: the logs show `expected` in order and both runs
// leave the same game behind.
void playsToTheShopAlike(const char* scene, e2e::MouseScript script, const std::string& name,
                         const std::vector<std::string>& expected) {
  script.wait(400);
  tap(script, kSettlementCollect);
  const std::string run = "--headless " + args(scene, script.frame() + 100, written(script, name));
  const e2e::RunResult first = e2e::casecraft(run, true);
  ASSERT_EQ(first.code, 0) << first.out;
  expectInOrder(first.out, expected);
  const e2e::RunResult again = e2e::casecraft(run);
  EXPECT_FALSE(stateOf(first.out).empty());
  EXPECT_EQ(stateOf(again.out), stateOf(first.out));
}

TEST(PatternWorkshop, StencilsSprayedFromTheNozzleAndFilmsPeeledEndInTheShop) {
  std::vector<std::string> expected = {"scene 4 'paint_moban' loaded", "moban: stencil set",
                                       "moban: film 0 laid on"};
  for (int sheet = 0; sheet < 3; ++sheet) {
    expected.insert(expected.end(), {"moban: can shown", "moban: layer sprayed"});
    if (sheet < 2) expected.push_back(fmt::format("moban: film {} laid on", sheet + 1));
  }
  expected.insert(expected.end(),
                  {"moban: level ended with model 2", "Level finished: mode 4 kind 0 model 2",
                   "scene 10 'MainScene' loaded"});
  playsToTheShopAlike("paint_moban", patternScript(), "pattern-workshop", expected);
}

TEST(PatternWorkshop, BubblesPressedWithTheHintsOnScreenEndInTheShop) {
  playsToTheShopAlike("paint_paopao", bubbleScript(), "bubble-workshop",
                      {"scene 3 'paint_paopao' loaded", "paopao: step 3", "paopao: click hint",
                       "paopao: press confirm shown", "paopao: press hint",
                       "paopao: level ended with model 2", "scene 10 'MainScene' loaded"});
}

// Pixels of rows [top, bottom) that `is`.
int count(const engine::Image& picture, int top, int bottom, bool (*is)(engine::Color32)) {
  int n = 0;
  for (int y = top; y < bottom && y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) n += is(picture.get(x, y));
  return n;
}

bool cherryOnTheCase(engine::Color32 c) {
  return c.r > 220 && c.g < 150 && c.b < 175 && c.r > c.g + 80;
}

TEST(PatternWorkshop, WindowShowsTheNozzlesPaintAndThePeelingFilm) {
  int peelAt = 0;
  const fs::path script = written(patternScript(&peelAt), "pattern-window");
  // Mid-sweep over the first rows: the pink can over the case, and the cherry it has sprayed
  // through the sheet's upper wave (rows 290 to 390 from the top).
  const engine::Image spraying = shot("pattern-nozzle-paint", args("paint_moban", 560, script));
  const int can = count(spraying, 0, kHeight, [](engine::Color32 c) {
    return c.r > 200 && c.g > 100 && c.g < 170 && c.b > 130 && c.b < 200;
  });
  const int paint = count(spraying, 290, 390,
                          [](engine::Color32 c) { return c.r > 200 && c.g < 90 && c.b < 110; });
  EXPECT_GT(can, 5000);
  EXPECT_GT(paint, 2000);
  const engine::Image peeling = shot("pattern-peeling-film", args("paint_moban", peelAt, script));
  // Rows top-down: the cherry sprayed through the first sheet's upper wave at (200, 330), the
  // white case at (300, 460) and, beside it, the film standing up off the case's right edge.
  EXPECT_TRUE(cherryOnTheCase(peeling.get(200, 330)));
  const engine::Color32 bare = peeling.get(300, 460), film = peeling.get(410, 460);
  EXPECT_EQ(bare.b, bare.r);
  EXPECT_GT(film.b, film.r + 8) << "the lifted film, bluish over the white case";
}

TEST(PatternWorkshop, WindowShowsThePressingHintOverTheBubbles) {
  int hintAt = 0;
  const fs::path script = written(bubbleScript(&hintAt), "bubble-window");
  const engine::Image hint = shot("bubble-pressing-hint", args("paint_paopao", hintAt, script));
  // The yellow tapping hand 200 units over the screen centre, over the sprayed case.
  const engine::Color32 hand = hint.get(270, 280);
  EXPECT_GT(hand.r, 220);
  EXPECT_GT(hand.g, 150);
  EXPECT_LT(hand.b, 100);
}

}  // namespace
