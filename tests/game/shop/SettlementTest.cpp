/*
 * These tests drive the end of a level: star and coin sums, the settlement page with its ticker
 * and treasure bar, frozen copies of a painted piece, and the hand-over that opens the page or the
 * auction. Page tests build a page on the fixture's canvas, start it with SettlementCanvasStart,
 * advance time in fixed 0.01 s frames, leave by a button or by destroying the page, then compare
 * the balance with the store. The page, bar and ticker share the GameController state, which
 * outlives a page, so cases call restart() and measure differences. The hand-over tests go through
 * GameOver instead and look up the page it created by tag.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Paths.h"
#include "engine/render/FrozenModel.h"
#include "engine/render/SceneRendering.h"
#include "game/core/GameLinks.h"
#include "game/core/QXLocalStorage.h"
#include "game/paint/PhotoController.h"
#include "game/shop/GameOver.h"
#include "game/shop/PieceCopy.h"
#include "game/shop/RewardController.h"
#include "game/shop/SettlementCanvas.h"
#include "game/shop/SliderController.h"
#include "game/shop/TickerAni.h"
#include "tests/game/shop/ShopFixture.h"

namespace game {
namespace {

TEST(SettlementStars, ShareOfChoicesRoundsHalfToEvenAndStaysWithinThree) {
  struct Case {
    int32_t made, offered, plays, stars;
  };
  // The share is made / offered on a scale of three, so 5 of 6 gives 2.5, and the tie goes to the
  // even 2. The last two rows made nothing yet earn three stars, because fewer than two plays
  // overrides the share. An offer of zero also gives three, so there is no division by zero to
  // fall into.
  const Case cases[] = {
      {3, 6, 2, 2},   // 1.5 -> 2
      {1, 6, 2, 0},   // 0.5 -> 0
      {5, 6, 2, 2},   // 2.5 -> 2
      {2, 6, 2, 1},   // 1.0
      {6, 6, 2, 3},   //
      {4, 5, 2, 2},   // 2.4
      {14, 5, 2, 3},  // every colour tap counts: more choices than offered
      {-2, 5, 2, 0},  // undone stickers below zero
      {3, 0, 2, 3},   // nothing offered
      {0, 6, 0, 3},   // first play of the mode on this kind
      {0, 6, 1, 3},   // second play
  };
  for (const Case& c : cases)
    EXPECT_EQ(SettlementStars(c.made, c.offered, c.plays), c.stars)
        << c.made << " of " << c.offered << ", plays " << c.plays;
}

TEST(SettlementStars, MoneyAndBanner) {
  EXPECT_EQ(SettlementMoney(0), 100);
  // The credit tests below build on this amount: a three-star page pays 160.
  EXPECT_EQ(SettlementMoney(3), 160);
  EXPECT_EQ(SettlementAni::BannerFor(0), "c1");  // no stars is no three-star show
  EXPECT_EQ(SettlementAni::BannerFor(2), "c2");
  EXPECT_EQ(SettlementAni::BannerFor(3), "c3");
}

class SettlementTest : public testing::ShopWorld {
 protected:
  // A settlement page like the content's: a ticker of seven slots, a bar, a receive button.
  SettlementCanvas* page() {
    engine::GameObject* root = element("SettlementCanvas", *canvas);
    auto* p = root->AddComponent<SettlementCanvas>();
    p->receiveButton = element("Receive", *root)->AddComponent<engine::Button>();
    engine::GameObject* bar = element("Bar", *root);
    p->sliderController = bar->AddComponent<SliderController>();
    engine::GameObject* holder = element("Ticker", *root);
    // The ticker's object is already inactive when the component is added, so the ticker is not
    // shown merely because the page was built.
    holder->SetActive(false);
    auto* ticker = holder->AddComponent<TickerAni>();
    engine::GameObject* strip = element("Strip", *holder);
    // Slots stand 100 apart, at x = 0 to 600. Their number matters to the bounce test: seven slots
    // give a there-and-back run of twelve steps.
    for (int i = 0; i < 7; ++i)
      element("Slot", *strip)
          ->AddComponent<engine::UiImage>()
          ->transform()
          .setLocalPosition({100.0f * i, 0.0f, 0.0f});
    ticker->tickerGameObject = strip;
    ticker->arrowTransform = element("Arrow", *holder);
    ticker->doubleButton = element("Double", *root)->AddComponent<engine::Button>();
    p->tickerAni = ticker;
    return p;
  }
  int32_t balance() const { return game->GoldCoinCount; }
};

TEST_F(SettlementTest, CoinsAreCreditedOnceHoweverThePageIsLeft) {
  struct Case {
    const char* how;
    float secondsBeforeLeaving;
    bool vip;
    int32_t expected;
  };
  // The plain rows expect SettlementMoney(3) = 160 whatever the moment of leaving; the VIP row
  // adds its 200 for 360. In the rows that stay 3 s the payment has been made before the page is
  // destroyed, so they also show that destroying does not pay again.
  const Case cases[] = {
      {"stays", 3.0f, false, 160},
      {"destroyed before the burst", 0.1f, false, 160},
      {"destroyed mid-ticker", 0.7f, false, 160},
      {"after a VIP order", 3.0f, true, 360},
  };
  for (const Case& c : cases) {
    // restart() keeps the store, so coins from earlier rows may carry over; the starting balance
    // is read afterwards and only the difference is compared. The VIP amount is also set after it,
    // since restart() runs InitGame.
    restart();
    const int32_t coins = balance(), level = game->ReportedLevelIndex;
    game->VIPGoldCoinCount = c.vip ? 200 : 0;
    SettlementCanvas* p = page();
    p->SettlementCanvasStart(SettlementMoney(3), 3);
    // Time is turned into whole frames: 0.7 s is 70 steps of 0.01 s.
    seconds(c.secondsBeforeLeaving);
    world->Destroy(&p->gameObject());
    seconds(1.0f);
    EXPECT_EQ(balance() - coins, c.expected) << c.how;
    // savedCoins() falls back to -1, so a payment that reached memory but not the store fails
    // here.
    EXPECT_EQ(savedCoins(), balance()) << c.how;
    // The VIP amount must be used up by the payment, or the next settlement would add it again.
    EXPECT_EQ(game->VIPGoldCoinCount, 0) << c.how;
    EXPECT_EQ(game->ReportedLevelIndex, level + 1) << c.how;  // the win reported once
  }
}

// The level's count and its mark as settled are saved with its payment, not when the page opens:
// a run that ends before the payment plays the level again.
TEST_F(SettlementTest, TheLevelIsCountedAndMarkedSettledWithItsPayment) {
  std::vector<std::string> reports;
  gameLinks().reportLevel = [&](std::string_view status, int level, std::string_view) {
    reports.push_back(std::string(status) + std::to_string(level));
  };
  const int32_t reported = game->ReportedLevelIndex, coins = balance();
  SettlementCanvas* p = page();
  p->SettlementCanvasStart(SettlementMoney(3), 3);
  EXPECT_EQ(reports, std::vector<std::string>{"complete" + std::to_string(reported)})
      << "the level-end report, and its ad, come as the page opens";
  // The default equals the expected value, so this accepts both a key not yet written and one
  // still holding the old count. Once the payment is made, the same key is read with -1, which
  // demands a written value.
  EXPECT_EQ(QXLocalStorage::getIntItem("ReportedLevelIndex", reported), reported);
  EXPECT_EQ(QXLocalStorage::getIntItem("SettledLevel", -1), -1);
  EXPECT_EQ(balance(), coins);
  seconds(1.0f);
  EXPECT_EQ(QXLocalStorage::getIntItem("ReportedLevelIndex", -1), reported + 1);
  EXPECT_EQ(QXLocalStorage::getIntItem("SettledLevel", -1), game->LevelIndex);
  EXPECT_EQ(savedCoins(), coins + SettlementMoney(3));
  EXPECT_EQ(reports.size(), 1u);
  // The callback holds a reference to the local reports vector. It is removed before that vector
  // dies, because TearDown destroys the world before it clears the links.
  gameLinks().reportLevel = nullptr;
}

TEST_F(SettlementTest, SecondTapsOnEitherExitDoNothing) {
  // The scripted video answers inside the request itself, so a double tap has its result before
  // DoubleOnclick returns.
  videos(true);
  SettlementCanvas* p = page();
  p->SettlementCanvasStart(160, 3);
  seconds(0.1f);
  p->ReceiveOnclick();
  p->ReceiveOnclick();
  p->tickerAni->DoubleOnclick();  // the page is being left: no multiplier
  seconds(3.0f);
  EXPECT_EQ(loaded, std::vector<int>{10});
  EXPECT_EQ(balance(), 160);

  restart();
  // restart() does not clear the list of loaded scenes, so it is emptied here. videoRequests is
  // left running on purpose of the final check: one request over both halves also proves that the
  // ignored double tap in the first half asked for no video.
  loaded.clear();
  const int32_t before = balance();
  p = page();
  p->SettlementCanvasStart(160, 3);
  seconds(0.1f);
  p->tickerAni->DoubleOnclick();
  const int32_t multiplied = p->tickerAni->getMoney;  // the arrow stopped at the video
  p->tickerAni->DoubleOnclick();
  p->ReceiveOnclick();  // the double's way out is already running
  seconds(4.0f);
  EXPECT_EQ(loaded, std::vector<int>{10});
  EXPECT_EQ(videoRequests, 1);
  // The multiplied sum comes on top of the base pay. With the arrow on a double slot that is 160 +
  // 320 = 480, and 320 is the least the multiplied part may be.
  EXPECT_EQ(balance() - before, 160 + multiplied);
  EXPECT_GE(multiplied, 320);
}

TEST_F(SettlementTest, EitherExitEndsAVipOrdersOpenModes) {
  videos(true);
  for (bool viaDouble : {false, true}) {
    restart();
    // Opens the modes as a VIP order does; after either exit the order must be over and the lock
    // list back to 3, 4 and 5.
    RewardController::Instance()->AllTemporarily();
    SettlementCanvas* p = page();
    p->SettlementCanvasStart(160, 3);
    seconds(0.1f);
    if (viaDouble)
      p->tickerAni->DoubleOnclick();
    else
      p->ReceiveOnclick();
    seconds(3.0f);
    EXPECT_FALSE(RewardController::Instance()->IsVipOrder()) << viaDouble;
    EXPECT_EQ(RewardController::Instance()->GameModeLock(), (std::vector<int32_t>{3, 4, 5}));
  }
}

TEST_F(SettlementTest, TickerBouncesOverTheMultipliersAndPaysFromTheFirstFrame) {
  SettlementCanvas* p = page();
  p->SettlementCanvasStart(160, 3);
  TickerAni& t = *p->tickerAni;
  // A video watched before the arrow's first step pays the slot it stands on.
  EXPECT_EQ(t.getMoney, 160 * TickerAni::Multiplier(t.index));
  // Forces a known start: the first slot, with the direction pointing off the end. The first step
  // must turn round and land on the second slot, which pays 160 * 3 = 480.
  t.index = 0;
  t.isAdd = false;
  std::vector<int32_t> shown;
  // Twelve steps go from one end to the other and back, and the thirteenth repeats the first, so
  // both turns are covered. Each end slot pays 320 once per pass and is not counted twice at the
  // turn.
  for (int i = 0; i < 13; ++i) {
    t.Step();
    shown.push_back(t.getMoney);
  }
  EXPECT_EQ(shown, (std::vector<int32_t>{480, 640, 800, 640, 480, 320, 480, 640, 800, 640, 480, 320,
                                         480}));
}

TEST_F(SettlementTest, TreasureBarGrowsByAQuarterAndKeepsItWhenLeftEarly) {
  struct Case {
    float before;
    float leaveAfter;
    float saved;
    bool ready;
  };
  // Each page adds 0.25 and stops at 1.0, so 0.75 fills the bar and 1.0 stays put. The last row
  // leaves after 0.5 s and must still save the whole step, 0.5 + 0.25 = 0.75, not the height the
  // bar had reached.
  const Case cases[] = {
      {0.0f, 3.0f, 0.25f, false},
      {0.75f, 3.0f, 1.0f, true},
      {1.0f, 3.0f, 1.0f, true},    // stays full until the chest is opened
      {0.5f, 0.5f, 0.75f, false},  // the page went mid-growth
  };
  for (const Case& c : cases) {
    restart();
    game->CurSliderValue = c.before;
    SettlementCanvas* p = page();
    p->SettlementCanvasStart(160, 3);
    seconds(c.leaveAfter);
    // Read before the page is destroyed, since the slider goes with it.
    const bool ready = p->sliderController->chestReady();
    world->Destroy(&p->gameObject());
    frames(2);
    EXPECT_FLOAT_EQ(QXLocalStorage::getFloatItem(SliderController::kKey, -1.0f), c.saved)
        << c.before;
    // Readiness is compared only where the growth had time to finish; the row that leaves after
    // 0.5 s is checked for its saved value alone.
    if (c.leaveAfter > 2.2f) {
      EXPECT_EQ(ready, c.ready) << c.before;
    }
  }
}

TEST_F(SettlementTest, OpeningTheChestEmptiesTheBarAndOpensTheRewardPage) {
  game->CurSliderValue = 0.75f;
  SettlementCanvas* p = page();
  p->SettlementCanvasStart(160, 3);
  // Long enough for the bar to grow from 0.75 to full, which the taps below depend on.
  seconds(2.5f);
  ASSERT_TRUE(p->sliderController->chestReady());
  p->sliderController->TreasureOnclick();
  p->sliderController->TreasureOnclick();  // a second tap on an emptied bar is a hint
  EXPECT_FLOAT_EQ(QXLocalStorage::getFloatItem(SliderController::kKey, -1.0f), 0.0f);
  EXPECT_FALSE(p->sliderController->chestReady());
}

// A stand-in piece: a painted surface on a mesh renderer, with a child part.
engine::GameObject* piece(engine::World& world, engine::Image& surface) {
  // Root and child each have a renderer on one shared mesh, which makes two parts but a single
  // distinct picture. The renderer gets the address of the caller's image, so that image has to
  // outlive the piece.
  engine::GameObject* root = world.CreateGameObject("Case");
  auto* r = root->AddComponent<engine::MeshRenderer>();
  r->mesh = std::make_shared<engine::Mesh>();
  r->material.properties.setTexture(engine::kPaintSurface, &surface);
  r->properties.setTexture(engine::kBaseMap, &surface);  // the same picture twice: one copy
  engine::GameObject* part = world.CreateGameObject("part");
  part->transform().SetParent(&root->transform(), false);
  part->AddComponent<engine::MeshRenderer>()->mesh = r->mesh;
  return root;
}

TEST_F(SettlementTest, FrozenCopyIsSharedByItsViewsAndUntouchedByLaterPainting) {
  engine::Image surface(64, 64, {10, 20, 30, 255});
  engine::GameObject* live = piece(*world, surface);
  auto model = engine::FrozenModel::freeze(*live);
  std::vector<engine::GameObject*> views;
  for (int i = 0; i < 5; ++i) views.push_back(model->makeView(*world));
  EXPECT_EQ(model->textureCount(), 1u);
  // The size of one surface, although the picture is bound twice and seen through five views.
  EXPECT_EQ(model->textureBytes(), surface.byteSize());
  EXPECT_EQ(model->partCount(), 2u);

  // Red goes from 10 to 200 on the live surface; the views must still read 10, which shows that
  // freezing copied the pixels.
  surface.fill({200, 0, 0, 255});  // the next level paints the same surface
  const engine::Image* shown = nullptr;
  for (engine::GameObject* v : views) {
    auto slot =
        v->GetComponent<engine::MeshRenderer>()->material.properties.texture(engine::kPaintSurface);
    ASSERT_TRUE(slot && slot->image);
    if (!shown) shown = slot->image;
    EXPECT_EQ(slot->image, shown);  // one picture for every view
    EXPECT_EQ(slot->image->get(3, 3).r, 10);
  }
  world->Destroy(live);
  for (engine::GameObject* v : views) world->Destroy(v);
  model.reset();
  frames(1);  // the last view takes the pictures with it; nothing dangles
}

TEST_F(SettlementTest, ACopyOfTheKeptPieceKeepsItsPicturesAfterThePieceIsGone) {
  engine::Image surface(64, 64, {10, 20, 30, 255});
  engine::GameObject* live = piece(*world, surface);
  auto model = engine::FrozenModel::freeze(*live);
  // A weak pointer watches the pictures without keeping them alive. After model.reset() only the
  // views can own them.
  const std::weak_ptr<const engine::FrozenModel> pictures = model;
  engine::GameObject* kept = model->makeView(*world);
  model.reset();
  // A customer walks away holding a copy while the next order clears the kept piece.
  engine::GameObject* held = copyPiece(*kept, nullptr);
  world->Destroy(kept);
  frames(1);
  // The kept piece is gone, so the held copy must itself share ownership of the pictures. When it
  // is destroyed too, the pointer has to expire, which shows that nothing else holds on to them.
  ASSERT_FALSE(pictures.expired());
  auto slot = held->GetComponent<engine::MeshRenderer>()->material.properties.texture(
      engine::kPaintSurface);
  ASSERT_TRUE(slot && slot->image);
  EXPECT_EQ(slot->image->get(3, 3).r, 10);
  world->Destroy(held);
  world->Destroy(live);
  frames(1);
  EXPECT_TRUE(pictures.expired());
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// The hand-over from a craft scene: a scene with its main camera and interface canvas, a piece,
// and a settlement page template.
class HandOverTest : public testing::ShopWorld {
 protected:
  // The order counts: the paths are in force before the base set-up runs InitGame, while the
  // template, camera and piece need the world that the base set-up creates.
  void SetUp() override {
    engine::installPaths(engine::Paths::resolve(data.string()));  // the photo goes here
    ShopWorld::SetUp();
    world->templates().add("prefabs/UI/Page/SettlementCanvas", [](engine::World& w) {
      engine::GameObject* root = w.CreateGameObject("SettlementCanvas");
      root->setTag("SettlementCanvas");
      root->AddComponent<engine::Canvas>();
      auto* page = root->AddComponent<SettlementCanvas>();
      for (auto& place : page->caseParentList) {
        place = w.CreateGameObject("CaseParent");
        place->transform().SetParent(&root->transform(), false);
      }
      return root;
    });
    engine::GameObject* camera = world->CreateGameObject("Main Camera");
    camera->setTag("MainCamera");
    main = camera->AddComponent<engine::CameraComponent>();
    piece = world->CreateGameObject("Case");
    piece->transform().setPosition({0.0f, 1.0f, 2.0f});
    piece->transform().setEulerAngles({0.0f, 30.0f, 0.0f});
    auto* r = piece->AddComponent<engine::MeshRenderer>();
    r->mesh = std::make_shared<engine::Mesh>();
    r->material.properties.setTexture(engine::kBaseMap, &surface);
  }
  // The world goes first, while the surface its renderer points to still exists. Then the default
  // paths return, and only after that is the photo directory deleted.
  void TearDown() override {
    ShopWorld::TearDown();
    engine::installPaths(engine::Paths::resolve());
    std::filesystem::remove_all(data);
  }
  // Gives null when no page was opened, which the auction test relies on.
  engine::GameObject* settlement() const { return world->FindWithTag("SettlementCanvas"); }

  // The process id keeps test processes running at the same time out of each other's directory.
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("casecraft-handover-" + std::to_string(getpid()));
  engine::Image surface{8, 8, {1, 2, 3, 255}};
  engine::CameraComponent* main = nullptr;
  engine::GameObject* piece = nullptr;
  GameOver over;
  const LevelResult result{1, 0, 0, 2, 5};
};

TEST_F(HandOverTest, ANormalOrderOpensTheSettlementOnceWithAFrozenCopy) {
  const int32_t served = game->PreDayClientCount;
  over.HandOver(piece, result);
  // Nothing may happen twice: one page exists afterwards and the client count has risen by one,
  // not two.
  over.HandOver(piece, result);  // the manager and a tap in the same frame
  frames(1);
  EXPECT_EQ(world->FindGameObjectsWithTag("SettlementCanvas").size(), 1u);
  EXPECT_EQ(game->PreDayClientCount, served + 1);
  EXPECT_TRUE(game->IsShowCase);
  // Waits for the photo to be written, so that the check on disk does not race with it.
  PhotoController::Instance()->waitForWrites();
  EXPECT_TRUE(std::filesystem::exists(data / "photos" / "LV.1.png"));
  EXPECT_EQ(game->CurState, 13);
  EXPECT_FLOAT_EQ(main->fieldOfView, 48.0f);  // a phone case
  EXPECT_EQ(world->Find("Canvas"), nullptr);  // the craft interface went
  engine::GameObject* copy = game->GameModel.get();
  ASSERT_NE(copy, nullptr);
  // The kept copy stays hidden and serves as the source; what the player sees is the page's own
  // view, checked below.
  EXPECT_FALSE(copy->activeSelf());
  EXPECT_EQ(copy->transform().position(), glm::vec3(0.0f, 1.0f, 2.0f));
  ASSERT_NE(copy->GetComponent<engine::FrozenModelView>(), nullptr);
  // The page stands a view of the copy where the piece stood, shown, sharing its pictures.
  engine::GameObject* view = settlement()->GetComponent<SettlementCanvas>()->caseView();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->activeInHierarchy());
  EXPECT_EQ(view->transform().position(), glm::vec3(0.0f, 1.0f, 2.0f));
  EXPECT_EQ(view->GetComponent<engine::MeshRenderer>()
                ->material.properties.texture(engine::kBaseMap)
                ->image,
            copy->GetComponent<engine::MeshRenderer>()
                ->material.properties.texture(engine::kBaseMap)
                ->image);
}

TEST_F(HandOverTest, AnAuctionOrderGoesToTheAuctionWithoutASettlement) {
  game->CurDayLevelInfos.CurLevelInfos.IsAuction = 1;
  // Cleared beforehand so that the check at the end shows the auction route leaves it alone, where
  // a normal order sets it.
  game->IsShowCase = false;
  const int32_t served = game->PreDayClientCount;
  over.HandOver(piece, result);
  frames(1);
  // The auction is scene 9, loaded once. No page is opened and the client is not counted here, yet
  // the frozen copy is still made and is there after the scene load.
  EXPECT_EQ(loaded, std::vector<int>{9});
  EXPECT_EQ(settlement(), nullptr);
  EXPECT_EQ(game->PreDayClientCount, served);
  EXPECT_FALSE(game->IsShowCase);
  EXPECT_NE(game->GameModel.get(), nullptr);  // the auction shows the piece
}

}  // namespace
}  // namespace game
