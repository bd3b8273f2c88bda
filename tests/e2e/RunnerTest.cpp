#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/image/ImageCodec.h"
#include "tests/e2e/GameProcess.h"

namespace {

namespace fs = std::filesystem;

using e2e::casecraft;
using e2e::RunResult;

std::string lastLine(const std::string& text) {
  const auto end = text.find_last_not_of('\n');
  const auto start = text.rfind('\n', end);
  return text.substr(start == std::string::npos ? 0 : start + 1, end - start);
}

TEST(Runner, AScriptReplayedTwiceGivesTheSameRun) {
  const fs::path script = e2e::tempPath("casecraft-e2e-drag.txt");
  std::ofstream(script) << "10 down 600 300\n12 move 650 300\n14 move 700 320\n20 up\n";
  // The window run is paced to the display, yet its game time is the headless one.
  for (const char* mode : {"--headless", "--size 1280x720"}) {
    const std::string args =
        std::string(mode) + " --frames 60 --seed 3 --script " + script.string();
    const RunResult first = casecraft(args), second = casecraft(args);
    ASSERT_EQ(first.code, 0) << mode;
    EXPECT_EQ(lastLine(first.out), lastLine(second.out)) << mode;
    EXPECT_NE(first.out.find("casecraft: 60 frames"), std::string::npos) << mode;
  }
}

TEST(Runner, AWindowWithoutASizeStandsUprightLikeAPhone) {
  // The pages are laid out for an upright phone; a landscape window hid the case under the panels.
  const RunResult run = casecraft("--frames 2 --script /dev/null", true);
  ASSERT_EQ(run.code, 0) << run.out;
  EXPECT_TRUE(e2e::contains(run.out, "window: 540x960")) << run.out;  // the test display has room
}

TEST(Runner, FlagsAreCheckedBeforeAnythingRuns) {
  EXPECT_EQ(casecraft("--help").code, 0);
  EXPECT_NE(casecraft("--help").out.find("--headless"), std::string::npos);
  EXPECT_EQ(casecraft("--version").code, 0);
  EXPECT_EQ(casecraft("--frames").code, 2);
  EXPECT_EQ(casecraft("--no-such-flag").code, 2);
}

TEST(Runner, MissingScriptFailsTheRun) {
  EXPECT_EQ(casecraft("--headless --frames 5 --script /nonexistent/script.txt").code, 1);
}

TEST(Runner, HelpOffersOnlyWhatWorks) {
  EXPECT_TRUE(e2e::contains(casecraft("--help").out, "--autoplay N"));
  EXPECT_EQ(casecraft("--autoplay 0").code, 2);
}

TEST(Runner, AScriptThatIsAFolderOrNeverEndsIsRefused) {
  for (const char* script : {"/tmp", "/dev/zero"}) {
    const RunResult run = casecraft(std::string("--headless --frames 5 --script ") + script, true);
    EXPECT_EQ(run.code, 1) << script;
    EXPECT_TRUE(e2e::contains(run.out, "input script")) << run.out;
  }
}

TEST(Runner, AnUnreadableDevSettingIsReportedOnce) {
  const RunResult run = casecraft("--headless --frames 30 --set dev=2", true);
  EXPECT_EQ(run.code, 0);
  const std::string warnings = e2e::linesWith(run.out, "settings: dev = \"2\"");
  EXPECT_EQ(std::count(warnings.begin(), warnings.end(), '\n'), 1) << run.out;
}

// Two placeholder scenes hold the same objects in the same poses; only the scene tells them apart.
TEST(Runner, TheFingerprintTellsTheScreensApart) {
  const fs::path script = e2e::tempPath("casecraft-e2e-space.txt");
  std::ofstream(script) << "200 key space\n";  // the developer jump to the auction scene
  const RunResult craft = casecraft("--headless --frames 300 --dev");
  const RunResult auction = casecraft("--headless --frames 300 --dev --script " + script.string());
  ASSERT_EQ(craft.code, 0);
  ASSERT_EQ(auction.code, 0);
  EXPECT_NE(lastLine(craft.out), lastLine(auction.out));
}

TEST(Runner, WithoutADisplayTheWindowRunStopsAndPointsAtHeadless) {
  const RunResult run =
      casecraft("--frames 5", true, "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
  EXPECT_EQ(run.code, 2);
  EXPECT_TRUE(e2e::contains(run.out, "no display")) << run.out;
  EXPECT_TRUE(e2e::contains(run.out, "--headless")) << run.out;
  EXPECT_FALSE(e2e::contains(run.out, "frames, state")) << "nothing ran";
}

// Under Xvfb the display refuses vsync, so the loop paces itself. Only a lower bound on the time is
// checked: a slow machine takes longer, never shorter.
TEST(Runner, AWindowRunWithoutVsyncKeepsToItsFrameRate) {
  const auto start = std::chrono::steady_clock::now();
  const RunResult run = casecraft("--frames 30 --size 320x240 --set video.fps=30", true);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ASSERT_EQ(run.code, 0) << run.out;
  EXPECT_TRUE(e2e::contains(run.out, "frames capped at 30 a second")) << run.out;
  EXPECT_GE(seconds, 0.9);
}

TEST(Runner, TheSoundLibrariesKeepOffTheTerminal) {
  const RunResult run = casecraft("--frames 3 --size 320x240", true);
  ASSERT_EQ(run.code, 0) << run.out;
  EXPECT_FALSE(e2e::contains(run.out, "ALSA lib")) << run.out;
  const std::string audio = e2e::linesWith(run.out, "audio:");
  EXPECT_EQ(std::count(audio.begin(), audio.end(), '\n'), 1) << "one line about the output";
}

TEST(Runner, WindowScreenshotShowsTheLoadingScene) {
  const fs::path shot = e2e::tempPath("casecraft-e2e-start.png");
  fs::remove(shot);
  ASSERT_EQ(casecraft("--frames 20 --size 640x480 --screenshot " + shot.string()).code, 0);
  auto image = engine::loadImage(shot.string());
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width(), 640);
  EXPECT_EQ(image->height(), 480);
  const engine::Color32 corner = image->get(0, 0), centre = image->get(320, 240);
  EXPECT_NE(corner, centre);  // the case stands in the middle of the background
}

// One run takes every picture asked for, each the same as a run that ends at its frame would take;
// a picture of a frame the run never reaches fails the run.
TEST(Runner, AWindowRunTakesAPictureAtEachFrameAskedFor) {
  const fs::path script = e2e::tempPath("casecraft-e2e-shots.txt");
  std::ofstream(script) << "10 down 300 200\n14 move 340 220\n18 up\n";
  const std::string common =
      "--size 320x240 --seed 3 " + std::string(e2e::kUnpaced) + " --script " + script.string();
  const std::vector<e2e::Shot> shots = {{"runner-shot-a", 12}, {"runner-shot-b", 40}};
  const RunResult run = casecraft(common + e2e::shotFlags(shots));
  ASSERT_EQ(run.code, 0) << run.out;
  EXPECT_TRUE(e2e::contains(run.out, "casecraft: 40 frames")) << "it ends at the last picture";
  const auto pictures = e2e::loadShots(shots, 320, 240);

  const fs::path single = e2e::tempPath("casecraft-e2e-single.png");
  ASSERT_EQ(casecraft(common + " --frames 12 --screenshot " + single.string()).code, 0);
  const auto alone = engine::loadImage(single.string());
  ASSERT_TRUE(alone);
  const engine::Image& merged = pictures.at("runner-shot-a");
  ASSERT_EQ(alone->byteSize(), merged.byteSize());
  EXPECT_EQ(std::memcmp(alone->data(), merged.data(), merged.byteSize()), 0);

  const fs::path late = e2e::tempPath("casecraft-e2e-late.png");
  fs::remove(late);
  const RunResult cut =
      casecraft(common + " --frames 20 --screenshot-at 30:" + late.string(), true);
  EXPECT_EQ(cut.code, 1);
  EXPECT_TRUE(e2e::contains(cut.out, "no picture " + late.string())) << cut.out;
  EXPECT_FALSE(fs::exists(late));
  fs::remove(script);
  fs::remove(single);
}

}  // namespace
