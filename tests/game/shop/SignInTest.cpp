#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/platform/Clock.h"
#include "game/content/CatalogRewardPools.h"
#include "game/content/ReadInfo.h"
#include "game/core/EventCenter.h"
#include "game/core/SaveListClass.h"
#include "game/shop/SignCanvas.h"
#include "tests/game/shop/ShopFixture.h"

namespace game {
namespace {

class SignInTest : public testing::ShopWorld {
 protected:
  void SetUp() override {
    ShopWorld::SetUp();
    scoped_ = std::make_unique<engine::ScopedClock>(clock);
    ReadInfo::Instance();  // reads its (empty) catalog first, so the pools below stay
    frames(1);
    catalogRewardPools() = {};
  }
  void TearDown() override {
    scoped_.reset();
    ShopWorld::TearDown();
  }

  // The page opened on a day, as the home page's button does.
  SignCanvas* open(int year, int month, int day) {
    clock.setLocal(year, month, day, 10);
    if (page) world->Destroy(&page->gameObject());
    page = world->CreateGameObject("SignCanvas")->AddComponent<SignCanvas>();
    frames(1);
    return page.get();
  }
  // Opens the page on a day and claims; returns the coins that came with the claim.
  int32_t claimOn(int year, int month, int day) {
    open(year, month, day);
    const int32_t before = game->GoldCoinCount;
    page->ReceiveOnclick();
    return game->GoldCoinCount - before;
  }
  // A spray colour that is still locked and in the reward pool.
  std::shared_ptr<PaintColor> lockedSpray(int32_t id) {
    auto record = std::make_shared<PaintColor>(id, 0, glm::vec4(1), glm::vec4(1), engine::Sprite{},
                                               nullptr, "", 0);
    ReadInfo::Instance()->SprayPaintColorDic.set(id, record);
    catalogRewardPools().SprayLockList.push_back(id);
    return record;
  }
  std::string saved(const TextKey& key) const { return QXLocalStorage::getStringItem(key); }
  int32_t saved(const IntKey& key) const { return QXLocalStorage::getIntItem(key); }

  engine::FakeClock clock;
  engine::Ref<SignCanvas> page;  // none once a restart has taken the world away

