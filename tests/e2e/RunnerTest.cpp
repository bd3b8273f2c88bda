#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/image/ImageCodec.h"
#include "tests/support/GameRun.h"

namespace {

namespace fs = std::filesystem;

using testsupport::casecraft;
using testsupport::RunResult;

std::string lastLine(const std::string& text) {
  const auto end = text.find_last_not_of('\n');
  const auto start = text.rfind('\n', end);
  return text.substr(start == std::string::npos ? 0 : start + 1, end - start);
}

TEST(Runner, AScriptReplayedTwiceGivesTheSameRun) {
  const fs::path script = fs::temp_directory_path() / "casecraft-e2e-drag.txt";
  std::ofstream(script) << "10 down 600 300\n12 move 650 300\n14 move 700 320\n20 up\n";
  const std::string args = "--headless --frames 60 --seed 3 --script " + script.string();
  const RunResult first = casecraft(args), second = casecraft(args);
  ASSERT_EQ(first.code, 0);
  EXPECT_EQ(lastLine(first.out), lastLine(second.out));
  EXPECT_NE(first.out.find("casecraft: 60 frames"), std::string::npos);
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

TEST(Runner, WindowScreenshotShowsTheLoadingScene) {
  const fs::path shot = fs::temp_directory_path() / "casecraft-e2e-start.png";
  fs::remove(shot);
  ASSERT_EQ(casecraft("--frames 20 --size 640x480 --screenshot " + shot.string()).code, 0);
  auto image = engine::loadImage(shot.string());
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width(), 640);
  EXPECT_EQ(image->height(), 480);
  const engine::Color32 corner = image->get(0, 0), centre = image->get(320, 240);
  EXPECT_NE(corner, centre);  // the case stands in the middle of the background
}

}  // namespace
