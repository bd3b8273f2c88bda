#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/image/ImageCodec.h"
#include "tests/e2e/GameProcess.h"
#include "tests/e2e/MouseScript.h"
#include "tests/e2e/PaintScript.h"

namespace {

namespace fs = std::filesystem;

using namespace e2e::paint;

constexpr int kCollectSecond = 3600;  // the VIP's settlement
constexpr int kFrames = 3800;
constexpr int kShopCards = 1005;  // back in the shop, before the cards are closed

fs::path shotPath(const std::string& name) {
  const char* dir = std::getenv("CASECRAFT_DEMO_DIR");
  fs::path shot = fs::path(dir ? dir : CASECRAFT_BINARY_DIR) / name;
  fs::remove(shot);
  return shot;
}

constexpr glm::vec2 kCardClose{410, 561};  // an interstitial card's close button
constexpr glm::vec2 kVipAccept{170, 280};  // the VIP offer's accept, a rewarded video
constexpr glm::vec2 kSprayTile{150, 650};  // the spray workshop on the selection page

// Closes the interstitial card a step change may have brought up.
void closeCard(e2e::MouseScript& s) {
  s.wait(10);
  s.click(kCardClose);
  s.wait(10);
}

// The first order of a new game, collected at its settlement; in the shop the two interstitials
// of its end are closed, and the VIP's order is accepted with a video and made in the spray
// workshop, its cards closed after each step.
fs::path twoOrdersScript() {
  e2e::MouseScript s(300);
  firstOrder(s);
  s.waitUntil(920);
  s.click(kCollect);
  s.waitUntil(kShopCards);
  closeCard(s);
  closeCard(s);
  s.waitUntil(1350);
  s.click(kVipAccept);
  s.waitUntil(1600);  // after the video card and its result
  s.click(kSprayTile);
  s.waitUntil(1750);
  s.click(kConfirm);  // the model
  closeCard(s);
  glueCase(s);
  s.wait(20);
  s.click(kConfirm);
  closeCard(s);
  sprayRed(s);
  closeCard(s);
  dryCase(s);
  s.wait(10);
  s.click(kConfirm);
  closeCard(s);
  s.wait(30);
  stickFirst(s);
  closeCard(s);
  s.waitUntil(kCollectSecond);
  s.click(kCollect);
  const fs::path script = e2e::tempPath("casecraft-ad-placements.txt");
  s.save(script);
  return script;
}

// A run of `frames` frames of the two orders with the test agent's cards on.
e2e::RunResult run(const fs::path& data, int frames, const std::string& args) {
  return testsupport::runCommand(fmt::format(
      "{} --data-dir {} --size {}x{} --seed 5 --set ads.enabled=1 --frames {} --script {} {} 2>&1",
      e2e::binary("app/casecraft"), data.string(), kWidth, kHeight, frames,
      twoOrdersScript().string(), args));
}

bool near(engine::Color32 c, int r, int g, int b) {
  return std::abs(c.r - r) < 12 && std::abs(c.g - g) < 12 && std::abs(c.b - b) < 12;
}

// What each order's end asks for: the level end's interstitial, the settlement page's banner,
// the interstitial of its collect, then the shop's banner.
const std::vector<std::string> kOrderEnd = {
    "Level finished: mode 1",   "展示插屏广告 #location=6",    "展示Banner广告 #location=1",
    "展示插屏广告 #location=1", "scene 10 'MainScene' loaded", "展示Banner广告 #location=3",
};

std::vector<std::string> placements() {
  std::vector<std::string> lines = {"scene 1 'paint' loaded"};
  lines.insert(lines.end(), kOrderEnd.begin(), kOrderEnd.end());
  // The VIP's offer is taken with a video; the selection page shows its banner.
  for (const char* line :
       {"shop: customer 0 leaves", "shop: customer 1 at the counter",
        "rewardVideoAdCallBack #code=1", "展示Banner广告 #location=1", "scene 1 'paint' loaded"})
    lines.push_back(line);
  lines.insert(lines.end(), kOrderEnd.begin(), kOrderEnd.end());
  lines.push_back("shop: customer 1 leaves");
  return lines;
}

// The log between each craft scene's start and its level end.
std::vector<std::string> craftScenes(const std::string& out) {
  std::vector<std::string> scenes;
  for (size_t at = out.find("scene 1 'paint' loaded"); at != std::string::npos;
       at = out.find("scene 1 'paint' loaded", at + 1)) {
    const size_t end = out.find("Level finished", at);
    scenes.push_back(out.substr(at, end == std::string::npos ? end : end - at));
  }
  return scenes;
}

TEST(AdPlacements, TwoOrdersAskForTheirAdsInPlaceAndNoBannerWhileTheCaseIsMade) {
  const fs::path data = e2e::freshData("casecraft-e2e-ads-headless");
  const auto out = run(data, kFrames, "--headless");
  ASSERT_EQ(out.code, 0) << out.out;
  e2e::expectInOrder(out.out, placements());
  const auto scenes = craftScenes(out.out);
  ASSERT_EQ(scenes.size(), 2u);
  for (const std::string& scene : scenes)
    EXPECT_FALSE(e2e::contains(scene, "展示Banner广告")) << scene;
  // The first order of a game runs straight through; later ones have a card between steps.
  EXPECT_FALSE(e2e::contains(scenes[0], "展示插屏广告"));
  EXPECT_TRUE(e2e::contains(scenes[1], "展示插屏广告 #location=1"));
  fs::remove_all(data);
}

// The process ends while the VIP's video plays: its timer is cleared on the way out.
TEST(AdPlacements, ARunEndedWhileAVideoPlaysExitsCleanly) {
  const fs::path data = e2e::freshData("casecraft-e2e-ads-video-exit");
  const auto out = run(data, 1400, "--headless");
  EXPECT_EQ(out.code, 0) << out.out;
  EXPECT_TRUE(e2e::contains(out.out, "展示激励视频广告")) << out.out;
  EXPECT_FALSE(e2e::contains(out.out, "rewardVideoAdCallBack")) << "the video was still playing";
  fs::remove_all(data);
}

TEST(AdPlacements, WindowShowsTheVideoResultAndTheInterstitialCardsOverTheShop) {
  struct Case {
    const char* what;
    int frames;
    const char* shot;
    glm::ivec2 at;  // a point of what shows, from the top left
    glm::ivec3 colour;
  } cases[] = {
      {"the watched video's notice", 1500, "ad-placements-video.png", {270, 420}, {89, 179, 115}},
      {"the interstitial card in the shop",
       kFrames,
       "ad-placements-shop.png",
       {270, 480},
       {51, 56, 77}},
  };
  for (const Case& c : cases) {
    const fs::path data = e2e::freshData("casecraft-e2e-ads-window");
    const fs::path shot = shotPath(c.shot);
    const auto out = run(data, c.frames, "--screenshot " + shot.string());
    ASSERT_EQ(out.code, 0) << out.out;
    const auto picture = engine::loadImage(shot.string());
    ASSERT_TRUE(picture) << c.what << "\n" << out.out;
    EXPECT_TRUE(near(picture->get(c.at.x, c.at.y), c.colour.x, c.colour.y, c.colour.z)) << c.what;
    fs::remove_all(data);
  }
}

}  // namespace