 private:
  std::unique_ptr<engine::ScopedClock> scoped_;
};

TEST(SignCanvasText, WeekdaysFlagsAndStamps) {
  const int weekdays[] = {6, 0, 1, 2, 3, 4, 5};  // Sunday 0 .. Saturday 6 -> Monday first
  for (int d = 0; d < 7; ++d) EXPECT_EQ(SignCanvas::DayNumber(d), weekdays[d]) << d;
  engine::DateTime day;
  day.month = 3;
  day.day = 7;
  EXPECT_EQ(SignCanvas::DateStamp(day), "3-7");

  const std::array<bool, 7> flags{true, false, true, false, false, false, true};
  const std::string text = SignCanvas::StatusText(flags);
  EXPECT_EQ(text, "True,False,True,False,False,False,True");
  EXPECT_EQ(SignCanvas::ParseStatus(text), flags);
  for (const char* bad :
       {"", "True", "True,False,True,False,False,False",
        "True,False,True,False,False,False,True,True", "true,False,True,False,False,False,True",
        "True,False,True,False,False,False,True,", "1,0,0,0,0,0,0"})
    EXPECT_FALSE(SignCanvas::ParseStatus(bad)) << bad;
}

TEST_F(SignInTest, AWeekClaimedEveryDayPaysTheDaysAndUnlocksTheSeventhColour) {
  auto colour = lockedSpray(14);
  lockedSpray(15);
  const std::vector<int32_t> pay = {100, 150, 200, 300, 400, 500};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(claimOn(2026, 12, 14 + i), pay[i]) << i;  // Mon..Sat
  EXPECT_EQ(saved(SaveKeys::sevenColorId), 14);
  EXPECT_EQ(saved(SaveKeys::curSignSprayColor), 14);
  EXPECT_EQ(catalogRewardPools().SprayLockList, std::vector<int32_t>{15});

  EXPECT_EQ(claimOn(2026, 12, 20), 0);  // Sunday: the colour, no coins
  EXPECT_EQ(colour->IsUnLock, 1);
  EXPECT_EQ(saved(SaveKeys::sevenColorId), -1);
  EXPECT_EQ(SaveListClass::GetList(SaveKeys::UnLockSprayColorList), std::vector<int32_t>{14});
  EXPECT_EQ(saved(SaveKeys::SignStatus), "True,True,True,True,True,True,True");
  EXPECT_EQ(game->SignDay, 7);
  EXPECT_FALSE(page->CanClaim());

  // The next Monday starts a new week, and the next colour is reserved.
  EXPECT_EQ(claimOn(2026, 12, 21), 100);
  EXPECT_EQ(game->SignDay, 1);
  EXPECT_EQ(saved(SaveKeys::SignStatus), "True,False,False,False,False,False,False");
  EXPECT_EQ(saved(SaveKeys::sevenColorId), 15);
}

TEST_F(SignInTest, SeventhClaimPaysCoinsWhenNoColourIsLocked) {
  for (int i = 0; i < 6; ++i) claimOn(2026, 12, 14 + i);
  EXPECT_EQ(claimOn(2026, 12, 20), SignCanvas::kSeventhCoins);
}

TEST_F(SignInTest, MissedDaysAndLateClaimsFollowTheClaimCount) {
  EXPECT_EQ(claimOn(2026, 12, 21), 100);  // Monday
  EXPECT_EQ(claimOn(2026, 12, 23), 150);  // Wednesday: the second slot
  EXPECT_EQ(game->SignDay, 2);
  EXPECT_EQ(saved(SaveKeys::SignStatus), "True,False,True,False,False,False,False");
  EXPECT_EQ(claimOn(2026, 12, 23), 0);    // once a day
  EXPECT_EQ(claimOn(2026, 12, 27), 200);  // Sunday, late: the third slot, not the seventh
  EXPECT_EQ(game->SignDay, 3);
  EXPECT_EQ(saved(SaveKeys::IsSignDay), "12-27");

  // Everything is in the store: a new process on the same store refuses today's second claim.
  restart();
  EXPECT_EQ(game->SignDay, 3);
  EXPECT_EQ(claimOn(2026, 12, 27), 0);
}

TEST_F(SignInTest, TheWeekAcrossTheYearEndRestartsWithTheNewYearsWeekOne) {
  EXPECT_EQ(claimOn(2026, 12, 28), 100);  // Monday of the year's last week
  EXPECT_EQ(claimOn(2026, 12, 29), 150);
  // 1 January falls on a Friday: the days before the first Monday are the new year's week 1.
  EXPECT_EQ(claimOn(2027, 1, 1), 100);
  EXPECT_EQ(saved(SaveKeys::weekNumber), 1);
  EXPECT_EQ(saved(SignCanvas::weekYear), 2027);
  EXPECT_EQ(saved(SaveKeys::SignStatus), "False,False,False,False,True,False,False");
  // The days before the first Monday and the week from it share week 1; week 2 starts a week on.
  EXPECT_EQ(claimOn(2027, 1, 4), 150);
  EXPECT_EQ(claimOn(2027, 1, 11), 100);
}

TEST_F(SignInTest, ClockTurnedBackNeitherRepeatsADayNorLosesCoins) {
  EXPECT_EQ(claimOn(2026, 12, 23), 100);  // Wednesday
  EXPECT_EQ(claimOn(2026, 12, 22), 150);  // back to Tuesday: a day of its own, the next slot
  EXPECT_EQ(claimOn(2026, 12, 22), 0);    // and only once
  EXPECT_EQ(claimOn(2026, 12, 23), 0);    // Wednesday's flag still holds
  const int32_t coins = game->GoldCoinCount;
  EXPECT_EQ(coins, 250);
  // Back into another week: a week of its own; the coins stay.
  EXPECT_EQ(claimOn(2026, 12, 15), 100);
  EXPECT_EQ(game->GoldCoinCount, coins + 100);
  EXPECT_EQ(savedCoins(), coins + 100);
}

TEST_F(SignInTest, AStampOrAWeekFromAYearBeforeNoLongerCounts) {
  // 9 December of two years falls in the same week number.
  ASSERT_EQ(GameController::WeekOfYear({2026, 12, 9}), GameController::WeekOfYear({2027, 12, 9}));
  EXPECT_EQ(claimOn(2026, 12, 8), 100);
  EXPECT_EQ(claimOn(2026, 12, 9), 150);
  open(2027, 12, 9);  // a year later, the same month and day, the same week number
  EXPECT_TRUE(page->CanClaim());
  EXPECT_EQ(game->SignDay, 0);
  EXPECT_EQ(claimOn(2027, 12, 9), 100);
}

TEST_F(SignInTest, AnOlderSaveWithoutYearsKeepsItsStampAndWeek) {
  open(2026, 12, 9);
  const int32_t week = page->weekNumber;
  QXLocalStorage::setStringItem(SaveKeys::IsSignDay.name, "12-9");
  QXLocalStorage::setIntItem(SaveKeys::weekNumber.name, week);
  QXLocalStorage::setIntItem(SaveKeys::SignDay.name, 3);
  QXLocalStorage::setStringItem(SaveKeys::SignStatus.name,
                                "True,True,False,False,False,False,False");
  restart();
  open(2026, 12, 9);
  EXPECT_FALSE(page->CanClaim());
  EXPECT_EQ(game->SignDay, 3);
  page->ReceiveOnclick();
  EXPECT_EQ(game->GoldCoinCount, 0);
}

TEST_F(SignInTest, UnreadableFlagsStartTheWeekUnclaimed) {
  open(2026, 12, 21);
  QXLocalStorage::setIntItem(SaveKeys::weekNumber.name, page->weekNumber);
  QXLocalStorage::setStringItem(SaveKeys::SignStatus.name, "True,yes");
  EXPECT_EQ(claimOn(2026, 12, 21), 100);
  EXPECT_TRUE(log.contains("unreadable"));
}

TEST_F(SignInTest, DoublingPaysTheDayTwiceOnceAndOnlyWhenWatched) {
  claimOn(2026, 12, 21);
  claimOn(2026, 12, 22);
  open(2026, 12, 23);
  videos(false);
  page->DoubleOnclick();
  EXPECT_EQ(game->GoldCoinCount, 250);
  EXPECT_TRUE(page->CanClaim());
  videos(true);
  page->DoubleOnclick();
  EXPECT_EQ(game->GoldCoinCount, 250 + 400);  // day 3: 200 directly and 200 with the slot
  EXPECT_EQ(savedCoins(), 650);
  page->DoubleOnclick();  // claimed: no second doubling
  EXPECT_EQ(game->GoldCoinCount, 650);
  EXPECT_EQ(videoRequests, 2);
}

TEST_F(SignInTest, TheSeventhClaimDoesNotDouble) {
  for (int i = 0; i < 6; ++i) claimOn(2026, 12, 14 + i);
  open(2026, 12, 20);
  videos(true);
  page->DoubleOnclick();
  EXPECT_EQ(videoRequests, 0);
  EXPECT_TRUE(page->CanClaim());
}

TEST_F(SignInTest, AClaimStopsTheBouncingBadges) {
  int stops = 0;
  auto* holder = world->CreateGameObject("Badge");
  struct Counter {
    int* n;
    void hit() { ++*n; }
  } counter{&stops};
  EventCenter::AddListener(EventType::JumpStop, holder->life(),
                           CallBack<>::bind<&Counter::hit>(&counter));
  claimOn(2026, 12, 21);
  claimOn(2026, 12, 21);
  EXPECT_EQ(stops, 1);
  EventCenter::RemoveListener(EventType::JumpStop, CallBack<>::bind<&Counter::hit>(&counter));
}

}  // namespace
}  // namespace game
