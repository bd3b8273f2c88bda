#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/image/ImageCodec.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PreferenceStore.h"
#include "tests/e2e/GameProcess.h"

namespace {

namespace fs = std::filesystem;

// The sanitizer build is several times slower: it plays fewer orders of the same game.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kOrders = 6, kRepeatOrders = 3;
#else
constexpr int kOrders = 20, kRepeatOrders = 5;
#endif
constexpr int kQueueLength = 16;  // customers the queue goes round

struct OrderLine {
  int order = 0, level = 0, mode = 0, stars = 0, coins = 0;
};

// What a bot run printed: its order lines, its spending line and its summary.
struct BotRun {
  int code = -1;
  std::string out;
  std::vector<OrderLine> orders;
  int spent = -1, otherIncome = -1, skipped = -1, auctions = -1;
  int total = -1, paid = -1, photos = -1;
};

BotRun autoplay(const fs::path& data, int orders, int seed, const std::string& extra = "") {
  const auto run = testsupport::runCommand(
      fmt::format("{} --headless --size 540x960 --data-dir {} --autoplay {} --seed {} {} 2>&1",
                  e2e::binary("app/casecraft"), data.string(), orders, seed, extra));
  BotRun bot;
  bot.code = run.code;
  bot.out = run.out;
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) {
    OrderLine o;
    double seconds = 0;
    if (std::sscanf(line.c_str(), "autoplay: order %d level %d mode %d stars %d coins %d", &o.order,
                    &o.level, &o.mode, &o.stars, &o.coins) == 5)
      bot.orders.push_back(o);
    std::sscanf(line.c_str(),
                "autoplay: spent %d coins, %d coins of other income, %d offers skipped, %d "
                "auctions",
                &bot.spent, &bot.otherIncome, &bot.skipped, &bot.auctions);
    std::sscanf(line.c_str(), "autoplay: %d orders, %d coins paid, %d photos, %lf s", &bot.total,
                &bot.paid, &bot.photos, &seconds);
  }
  return bot;
}

// The album's pictures, each of which must read back whole.
int wholePhotos(const fs::path& data) {
  int count = 0;
  for (const auto& entry : fs::directory_iterator(data / "photos")) {
    EXPECT_EQ(entry.path().extension(), ".png") << entry.path();
    EXPECT_TRUE(engine::loadImage(entry.path().string())) << "unreadable " << entry.path();
    ++count;
  }
  return count;
}

TEST(Autoplay, OrdersFromAFreshStartAddUpInTheAlbumTheCoinsAndTheSavedKeys) {
  const fs::path data = e2e::freshData("casecraft-e2e-autoplay");
  const BotRun bot = autoplay(data, kOrders, 2);
  ASSERT_EQ(bot.code, 0) << bot.out;
  ASSERT_EQ(static_cast<int>(bot.orders.size()), kOrders) << bot.out;
  for (size_t i = 0; i < bot.orders.size(); ++i) {
    const OrderLine& o = bot.orders[i];
    SCOPED_TRACE(fmt::format("order {}", o.order));
    EXPECT_EQ(o.order, static_cast<int>(i) + 1);
    if (i > 0) {
      EXPECT_GT(o.level, bot.orders[i - 1].level);
    }
    EXPECT_GE(o.mode, 1);
    EXPECT_LE(o.mode, 8);
    EXPECT_GE(o.stars, 0);
    EXPECT_LE(o.stars, 3);
    EXPECT_GE(o.coins, 100) << "every settlement pays at least the no-star coins";
  }
  const int paid = std::accumulate(bot.orders.begin(), bot.orders.end(), 0,
                                   [](int sum, const OrderLine& o) { return sum + o.coins; });
  EXPECT_EQ(bot.total, kOrders);
  EXPECT_EQ(bot.paid, paid);
  ASSERT_GE(bot.spent, 0) << bot.out;
  // An auctioned piece is photographed again when the same order is played after the auction.
  EXPECT_EQ(bot.photos, kOrders + bot.auctions);
  EXPECT_EQ(wholePhotos(data), bot.photos);
  // Cleaning orders go to any of five craft scenes; each of them wipes the case first.
  EXPECT_TRUE(e2e::contains(bot.out,
                            "scene 6 'paint_yeti' loaded\n[info] paint_yeti: level started\n"
                            "[info] cleaning: level started (cleaning order)"))
      << bot.out;
  EXPECT_FALSE(e2e::contains(bot.out, "no cleaning step in this scene")) << bot.out;

  const engine::PreferenceStore saved(engine::Paths::resolve(data.string()).prefsFile().string());
  EXPECT_EQ(saved.getInt("GoldCoinCount", -1), paid + bot.otherIncome - bot.spent);
  EXPECT_EQ(saved.getInt("GoldCoinOwed", -1), 0);
  EXPECT_EQ(saved.getInt("photoIndex", -1), 1 + bot.photos);
  // Every customer served or sent away moves the level and the queue on once; the level
  // reported counts the auctions too.
  const int customers = kOrders + bot.skipped;
  EXPECT_EQ(saved.getInt("LevelIndex", -1), 1 + customers);
  EXPECT_EQ(saved.getInt("QueueFirst", -1), customers % kQueueLength);
  EXPECT_EQ(saved.getInt("ReportedLevelIndex", -1), 1 + kOrders + bot.auctions);
  EXPECT_EQ(saved.getInt("GameFirst", -1), 1);
  fs::remove_all(data);
}

