/*
 * Plays the auction through its buttons and timers, checking bids, coins, saved state and where
 * the bidders stand. The fixture registers bidder and case templates, lays out place markers and
 * runs one frame, which leaves the first bid on the table. Tests then press buttons, let simulated
 * seconds pass for the walks, and compare positions with the markers. The cases cover accepting
 * early, hearing all four bidders, calling one back with a video, and the ending that returns to
 * the shop. Several press a button again to prove that money and progress are granted once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/render/FrozenModel.h"
#include "engine/render/SceneRendering.h"
#include "engine/scene/World.h"
#include "game/core/SaveKeys.h"
#include "game/shop/AuctionFontImage.h"
#include "game/shop/AuctionRole.h"
#include "game/shop/AuctionUIController.h"
#include "game/shop/PictureAnimation.h"
#include "tests/game/shop/ShopFixture.h"

namespace game {
namespace {

// Holds what the auction needs from its scene, and keeps the role object so that tests can look up
// bidders by place.
class AuctionTest : public testing::ShopWorld {
 protected:
  // Bidder and case templates in the current world (a restart takes them away).
  void addTemplates() {
    // Sixteen templates match the id range 0 to 15 from which the bidders are drawn, so whichever
    // four come up can be created by name.
    for (int c = 0; c < 16; ++c)
      world->templates().add(fmt::format("test/Bidder{}", c), [](engine::World& w) {
        engine::GameObject* o = w.CreateGameObject("Bidder");
        o->AddComponent<PictureAnimation>();
        return o;
      });
    world->templates().add("test/Case",
                           [](engine::World& w) { return w.CreateGameObject("Case"); });
  }

  // Sets up a whole auction and returns its controller with the first bidder's bid already made.
  // It registers the templates itself, so after a restart it can simply be called again. A
  // finished case, if a test wants one, must be in GameModel before the call.
  AuctionUIController* openAuction() {
    addTemplates();
    auto* floor = world->CreateGameObject("Floor");
    auto* role = world->CreateGameObject("AuctionRole")->AddComponent<AuctionRole>();
    for (int c = 0; c < 16; ++c) {
      role->roleGameObjects.push_back(fmt::format("test/Bidder{}", c));
      // Even ids are "M" and odd ids "F". The value becomes the first part of a voice clip's name,
      // as in "F_Auction5".
      role->roleSex.push_back(c % 2 ? "F" : "M");
    }
    for (int m = 0; m < 6; ++m) {
      engine::GameObject* marker = world->CreateGameObject(fmt::format("Marker{}", m));
      marker->transform().SetParent(&floor->transform(), false);
      // Markers stand 100 apart, so an x value names a place: 0 to 300 for the four bidders in
      // line, 400 for the exit and 500 for the stage.
      marker->transform().setLocalPosition({100.0f * m, 0, 0});
      role->rolePositions[m] = marker;
    }
    auto bubble = [this](bool highest) {
      engine::GameObject* o = world->CreateGameObject("Bubble");
      // Bubbles begin hidden, so one found active later was shown by the auction.
      o->SetActive(false);
      auto* font = o->AddComponent<AuctionFontImage>();
      font->isHighest = highest;
      return font;
    };
    for (auto& b : role->fontGameObjects) b = bubble(false);
    role->highestPriceObject = bubble(true);
    auto* ui = world->CreateGameObject("AuctionUIController")->AddComponent<AuctionUIController>();
    ui->testPrefab = "test/Case";
    ui->auctionRole = role;
    ui->coreModelTransform = world->CreateGameObject("Anchor");
    role_ = role;
    // The first frame starts the components, so all references above have to be wired before it.
    frames(1);
    return ui;
  }
  AuctionRole& role() { return *role_; }
  // The bidder's x, to be compared with the marker spacing of 100.
  float x(int place) { return role().roleQueueList[place]->transform().localPosition().x; }

 private:
  AuctionRole* role_ = nullptr;
};

// The podium shows the finished case as it was kept, with every decorated part, however many
// more parts it has than a blank case of its model.
TEST_F(AuctionTest, ThePodiumShowsTheFinishedCaseWithAllItsParts) {
  engine::Image surface(8, 8, {200, 40, 40, 255});
  engine::GameObject* live = world->CreateGameObject("Phone3");
  for (const char* part : {"case", "sticker", "pendant"}) {
    engine::GameObject* o = world->CreateGameObject(part);
    o->transform().SetParent(&live->transform(), false);
    auto* r = o->AddComponent<engine::MeshRenderer>();
    r->mesh = std::make_shared<engine::Mesh>();
    r->material.properties.setTexture(engine::kPaintSurface, &surface);
  }
  // The live object is destroyed right after the view is made, so what the podium shows has to
  // come from the frozen copy.
  game->GameModel = engine::FrozenModel::freeze(*live)->makeView(*world);
  world->Destroy(live);
  AuctionUIController* ui = openAuction();
  ASSERT_TRUE(ui->curGameObject);
  EXPECT_EQ(&ui->curGameObject->transform().parent()->gameObject(), ui->coreModelTransform.get());
  const auto parts = ui->curGameObject->GetComponentsInChildren<engine::MeshRenderer>(true);
  // The "test/Case" template has no renderers at all, so three parts can come only from the
  // finished case.
  ASSERT_EQ(parts.size(), 3u);
  const auto shown = parts[0]->material.properties.texture(engine::kPaintSurface);
  ASSERT_TRUE(shown && shown->image);
  EXPECT_EQ(shown->image->get(1, 1).r, 200);
}

TEST_F(AuctionTest, FourDistinctBiddersNeverTheVipCharacters) {
  const std::set<int32_t> vip = {1, 5, 9, 13};
  // Each seed gives a repeatable draw, and the failure message names it. Copying the ids into a
  // set drops duplicates, so a size of 4 proves that the four differ.
  for (int seed = 0; seed < 40; ++seed) {
    engine::random().seed(seed);
    AuctionRole drawn;
    drawn.GetRoles();
    const std::set<int32_t> ids(drawn.selectedNumbers.begin(), drawn.selectedNumbers.end());
    ASSERT_EQ(ids.size(), 4u) << seed;
    for (int32_t id : ids) {
      EXPECT_FALSE(vip.contains(id)) << id;
      EXPECT_TRUE(id >= 0 && id < 16) << id;
    }
  }
}

TEST_F(AuctionTest, AcceptingAtOnceCreditsTheFirstBidOnceAndTheOthersLeave) {
  AuctionUIController* ui = openAuction();
  ASSERT_EQ(ui->priceList.size(), 1u);
  const int32_t bid = ui->priceList[0];
  EXPECT_GE(bid, 200);
  EXPECT_LT(bid, 300);
  EXPECT_TRUE(ui->curGameObject);
  const int32_t level = game->ReportedLevelIndex;
  ui->AcceptOnclick();
  // The first press settles the sale. The three presses after it, another accept, the final accept
  // and the next bidder, must neither pay again nor move the auction on.
  ui->AcceptOnclick();
  ui->Accept3Onclick();
  ui->NextOnclick();
  EXPECT_EQ(game->GoldCoinCount, bid);
  EXPECT_EQ(savedCoins(), bid);
  // Saved with the sale: a run that ends now opens on the craft order, not the auction again.
  EXPECT_EQ(QXLocalStorage::getIntItem(SaveKeys::IsFinishAuction), 1);
  EXPECT_EQ(QXLocalStorage::getIntItem(SaveKeys::ReportedLevelIndex), level + 1);
  seconds(2.6f);
  EXPECT_EQ(ui->stage(), AuctionUIController::Stage::Sold);
  EXPECT_EQ(game->ReportedLevelIndex, level + 1);  // the win is reported once
  // The timed step has already run by now, so calling it again by hand must not raise the level a
  // second time.
  ui->Stage2();
  EXPECT_EQ(game->ReportedLevelIndex, level + 1);
  EXPECT_TRUE(role().isAccept);
  EXPECT_FALSE(role().isComeBack);
  EXPECT_EQ(role().curAcceptRole.get(), role().roleQueueList[0].get());
  for (int place = 1; place < 4; ++place) EXPECT_FLOAT_EQ(x(place), 400.0f) << place;  // the exit
  EXPECT_FLOAT_EQ(x(0), 500.0f);  // the stage spot
  EXPECT_EQ(game->GoldCoinCount, bid);
}

TEST_F(AuctionTest, BidsInTurnThenTheFinalChoice) {
  AuctionUIController* ui = openAuction();
  // The first bid came with the opening, so three presses bring the other bidders. The last three
  // find nobody left and must change nothing.
  for (int i = 0; i < 6; ++i) ui->NextOnclick();
  ASSERT_EQ(ui->priceList.size(), 4u);
  for (int32_t bid : ui->priceList) EXPECT_TRUE(bid >= 200 && bid < 300) << bid;
  // Counts from 1: the value 4 stands for the bidder at place 3.
  EXPECT_EQ(ui->curRoleIndex, 4);
  EXPECT_EQ(ui->stage(), AuctionUIController::Stage::FinalChoice);
  EXPECT_EQ(ui->shownBid(), ui->priceList.back());
  seconds(2.1f);
  for (int place = 0; place < 3; ++place) EXPECT_FLOAT_EQ(x(place), 400.0f) << place;
  EXPECT_FLOAT_EQ(x(3), 300.0f);  // the last bidder still stands at its place
}

// The video sells at the best of all bids, even when that bidder has left. If the best bidder is
// still the last one standing, nobody is called back.
TEST_F(AuctionTest, TheVideoCallsBackTheEarliestBestBidder) {
  struct Case {
    std::vector<int32_t> bids;
    int winner;
    bool calledBack;
  };
  // In the first row 281 at place 1 wins, and that bidder must return from the exit. In the third,
  // places 0 and 2 both bid 270 and place 0 wins.
  const Case cases[] = {
      {{250, 281, 204, 230}, 1, true},
      {{250, 201, 204, 299}, 3, false},  // the last bidder is still there
      {{270, 230, 270, 230}, 0, true},   // equal bids: the earliest
  };
  for (const Case& c : cases) {
    restart();
    videos(true);
    AuctionUIController* ui = openAuction();
    for (int i = 0; i < 3; ++i) ui->NextOnclick();
    // Replaces the random bids, so the winner is known beforehand.
    ui->priceList = c.bids;
    const int32_t before = game->GoldCoinCount;  // the store outlives a restart
    ui->OptimalOnclick();
    const int32_t best = *std::ranges::max_element(c.bids);
    EXPECT_EQ(game->GoldCoinCount - before, best);
    EXPECT_EQ(ui->curRoleIndex, c.winner + 1);
    EXPECT_EQ(role().IsHighest, c.calledBack);
    EXPECT_EQ(role().isComeBack, c.calledBack);
    EXPECT_EQ(role().curAcceptRole.get(), role().roleQueueList[c.winner].get());
    seconds(4.0f);  // the walk and the growth on the stage
    EXPECT_FLOAT_EQ(x(c.winner), 500.0f);
    if (c.calledBack) {
      EXPECT_TRUE(role().highestPriceObject->gameObject().activeSelf());
      EXPECT_EQ(role().highestPriceObject->lastClip, role().sexOf(c.winner) + "_Auction5");
    }
    // A second press must not pay again, whether or not the winner was called back.
    ui->OptimalOnclick();
    EXPECT_EQ(game->GoldCoinCount - before, best);
  }
}

TEST_F(AuctionTest, AnUnwatchedVideoLeavesTheChoiceOpen) {
  videos(false);
  AuctionUIController* ui = openAuction();
  for (int i = 0; i < 3; ++i) ui->NextOnclick();
  // Without a watched video the request leaves the stage and the coins untouched, so the ordinary
  // accept below still works and pays the last bid.
  ui->OptimalOnclick();
  EXPECT_EQ(ui->stage(), AuctionUIController::Stage::FinalChoice);
  EXPECT_EQ(game->GoldCoinCount, 0);
  ui->Accept3Onclick();
  EXPECT_EQ(game->GoldCoinCount, ui->priceList.back());
  seconds(2.6f);
  // The extra also needs a watched video, so the auction stays in Sold and the balance stays at
  // the bid.
  ui->ObtainOnclick();
  EXPECT_EQ(ui->stage(), AuctionUIController::Stage::Sold);
  EXPECT_EQ(game->GoldCoinCount, ui->priceList.back());
}

TEST_F(AuctionTest, TheEndPaysTheExtraOnceAndReturnsToTheShopWithTheSameOrder) {
  videos(true);
  AuctionUIController* ui = openAuction();
  const int32_t bid = ui->priceList[0];
  ui->AcceptOnclick();
  seconds(2.6f);
  // The first press requests the video and gets the extra of 999. The repeat and the press to
  // leave find the auction over, so one request is counted and nothing more is paid.
  ui->ObtainOnclick();
  ui->ObtainOnclick();
  ui->AbandonOnclick();
  EXPECT_EQ(game->GoldCoinCount, bid + 999);
  EXPECT_EQ(videoRequests, 1);
  EXPECT_EQ(ui->stage(), AuctionUIController::Stage::Over);
  // Brackets the return to the shop: nothing is loaded at 4.9 seconds, and scene 10 is by 5.1.
  seconds(4.9f);
  EXPECT_TRUE(loaded.empty());
  seconds(0.2f);
  EXPECT_EQ(loaded, std::vector<int>{10});
  EXPECT_TRUE(game->IsGameLobby);
  EXPECT_EQ(QXLocalStorage::getIntItem(SaveKeys::IsFinishAuction), 1);
  EXPECT_EQ(savedCoins(), bid + 999);
}

TEST_F(AuctionTest, ACorrodedCaseMakesTheWinnerSickAndClearsTheFlag) {
  // Set before the auction opens and read when it ends, where leaving must also clear it.
  game->IsCorrosion = true;
  AuctionUIController* ui = openAuction();
  ui->AcceptOnclick();
  seconds(2.6f);
  ui->AbandonOnclick();
  EXPECT_FALSE(game->IsCorrosion);
  // The first bid was accepted, so the winner is the bidder at place 0.
  auto* moves = role().roleQueueList[0]->GetComponent<PictureAnimation>();
  EXPECT_EQ(moves->current(), "Vomiting");
  // Accepts a case that was destroyed as well as one that was hidden.
  EXPECT_FALSE(ui->curGameObject && ui->curGameObject->activeSelf());
}

}  // namespace
}  // namespace game
