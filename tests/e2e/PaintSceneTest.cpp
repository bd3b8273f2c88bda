#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/image/ImageCodec.h"
#include "tests/e2e/GameProcess.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 540, kHeight = 960;
// Screen points from the bottom left, as scripts give them: the first spray colour and the
// panels' confirm button.
constexpr const char* kFirstColour = "32 220";
constexpr const char* kConfirm = "410 178";

// The first order of a new game in the spray workshop: pick a colour, confirm the colours, then
// the drying. Taps start at `from`, after the spray panel has come up; `taps` of them are made.
fs::path firstOrderScript(int from, int taps = 3) {
  const std::string points[] = {kFirstColour, kConfirm, kConfirm};
  const fs::path script =
      fs::temp_directory_path() / fmt::format("casecraft-paint-{}-{}.txt", from, taps);
  std::ofstream out(script);
  for (int i = 0; i < taps; ++i)
    out << fmt::format("{} down {}\n{} up\n", from + 20 * i, points[i], from + 20 * i + 2);
  return script;
}

std::string stateOf(const std::string& out) {
  const auto at = out.find(", state ");
  return at == std::string::npos ? "" : out.substr(at + 8, 16);
}

TEST(PaintScene, TheFirstOrderIsSprayedDriedAndHandedBackToTheShop) {
  const fs::path script = firstOrderScript(300);
  std::ofstream(script, std::ios::app) << "800 down 385 65\n802 up\n";  // the settlement's collect
  const std::string args = fmt::format("--headless --size {}x{} --frames 900 --seed 5 --script {}",
                                       kWidth, kHeight, script.string());
  const e2e::RunResult run = e2e::casecraft(args, true);
  ASSERT_EQ(run.code, 0) << run.out;
  // The first order skips the glue and the decoration, and spares the game-over advert.
  const std::vector<std::string> expected = {
      "scene 1 'paint' loaded",
      "paint: level started",
      "paint: step 1",
      "paint: step 2",
      "paint: spray colour 0",
      "paint: step 3",
      "paint: level ended with model 0",
      "Level finished: mode 1 kind 0 model 0, 2 of 5 choices",
      "scene 10 'MainScene' loaded",
  };
  size_t at = 0;
  for (const std::string& line : expected) {
    at = run.out.find(line, at);
    ASSERT_NE(at, std::string::npos) << "missing, or out of order: " << line << "\n" << run.out;
  }
  EXPECT_EQ(e2e::linesWith(run.out, "paint: step").size(),
            std::string("[info] paint: step 1\n").size() * 3);

  const e2e::RunResult again = e2e::casecraft(args);
  EXPECT_EQ(stateOf(again.out), stateOf(run.out));
  EXPECT_FALSE(stateOf(run.out).empty());
}

// The window at a moment of the same level; the picture is kept beside the build for a person.
engine::Image paintShot(const std::string& name, int frames, const fs::path* script) {
  const char* dir = std::getenv("CASECRAFT_DEMO_DIR");
  const fs::path out = fs::path(dir ? dir : CASECRAFT_BINARY_DIR) / ("paint-" + name + ".png");
  fs::remove(out);
  const std::string input = script ? " --script " + script->string() : "";
  const auto run = e2e::casecraft(fmt::format("--frames {} --size {}x{} --screenshot {}{}", frames,
                                              kWidth, kHeight, out.string(), input));
  EXPECT_EQ(run.code, 0);
  auto shot = engine::loadImage(out.string());
  EXPECT_TRUE(shot) << out;
  return shot ? *shot : engine::Image(kWidth, kHeight);
}

bool orange(engine::Color32 c) {
  return c.r > 220 && c.g > 110 && c.g < 170 && c.b < 120;
}
bool panelWhite(engine::Color32 c) {
  return c.r > 240 && c.g > 240 && c.b > 235;
}

TEST(PaintScene, WindowShowsTheSprayPanelThenTheDryerPanel) {
  // Rows top-down: the picks row at 740, the confirm button's corner at (365, 800), a bare corner
  // of the panel at 830.
  const engine::Image spray = paintShot("spray", 400, nullptr);
  EXPECT_TRUE(orange(spray.get(32, 740)));
  EXPECT_TRUE(panelWhite(spray.get(40, 830)));
  EXPECT_FALSE(orange(spray.get(365, 800)));  // no colour yet: no confirm

  // Window frames follow the clock, so the taps come late enough for any pace.
  const fs::path script = firstOrderScript(420, 2);
  const engine::Image dryer = paintShot("dryer", 470, &script);
  EXPECT_TRUE(orange(dryer.get(365, 800)));  // the dryer panel's confirm, beside its label
  EXPECT_FALSE(orange(dryer.get(32, 740)));  // the colour picks are gone
  EXPECT_TRUE(panelWhite(dryer.get(40, 830)));
}

}  // namespace