TEST(Autoplay, TheSameSeedPlaysTheSameGame) {
  const fs::path data = e2e::freshData("casecraft-e2e-autoplay-seed");
  std::vector<std::string> orders, states;
  for (int run = 0; run < 2; ++run) {
    fs::remove_all(data);
    const BotRun bot = autoplay(data, kRepeatOrders, 7);
    ASSERT_EQ(bot.code, 0) << bot.out;
    orders.push_back(e2e::linesWith(bot.out, "autoplay: order "));
    states.push_back(e2e::stateOf(bot.out));
  }
  EXPECT_FALSE(states[0].empty());
  EXPECT_EQ(states[0], states[1]);
  EXPECT_EQ(orders[0], orders[1]);
  fs::remove_all(data);
}

TEST(Autoplay, BothCleaningScenesArePlayedThroughToTheShop) {
  // Nothing in the shop sends an order to them: the developer's start does.
  const struct {
    const char* scene;
    int mode;
  } scenes[] = {{"qingxi1", 7}, {"qingxi2", 8}};
  for (const auto& c : scenes) {
    SCOPED_TRACE(c.scene);
    const fs::path data = e2e::freshData(fmt::format("casecraft-e2e-autoplay-{}", c.scene));
    const BotRun bot =
        autoplay(data, 1, 3, fmt::format("--dev --set dev.scene={} --set ads.enabled=0", c.scene));
    ASSERT_EQ(bot.code, 0) << bot.out;
    ASSERT_EQ(bot.orders.size(), 1u) << bot.out;
    EXPECT_EQ(bot.orders[0].mode, c.mode);
    EXPECT_TRUE(e2e::contains(bot.out, "scene 10 'MainScene' loaded")) << bot.out;
    fs::remove_all(data);
  }
}

TEST(Autoplay, AFlatCaseTakesTheSprayLikeAPhoneCase) {
  // The flat case works lower than a phone case, and the glue step hides its model behind the
  // plane: the spray must reach the plane all the same.
  const fs::path data = e2e::freshData("casecraft-e2e-autoplay-flat");
  const BotRun bot = autoplay(data, 1, 3, "--dev --set dev.paint.kind=1");
  ASSERT_EQ(bot.code, 0) << bot.out;
  EXPECT_TRUE(e2e::contains(bot.out, "Level finished: mode 1 kind 1")) << bot.out;
  EXPECT_FALSE(e2e::contains(bot.out, "paint: 0 spray strokes")) << bot.out;
  fs::remove_all(data);
}

TEST(Autoplay, ABotWithNothingToPlayReportsWhereItIsStuckAndFails) {
  // The developer's tools scene has no driver: no order can be finished there.
  const fs::path data = e2e::freshData("casecraft-e2e-autoplay-stuck");
  const BotRun bot = autoplay(data, 1, 1, "--dev --set dev.scene=tools");
  EXPECT_NE(bot.code, 0) << bot.out;
  EXPECT_TRUE(e2e::contains(bot.out, "autoplay: stuck in scene ")) << bot.out;
  EXPECT_EQ(bot.total, 0) << bot.out;
  fs::remove_all(data);
}

}  // namespace
