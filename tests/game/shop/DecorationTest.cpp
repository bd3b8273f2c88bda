/*
 * Tests the page where decorations are bought and equipped, and the page with the vibration, sound
 * and music switches. The first fixture builds a small catalog from a test pack, reads it,
 * registers a tile template and then opens the page, whose first frame creates the tiles. A
 * purchase touches the tile, the coins, the catalog's locked map and the saved lists, so the tests
 * compare these stores with each other. The second fixture checks that the switches are written
 * when pressed and read back by a page opened after a restart.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/scene/World.h"
#include "game/content/FashionReadInfo.h"
#include "game/content/VibrationControl.h"
#include "game/core/SaveListClass.h"
#include "game/shop/ChangeCanvas.h"
#include "game/shop/SetUpCanvas.h"
#include "tests/game/content/CatalogTestSupport.h"
#include "tests/game/shop/ShopFixture.h"

namespace game {
namespace {

// Catalog ids run on across the kinds: table cloths are 0 to 6, dryers 7 to 10 and pens 11 to 13.
// The equipped ids kept in the game count from zero within their own kind.
class DecorationTest : public testing::ShopWorld {
 protected:
  static constexpr const char* kTile = "test/Outfit";

  void SetUp() override {
    // The base goes first because it provides the world in which the tile template is registered;
    // the pack must be filled and opened before the catalog is read.
    ShopWorld::SetUp();
    pack_ = std::make_unique<testing::CatalogTestPack>();
    pack_->add("Texture/Fashion/TableCloth", "TableCloth", 7);
    // These seven back pictures take no ids of their own, which is why the dryers start at 7 and
    // not at 14.
    pack_->add("Texture/Fashion/TableClothBack", "TableClothBack", 7);
    pack_->add("Texture/Fashion/Dryer", "Dryer", 4);
    pack_->add("Texture/Fashion/Glue", "Glue", 3);
    pack_->open();
    readCatalog();
  }
  void readCatalog() {
    FashionReadInfo::Instance()->ReadAll();
    // Lock and selection marks are plain objects outside the tile, enough for tests that ask only
    // whether they are active.
    world->templates().add(kTile, [](engine::World& w) {
      engine::GameObject* o = w.CreateGameObject("Outfit");
      auto* tile = o->AddComponent<Outfit>();
      tile->lockImage = w.CreateGameObject("Lock");
      tile->selectImage = w.CreateGameObject("Select");
      return o;
    });
  }

  ChangeCanvas* openPage() {
    engine::GameObject* root = world->CreateGameObject("ChangeCanvas");
    auto* page = root->AddComponent<ChangeCanvas>();
    // The template name and the texts must be in place before the frame below, in which the page
    // fills its tile dictionary and shows the first price.
    page->changePrefab = kTile;
    page->priceText = world->CreateGameObject("Price")->AddComponent<engine::Text>();
    for (ChangeCanvas::Tab* tab : {&page->tableTab, &page->dryerTab, &page->penTab})
      tab->cover = world->CreateGameObject("Cover");
    frames(1);
    return page;
  }
  // The id has to belong to the open tab, because the lookup result is used without a check.
  Outfit& tile(ChangeCanvas& page, int32_t id) { return *page.outfitDictionary.find(id)->get(); }
  void coins(int32_t n) {
    // Sets the running value and the saved one together, so a later comparison of the two starts
    // from the same number.
    game->GoldCoinCount = n;
    QXLocalStorage::setIntItem("GoldCoinCount", n);
  }
  // Runs a random purchase to its end.
  void spin(ChangeCanvas& page) {
    page.RandomOnclick();
    // With six locked cloths the hop rule gives seven hops, the last at 1.8 s, so four seconds see
    // the purchase through.
    seconds(4.0f);
    EXPECT_FALSE(page.spinning());
  }

 private:
  std::unique_ptr<testing::CatalogTestPack> pack_;
};

TEST(ChangeSpin, HopsOverTheLockedTiles) {
  // t = 0, 0.3, ... while t <= n / 3: five tiles hop six times (t up to 1.5), nine hop eleven.
  const std::pair<int, int> cases[] = {{1, 2}, {3, 4}, {5, 6}, {6, 7}, {9, 11}, {10, 12}};
  // Nine tiles is the boundary case: the limit is 3 s and the step at 3.0 s still counts, giving
  // eleven hops. For six tiles the limit is 2 s, the last step falls at 1.8 s, and seven hops
  // result.
  for (auto [tiles, hops] : cases) EXPECT_EQ(ChangeCanvas::SpinHops(tiles), hops) << tiles;
}

TEST_F(DecorationTest, FirstOpeningShowsTheFirstOfTheKindEquippedAndTheRestLocked) {
  ChangeCanvas* page = openPage();
  ASSERT_EQ(page->outfitDictionary.size(), 7u);
  // With nothing saved, the first cloth already counts as owned, so the locked list starts at id
  // 1.
  EXPECT_EQ(page->lockList, (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
  EXPECT_FALSE(tile(*page, 0).lockImage->activeSelf());
  EXPECT_TRUE(tile(*page, 0).selectImage->activeSelf());
  EXPECT_TRUE(tile(*page, 3).lockImage->activeSelf());
  EXPECT_FALSE(tile(*page, 3).selectImage->activeSelf());
  EXPECT_EQ(page->priceText->text, "500");
}

TEST_F(DecorationTest, TabsShowTheEquippedPriceByPositionWithinTheKind) {
  game->DryerId = 3;  // position 3 of the dryers: catalog id 7 + 3, 1000 coins
  ChangeCanvas* page = openPage();
  page->DyerOnclick();
  EXPECT_EQ(page->curChangeEnum, ChangeEnum::dryer);
  EXPECT_EQ(page->outfitDictionary.size(), 4u);
  EXPECT_EQ(page->curSelectId, 10);
  EXPECT_EQ(page->priceText->text, "1000");
  EXPECT_TRUE(tile(*page, 10).selectImage->activeSelf());
  // A marker value that a repeated run of the tab would overwrite; it survives, so clicking the
  // open tab returns early.
  page->curSelectId = -1;
  page->DyerOnclick();  // the open tab: nothing more
  EXPECT_EQ(page->curSelectId, -1);
  // There are three pens, so position 9 is out of range and the page falls back to position 0,
  // catalog id 7 + 4 = 11.
  game->PenId = 9;  // beyond the pens: the first pen's price
  page->PenOnclick();
  EXPECT_EQ(page->curSelectId, 11);
}

TEST_F(DecorationTest, TappingSelectsAndShowsThePriceButEquipsOnlyUnlockedTiles) {
  ChangeCanvas* page = openPage();
  tile(*page, 6).CoreOnclick();
  EXPECT_EQ(page->priceText->text, "1500");
  EXPECT_TRUE(tile(*page, 6).selectImage->activeSelf());
  EXPECT_FALSE(tile(*page, 0).selectImage->activeSelf());
  // A locked tile can be looked at and priced, but the equipped cloth stays as it was.
  EXPECT_EQ(game->TableClothId, 0);
  tile(*page, 0).CoreOnclick();
  EXPECT_EQ(game->TableClothId, 0);
  // The default of -1 shows that tapping an owned tile really saved its position, although the
  // equipped cloth did not change.
  EXPECT_EQ(QXLocalStorage::getIntItem("TableClothId", -1), 0);
}

TEST_F(DecorationTest, TooFewCoinsChangeNothing) {
  // Below the purchase threshold; above it but short of every locked tile's price.
  coins(999);
  ChangeCanvas* page = openPage();
  spin(*page);
  EXPECT_EQ(page->lockList.size(), 6u);
  EXPECT_EQ(game->GoldCoinCount, 999);
  EXPECT_EQ(SaveListClass::GetList(SaveKeys::UnLockTableClothList), std::vector<int32_t>{0});
  EXPECT_EQ(FashionReadInfo::Instance()->TableClothLockDictionary.size(), 6u);
  // 1200 coins buy a 500 or a 1000 cloth, never the 1500 one below its price.
  for (int round = 0; round < 3; ++round) {
    // Topping up before each round makes the rounds alike: the cheapest purchase leaves 1200 - 500
    // = 700 coins and a 1000 cloth leaves 200, hence the range checked below.
    coins(1200);
    const size_t locked = page->lockList.size();
    spin(*page);
    if (page->lockList.size() == locked) break;  // nothing affordable is left
    EXPECT_GE(game->GoldCoinCount, 0);
    EXPECT_LE(game->GoldCoinCount, 700);
  }
  // The draw is random, so the test relies on what holds for any outcome: the cloth at 1500 is out
  // of reach in each round.
  EXPECT_TRUE(FashionReadInfo::Instance()->TableClothLockDictionary.contains(6));
  EXPECT_TRUE(tile(*page, 6).lockImage->activeSelf());
}

TEST_F(DecorationTest, APurchaseUnlocksSavesChargesEquipsAndLeavesTheLockedMap) {
  coins(5000);
  ChangeCanvas* page = openPage();
  spin(*page);
  ASSERT_EQ(page->lockList.size(), 5u);
  // Which cloth is won depends on the draw, so the id and the price are taken from the page and
  // the expectations worked out from them.
  const int32_t bought = page->curSelectId;
  const Outfit& t = tile(*page, bought);
  EXPECT_FALSE(t.IsLock);
  EXPECT_FALSE(t.lockImage->activeSelf());
  EXPECT_EQ(game->GoldCoinCount, 5000 - t.Price);
  EXPECT_EQ(savedCoins(), 5000 - t.Price);
  const FashionReadInfo* catalog = FashionReadInfo::Instance();
  EXPECT_FALSE(catalog->TableClothLockDictionary.contains(bought));
  EXPECT_EQ((*catalog->TableClothDictionary.find(bought))->IsUnseal, 1);
  // The new id is appended behind the starting cloth, so the saved list keeps the order of
  // purchase.
  EXPECT_EQ(SaveListClass::GetList(SaveKeys::UnLockTableClothList),
            (std::vector<int32_t>{0, bought}));
  EXPECT_EQ(game->TableClothId, bought);  // table cloths: the id is the position
  EXPECT_EQ(QXLocalStorage::getIntItem("TableClothId", -1), bought);
}

TEST_F(DecorationTest, TheSpinHoldsTheTabsAndTheCloseButtonAndBuysOnce) {
  coins(5000);
  ChangeCanvas* page = openPage();
  page->RandomOnclick();
  // At 0.6 s the spin is still hopping, so the next two clicks arrive in the middle of it and must
  // be dropped, not queued.
  seconds(0.6f);
  page->RandomOnclick();
  page->DyerOnclick();
  EXPECT_EQ(page->curChangeEnum, ChangeEnum::table);
  seconds(4.0f);
  // A second purchase would leave four locked cloths and three saved ids.
  EXPECT_EQ(page->lockList.size(), 5u);
  EXPECT_EQ(SaveListClass::GetList(SaveKeys::UnLockTableClothList).size(), 2u);
}

TEST_F(DecorationTest, FreeCoinsOnlyWithLockedTilesAndAWatchedVideo) {
  ChangeCanvas* page = openPage();
  videos(false);
  page->GratisOnclick();
  EXPECT_EQ(game->GoldCoinCount, 0);
  videos(true);
  page->GratisOnclick();
  EXPECT_EQ(game->GoldCoinCount, 999);
  EXPECT_EQ(savedCoins(), 999);
  // Emptying the list stands for a finished collection; both buttons must then do nothing.
  page->lockList.clear();  // every tile unlocked
  page->GratisOnclick();
  page->RandomOnclick();
  EXPECT_EQ(game->GoldCoinCount, 999);
  // The failed video and the watched one each count as a request; with no locked tile left, the
  // third click does not ask for a video.
  EXPECT_EQ(videoRequests, 2);
}

// Needs no catalog, only a page with three marks that are visible while their setting is on.
class SettingsTest : public testing::ShopWorld {
 protected:
  SetUpCanvas* openPage() {
    auto* page = world->CreateGameObject("SetUpCanvas")->AddComponent<SetUpCanvas>();
    page->vibrateImage = world->CreateGameObject("VibrateOn");
    page->soundImage = world->CreateGameObject("SoundOn");
    page->musicImage = world->CreateGameObject("MusicOn");
    frames(1);
    return page;
  }
};

TEST_F(SettingsTest, SwitchesAreSavedAtOnceAndSurviveARestart) {
  SetUpCanvas* page = openPage();
  EXPECT_TRUE(page->vibrateImage->activeSelf() && page->soundImage->activeSelf() &&
              page->musicImage->activeSelf());
  // Despite their names these handlers toggle: the first call turns a setting off, and a second
  // one, after the restart below, turns it on again.
  page->OffVibration();
  page->OffSound();
  page->OffMusic();
  for (const char* key : {"vibrate", "sound", "music"})
    EXPECT_EQ(QXLocalStorage::getIntItem(key, -1), 0) << key;

  restart();
  // The page from before the restart is not used again; a new one has to take its marks from the
  // saved values.
  page = openPage();
  EXPECT_FALSE(page->vibrateImage->activeSelf());
  EXPECT_FALSE(page->soundImage->activeSelf());
  EXPECT_FALSE(page->musicImage->activeSelf());
  // This flag is inverted: a saved 0 for vibration means stopped.
  EXPECT_TRUE(VibrationControl::Instance()->isStopVibrate);
  page->OffSound();
  page->OffMusic();
  EXPECT_EQ(QXLocalStorage::getIntItem("sound", -1), 1);
  EXPECT_EQ(QXLocalStorage::getIntItem("music", -1), 1);
  EXPECT_EQ(QXLocalStorage::getIntItem("vibrate", -1), 0);
  EXPECT_TRUE(page->soundImage->activeSelf());
}

}  // namespace
}  // namespace game
