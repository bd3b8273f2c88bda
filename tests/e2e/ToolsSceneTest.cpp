// The developer craft-tools scene played through the real input path: a scripted mouse stages
// nothing itself, it glues, dries, places a sticker and works its handle, picks a marker colour and
// draws, pressing the scene's own buttons. Screenshots after each step go to CASECRAFT_DEMO_DIR, or
// the build folder, as tools-<step>.png.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <glm/glm.hpp>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/image/ImageCodec.h"
#include "tests/e2e/GameProcess.h"
#include "tests/e2e/MouseScript.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 540, kHeight = 960;
// Screen points (pixels from the bottom left) of the scene at that size, with the case staged in
// the middle: the tool bar's buttons, the first pick of the sticker panel's list, the case.
constexpr glm::vec2 kGlueButton{75, 75}, kDryerButton{205, 75}, kStickerButton{335, 75},
    kMarkerButton{465, 75};
constexpr glm::vec2 kFirstPick{68, 190}, kThirdPick{277, 190};
constexpr glm::vec2 kStickerLands{270, 548};  // the model's sticker place
constexpr glm::vec2 kStickerTo{300, 600};
constexpr glm::vec2 kSizeButtonOffset{41, -41};  // from the sticker's centre at its first size

// The whole play, and the frame each step is finished at.
std::vector<e2e::Shot> writePlay(const fs::path& path) {
  std::vector<e2e::Shot> steps;
  e2e::MouseScript s(140);  // the intro has brought the case to its working pose
  steps.push_back({"tools-staged", s.frame()});
  s.sweep({170, 700}, {370, 260}, 12, 20);  // the glue bottle over the whole case
  steps.push_back({"tools-glued", s.frame() + 20});
  s.wait(20);
  s.click(kDryerButton);
  s.sweep({170, 700}, {265, 260}, 10, 14);  // the dryer over its left half
  steps.push_back({"tools-dried", s.frame()});
  s.click(kStickerButton);
  s.click(kFirstPick);
  s.down(kStickerLands);
  for (int i = 1; i <= 15; ++i) s.move(glm::mix(kStickerLands, kStickerTo, i / 15.0f));
  s.up();
  // The size handle: 12 px straight out starts the drag there, then out to twice that distance
  // along a quarter turn about the sticker's centre.
  const glm::vec2 handle = kStickerTo + kSizeButtonOffset;
  s.down(handle);
  const float start = std::atan2(kSizeButtonOffset.y, kSizeButtonOffset.x);
  const float reach = glm::length(kSizeButtonOffset) + 12;
  for (int i = 0; i <= 20; ++i) {
    const float t = i / 20.0f, r = reach * (1 + t), a = start + std::numbers::pi_v<float> / 2 * t;
    s.move(kStickerTo + r * glm::vec2(std::cos(a), std::sin(a)));
  }
  s.up();
  steps.push_back({"tools-sticker", s.frame() + 4});
  s.wait(4);
  s.click(kMarkerButton);
  s.click(kThirdPick);  // the third marker colour
  s.sweep({180, 460}, {360, 380}, 3, 20);
  steps.push_back({"tools-marker", s.frame() + 10});
  s.save(path);
  return steps;
}

template <class Test>
int countIn(const engine::Image& shot, int x0, int y0, int x1, int y1, Test test) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += test(shot.get(x, y));
  return n;
}

int brightness(engine::Color32 c) {
  return c.r + c.g + c.b;
}

// Rows of the pictures are top-down; the regions below are in those rows.
struct Region {
  int x0, y0, x1, y1;
};
constexpr Region kCase{165, 245, 375, 640};  // the case above the sticker panel's reach
constexpr Region kLeftHalf{165, 260, 260, 640}, kRightHalf{280, 260, 375, 640};
constexpr Region kSticker{240, 300, 360, 420};  // round where the sticker ends
constexpr Region kLine{170, 480, 370, 590};     // where the marker draws

double meanBrightness(const engine::Image& shot, Region r) {
  return static_cast<double>(countIn(shot, r.x0, r.y0, r.x1, r.y1, brightness)) /
         ((r.x1 - r.x0) * (r.y1 - r.y0));
}
double meanChange(const engine::Image& a, const engine::Image& b, Region r) {
  double sum = 0;
  for (int y = r.y0; y < r.y1; ++y)
    for (int x = r.x0; x < r.x1; ++x)
      sum += std::abs(brightness(a.get(x, y)) - brightness(b.get(x, y)));
  return sum / ((r.x1 - r.x0) * (r.y1 - r.y0));
}
bool stickerPink(engine::Color32 c) {
  return c.r > 200 && c.g < 120 && c.b > 100 && c.b < 190;
}
bool lilac(engine::Color32 c) {
  return c.b > c.g + 15;
}
bool markerBlue(engine::Color32 c) {
  return c.b > 120 && c.r < 90 && c.b > c.g + 30;
}

