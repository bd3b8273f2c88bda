/*
 * Checks which reward a chest offers, in what order the pools run dry, and what is paid and saved.
 * The controller draws from the locked modes and the catalogue's lists of locked items, and the
 * reward page grants what was previewed. Modes go first, then items or models, and coins remain
 * when nothing is left. The last draw is held in oldValueList, which the tests set by hand to
 * steer the next one and read back after a restart.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/content/CatalogRewardPools.h"
#include "game/core/SaveListClass.h"
#include "game/shop/RewardCanvas.h"
#include "game/shop/RewardController.h"
#include "tests/game/shop/ShopFixture.h"

namespace game {
namespace {

using Reward = RewardController::Reward;
using Kind = Reward::Kind;

// The reward pools are global, so they are emptied before and after each test, and a test fills
// just the ones it needs.
class RewardsTest : public testing::ShopWorld {
 protected:
  void SetUp() override {
    ShopWorld::SetUp();
    catalogRewardPools() = {};
    picture_ = std::make_shared<engine::Image>(128, 128);
  }
  void TearDown() override {
    catalogRewardPools() = {};
    ShopWorld::TearDown();
  }
  RewardController& rewards() {
    RewardController& r = *RewardController::Instance();
    // Every mode gets the same picture, as the tests look at what is drawn and not at how it
    // looks.
    r.GameModeUITextures.assign(RewardController::kModeCount, engine::Sprite::whole(*picture_));
    return r;
  }
  // A reward page as the content builds it; returns the view it showed.
  int openPage() {
    engine::GameObject* root = element("RewardCanvas", *canvas);
    auto* page = root->AddComponent<RewardCanvas>();
    for (int t = 0; t < 3; ++t) {
      page->rewardList[t] = element("View", *root);
      page->rewardImageList[t] =
          element("Image", *page->rewardList[t])->AddComponent<engine::UiImage>();
    }
    frames(1);
    // The view is read while the page is showing, before OK is pressed; the frame after that lets
    // the press take effect before the next page is made.
    const int view = page->shownView();
    page->OkOnclick();
    frames(1);
    return view;
  }
  void addCore(int key) {
    catalogRewardPools().HandleCoreLockDictionary.set(key, std::make_shared<GameModel>());
  }
  void addPhone(int key) {
    catalogRewardPools().PhoneLockDictionary.set(key, std::make_shared<GameModel>());
  }
  std::shared_ptr<engine::Image> picture_;
};

// Turns a reward into text so that whole sequences can be compared, as in "item 8/71" for category
// 8 and id 71.
std::string describe(const Reward& r) {
  switch (r.kind) {
    case Kind::Mode:
      return "mode " + std::to_string(r.id);
    case Kind::Item:
      return "item " + std::to_string(r.category) + "/" + std::to_string(r.id);
    case Kind::Model:
      return "model " + std::to_string(r.category) + "/" + std::to_string(r.id);
    case Kind::Coins:
      break;
  }
  return "coins";
}

TEST_F(RewardsTest, LockedModesComeFirstThenItemsInCategoryOrderThenCoins) {
  catalogRewardPools().Sticker3DLockList = {};
  catalogRewardPools().PendantLockList = {70, 71};
  catalogRewardPools().SprayLockList = {10};
  addCore(2);
  RewardController& r = rewards();
  r.oldValueList = {RewardController::kKindItem, 7, 0};  // 3D stickers: empty, so pendants
  std::vector<std::string> previews;
  std::vector<size_t> stillLocked;  // as saved after each chest
  // Eight chests run through three modes, three items and then coins twice. After category 8 the
  // walk wraps to 0 for the core with key 2, then reaches 1 for spray 10.
  for (int chest = 0; chest < 8; ++chest) {
    // With false this is a preview and grants nothing; the page opened next does that.
    previews.push_back(describe(r.GetRewardSprite(false)));
    openPage();
    if (chest < 3) stillLocked.push_back(SaveListClass::GetList("GameModelock", "").size());
    r.oldValueList[0] = RewardController::kKindItem;  // keep the walk on the item pools
    r.oldValueList[1] = 7;
  }
  // The last mode's grant also unlocks the pending item (pendant 70).
  EXPECT_EQ(previews, (std::vector<std::string>{"mode 3", "mode 4", "mode 5", "item 8/71",
                                                "item 0/2", "item 1/10", "coins", "coins"}));
  EXPECT_EQ(stillLocked, (std::vector<size_t>{2, 1, 0}));
  EXPECT_TRUE(catalogRewardPools().PendantLockList.empty());
  EXPECT_TRUE(catalogRewardPools().SprayLockList.empty());
}

TEST_F(RewardsTest, ModelDrawsGivePhoneCasesThenFlatCasesThenFallBackToItems) {
  RewardController& r = rewards();
  // Locked modes would be offered before anything else, so all three are opened first.
  r.UnLockGameModel(3);
  r.UnLockGameModel(4);
  r.UnLockGameModel(5);
  addPhone(0);
  addPhone(1);
  catalogRewardPools().FlatLockDictionary.set(5, std::make_shared<GameModel>());
  catalogRewardPools().MarkLockList = {30};
  std::vector<std::string> grants;
  for (int i = 0; i < 5; ++i) {
    // Each round starts from the same model draw, so the change from phones 0 and 1 to flat case
    // 5, mark 30 and coins comes from the shrinking pools alone.
    r.oldValueList = {RewardController::kKindModel, 3, 0};
    grants.push_back(describe(r.GetRewardSprite(true)));
  }
  EXPECT_EQ(grants, (std::vector<std::string>{"model 0/0", "model 0/1", "model 1/5", "item 3/30",
                                              "coins"}));
}

TEST_F(RewardsTest, OnlyCoinsLeftPaysAHundredOrTwoHundredOnAVipOrder) {
  RewardController& r = rewards();
  for (int m : {3, 4, 5}) r.UnLockGameModel(m);
  const int32_t before = game->GoldCoinCount;
  openPage();
  EXPECT_EQ(game->GoldCoinCount - before, RewardCanvas::kCoins);
  game->CurDayLevelInfos.CurLevelInfos.IsVIP = 1;
  EXPECT_EQ(openPage(), RewardCanvas::kVipView);
  // Both payments are measured from the same starting amount, so the second check expects their
  // sum.
  EXPECT_EQ(game->GoldCoinCount - before, RewardCanvas::kCoins + RewardCanvas::kVipCoins);
  EXPECT_EQ(savedCoins(), game->GoldCoinCount);
}

TEST_F(RewardsTest, ThePreviewSurvivesARestartAndABadSavedDrawIsDrawnAnew) {
  RewardController& r = rewards();
  for (int m : {3, 4, 5}) r.UnLockGameModel(m);
  catalogRewardPools().WaterLockList = {40};
  r.GetRewardSprite(false);
  const auto drawn = r.oldValueList;
  restart();
  EXPECT_EQ(rewards().oldValueList, drawn);

  // The saved list has two entries where a draw has three, so the controller falls back to -1 in
  // all places.
  SaveListClass::SaveList({2, 99}, "oldValueList");
  restart();
  EXPECT_EQ(rewards().oldValueList, (std::array<int32_t, 3>{-1, -1, -1}));
}

// The limits lie on the longer side: 401 in either direction gives 0.3, exactly 400 still gives
// 0.6, and 300 gives 1.
TEST(RewardCanvasSizes, ImageFactorByPictureSize) {
  EXPECT_FLOAT_EQ(RewardCanvas::ImageFactor(128, 300), 1.0f);
  EXPECT_FLOAT_EQ(RewardCanvas::ImageFactor(401, 100), 0.3f);
  EXPECT_FLOAT_EQ(RewardCanvas::ImageFactor(100, 401), 0.3f);
  EXPECT_FLOAT_EQ(RewardCanvas::ImageFactor(400, 400), 0.6f);
}

}  // namespace
}  // namespace game
