#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <fmt/format.h>

#include "engine/image/ImageCodec.h"
#include "engine/platform/PreferenceStore.h"
#include "tests/e2e/GameProcess.h"
#include "tests/e2e/MouseScript.h"
#include "tests/e2e/PaintScript.h"

namespace {

namespace fs = std::filesystem;

using e2e::paint::kHeight;
using e2e::paint::kWidth;

// A temporary name of this test process: other builds on the machine run the same tests.
std::string unique(const std::string& name) {
  return std::to_string(getpid()) + "-" + name;
}

// The first order of a new game from frame 300; the settlement then comes up, and its collect
// button is tapped at frame `collect` (0: left open).
fs::path orderScript(int collect) {
  e2e::MouseScript s(300);
  e2e::paint::firstOrder(s);
  if (collect > 0) {
    s.waitUntil(collect);
    s.click(e2e::paint::kCollect);
  }
  const fs::path script =
      fs::temp_directory_path() / unique(fmt::format("casecraft-settle-{}.txt", collect));
  s.save(script);
  return script;
}

// The first order's red paint, lit.
bool sprayedRed(engine::Color32 c) {
  return c.r > 200 && c.g < 110 && c.b < 130;
}

std::string run(const fs::path& data, const std::string& args) {
  const std::string command =
      fmt::format("{} --data-dir {} --size {}x{} --seed 5 {} 2>&1", e2e::binary("app/casecraft"),
                  data.string(), kWidth, kHeight, args);
  return testsupport::runCommand(command).out;
}

TEST(Settlement, FirstOrderIsPhotographedPaidOnceAndBackInTheShopAfterARestart) {
  const fs::path data = e2e::freshData(unique("casecraft-e2e-settlement"));
  const std::string out =
      run(data, fmt::format("--script {} {}{}", orderScript(920).string(), e2e::kUnpaced,
                            e2e::shotFlags({{"settlement", 1000}})));
  const std::string expected[] = {"scene 1 'paint' loaded", "Level finished: mode 1",
                                  "Image saved successfully:", "scene 10 'MainScene' loaded"};
  size_t at = 0;
  for (const std::string& line : expected) {
    at = out.find(line, at);
    ASSERT_NE(at, std::string::npos) << "missing, or out of order: " << line << "\n" << out;
  }
  // Three stars of a first play: 160 coins, each of the burst's ten coins paying its share once.
  EXPECT_EQ(e2e::linesWith(out, "coins: +16 (coin burst)"), [] {
    std::string lines;
    for (int i = 1; i <= 10; ++i)
      lines += fmt::format("[info] coins: +16 (coin burst), balance {}\n", 16 * i);
    return lines;
  }()) << out;
  EXPECT_EQ(e2e::linesWith(out, "coins: +"), e2e::linesWith(out, "coins: +16 (coin burst)"));
  const auto photo = engine::loadImage((data / "photos" / "LV.1.png").string());
  ASSERT_TRUE(photo);
  EXPECT_EQ(photo->width(), 800);
  EXPECT_EQ(photo->height(), 1000);

  // A second start reads the album and the balance back.
  const std::string again = run(data, "--headless --frames 200");
  EXPECT_NE(again.find("Image loaded successfully: " + (data / "photos" / "LV.1.png").string()),
            std::string::npos)
      << again;
  EXPECT_EQ(e2e::linesWith(again, "coins: +"), "") << "nothing owed or paid again";
  {
    const engine::PreferenceStore saved((data / "prefs.sqlite").string());
    EXPECT_EQ(saved.getInt("GoldCoinCount", -1), 160);
    EXPECT_EQ(saved.getInt("photoIndex", -1), 2);
  }
  fs::remove_all(data);
}

// A run that ends with the settlement open, before or after its payment: the next start either
// plays the level again, unpaid, or opens on the next customer with the coins paid once. Either
// way the photo of the case is kept.
TEST(Settlement, ARunEndedAtTheSettlementIsPaidOnceOrPlaysTheLevelAgain) {
  struct Case {
    const char* when;
    int frames;  // the level ends at about 655, its payment comes half a second later
    int level, coins;
  } cases[] = {{"before the payment", 665, 1, 0}, {"after the payment", 760, 2, 160}};
  for (const Case& c : cases) {
    const fs::path data = e2e::freshData(unique("casecraft-e2e-settlement-ended"));
    run(data, fmt::format("--headless --frames {} --script {}", c.frames, orderScript(0).string()));
    const std::string again = run(data, "--headless --frames 300");
    EXPECT_TRUE(e2e::contains(again, fmt::format("shop: customer {} at the counter", c.level - 1)))
        << c.when << "\n"
        << again;
    const engine::PreferenceStore saved((data / "prefs.sqlite").string());
    EXPECT_EQ(saved.getInt("LevelIndex", 1), c.level) << c.when;
    EXPECT_EQ(saved.getInt("ReportedLevelIndex", 1), c.level) << c.when;
    EXPECT_EQ(saved.getInt("GoldCoinCount", 0), c.coins) << c.when;
    EXPECT_TRUE(engine::loadImage((data / "photos" / "LV.1.png").string())) << c.when;
    fs::remove_all(data);
  }
}

TEST(Settlement, AHeadlessRunPhotographsThePieceOnTheCpu) {
  const fs::path data = e2e::freshData(unique("casecraft-e2e-settlement-headless"));
  const fs::path script = orderScript(800);
  const std::string out =
      run(data, fmt::format("--headless --frames 900 --script {}", script.string()));
  EXPECT_NE(out.find("scene 10 'MainScene' loaded"), std::string::npos) << out;
  const auto photo = engine::loadImage((data / "photos" / "LV.1.png").string());
  ASSERT_TRUE(photo) << out;
  const engine::Color32 piece = photo->get(400, 600), corner = photo->get(5, 5);
  EXPECT_TRUE(sprayedRed(piece)) << "the case sprayed red in the middle of the picture";
  EXPECT_NE(piece, corner);  // on the room's colour
  const engine::PreferenceStore saved((data / "prefs.sqlite").string());
  EXPECT_EQ(saved.getInt("GoldCoinCount", -1), 160);
  fs::remove_all(data);
}

TEST(Settlement, WindowShowsTheCaseOnItsStandWithStarsAndTicker) {
  const fs::path data = e2e::freshData(unique("casecraft-e2e-settlement-shot"));
  const e2e::Shot shot{"settlement-page", 820};
  run(data, fmt::format("--script {} {}{}", orderScript(0).string(), e2e::kUnpaced,
                        e2e::shotFlags({shot})));
  // The sprayed case stands in the open middle of the page, below the treasure bar.
  EXPECT_TRUE(sprayedRed(e2e::loadShot(shot, kWidth, kHeight).get(kWidth / 2, 300)));
  fs::remove_all(data);
}

}  // namespace