TEST(ToolsScene, GlueDryerStickerAndMarkerByMouseOnAStagedCase) {
  const fs::path script = e2e::tempPath("casecraft-e2e-tools.txt");
  const std::vector<e2e::Shot> steps = writePlay(script);
  const auto run = e2e::casecraft(
      fmt::format("--dev --set dev.scene=tools --seed 1 --size {}x{} --script {} {}{}", kWidth,
                  kHeight, script.string(), e2e::kUnpaced, e2e::shotFlags(steps)),
      true);
  fs::remove(script);
  ASSERT_EQ(run.code, 0) << run.out;
  const std::string& log = run.out;
  const auto shots = e2e::loadShots(steps, kWidth, kHeight);
  for (const auto& [name, shot] : shots) ASSERT_EQ(shot.width(), kWidth) << name;

  const engine::Image &staged = shots.at("tools-staged"), &glued = shots.at("tools-glued"),
                      &dried = shots.at("tools-dried"), &sticker = shots.at("tools-sticker"),
                      &marker = shots.at("tools-marker");
  // The sprayed case lies in its working pose, its lilac dots where the cream table is not.
  EXPECT_GT(countIn(staged, kCase.x0, kCase.y0, kCase.x1, kCase.y1, lilac), 5000);
  EXPECT_EQ(countIn(staged, 20, kCase.y0, 120, kCase.y1, lilac), 0);
  // The glue film, filled white when the glue is done, lightens the whole case.
  EXPECT_GT(meanBrightness(glued, kCase), meanBrightness(staged, kCase) + 8);
  EXPECT_TRUE(e2e::contains(log, "tools: the glue covers")) << log;
  // The dryer went over the left half only (the right half changes only where the dryer's body
  // passed over it).
  EXPECT_GT(meanChange(glued, dried, kLeftHalf), 2 * meanChange(glued, dried, kRightHalf));
  // The sticker sits where it was dragged to, doubled by its handle and turned a quarter.
  EXPECT_GT(countIn(sticker, kSticker.x0, kSticker.y0, kSticker.x1, kSticker.y1, stickerPink),
            1500);
  EXPECT_EQ(countIn(dried, kSticker.x0, kSticker.y0, kSticker.x1, kSticker.y1, stickerPink), 0);
  EXPECT_TRUE(e2e::contains(log, "sticker Sticker1 at scale 2.0")) << e2e::linesWith(log, "tools:");
  EXPECT_TRUE(e2e::contains(log, "turned 270 degrees")) << e2e::linesWith(log, "tools:");
  // The marker line, in the colour picked from its list.
  EXPECT_GT(countIn(marker, kLine.x0, kLine.y0, kLine.x1, kLine.y1, markerBlue), 2000);
  EXPECT_EQ(countIn(sticker, kLine.x0, kLine.y0, kLine.x1, kLine.y1, markerBlue), 0);
}

// The same play without a window, so that the sanitizer build, which leaves the window run out,
// still plays every tool.
TEST(ToolsScene, ThePlayWithoutAWindowGluesAndTurnsTheSticker) {
  const fs::path script = e2e::tempPath("casecraft-e2e-tools-headless.txt");
  const int frames = writePlay(script).back().frame;
  const auto run = e2e::casecraft(
      fmt::format("--headless --dev --set dev.scene=tools --seed 1 --frames {} --size {}x{} "
                  "--script {}",
                  frames, kWidth, kHeight, script.string()),
      true);
  fs::remove(script);
  ASSERT_EQ(run.code, 0) << run.out;
  e2e::expectInOrder(
      run.out, {"tools: the glue covers", "sticker Sticker1 at scale 2.0", "turned 270 degrees"});
}

// Headless runs of the stage scene: the last line's state fingerprint after a key at frame 30.
std::string stateAfterKey(const std::string& flags, const char* key) {
  const fs::path script = e2e::tempPath("casecraft-e2e-key.txt");
  std::ofstream(script) << (key ? fmt::format("30 key {}\n", key) : std::string("# none\n"));
  const auto run = e2e::casecraft(
      flags + " --headless --seed 1 --frames 60 --set dev.scene=stage --script " + script.string());
  fs::remove(script);
  EXPECT_EQ(run.code, 0);
  const auto at = run.out.find("state ");
  return at == std::string::npos ? "" : run.out.substr(at);
}

TEST(ToolsScene, DeveloperKeysMoveTheStageOnlyInADeveloperRun) {
  const std::string devStill = stateAfterKey("--dev", nullptr);
  const std::string playerStill = stateAfterKey("", nullptr);
  ASSERT_FALSE(devStill.empty());
  for (const char* key : {"a", "d", "e"}) {
    SCOPED_TRACE(key);
    EXPECT_NE(stateAfterKey("--dev", key), devStill);
    EXPECT_EQ(stateAfterKey("", key), playerStill);
  }
}

}  // namespace
