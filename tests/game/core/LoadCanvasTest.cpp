#include <gtest/gtest.h>

#include <string>
#include <vector>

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
  game->IsGameFirst = true;
  game->GameFirst = 1;
  openPage();
  frames(1);
  EXPECT_FALSE(canvas);  // finished on its first frame: the page went with its scene
  EXPECT_EQ(scene(), 10);
  EXPECT_EQ(game->LevelIndex, 1);  // InitGame did not run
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

}  // namespace
}  // namespace game
