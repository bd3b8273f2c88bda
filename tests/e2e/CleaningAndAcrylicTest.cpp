#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <unistd.h>

#include "engine/image/ImageCodec.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PreferenceStore.h"
#include "tests/e2e/GameProcess.h"
#include "tests/support/RunCommand.h"

namespace {

using e2e::expectInOrder;

namespace fs = std::filesystem;

constexpr int kWidth = 540, kHeight = 960;
// Screen points from the bottom left: a panel's "Button_ok", the first pick of a panel and the
// middle of the case in the working pose.
constexpr int kOkX = 410, kOkY = 178, kFirstPickX = 51, kPickY = 220;
constexpr int kCollectX = 385, kCollectY = 118;  // the settlement's collect button
constexpr int kCaseX = 270, kCaseY = 480;

struct Script {
  std::vector<std::string> lines;
  int frame = 0;

  void tap(int x, int y) {
    lines.push_back(fmt::format("{} down {} {}", frame, x, y));
    lines.push_back(fmt::format("{} up", frame + 2));
    frame += 20;
  }
  void hold(int x, int y) { lines.push_back(fmt::format("{} down {} {}", frame, x, y)); }
  void move(int x, int y) { lines.push_back(fmt::format("{} move {} {}", ++frame, x, y)); }
  void release() {
    lines.push_back(fmt::format("{} up", ++frame));
    frame += 10;
  }
  fs::path write(const std::string& name) const {
    const fs::path path =
        fs::temp_directory_path() / fmt::format("casecraft-{}-{}.txt", name, getpid());
    std::ofstream out(path);
    for (const std::string& l : lines) out << l << "\n";
    return path;
  }
};

// The acrylic order: confirm the model, take the first acrylic colour, wait for the pen, then
// sweep a widening spiral over the case from its middle until the blob is spread.
Script acrylicScript(int spreadFrames) {
  Script s{{}, 300};
  s.tap(kOkX, kOkY);
  s.tap(kFirstPickX, kPickY);
  s.frame += 150;
  s.hold(kCaseX, kCaseY);
  for (int i = 1; i < spreadFrames; ++i) {
    const double t = static_cast<double>(i) / spreadFrames, a = t * 2 * M_PI * 9;
    s.move(static_cast<int>(kCaseX + 150 * t * std::cos(a)),
           static_cast<int>(kCaseY + 310 * t * std::sin(a)));
  }
  s.release();
  return s;
}

// The wipe: rows across the case above the panel, from `fromY` to `toY`.
Script wipeScript(int fromY, int toY) {
  Script s{{}, 300};
  s.hold(130, fromY);
  bool right = true;
  for (int y = fromY; y <= toY; y += 25, right = !right)
    for (int k = 0; k <= 29; ++k) s.move(right ? 125 + 10 * k : 415 - 10 * k, y);
  s.release();
  return s;
}

std::string run(const std::string& scene, const fs::path& script, int frames) {
  return e2e::casecraft(fmt::format("--headless --dev --set dev.scene={} --set ads.enabled=0 "
                                    "--size {}x{} --frames {} --script {}",
                                    scene, kWidth, kHeight, frames, script.string()),
                        true)
      .out;
}

TEST(AcrylicScene, AnAcrylicOrderIsSpreadAndHandedBackToTheShop) {
  Script s = acrylicScript(900);
  s.frame += 60;
  s.tap(kOkX, kOkY);  // the spreading panel's confirm
  s.frame += 400;
  s.tap(kCollectX, kCollectY);
  const std::string out = run("paint_BingXi", s.write("acrylic"), s.frame + 100);
  expectInOrder(
      out, {"scene 2 'paint_BingXi' loaded", "paint_BingXi: level started", "paint_BingXi: step 4",
            "paint_BingXi: acrylic colour", "BingXiPaintMgr: the acrylic is spread",
            "vibrate 500 ms", "paint_BingXi: level ended with model 0",
            "Level finished: mode 2 kind 0", "scene 10 'MainScene' loaded"});
}

TEST(AcrylicScene, ABlobTouchedOnlyOnceIsNotSpread) {
  const std::string out = run("paint_BingXi", acrylicScript(20).write("acrylic-short"), 900);
  EXPECT_TRUE(e2e::contains(out, "paint_BingXi: acrylic colour")) << out;
  EXPECT_FALSE(e2e::contains(out, "the acrylic is spread")) << out;
}

TEST(CleaningScene, ACleaningOrderIsWipedAndSettledWithFullMarks) {
  Script s = wipeScript(330, 800);
  s.frame += 200;
  s.tap(kOkX, kOkY);  // shown after the presentation
  s.frame += 400;
  s.tap(kCollectX, kCollectY);
  const std::string out = run("qingxi1", s.write("wipe"), s.frame + 100);
  expectInOrder(out, {"scene 7 'qingxi1' loaded", "cleaning: level started (cleaning order)",
                      "qingxi1: level ended with model 0",
                      "Level finished: mode 7 kind 0 model 0, 1 of 1 choices",
                      "scene 10 'MainScene' loaded"});
}

TEST(CleaningScene, TheWaterGunClearsEveryDirtPieceAndTheCaseGoesBack) {
  // The four dirt pieces of the case held before the camera, then the finish button.
  Script s{{}, 300};
  s.hold(215, 710);
  s.move(325, 710);
  s.frame += 10;
  s.move(325, 545);
  s.frame += 10;
  s.move(210, 545);
  s.release();
  s.frame += 80;
  s.tap(270, 130);
  const std::string out = run("qingxi2", s.write("watergun"), s.frame + 100);
  expectInOrder(out, {"scene 8 'qingxi2' loaded", "Dirty_ctr: the case is clean",
                      "scene 0 'Loading' loaded"});
}

// Window runs; the pictures stay beside the build for a person to look at.
engine::Image shot(const std::string& name, const std::string& scene, const fs::path& script,
                   int frames) {
  const e2e::Shot shot{name, frames};
  const auto r = e2e::casecraft(
      fmt::format("--dev --set dev.scene={} --set ads.enabled=0 --size {}x{} "
                  "--script {} {}{}",
                  scene, kWidth, kHeight, script.string(), e2e::kUnpaced, e2e::shotFlags({shot})));
  EXPECT_EQ(r.code, 0);
  return e2e::loadShot(shot, kWidth, kHeight);
}

bool white(engine::Color32 c) {
  return c.r > 235 && c.g > 235 && c.b > 235;
}
bool brown(engine::Color32 c) {
  return c.r > 90 && c.r < 160 && c.g > 60 && c.g < 120 && c.b < 90 && c.r > c.b + 30;
}

TEST(CleaningScene, WindowShowsAWipedStripeThroughTheDirt) {
  // One stripe across the middle, too little to finish the wipe. Rows top-down: the sponge
  // clears 330 to 580 (the dirt at 480 goes); the dirt at 610 stays.
  const engine::Image image =
      shot("cleaning-wipe", "qingxi1", wipeScript(460, 500).write("stripe"), 420);
  EXPECT_TRUE(brown(image.get(150, 610)));
  EXPECT_TRUE(white(image.get(220, 480)));  // clear of the sponge, which rests at the left
  EXPECT_TRUE(white(image.get(300, 480)));
}

TEST(AcrylicScene, WindowShowsTheBlobSpreadingOnTheCase) {
  const engine::Image image =
      shot("acrylic-spread", "paint_BingXi", acrylicScript(900).write("acrylic-window"), 800);
  const engine::Color32 middle = image.get(kCaseX, kHeight - kCaseY);
  EXPECT_FALSE(white(middle));  // the acrylic colour over the white case
  EXPECT_GT(middle.r + middle.g + middle.b, 150);
}

// With every mode unlocked, each of the six tiles of the selection page opens its own scene; the
// scenes not built yet show their stand-in.
TEST(SelectPage, EachOfTheSixTilesOpensItsOwnScene) {
  const char* scenes[] = {"scene 1 'paint' loaded",         "scene 2 'paint_BingXi' loaded",
                          "scene 3 'paint_paopao' loaded",  "scene 4 'paint_moban' loaded",
                          "scene 5 'paint_shuicai' loaded", "scene 6 'paint_yeti' loaded"};
  for (int tile = 0; tile < 6; ++tile) {
    SCOPED_TRACE(tile);
    const fs::path data = e2e::freshData(fmt::format("casecraft-e2e-tiles-{}", getpid()));
    {
      const engine::Paths paths = engine::Paths::resolve(data.string());
      fs::create_directories(paths.prefsFile().parent_path());
      engine::PreferenceStore(paths.prefsFile().string())
          .setString("GameModelock", R"({"list":[]})");
    }
    // Tiles stand in rows of two: x 150 and 390; y 655, 430 and 205 from the bottom.
    const int x = 150 + 240 * (tile % 2), y = 655 - 225 * (tile / 2);
    Script s{{}, 170};
    s.tap(x, y);
    const std::string out =
        testsupport::runCommand(
            fmt::format(
                "{}/app/casecraft --data-dir {} --headless --dev --set dev.page=SelectCanvas "
                "--set ads.enabled=0 --frames 260 --size {}x{} --script {} 2>&1",
                CASECRAFT_BINARY_DIR, data.string(), kWidth, kHeight, s.write("tile").string()))
            .out;
    EXPECT_TRUE(e2e::contains(out, scenes[tile])) << out;
    fs::remove_all(data);
  }
}

}  // namespace