namespace {

// The page over the first scene after the loading; `extra` adds flags.
engine::Image pageShot(const fs::path& data, const std::string& page, const std::string& name,
                       const std::string& extra = "") {
  const e2e::Shot shot{name, 200};
  run(data, fmt::format("--dev --set dev.page={} {} {}{}", page, extra, e2e::kUnpacedNoInput,
                        e2e::shotFlags({shot})));
  return e2e::loadShot(shot, kWidth, kHeight);
}

TEST(Settlement, AlbumShowsTheNewestOfThreePhotosLarge) {
  const fs::path data = e2e::freshData(unique("casecraft-e2e-album"));
  fs::create_directories(data / "photos");
  const engine::Color32 colours[] = {{200, 40, 40, 255}, {40, 200, 40, 255}, {40, 40, 200, 255}};
  for (int i = 0; i < 3; ++i)
    ASSERT_TRUE(engine::savePng(engine::Image(800, 1000, colours[i]),
                                (data / "photos" / fmt::format("LV.{}.png", i + 1)).string()));
  std::ofstream(data / "photos" / "LV.4.png") << "cut short";  // skipped, logged
  const engine::Image shot = pageShot(data, "NewPhotoCanvas", "album");
  const engine::Color32 large = shot.get(kWidth / 2, 300);
  EXPECT_LT(large.r, 90);
  EXPECT_LT(large.g, 90);
  EXPECT_GT(large.b, 160);  // LV.3, the newest
  const engine::Color32 next = shot.get(110, 660);
  EXPECT_GT(next.g, 160);  // then LV.2
  fs::remove_all(data);
}

TEST(Settlement, RewardPageGrantsThePatternModeOfAFreshGame) {
  const fs::path data = e2e::freshData(unique("casecraft-e2e-reward"));
  const engine::Image shot =
      pageShot(data, "RewardCanvas", "reward-page", "--set dev.scene=MainScene");
  const engine::Color32 ok = shot.get(kWidth / 2, 640);
  EXPECT_GT(ok.r, 220);  // the orange OK button under the reward
  EXPECT_LT(ok.b, 120);
  fs::remove_all(data);
}

}  // namespace
