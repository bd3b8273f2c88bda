/*
 * Tests how UI pages are opened, switched, closed and cleared through the UIController singleton,
 * inside a small simulated world. SetUp registers templates for four pages, and a test then opens
 * pages by enum value and checks the tagged object in the world as well as the controller's
 * pageList. Removals are checked after a call to frames(1), which lets the world take a step
 * first. The last tests replace the bundle hooks and load a scene by index.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/core/LoadScene.h"
#include "game/core/PagesEnum.h"
#include "tests/game/core/PagesFixture.h"

namespace game {
namespace {

using testing::PagesWorld;

class PagesTest : public PagesWorld {
 protected:
  void SetUp() override {
    PagesWorld::SetUp();
    // SignCanvas gets no template here, so tests can use it as the page that fails to load.
    for (const char* page : {"HomePageCanvas", "SelectCanvas", "SettlementCanvas"})
      addPage(page, page);
    addPage("Canvas2", "Canvas");  // an overlay whose root carries the name ClearPages spares
    ui = UIController::Instance();
  }
  bool exists(const char* tag) const { return world.FindWithTag(tag) != nullptr; }

  UIController* ui = nullptr;
};

// Value i must convert to a page whose name is names[i], so adding a page in the middle shifts the
// later values and fails here. The values just outside the range, -1 and kPageCount, must convert
// to nothing.
TEST_F(PagesTest, PageNamesFollowTheirValues) {
  const std::vector<std::string> names = {
      "HomePageCanvas", "SetUpCanvas",       "SelectCanvas", "ChangeCanvas",     "PhotoCanvas",
      "NewPhotoCanvas", "PhotoDetailCanvas", "RewardCanvas", "SettlementCanvas", "SignCanvas",
      "TreasureCanvas", "VideoFailCanvas",   "OrderCanvas",  "Canvas1",          "Canvas2"};
  ASSERT_EQ(names.size(), static_cast<size_t>(kPageCount));
  for (int i = 0; i < kPageCount; ++i) EXPECT_EQ(PagesEnumName(*PagesEnumFromInt(i)), names[i]);
  EXPECT_FALSE(PagesEnumFromInt(-1));
  EXPECT_FALSE(PagesEnumFromInt(kPageCount));
}

TEST_F(PagesTest, EjectCreatesTheTaggedPageAndListsIt) {
  engine::GameObject* home = ui->EjectPages(PagesEnum::HomePageCanvas);
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(home->tag(), "HomePageCanvas");
  ASSERT_EQ(ui->pageList.size(), 1u);
  EXPECT_EQ(ui->pageList[0].get(), home);
  EXPECT_EQ(ui->LoadPageTemplate("SelectCanvas"), "prefabs/UI/Page/SelectCanvas");
}

TEST_F(PagesTest, SwitchRemovesTheFirstPageAndOpensTheSecond) {
  ui->EjectPages(PagesEnum::HomePageCanvas);
  engine::GameObject* select = ui->SwitchPages(PagesEnum::HomePageCanvas, PagesEnum::SelectCanvas);
  frames(1);
  EXPECT_FALSE(exists("HomePageCanvas"));
  ASSERT_NE(select, nullptr);
  EXPECT_TRUE(exists("SelectCanvas"));
  // The list still counts two entries although the first page's object is gone: switching adds the
  // new page without dropping the old entry.
  EXPECT_EQ(ui->pageList.size(), 2u);
}

TEST_F(PagesTest, OffRemovesOnlyAnObjectThatCarriesACanvas) {
  ui->EjectPages(PagesEnum::SettlementCanvas);
  // Carries a page's tag but no canvas component, so OffPages must leave it in the world.
  world.CreateGameObject("NotAPage")->setTag("HomePageCanvas");
  ui->OffPages(PagesEnum::SettlementCanvas);
  ui->OffPages(PagesEnum::HomePageCanvas);
  ui->OffPages(PagesEnum::SignCanvas);  // not open: nothing happens
  frames(1);
  EXPECT_FALSE(exists("SettlementCanvas"));
  EXPECT_TRUE(exists("HomePageCanvas"));
}

TEST_F(PagesTest, ClearKeepsTheCanvasNamedCanvasAndInactivePages) {
  ui->EjectPages(PagesEnum::HomePageCanvas);
  ui->EjectPages(PagesEnum::SettlementCanvas)->SetActive(false);
  ui->EjectPages(PagesEnum::Canvas2);
  engine::GameObject* gone = ui->EjectPages(PagesEnum::SelectCanvas);
  // Destroyed behind the controller's back, so ClearPages meets a list entry whose object no
  // longer exists.
  world.Destroy(gone);
  frames(1);
  ui->ClearPages();
  frames(1);
  EXPECT_TRUE(ui->pageList.empty());
  EXPECT_FALSE(exists("HomePageCanvas"));
  // Survives because its root object is named Canvas, although its tag is Canvas2 and the list has
  // been emptied.
  EXPECT_TRUE(exists("Canvas2"));
  // The hidden page is looked for among all objects instead of through the tag lookup in exists().
  const auto all = world.allObjects();
  EXPECT_TRUE(std::ranges::any_of(
      all, [](const engine::GameObject* o) { return o->tag() == "SettlementCanvas"; }));
}

TEST_F(PagesTest, AMissingTemplateLogsAndGivesNothing) {
  EXPECT_EQ(ui->EjectPages(PagesEnum::SignCanvas), nullptr);
  EXPECT_TRUE(log.contains("Failed to load prefab at path: prefabs/UI/Page/SignCanvas"));
  EXPECT_TRUE(ui->pageList.empty());
}

TEST_F(PagesTest, BundleModeAsksForThePageBundleAndLooksPagesUpInItThenInTheBuiltInOnes) {
  std::vector<std::string> requested;
  gameLinks().isABLoad = [] { return true; };
  gameLinks().loadWait = [&](const std::string& bundle, std::function<void()> done) {
    requested.push_back(bundle);
    // Completes the load at once, so the controller's start needs no further frames.
    done();
  };
  pageLinks().pageForName = [](const std::string& name) -> std::optional<std::string> {
    if (name == "SelectCanvas") return "prefabs/UI/Page/SelectCanvas";
    return std::nullopt;
  };
  frames(1);  // the controller starts
  EXPECT_EQ(requested, std::vector<std::string>{"prefabs/UI/Page"});
  EXPECT_NE(ui->EjectPages(PagesEnum::SelectCanvas), nullptr);
  // Not in the bundle (it did not arrive, or lacks the page): the built-in page stands in.
  EXPECT_NE(ui->EjectPages(PagesEnum::HomePageCanvas), nullptr);
  EXPECT_EQ(ui->EjectPages(PagesEnum::SignCanvas), nullptr);
  EXPECT_TRUE(log.contains("Failed to load prefab at path: prefabs/UI/Page/SignCanvas"));
}

TEST_F(PagesTest, LoadSceneByIndexReturnsToTheSameOrder) {
  auto* loader = world.CreateGameObject("Buttons")->AddComponent<LoadScene>();
  loader->LoadSceneByIndex(10);
  frames(1);
  // Build index 10 also marks the game as being in the lobby.
  EXPECT_TRUE(GameController::Instance()->IsGameLobby);
  EXPECT_EQ(world.activeScene().buildIndex, 10);
}

}  // namespace
}  // namespace game
