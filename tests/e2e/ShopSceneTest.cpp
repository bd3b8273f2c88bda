#include <gtest/gtest.h>

#include <cstdlib>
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

namespace {

namespace fs = std::filesystem;

// Screen points from the bottom left, as scripts give them.
constexpr const char* kConfirm = "410 178";    // a craft panel's confirm button
constexpr const char* kFirstPick = "32 220";   // the first pick of a craft panel
constexpr const char* kPlay = "270 200";       // the home page's play button
constexpr const char* kVipAccept = "170 280";  // the VIP offer's accept
constexpr const char* kSprayTile = "150 650";  // the spray workshop on the selection page
// The reaction bubbles of a customer leaving with the case.
constexpr const char* kBubbles[] = {"165 650", "270 690", "375 650"};

struct Tap {
  int frame;
  const char* at;
};

// Three orders of a new game, frame by frame on the fixed headless clock: the first order in the
// spray workshop at once with the three bubbles of its thanks tapped, then the VIP at the counter
// accepted, and the next customer's handle order started from the play button, each played through
// the spray workshop's panels.
const std::vector<Tap> kThreeOrders = {
    {300, kFirstPick},  {320, kConfirm},    {340, kConfirm},     // first order
    {680, kBubbles[0]}, {700, kBubbles[1]}, {720, kBubbles[2]},  // its thanks
    {1300, kVipAccept}, {1400, kSprayTile},                      // the VIP
    {1700, kConfirm},   {1800, kConfirm},   {1900, kFirstPick},
    {1920, kConfirm},   {2000, kConfirm},   {2100, kConfirm},
    {2200, kConfirm},   {2650, kPlay},      {2750, kSprayTile},  // a handle
    {3050, kConfirm},   {3150, kConfirm},   {3250, kFirstPick},
    {3270, kConfirm},   {3350, kConfirm},   {3450, kConfirm},
    {3550, kFirstPick}, {3570, kConfirm},   {3650, kConfirm}};

fs::path script(const std::string& name, const std::vector<Tap>& taps,
                const std::string& extra = "") {
  const fs::path file =
      fs::temp_directory_path() / fmt::format("casecraft-shop-{}-{}.txt", name, getpid());
  std::ofstream out(file);
  for (const Tap& t : taps) out << fmt::format("{} down {}\n{} up\n", t.frame, t.at, t.frame + 2);
  out << extra;
  return file;
}

e2e::RunResult run(const fs::path& data, const std::string& args) {
  return testsupport::runCommand(
      fmt::format("{} --data-dir {} {} 2>&1", e2e::binary("app/casecraft"), data.string(), args));
}

void expectInOrder(const std::string& out, const std::vector<std::string>& lines) {
  size_t at = 0;
  for (const std::string& line : lines) {
    at = out.find(line, at);
    ASSERT_NE(at, std::string::npos) << "missing, or out of order: " << line << "\n" << out;
  }
}

TEST(ShopScene, ThreeOrdersFromFirstLaunchAreServedAndARestartResumesAtTheNextCustomer) {
  const fs::path data = e2e::freshData("casecraft-shop-" + std::to_string(getpid()));
  const std::string common = "--headless --size 540x960 --seed 5 --set ads.enabled=0";
  const auto first = run(data, fmt::format("{} --frames 4300 --script {}", common,
                                           script("three", kThreeOrders).string()));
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
  // The thanks of the first customer, three bubbles of ten coins, are kept across the restart.
  engine::PreferenceStore store(engine::Paths::resolve(data.string()).prefsFile().string());
  EXPECT_EQ(store.getInt("GoldCoinCount", -1), 30);
  EXPECT_EQ(store.getInt("QueueFirst", -1), 3);
  EXPECT_EQ(store.getInt("LevelIndex", -1), 4);
  fs::remove_all(data);
}

TEST(ShopScene, TheKeyThatSendsTheHeadAwayIsForDevelopersOnly) {
  const std::vector<Tap> firstOrder(kThreeOrders.begin(), kThreeOrders.begin() + 3);
  for (const bool dev : {false, true}) {
    SCOPED_TRACE(dev);
    const fs::path data = e2e::freshData("casecraft-shop-h-" + std::to_string(getpid()));
    const auto out = run(
        data, fmt::format("--headless --size 540x960 --seed 5 --set "
                          "ads.enabled=0 --frames 1800 {} --script {}",
                          dev ? "--dev" : "", script("h", firstOrder, "1500 key h\n").string()));
    ASSERT_EQ(out.code, 0) << out.out;
    EXPECT_TRUE(e2e::contains(out.out, "shop: customer 1 at the counter"));
    EXPECT_EQ(e2e::contains(out.out, "shop: customer 1 leaves"), dev);
    fs::remove_all(data);
  }
}

// The shop with its queue walked in, in a window; the picture is kept beside the build for a
// person to look at.
TEST(ShopScene, WindowShowsTheQueueAtTheCounter) {
  const char* dir = std::getenv("CASECRAFT_DEMO_DIR");
  const fs::path shot = fs::path(dir ? dir : CASECRAFT_BINARY_DIR) / "shop-queue.png";
  fs::remove(shot);
  const fs::path data = e2e::freshData("casecraft-shop-w-" + std::to_string(getpid()));
  const auto out = run(data, fmt::format("--size 540x960 --seed 5 --set ads.enabled=0 --dev --set "
                                         "dev.scene=MainScene --frames 420 --screenshot {}",
                                         shot.string()));
  ASSERT_EQ(out.code, 0) << out.out;
  auto image = engine::loadImage(shot.string());
  ASSERT_TRUE(image) << shot;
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
