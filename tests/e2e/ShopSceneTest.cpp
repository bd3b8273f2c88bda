#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <unistd.h>

#include "engine/image/ImageCodec.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PreferenceStore.h"
#include "tests/e2e/GameProcess.h"
#include "tests/e2e/MouseScript.h"
#include "tests/e2e/PaintScript.h"

namespace {

using e2e::expectInOrder;

namespace fs = std::filesystem;

using namespace e2e::paint;

// Screen points from the bottom left, as scripts give them.
constexpr glm::vec2 kPlay{270, 200};       // the home page's play button
constexpr glm::vec2 kVipAccept{170, 280};  // the VIP offer's accept
constexpr glm::vec2 kSprayTile{150, 650};  // the spray workshop on the selection page
// The reaction bubbles of a customer leaving with the case.
constexpr glm::vec2 kBubbles[] = {{165, 650}, {270, 690}, {375, 650}};

// The first order of a new game in the spray workshop at once, collected at the settlement;
// the shop then loads and the first customer leaves with the case.
void firstOrderCollected(e2e::MouseScript& s) {
  firstOrder(s);
  s.waitUntil(920);  // the settlement's coins have landed
  s.click(kCollect);
}

// A case after its glue: sprayed red, partly dried and a sticker on it.
void decorate(e2e::MouseScript& s) {
  sprayRed(s);
  s.wait(30);
  dryCase(s);
  s.wait(10);
  s.click(kConfirm);
  s.wait(30);
  stickFirst(s);
}

// Three orders of a new game, frame by frame on the fixed headless clock: the first order with
// the three bubbles of its thanks tapped, then the VIP at the counter accepted, and the next
// customer's handle order started from the play button, each played through the spray
// workshop's panels and collected at its settlement.
void threeOrders(e2e::MouseScript& s) {
  firstOrderCollected(s);
  s.waitUntil(1060);
  for (const glm::vec2 bubble : kBubbles) {
    s.click(bubble);
    s.wait(12);
  }
  s.waitUntil(1350);
  s.click(kVipAccept);
  s.waitUntil(1450);
  s.click(kSprayTile);
  s.waitUntil(1600);  // the VIP's phone case: model, glue, spray, drying and a sticker
  s.click(kConfirm);
  s.wait(30);
  glueCase(s);
  s.wait(20);
  s.click(kConfirm);
  s.wait(20);
  decorate(s);
  s.waitUntil(3400);
  s.click(kCollect);
  s.waitUntil(3900);  // the next customer has come to the counter
  s.click(kPlay);
  s.waitUntil(4000);
  s.click(kSprayTile);
  s.waitUntil(4160);  // the handle: its glue as it is, spray, drying, a sticker and a pendant
  s.click(kConfirm);
  s.wait(20);
  decorate(s);
  s.click(item(0));
  s.wait(60);
  s.click(kConfirm);
  s.waitUntil(5300);
  s.click(kCollect);
}

fs::path script(const std::string& name, const e2e::MouseScript& s) {
  const fs::path file =
      fs::temp_directory_path() / fmt::format("casecraft-shop-{}-{}.txt", name, getpid());
  s.save(file);
  return file;
}

e2e::RunResult run(const fs::path& data, const std::string& args) {
  return testsupport::runCommand(
      fmt::format("{} --data-dir {} {} 2>&1", e2e::binary("app/casecraft"), data.string(), args));
}

// The coins the log lines "coins: +N <what>, ..." credit for `what`.
int creditedBy(const std::string& out, const std::string& what) {
  std::istringstream lines(e2e::linesWith(out, what));
  int total = 0;
  for (std::string line; std::getline(lines, line);)
    total += std::atoi(line.c_str() + line.find('+') + 1);
  return total;
}

TEST(ShopScene, ThreeOrdersFromFirstLaunchAreServedAndARestartResumesAtTheNextCustomer) {
  const fs::path data = e2e::freshData("casecraft-shop-" + std::to_string(getpid()));
  const std::string common = "--headless --size 540x960 --seed 5 --set ads.enabled=0";
  e2e::MouseScript three(300);
  threeOrders(three);
  const auto first = run(data, fmt::format("{} --frames {} --script {}", common,
                                           three.frame() + 600, script("three", three).string()));
  ASSERT_EQ(first.code, 0) << first.out;
  expectInOrder(
      first.out,
      {"scene 1 'paint' loaded", "Level finished: mode 1 kind 0", "scene 10 'MainScene' loaded",
       "shop: customer 0 leaves", "shop: customer 1 at the counter", "talk F_VIP",
       "scene 1 'paint' loaded", "Level finished: mode 1 kind 0", "scene 10 'MainScene' loaded",
       "shop: customer 1 leaves", "shop: customer 2 at the counter", "scene 1 'paint' loaded",
       "Level finished: mode 1 kind 2", "scene 10 'MainScene' loaded", "shop: customer 2 leaves",
       "shop: customer 3 at the counter"});
  EXPECT_EQ(e2e::linesWith(first.out, " leaves").size(),
            e2e::linesWith(first.out, "customer 0 leaves").size() * 3)
      << "one departure per customer";

  // A new process walks the queue in from the door, headed by the customer the last one left.
  const auto again = run(data, fmt::format("{} --frames 300", common));
  ASSERT_EQ(again.code, 0) << again.out;
  expectInOrder(again.out, {"scene 10 'MainScene' loaded", "shop: customer 3 at the counter"});
  EXPECT_FALSE(e2e::contains(again.out, "scene 1 'paint' loaded"));
  EXPECT_FALSE(e2e::contains(again.out, " leaves"));
  // The thanks of the first customer, three bubbles of ten coins, and the three settlements
  // (160 for the first order's three stars, 360 for the VIP's, 160 for the handle) are kept
  // across the restart.
  EXPECT_EQ(creditedBy(first.out, "(reaction bubble)"), 30);
  engine::PreferenceStore store(engine::Paths::resolve(data.string()).prefsFile().string());
  EXPECT_EQ(store.getInt("GoldCoinCount", -1), 30 + 160 + 360 + 160);
  EXPECT_EQ(store.getInt("QueueFirst", -1), 3);
  EXPECT_EQ(store.getInt("LevelIndex", -1), 4);
  fs::remove_all(data);
}

TEST(ShopScene, TheKeyThatSendsTheHeadAwayIsForDevelopersOnly) {
  for (const bool dev : {false, true}) {
    SCOPED_TRACE(dev);
    const fs::path data = e2e::freshData("casecraft-shop-h-" + std::to_string(getpid()));
    e2e::MouseScript s(300);
    firstOrderCollected(s);
    s.waitUntil(1500);  // the VIP at the counter
    s.key("h");
    const auto out = run(data, fmt::format("--headless --size 540x960 --seed 5 --set "
                                           "ads.enabled=0 --frames 1800 {} --script {}",
                                           dev ? "--dev" : "", script("h", s).string()));
    ASSERT_EQ(out.code, 0) << out.out;
    EXPECT_TRUE(e2e::contains(out.out, "shop: customer 1 at the counter"));
    EXPECT_EQ(e2e::contains(out.out, "shop: customer 1 leaves"), dev);
    fs::remove_all(data);
  }
}

// The shop with its queue walked in, in a window; the picture is kept beside the build for a
// person to look at.
TEST(ShopScene, WindowShowsTheQueueAtTheCounter) {
  const e2e::Shot shot{"shop-queue", 420};
  const fs::path data = e2e::freshData("casecraft-shop-w-" + std::to_string(getpid()));
  const auto out = run(data, fmt::format("--size 540x960 --seed 5 --set ads.enabled=0 --dev --set "
                                         "dev.scene=MainScene {}{}",
                                         e2e::kUnpacedNoInput, e2e::shotFlags({shot})));
  ASSERT_EQ(out.code, 0) << out.out;
  const auto image = engine::loadImage(e2e::shotPath(shot).string());
  ASSERT_TRUE(image) << e2e::shotPath(shot);
  // Skin-coloured faces stand in the upper middle of the picture, where the queue is.
  int skin = 0;
  for (int y = 300; y < 520; y += 2)
    for (int x = 0; x < image->width(); x += 2) {
      const auto c = image->get(x, y);
      skin += c.r > 200 && c.g > 150 && c.g < 225 && c.b > 120 && c.b < 200;
    }
  EXPECT_GT(skin, 200);
  fs::remove_all(data);
}

}  // namespace
