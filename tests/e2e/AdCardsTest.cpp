/*
 * Starts the built game as a process of its own, feeds it scripted clicks, and judges it by its
 * exit code, its log and pixels of the screenshot it leaves. The helpers prepare the screenshot
 * path, build the command line and compare colours with a tolerance. Click scripts measure height
 * from the bottom and screenshots from the top, so script height 560 is picture row 400 in a
 * window 960 high. Frame numbers and positions are tuned together: a change in layout or timing
 * has to be carried into both.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <fmt/format.h>

#include "engine/image/ImageCodec.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PreferenceStore.h"
#include "tests/e2e/GameProcess.h"
#include "tests/support/RunCommand.h"

namespace {

namespace fs = std::filesystem;

// The click positions and the sampled pixels below hold for this window size.
constexpr int kWidth = 540, kHeight = 960;

using e2e::freshData;

fs::path shotPath(const std::string& name) {
  fs::path shot = e2e::shotFolder() / name;
  // An old picture is removed so that a run that saves none cannot be judged by the last one;
  // removing a file that is not there is no error.
  fs::remove(shot);
  return shot;
}

// A window run with a private data folder, on the virtual clock; the output holds what it logged.
testsupport::CommandRun runWindow(const std::string& args, const fs::path& data,
                                  const fs::path& shot) {
  return testsupport::runCommand(
      fmt::format("{}/app/casecraft --data-dir {} --size {}x{} --screenshot {} {} {} 2>&1",
                  CASECRAFT_BINARY_DIR, data.string(), kWidth, kHeight, shot.string(),
                  e2e::kUnpacedNoInput, args));
}

bool near(engine::Color32 c, int r, int g, int b) {
  // Each channel may be off by up to 11, so a red of 51 accepts 40 to 62.
  return std::abs(c.r - r) < 12 && std::abs(c.g - g) < 12 && std::abs(c.b - b) < 12;
}

// The card colour of the test agent's placeholders.
bool cardAt(const engine::Image& shot, int x, int y) {
  return near(shot.get(x, y), 51, 56, 77);
}
// The privacy panel's face.
bool privacyAt(const engine::Image& shot, int x, int y) {
  return near(shot.get(x, y), 255, 247, 242);
}

TEST(AdCards, AnInterstitialShowsAsACardOverTheSceneAndCardsCanBeTurnedOff) {
  // Its close button, in bottom-left script coordinates, once the card is up.
  const fs::path script = e2e::tempPath("casecraft-e2e-adclose.txt");
  // Pressed at frame 300 and released at 302, which leaves 98 of the 400 frames for the card to
  // go. The stream is a temporary, so the file is closed and complete before the game reads it.
  std::ofstream(script) << "300 down 410 560\n302 up\n";
  struct Case {
    const char* what;
    std::string flags;
    const char* shot;
    bool card;
  } cases[] = {
      {"the test agent's card", "", "ad-interstitial.png", true},
      {"cards off", "--set ads.enabled=0", "ad-interstitial-off.png", false},
      {"closed with its button", "--script " + script.string(), "ad-interstitial-closed.png",
       false},
  };
  for (const Case& c : cases) {
    const fs::path shot = shotPath(c.shot);
    const auto run = runWindow(
        fmt::format("--dev --set dev.ad=interstitial --set dev.page=SelectCanvas {} --frames 400",
                    c.flags),
        freshData("casecraft-e2e-ads"), shot);
    ASSERT_EQ(run.code, 0) << run.out;
    // The request is logged in all three rows, even with cards off, so it is the pixel below that
    // tells the rows apart.
    EXPECT_NE(run.out.find("展示插屏广告 #location=1"), std::string::npos) << c.what;
    auto image = engine::loadImage(shot.string());
    ASSERT_TRUE(image) << c.what;
    // Left of the card's title, inside the card.
    EXPECT_EQ(cardAt(*image, 100, 470), c.card) << c.what;
  }
}

TEST(AdCards, ThePrivacyPanelShowsUntilAcceptedAcrossRestarts) {
  // One folder serves all three runs, since the acceptance saved by the second has to be found by
  // the third.
  const fs::path data = freshData("casecraft-e2e-privacy");
  const fs::path first = shotPath("privacy-panel.png");
  ASSERT_EQ(runWindow("--set kit.privacy_panel=1 --frames 300", data, first).code, 0);
  auto image = engine::loadImage(first.string());
  ASSERT_TRUE(image);
  EXPECT_TRUE(privacyAt(*image, 270, 380)) << "the panel at the first start";

  // Accept (bottom-left script coordinates), then start again.
  const fs::path script = e2e::tempPath("casecraft-e2e-privacy.txt");
  std::ofstream(script) << "200 down 340 400\n202 up\n";
  const fs::path accepted = shotPath("privacy-accepted.png");
  const auto run = runWindow("--set kit.privacy_panel=1 --frames 260 --script " + script.string(),
                             data, accepted);
  ASSERT_EQ(run.code, 0) << run.out;
  EXPECT_NE(run.out.find("隐私弹窗关闭！"), std::string::npos) << run.out;
  {
    // The block closes the store before the next run opens the same file. The default of -1 tells
    // a missing key from a stored value.
    engine::PreferenceStore store(engine::Paths::resolve(data.string()).prefsFile().string());
    EXPECT_EQ(store.getInt("st_key_privacy_panel", -1), 1);
  }
  const fs::path again = shotPath("privacy-again.png");
  ASSERT_EQ(runWindow("--set kit.privacy_panel=1 --frames 300", data, again).code, 0);
  image = engine::loadImage(again.string());
  ASSERT_TRUE(image);
  EXPECT_FALSE(privacyAt(*image, 270, 380)) << "accepted: not shown again";
}

TEST(AdCards, RefusingThePrivacyPanelTwiceEndsTheGame) {
  // Refuse, then leave from the check area that takes its place: the game ends with that frame.
  const fs::path script = e2e::tempPath("casecraft-e2e-privacy-refuse.txt");
  // The second click comes 28 frames after the first is released, which gives the check area time
  // to replace the panel.
  std::ofstream(script) << "200 down 200 400\n202 up\n230 down 200 426\n232 up\n";
  const auto run =
      runWindow("--set kit.privacy_panel=1 --frames 600 --script " + script.string(),
                freshData("casecraft-e2e-privacy-refuse"), shotPath("privacy-refused.png"));
  ASSERT_EQ(run.code, 0) << run.out;
  EXPECT_NE(run.out.find("调用退出游戏功能"), std::string::npos) << run.out;
  // The run was allowed 600 frames, so a count of 232, the frame of the last release, shows that
  // the game ended itself and did not run out.
  EXPECT_NE(run.out.find("casecraft: 232 frames"), std::string::npos) << run.out;
}

}  // namespace
