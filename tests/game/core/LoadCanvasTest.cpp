#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"
#include "game/core/LoadCanvas.h"
#include "game/core/QXLocalStorage.h"
#include "tests/game/core/PagesFixture.h"

namespace game {
namespace {

using testing::PagesWorld;

class LoadCanvasTest : public PagesWorld {
 protected:
  void SetUp() override {
    PagesWorld::SetUp();
    gameLinks().reportLevel = [this](std::string_view status, int level, std::string_view) {
      reports.push_back(std::string(status) + " " + std::to_string(level));
    };
    world.templates().add("prefabs/Preload/readinfoobj",
                          [](engine::World& w) { return w.CreateGameObject("readinfoobj"); });
    QXLocalStorage::setIntItem("LevelIndex", 4);  // proves the saved state was read
  }
  // The loading page with its bar, as scene 0 holds it.
  void openPage() {
    engine::GameObject* page = world.CreateGameObject("LoadCanvas");
    bar = world.CreateGameObject("Bar")->AddComponent<engine::Slider>();
    canvas = page->AddComponent<LoadCanvas>();
    canvas->sliderAni = bar;
  }
  int scene() const { return world.activeScene().buildIndex; }

  // Handles: the page goes with its scene when the bar is full.
  engine::Ref<engine::Slider> bar;
  engine::Ref<LoadCanvas> canvas;
  std::vector<std::string> reports;
};

TEST_F(LoadCanvasTest, FirstLaunchFillsTheBarForTwoSecondsThenStartsTheFirstLevel) {
  openPage();
  frames(1);
  EXPECT_NE(world.Find("readinfoobj"), nullptr);
  const float expected[] = {0.25f, 0.375f, 0.5f, 0.625f, 0.75f, 0.875f};  // after frames 2..7
  for (float value : expected) {
    frames(1);
    EXPECT_FLOAT_EQ(bar->value(), value);
    EXPECT_FALSE(canvas->finished());
  }
  EXPECT_EQ(GameController::Instance()->LevelIndex, 1);  // not restored before the bar is full
  frames(1);
  EXPECT_FALSE(bar);  // full, and gone with the loading scene
  GameController* game = GameController::Instance();
  EXPECT_EQ(scene(), 1);
  EXPECT_EQ(game->LevelIndex, 4);
  EXPECT_EQ(game->CurDayLevelInfos.CurLevelInfos.HaveModelIndex, 0);
  EXPECT_EQ(reports, std::vector<std::string>{"start 1"});
}

TEST_F(LoadCanvasTest, LaterLaunchesOpenTheShopAfterTwoSeconds) {
  QXLocalStorage::setIntItem("GameFirst", 1);
  openPage();
  frames(7);
  EXPECT_EQ(scene(), -1);
  frames(1);
  EXPECT_EQ(scene(), 10);
  EXPECT_EQ(GameController::Instance()->LevelIndex, 4);
  EXPECT_TRUE(reports.empty());  // the shop starts levels, not the loading page
}

TEST_F(LoadCanvasTest, AfterALevelInThisProcessItMovesOnAtOnceWithoutRestoring) {
  GameController* game = GameController::Instance();
  game->InitGame();
  game->LevelIndex = 5;  // played on since the saves were read
  game->IsGameFirst = true;
  game->GameFirst = 1;
  openPage();
  frames(1);
  EXPECT_FALSE(canvas);  // finished on its first frame: the page went with its scene
  EXPECT_EQ(scene(), 10);
  EXPECT_EQ(game->LevelIndex, 5);  // not restored from the saves
}

TEST_F(LoadCanvasTest, AfterADeveloperStartsLevelTheSavesAreReadAtLast) {
  // A developer start goes to its scene before the loading page finishes; its level ends back
  // here with the saves unread, and coins need the saved balance.
  GameController* game = GameController::Instance();
  game->IsGameFirst = true;
  game->GameFirst = 1;
  openPage();
  frames(1);
  EXPECT_TRUE(game->IsInitialised());
  EXPECT_EQ(game->LevelIndex, 4);
}

TEST_F(LoadCanvasTest, BundleModeLoadsThePreloadObjectFromItsBundle) {
  gameLinks().isABLoad = [] { return true; };
  pageLinks().templateForName = [](const std::string& name) -> std::optional<std::string> {
    if (name == "readinfoobj") return "prefabs/Preload/readinfoobj";
    return std::nullopt;
  };
  openPage();
  frames(1);
  EXPECT_NE(world.Find("readinfoobj"), nullptr);
}

// As the real loading scene has it: the loader answers once its first bundles are in, downloads
// run on after the bar is full, and one fails.
TEST_F(LoadCanvasTest, BundleModeWaitsForTheBundlesAndTellsAFailedDownload) {
  world.templates().add("bundled/readinfoobj",
                        [](engine::World& w) { return w.CreateGameObject("bundledPreload"); });
  std::function<void()> ready;
  bool busy = true;
  std::optional<std::string> notice;
  gameLinks().isABLoad = [] { return true; };
  gameLinks().whenBundlesReady = [&](std::function<void()> done) { ready = std::move(done); };
  gameLinks().contentBusy = [&] { return busy; };
  gameLinks().contentNotice = [&] { return notice; };
  pageLinks().templateForName = [](const std::string& name) -> std::optional<std::string> {
    if (name == "readinfoobj") return "bundled/readinfoobj";
    return std::nullopt;
  };
  openPage();
  auto* text = world.CreateGameObject("Notice")->AddComponent<engine::Text>();
  canvas->noticeText = text;
  frames(2);
  EXPECT_EQ(world.Find("bundledPreload"), nullptr) << "not before the first bundles are in";
  ASSERT_TRUE(ready);
  ready();
  EXPECT_NE(world.Find("bundledPreload"), nullptr);
  frames(10);
  EXPECT_FLOAT_EQ(bar->value(), 1.0f);
  EXPECT_FALSE(canvas->finished()) << "a full bar waits for the downloads";
  notice = "could not be downloaded:\nbuilt-in";
  frames(1);
  EXPECT_EQ(text->text, *notice);
  EXPECT_TRUE(log.contains("loading page: could not be downloaded: built-in"));
  busy = false;
  frames(1);
  EXPECT_EQ(scene(), 1);
}

}  // namespace
}  // namespace game
