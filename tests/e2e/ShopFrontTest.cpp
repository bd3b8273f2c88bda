// The auction, sign-in, egg, shop-decoration and settings screens played in the window by a
// scripted mouse. Screenshots go to CASECRAFT_DEMO_DIR, or the build folder, as shopfront-*.png.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/image/ImageCodec.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PreferenceStore.h"
#include "tests/e2e/GameProcess.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 540, kHeight = 960;

// Mouse points in window pixels from the bottom left, on a 540 x 960 window.
struct Point {
  int x, y;
};
constexpr Point kLeftButton{155, 132}, kRightButton{385, 132};  // the auction's two choices
constexpr Point kClaim{165, 242};
constexpr Point kFirstEgg{135, 690};
constexpr Point kLuckyBuy{162, 223};
constexpr Point kSwitches[] = {{390, 578}, {390, 493}, {390, 408}};

// Clicks, one a line: the frame of the press and the point; the release two frames later.
fs::path writeClicks(const std::string& name, std::initializer_list<std::pair<int, Point>> clicks) {
  const fs::path path = e2e::tempPath("casecraft-e2e-" + name + ".txt");
  std::ofstream out(path);
  for (const auto& [frame, p] : clicks)
    out << fmt::format("{} down {} {}\n{} up\n", frame, p.x, p.y, frame + 2);
  return path;
}

struct GameRun {
  int code;
  std::string log;
  fs::path shot;
};

// A window run on its own data folder (kept between runs of one test), on the virtual clock, with a
// screenshot of the last frame.
GameRun play(const fs::path& data, const std::string& shot, const std::string& args) {
  const fs::path picture = e2e::shotPath({"shopfront-" + shot, 0});
  fs::remove(picture);
  const auto run = testsupport::runCommand(fmt::format(
      "{}/app/casecraft --data-dir {} --dev --seed 3 --size {}x{} --screenshot {} {} {} 2>&1",
      CASECRAFT_BINARY_DIR, data.string(), kWidth, kHeight, picture.string(), e2e::kUnpacedNoInput,
      args));
  return {run.code, run.out, picture};
}

int64_t saved(const fs::path& data, const char* key) {
  engine::PreferenceStore store(engine::Paths::resolve(data.string()).prefsFile().string());
  return store.getInt(key, -1);
}

TEST(ShopFront, AnAuctionRunsFromTheFirstBidToTheShopAndPaysTheWinningBidOnce) {
  // Three bidders passed over, the fourth accepted, then on without the video.
  const fs::path script = writeClicks("auction", {{60, kLeftButton},
                                                  {90, kLeftButton},
                                                  {120, kLeftButton},
                                                  {150, kRightButton},
                                                  {156, kRightButton},
                                                  {380, kRightButton},
                                                  {390, kLeftButton}});
  const std::string args =
      "--set dev.scene=Auction --set ads.enabled=0 --script " + script.string();
  // Pictures of the bidding, the sale and, at the last frame, the winner's photograph.
  {
    const std::vector<e2e::Shot> shots = {{"shopfront-auction-bidding", 100},
                                          {"shopfront-auction-sold", 330}};
    const GameRun run = play(e2e::freshData("casecraft-e2e-auction-shot"), "auction-photo",
                             args + " --frames 500" + e2e::shotFlags(shots));
    ASSERT_EQ(run.code, 0) << run.log;
    EXPECT_TRUE(engine::loadImage(run.shot.string())) << run.shot;
    for (const e2e::Shot& shot : shots) e2e::loadShot(shot, kWidth, kHeight);
  }
  // The fifth level's phone order is an auction order.
  const fs::path data = e2e::freshData("casecraft-e2e-auction");
  const fs::path prefs = engine::Paths::resolve(data.string()).prefsFile();
  fs::create_directories(prefs.parent_path());
  engine::PreferenceStore(prefs.string()).setInt("LevelIndex", 5);
  const GameRun run = play(data, "auction-shop", args + " --frames 900");
  fs::remove(script);
  ASSERT_EQ(run.code, 0) << run.log;
  const std::string sold = e2e::linesWith(run.log, "sold to bidder");
  ASSERT_NE(sold, "") << run.log;
  EXPECT_TRUE(e2e::contains(sold, "bidder 4 for ")) << sold;
  const int bid = std::stoi(sold.substr(sold.rfind(' ') + 1));
  EXPECT_TRUE(bid >= 200 && bid < 300) << bid;
  EXPECT_TRUE(e2e::contains(run.log, "scene 10 'MainScene' loaded")) << run.log;
  EXPECT_EQ(saved(data, "GoldCoinCount"), bid);  // the accept tapped twice pays once
  EXPECT_EQ(saved(data, "GoldCoinOwed"), 0);
  EXPECT_EQ(saved(data, "IsFinishAuction"), 1);
  EXPECT_EQ(saved(data, "ReportedLevelIndex"), 2);
  EXPECT_EQ(saved(data, "LevelIndex"), 5);  // the same order waits in the shop
  EXPECT_TRUE(e2e::contains(run.log, "level 5 under the hammer\n")) << run.log;
  EXPECT_TRUE(e2e::contains(run.log, "on the podium Phone")) << run.log;
}

