/*
 * Tests the page where hammers are spent on nine eggs that hold coins or a picture, with a video
 * offering more hammers once they run out. The fixture registers an egg template, replaces the
 * shared picture lookup and opens the page with a chosen number of hammers. Coins and hammers are
 * booked during the click, while opening the egg and closing the page take simulated time, so the
 * tests check the first at once and the second after waiting.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "game/shop/TreasureCanvas.h"
#include "tests/game/shop/ShopFixture.h"

namespace game {
namespace {

class EggPageTest : public testing::ShopWorld {
 protected:
  static constexpr const char* kEgg = "test/Egg";

  void SetUp() override {
    ShopWorld::SetUp();
    world->templates().add(kEgg, [](engine::World& w) {
      engine::GameObject* o = w.CreateGameObject("Egg");
      auto* egg = o->AddComponent<EggUI>();
      egg->button = o->AddComponent<engine::Button>();
      egg->backImage = w.CreateGameObject("Back");
      egg->core = w.CreateGameObject("Core");
      // Starts hidden, so that finding it active later shows that the egg was opened.
      egg->core->SetActive(false);
      return o;
    });
    UIController::Instance();
    // The flag is read at each lookup, so a test may set it after setup. While it is false no
    // picture is found, and each broken egg pays coins.
    items = [this](int32_t) { return itemShown ? std::optional(engine::Sprite{}) : std::nullopt; };
    // The lookup is shared by all pages, so the previous one is kept here and put back at the end.
    previousSearch_ = TreasureCanvas::itemPicture();
    TreasureCanvas::itemPicture() = [this](int32_t c) { return items(c); };
  }
  void TearDown() override {
    // The replacement refers to this fixture and must be gone before the fixture is destroyed.
    TreasureCanvas::itemPicture() = previousSearch_;
    ShopWorld::TearDown();
  }

  TreasureCanvas* openPage(int32_t hammers) {
    // The hammers are set before the page exists, because its first frame decides from them
    // whether to show the video offer.
    game->RewardHammer = hammers;
    root = &world->CreateGameObject("TreasureCanvas")->AddComponent<engine::Canvas>()->gameObject();
    root->setTag("TreasureCanvas");
    auto* page = root->AddComponent<TreasureCanvas>();
    page->eggPrefab = kEgg;
    // Three icons are made whatever the number of hammers, which may be higher.
    for (int i = 0; i < 3; ++i) page->hammerList.emplace_back(world->CreateGameObject("Hammer"));
    page->hammerHide = world->CreateGameObject("HammerRow");
    page->buttonShow = world->CreateGameObject("Buttons");
    page->buttonShow->SetActive(false);
    frames(1);
    return page;
  }
  int hammersShown(TreasureCanvas& page) const {
    int n = 0;
    for (auto& h : page.hammerList) n += h->activeSelf();
    return n;
  }

  // Set by openPage() and not cleared when the page closes, so closing is checked by searching for
  // the tag.
  engine::GameObject* root = nullptr;
  bool itemShown = false;
  std::function<std::optional<engine::Sprite>(int32_t)> items;

 private:
  std::function<std::optional<engine::Sprite>(int32_t)> previousSearch_;
};

TEST_F(EggPageTest, NoHammerBreaksNothing) {
  TreasureCanvas* page = openPage(0);
  ASSERT_EQ(page->eggList.size(), 9u);
  EXPECT_TRUE(page->buttonShow->activeSelf());  // straight to the video offer
  page->EggOnclick(0);
  EXPECT_FALSE(page->eggList[0]->broken);
  EXPECT_EQ(game->GoldCoinCount, 0);
}

TEST_F(EggPageTest, EachHammerBreaksOneEggForSavedCoinsThenTheVideoIsOffered) {
  TreasureCanvas* page = openPage(3);
  EXPECT_EQ(hammersShown(*page), 3);
  int32_t before = 0;
  // The balance is compared before and after each egg. The second click on the same egg comes
  // before the comparison, so a hammer or a prize taken twice would show. Saved hammers go 2, 1,
  // 0, and the prize may equal the minimum but not the maximum.
  for (int egg = 0; egg < 3; ++egg) {
    page->EggOnclick(egg);
    page->EggOnclick(egg);  // a broken egg takes no second hammer
    const int32_t prize = game->GoldCoinCount - before;
    EXPECT_GE(prize, TreasureCanvas::kMinCoins);
    EXPECT_LT(prize, TreasureCanvas::kMaxCoins);
    before = game->GoldCoinCount;
    EXPECT_EQ(QXLocalStorage::getIntItem("RewardHammer", -1), 2 - egg);
    EXPECT_EQ(hammersShown(*page), 2 - egg);
  }
  EXPECT_EQ(savedCoins(), game->GoldCoinCount);
  // The clicks above ran without a time step; this second lets the eggs finish opening.
  seconds(1.0f);
  EXPECT_TRUE(page->eggList[0]->core->activeSelf());
  EXPECT_FALSE(page->eggList[0]->backImage->activeSelf());
  EXPECT_TRUE(page->buttonShow->activeSelf());
  EXPECT_FALSE(page->hammerHide->activeSelf());
  // Egg 3 is whole but no hammer is left, so the balance must stay put.
  page->EggOnclick(3);
  EXPECT_EQ(game->GoldCoinCount, before);
}

TEST_F(EggPageTest, AnItemEggShowsThePictureAndPaysNothing) {
  itemShown = true;
  TreasureCanvas* page = openPage(9);
  for (int egg = 0; egg < 9; ++egg) page->EggOnclick(egg);
  // Three in ten draws are items; the rest pay coins.
  EXPECT_GT(game->GoldCoinCount, 0);
  int items = 0;
  // An egg that holds a picture is marked by an amount of -1 instead of a prize.
  for (auto& egg : page->eggList) items += egg->incomingMoney == -1;
  EXPECT_GT(items, 0);
  EXPECT_LT(items, 9);
}

TEST_F(EggPageTest, TheVideoGivesThreeSavedHammersOnceThenThePageClosesItself) {
  TreasureCanvas* page = openPage(1);
  page->EggOnclick(0);
  videos(false);
  page->ObtainButtonClick();
  // An unwatched video gives nothing and keeps the offer open for another try.
  EXPECT_EQ(game->RewardHammer, 0);
  EXPECT_TRUE(page->buttonShow->activeSelf());
  videos(true);
  page->ObtainButtonClick();
  EXPECT_EQ(QXLocalStorage::getIntItem("RewardHammer", -1), 3);  // saved before any egg
  EXPECT_EQ(hammersShown(*page), 3);
  EXPECT_FALSE(page->buttonShow->activeSelf());
  page->ObtainButtonClick();  // once per page
  // The failed and the watched video make two requests; the click after the reward does not start
  // a third.
  EXPECT_EQ(videoRequests, 2);
  // Egg 0 is already broken and would take no hammer, so the three new ones go to eggs 1 to 3.
  for (int egg = 1; egg <= 3; ++egg) page->EggOnclick(egg);
  // The page is still open 2.5 s after the last hammer and gone by 3.5 s, which leaves time to see
  // the prize.
  seconds(2.5f);
  EXPECT_TRUE(root != nullptr && world->FindWithTag("TreasureCanvas"));
  seconds(1.0f);
  // Closed over the scene it was opened in: no scene loads.
  EXPECT_FALSE(world->FindWithTag("TreasureCanvas"));
  EXPECT_TRUE(loaded.empty());
}

TEST(EggPrize, PictureSizes) {
  struct Case {
    glm::vec2 in, out;
  };
  const Case cases[] = {
      {{100, 500}, {35, 175}},  // tall and narrow
      {{240, 120}, {120, 60}},  // wide
      {{100, 50}, {266, 133}},  // small: to 133 high
      {{120, 133}, {120, 133}},
  };
  for (const Case& c : cases) {
    // Proportions are kept in each case: 100 by 500 shrinks by 0.35 to 35 by 175, 240 by 120 is
    // halved, and 100 by 50 grows by 133 / 50 = 2.66 to 266 by 133. A picture of 120 by 133 stays
    // as it is.
    const glm::vec2 got = EggUI::PrizeSize(c.in);
    EXPECT_NEAR(got.x, c.out.x, 0.01f) << c.in.x;
    EXPECT_NEAR(got.y, c.out.y, 0.01f) << c.in.x;
  }
}

}  // namespace
}  // namespace game