TEST(ShopFront, SignInClaimsTodayOnce) {
  const fs::path data = e2e::freshData("casecraft-e2e-sign");
  const fs::path script = writeClicks("sign", {{150, kClaim}, {170, kClaim}});
  const GameRun before = play(data, "sign-in", "--set dev.page=SignCanvas --frames 140");
  ASSERT_EQ(before.code, 0) << before.log;
  const GameRun run = play(data, "sign-in-claimed",
                           "--set dev.page=SignCanvas --frames 450 --script " + script.string());
  fs::remove(script);
  ASSERT_EQ(run.code, 0) << run.log;
  EXPECT_EQ(saved(data, "SignDay"), 1);
  EXPECT_EQ(saved(data, "GoldCoinCount"), 100);
  auto shot = engine::loadImage(run.shot.string());
  ASSERT_TRUE(shot);
  // The first slot is greyed and ticked: no gold left where it was highlighted.
  const engine::Color32 slot = shot->get(70, 215);
  EXPECT_FALSE(slot.r > 240 && slot.g > 180 && slot.b < 120) << int(slot.r) << "," << int(slot.g);
}

TEST(ShopFront, AHammerBreaksAnEggForSavedCoins) {
  const fs::path data = e2e::freshData("casecraft-e2e-egg");
  const fs::path script = writeClicks("egg", {{150, kFirstEgg}});
  const GameRun run = play(
      data, "eggs",
      "--set dev.page=TreasureCanvas --set dev.hammers=3 --frames 240 --script " + script.string());
  fs::remove(script);
  ASSERT_EQ(run.code, 0) << run.log;
  EXPECT_EQ(saved(data, "RewardHammer"), 2);
  const std::string paid = e2e::linesWith(run.log, "(egg)");
  EXPECT_NE(paid, "") << run.log;
}

TEST(ShopFront, TheLuckyBuyUnlocksOneDecorationForItsPrice) {
  const fs::path data = e2e::freshData("casecraft-e2e-decoration");
  const fs::path script = writeClicks("decoration", {{150, kLuckyBuy}, {160, kLuckyBuy}});
  const GameRun run =
      play(data, "decoration",
           "--set dev.page=ChangeCanvas --set dev.balance=3000 --frames 420 --script " +
               script.string());
  fs::remove(script);
  ASSERT_EQ(run.code, 0) << run.log;
  const std::string bought = e2e::linesWith(run.log, "ChangeCanvas: decoration");
  ASSERT_TRUE(e2e::contains(bought, "bought")) << run.log;
  const int64_t left = saved(data, "GoldCoinCount");
  EXPECT_TRUE(left == 2500 || left == 2000 || left == 1500) << left;
}

TEST(ShopFront, SettingsSwitchedOffStayOffInTheNextRun) {
  const fs::path data = e2e::freshData("casecraft-e2e-settings");
  const fs::path script =
      writeClicks("settings", {{150, kSwitches[0]}, {160, kSwitches[1]}, {170, kSwitches[2]}});
  const GameRun off = play(data, "settings-off",
                           "--set dev.page=SetUpCanvas --frames 200 --script " + script.string());
  fs::remove(script);
  ASSERT_EQ(off.code, 0) << off.log;
  for (const char* key : {"vibrate", "sound", "music"}) EXPECT_EQ(saved(data, key), 0) << key;
  const GameRun again = play(data, "settings", "--set dev.page=SetUpCanvas --frames 140");
  ASSERT_EQ(again.code, 0) << again.log;
  auto shot = engine::loadImage(again.shot.string());
  ASSERT_TRUE(shot);
  for (const Point& p : kSwitches) {
    const engine::Color32 c = shot->get(p.x, kHeight - p.y);
    EXPECT_FALSE(c.g > 150 && c.r < 120) << "switch at " << p.y << " still shows on";
  }
}

}  // namespace
