/*
 * Checks that coins are shown, animated and paid out without loss or double payment. Number
 * formatting and the ledger are tested directly, while bursts and reaction bubbles run in a scene
 * where flying coins credit their shares one at a time. What the coins don't deliver is paid when
 * their page, bubble or scene goes, or by the next run after a kill. The balance, the saved
 * balance and the saved debt are therefore compared at each of these points. The counter's own
 * display, its overlay and the row of digit pictures are covered as well.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/image/Image.h"
#include "engine/platform/Log.h"
#include "game/core/EventCenter.h"
#include "game/shop/CoinEffect.h"
#include "game/shop/CoinLedger.h"
#include "game/shop/CoinShow.h"
#include "game/shop/ExpressionCoin.h"
#include "game/shop/FlyControl.h"
#include "game/shop/GoldCoinController.h"
#include "game/shop/GoldCoinOverlay.h"
#include "game/shop/NumberLayout.h"
#include "tests/game/shop/ShopFixture.h"

namespace game {
namespace {

// Needed because the largest case, 123 times 10 to the 27th, is beyond a 64-bit literal.
constexpr CoinAmount pow10(int e) {
  CoinAmount v = 1;
  for (int i = 0; i < e; ++i) v *= 10;
  return v;
}

TEST(FormatNum, CompactTextAtTheUnitBoundaries) {
  struct Case {
    CoinAmount n;
    int32_t decimals;
    const char* text;
  };
  // K divides by 10,000 while M divides by 1,000,000, so 12345 is 1.2345 and shows "1.2K", and
  // 999999 rounds up to "100.0K" without moving on to M. The last unit, AE, starts at 10 to the
  // 26th and has none above it, so its number just grows: 1.23 times 10 to the 29th gives
  // "1230.0AE". Decimals are held between 0 and 9.
  const Case cases[] = {
      {0, 1, "0"},
      {999, 1, "999"},
      {1000, 1, "1000"},
      {9999, 1, "9999"},  // thousands are counted in ten-thousands
      {10000, 1, "1.0K"},
      {12345, 1, "1.2K"},
      {99999, 1, "10.0K"},
      {999999, 1, "100.0K"},
      {1000000, 1, "1.0M"},
      {2500000, 1, "2.5M"},
      {2550000, 1, "2.6M"},  // halves away from zero
      {2450000, 1, "2.5M"},
      {2449999, 1, "2.4M"},
      {15000, 0, "2K"},
      {15000, 3, "1.500K"},
      {std::numeric_limits<int32_t>::max(), 1, "2.1B"},
      {pow10(12), 1, "1.0T"},
      {pow10(15), 1, "1.0AA"},
      {pow10(18), 1, "1.0AB"},
      {pow10(21), 1, "1.0AC"},
      {pow10(24), 1, "1.0AD"},
      {pow10(26), 1, "1.0AE"},
      {pow10(27) * 123, 1, "1230.0AE"},
      {-5, 1, "-5"},
      {-12345, 1, "-12345"},        // below every unit: in full
      {10000, 12, "1.000000000K"},  // at most nine decimals
      {10000, -1, "1K"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GoldCoinController::FormatNum(c.n, c.decimals), c.text) << c.text;
}

TEST(FormatNum, CounterDropsTheDecimalPastFourCharacters) {
  // 99999 would be "10.0K", five characters, so the counter shows "10K". "1.0K" has four and keeps
  // its decimal. The decimal is cut and not rounded again, so 123456 gives "12K" from "12.3K".
  const std::pair<int32_t, const char*> cases[] = {{0, "0"},        {9999, "9999"},
                                                   {10000, "1.0K"}, {99999, "10K"},
                                                   {123456, "12K"}, {1000000, "1.0M"}};
  for (const auto& [balance, text] : cases)
    EXPECT_EQ(GoldCoinController::CounterText(balance), text);
}

// Gives each test a coin template and the means to start a burst, wait for single credits and
// imitate a killed process.
class CoinsTest : public testing::ShopWorld {
 protected:
  void SetUp() override {
    ShopWorld::SetUp();
    registerCoin();
  }

  // Kept apart from SetUp because templates belong to a world: a test that restarts has to
  // register the coin again before it can start a burst.
  void registerCoin() {
    world->templates().add("Coin", [](engine::World& w) {
      engine::GameObject* coin = w.CreateGameObject("Coin");
      coin->AddComponent<engine::RectTransform>()->sizeDelta = {40, 40};
      engine::GameObject* picture = w.CreateGameObject("coin");
      picture->transform().SetParent(&coin->transform(), false);
      picture->AddComponent<engine::RectTransform>()->sizeDelta = {40, 40};
      picture->AddComponent<engine::UiImage>();
      // The flying component moves on the outer object but is told which child carries the
      // picture.
      coin->AddComponent<FlyControl>()->coin = picture;
      return coin;
    });
  }

  // A page with a burst of `coins` coins, and the counter's icon at the top of the canvas.
  CoinEffect* burstPage(int32_t coins) {
    engine::GameObject* icon = element("CoinIcon", *canvas, {60, 60});
    icon->GetComponent<engine::RectTransform>()->anchoredPosition = {300, 800};
    GoldCoinController::Instance()->goldCoinTransform = icon;
    page = element("Page", *canvas);
    // The burst is a child of the page, so destroying the page ends it and makes the unpaid rest
    // fall due. The icon sits on the canvas and outlives the page.
    auto* effect = element("Burst", *page)->AddComponent<CoinEffect>();
    effect->Coin = "Coin";
    effect->num = coins;
    return effect;
  }
  void burst(CoinEffect* effect, int32_t amount) {
    // The amount travels through this shared field and not as an argument, so it has to be set
    // just before the burst is shown.
    GoldCoinController::Instance()->AddGoldCoinCount = amount;
    effect->CoinEffectShow();
  }
  // Steps until the balance changes (or `limit` seconds pass); returns the step it made.
  int32_t nextCredit(float limit = 1.0f) {
    const int32_t before = game->GoldCoinCount;
    // Stops at the first frame that changes the balance, so separate arrivals are seen as separate
    // steps. If the time runs out the result is 0, which callers use as the end of a burst.
    for (int i = 0; i < static_cast<int>(limit / kFrame) && game->GoldCoinCount == before; ++i)
      frames(1);
    return game->GoldCoinCount - before;
  }

  // What a kill leaves: only the committed writes, read by a new process.
  void killAndRestart() {
    // Both values are read before the world is destroyed, because a page that goes pays its
    // remainder, which a killed process could not do.
    const int32_t coins = QXLocalStorage::getIntItem("GoldCoinCount", 0);
    const int32_t owed = QXLocalStorage::getIntItem(CoinLedger::GoldCoinOwed);
    world.reset();
    // A new, empty store drops whatever the teardown wrote. Just the two values read above are put
    // back, before the restart reads them.
    engine::installPrefs(std::make_unique<engine::PreferenceStore>(":memory:"));
    QXLocalStorage::setIntItem("GoldCoinCount", coins);
    QXLocalStorage::setIntItem(CoinLedger::GoldCoinOwed.name, owed);
    restart();
    registerCoin();
  }

  engine::GameObject* page = nullptr;
};

TEST_F(CoinsTest, ACreditIsSavedInTheSameCallAndNeverWraps) {
  CoinLedger* ledger = CoinLedger::Instance();
  EXPECT_EQ(ledger->credit(250, "test"), 250);
  EXPECT_EQ(savedCoins(), 250);
  // A negative amount is logged and ignored, and the unchanged balance is returned.
  EXPECT_EQ(ledger->credit(-40, "test"), 250);  // a debit is no credit
  EXPECT_TRUE(log.contains("negative"));
  // Five below the maximum, so a credit of 100 has to stop at the limit instead of overflowing.
  game->GoldCoinCount = std::numeric_limits<int32_t>::max() - 5;
  EXPECT_EQ(ledger->credit(100, "test"), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(savedCoins(), std::numeric_limits<int32_t>::max());
}

TEST_F(CoinsTest, CounterShowsAndSavesTheBalanceEvenWithoutItsContainer) {
  GoldCoinController* counter = GoldCoinController::Instance();
  game->GoldCoinCount = 12345;
  counter->GoldCoinShow();  // no container: nothing shown, still saved
  EXPECT_EQ(savedCoins(), 12345);
  auto* text = element("Text", *canvas)->AddComponent<engine::Text>();
  counter->goldCoinText = text;
  counter->goldCoinParent = canvas;
  // A negative balance is shown as 0 and is also saved as 0.
  game->GoldCoinCount = -7;
  counter->GoldCoinShow();
  EXPECT_EQ(text->text, "0");
  EXPECT_EQ(savedCoins(), 0);

  // A scene's own counter follows the CoinShow event.
  auto* own = element("Own", *canvas)->AddComponent<CoinShow>();
  own->goldCoinText = element("OwnText", *canvas)->AddComponent<engine::Text>();
  // The new counter needs a frame to start before it can hear the broadcast below.
  frames(1);
  game->GoldCoinCount = 2500000;
  EventCenter::Broadcast(EventType::CoinShow);
  EXPECT_EQ(own->goldCoinText->text, "2.5M");
}

TEST_F(CoinsTest, BurstCreditsEachCoinsShareAndTheRestWhenItsPageGoes) {
  struct Case {
    int32_t amount, coins;
    float leaveAfter;  // seconds after the burst started
    int32_t beforeLeaving;
  };
  // Each coin carries the whole-number share of the amount: 165 over 10 coins is 16 each, so the
  // coins bring 160 and the last 5 wait for the page. With no coins there is no share to work out,
  // and all 50 wait.
  const Case cases[] = {
      {160, 10, 3.0f, 160},  // ten steps of 16, nothing left over
      {165, 10, 3.0f, 160},  // the remaining 5 come with the page
      {165, 10, 0.3f, 0},    // no coin flew yet: all of it with the page
      {50, 0, 3.0f, 0},      // no coins at all
  };
  for (const Case& c : cases) {
    restart();
    registerCoin();
    game->GoldCoinCount = 1000;
    CoinEffect* effect = burstPage(c.coins);
    burst(effect, c.amount);
    seconds(c.leaveAfter);
    EXPECT_EQ(game->GoldCoinCount, 1000 + c.beforeLeaving) << c.amount << "/" << c.coins;
    world->Destroy(page);
    frames(1);
    EXPECT_EQ(game->GoldCoinCount, 1000 + c.amount) << c.amount << "/" << c.coins;
    EXPECT_EQ(savedCoins(), 1000 + c.amount);
    // Once everything is paid the saved debt must be back at 0, or the next run would pay it
    // again.
    EXPECT_EQ(QXLocalStorage::getIntItem(CoinLedger::GoldCoinOwed), 0);
  }
}

TEST_F(CoinsTest, CoinsArriveOneByOneAtTheCounterOnTheirTimetable) {
  CoinEffect* effect = burstPage(10);
  burst(effect, 160);
  int shows = 0;
  // Bound to the page's life, so the listener and its reference to the local counter end with the
  // page.
  EventCenter::AddListener(EventType::CoinShow, page->life(), CallBack<>([&shows] { ++shows; }));
  seconds(1.25f);  // the first coin lands 1.32 s in
  EXPECT_EQ(game->GoldCoinCount, 0);
  // The loop below gathers credits until a whole second passes without one, so a late or merged
  // arrival would change the list.
  std::vector<int32_t> steps;
  while (int32_t step = nextCredit()) steps.push_back(step);
  EXPECT_EQ(steps, std::vector<int32_t>(10, 16));
  EXPECT_EQ(shows, 10);
  // Child 0 of the page is the burst, under which the coins were created.
  EXPECT_TRUE(page->transform().children()[0]->children().empty());  // every coin is gone
}

// While an overlay lives the process's counter shows on it: the balance, refreshed on a credit
// or a page's CoinShow, and its icon as the coins' target; when it goes the counter lets go.
TEST_F(CoinsTest, TheCounterOverlayShowsTheBalanceWhileItLives) {
  // Returns an overlay that is not yet active in the counter: a frame must run before its text and
  // icon are taken over.
  auto overlay = [this](const char* name) {
    engine::GameObject* root = element(name, *canvas);
    auto* o = root->AddComponent<GoldCoinOverlay>();
    o->goldCoinParent = element("GoldCoin", *root);
    o->goldCoinTransform = element("Icon", *o->goldCoinParent);
    o->goldCoinText = element("Text", *o->goldCoinParent)->AddComponent<engine::Text>();
    return o;
  };
  GoldCoinController* counter = GoldCoinController::Instance();
  game->GoldCoinCount = 12345;
  GoldCoinOverlay* first = overlay("Overlay");
  frames(1);
  EXPECT_EQ(first->goldCoinText->text, "1.2K");  // K counts ten-thousands
  // The counter hands out the overlay's own icon, so coins fly to where the balance is shown.
  EXPECT_EQ(counter->GetCoinTransform(), first->goldCoinTransform.get());
  game->GoldCoinCount = 20;
  EventCenter::Broadcast(EventType::CoinShow);
  EXPECT_EQ(first->goldCoinText->text, "20");
  counter->Hid();
  EXPECT_FALSE(first->goldCoinParent->activeSelf());
  // Shown again before the second overlay arrives, so that the hidden state doesn't carry over
  // into the next part.
  counter->Show();
  // A later overlay takes the counter; the first one's going leaves it there.
  GoldCoinOverlay* second = overlay("Overlay2");
  frames(1);
  // Going last or first must not matter: an overlay may release the counter just when the counter
  // is still its own.
  world->Destroy(&first->gameObject());
  frames(1);
  EXPECT_EQ(counter->GetCoinTransform(), second->goldCoinTransform.get());
  world->Destroy(&second->gameObject());
  frames(1);
  EXPECT_EQ(counter->GetCoinTransform(), nullptr);
}

// A burst with no target of its own and no overlay counter flies to the scene's counter.
TEST_F(CoinsTest, WithoutTheOverlayCounterCoinsFlyToTheScenesCounter) {
  CoinEffect* effect = burstPage(1);
  // burstPage has just set a target at x = 300. It is cleared here, so the coins must find the
  // scene's counter at x = -300 instead.
  GoldCoinController::Instance()->goldCoinTransform = nullptr;
  engine::GameObject* icon = element("CounterIcon", *canvas, {60, 60});
  icon->GetComponent<engine::RectTransform>()->anchoredPosition = {-300, 800};
  element("Counter", *canvas)->AddComponent<CoinShow>()->goldCoinTransform = icon;
  engine::LogCapture log;
  burst(effect, 10);
  // The first coin lands after 1.32 seconds, so at 1.0 it still exists and its end point can be
  // read.
  seconds(1.0f);  // on its way
  auto* coin = page->GetComponentInChildren<FlyControl>();
  ASSERT_TRUE(coin);
  EXPECT_FALSE(log.contains("has no target"));
  EXPECT_NEAR(coin->endpos.x, -300.0f, 1.0f);
  EXPECT_NEAR(coin->endpos.y, 800.0f, 1.0f);
}

TEST_F(CoinsTest, ASceneChangeMidBurstCreditsEveryCoinExactlyOnce) {
  CoinEffect* effect = burstPage(10);
  burst(effect, 100);
  seconds(1.2f);
  // Three coins of 10 have landed, so 30 is paid and 70 is open when the scene changes.
  for (int i = 0; i < 3; ++i) ASSERT_EQ(nextCredit(), 10);
  world->LoadScene(10);
  frames(1);
  EXPECT_EQ(game->GoldCoinCount, 100);
  // Longer than the rest of the burst would have taken, so a coin that survived the change and
  // paid again would show up here.
  seconds(3.0f);
  EXPECT_EQ(game->GoldCoinCount, 100);
  EXPECT_EQ(savedCoins(), 100);
}

// The shares are 10 and 21 a coin, so the coins bring 100 and 210. The 5 left over from 105 stays
// with the first burst's account until the page goes, which makes 315.
TEST_F(CoinsTest, TwoBurstsOnOnePageEachPayTheirOwnAmount) {
  CoinEffect* effect = burstPage(10);
  burst(effect, 105);
  seconds(1.5f);
  burst(effect, 210);  // the settlement's multiplier, before the first one is done
  seconds(4.0f);
  EXPECT_EQ(game->GoldCoinCount, 100 + 210 - 210 % 10);
  world->Destroy(page);
  frames(1);
  EXPECT_EQ(game->GoldCoinCount, 315);
}

TEST_F(CoinsTest, AKillMidBurstLosesNothingOnceTheNextRunStarts) {
  game->GoldCoinCount = 20;
  CoinEffect* effect = burstPage(10);
  burst(effect, 165);
  seconds(1.2f);
  // Three shares of 16 are paid, 48 in all, and 117 of the 165 is still owed when the process
  // dies.
  for (int i = 0; i < 3; ++i) ASSERT_EQ(nextCredit(), 16);
  killAndRestart();
  EXPECT_EQ(game->GoldCoinCount, 20 + 48);  // what was credited before the kill
  // The first call to the ledger in a new run settles the old debt, even with an amount of 0: 68
  // plus 117 gives 185.
  CoinLedger::Instance()->credit(0, "first credit of the run");
  EXPECT_EQ(game->GoldCoinCount, 20 + 165);
  EXPECT_EQ(QXLocalStorage::getIntItem(CoinLedger::GoldCoinOwed), 0);
  killAndRestart();  // paid once: a second start pays nothing again
  CoinLedger::Instance()->credit(0, "first credit of the run");
  EXPECT_EQ(game->GoldCoinCount, 20 + 165);
}

// Bubbles divide their total as bursts do: 10 over 3 coins is 3 each, 9 together, and the last 1
// is paid when the bubble is destroyed.
TEST_F(CoinsTest, AReactionBubblePaysItsWholeAmountWhenItGoes) {
  struct Case {
    int32_t total, coins;
    float goesAfter;
    int32_t beforeGoing;
  };
  const Case cases[] = {
      {10, 3, 2.0f, 9},  // three coins of 3, then 1 with the bubble
      {10, 3, 0.2f, 0},  // gone before any coin arrived
      {10, 0, 2.0f, 0},
  };
  for (const Case& c : cases) {
    restart();
    registerCoin();
    // The stored balance outlives a restart, so each case starts again from zero.
    game->GoldCoinCount = 0;
    engine::GameObject* counter = world->CreateGameObject("Counter");
    counter->transform().setPosition({3.0f, 4.0f, 0.0f});
    engine::GameObject* bubble = world->CreateGameObject("Bubble");
    auto* coins = bubble->AddComponent<ExpressionCoin>();
    coins->coinPrefab = "Coin";
    coins->num = c.coins;
    coins->targetPos = counter;
    coins->CoinShow(c.total);
    seconds(c.goesAfter);
    EXPECT_EQ(game->GoldCoinCount, c.beforeGoing) << c.coins << " coins, " << c.goesAfter << " s";
    world->Destroy(bubble);
    frames(1);
    EXPECT_EQ(game->GoldCoinCount, c.total) << c.coins << " coins, " << c.goesAfter << " s";
  }
}

// An account never pays more than it holds: of 30, the first call takes 20 and the second gets the
// 10 that are left. Closing it twice or paying from it afterwards gives 0, and a negative amount
// opens no account and returns 0.
TEST_F(CoinsTest, AnAccountPaysWhatItOwesOnceAndNoMore) {
  CoinLedger* ledger = CoinLedger::Instance();
  const CoinLedger::Account account = ledger->open(30, "test");
  EXPECT_EQ(ledger->pay(account, 20), 20);
  EXPECT_EQ(ledger->pay(account, 20), 10);
  EXPECT_EQ(ledger->close(account), 0);
  EXPECT_EQ(ledger->close(account), 0);
  EXPECT_EQ(ledger->pay(account, 5), 0);
  EXPECT_EQ(ledger->open(-1, "test"), 0u);
  EXPECT_EQ(game->GoldCoinCount, 30);
}

TEST_F(CoinsTest, DigitRowShowsOneDigitPictureAPieceAndSkipsTheRest) {
  world->templates().add("Digit", [](engine::World& w) {
    engine::GameObject* o = w.CreateGameObject("Digit");
    o->AddComponent<engine::RectTransform>();
    o->AddComponent<engine::UiImage>();
    // The template is inactive, so the row has to switch on each digit it creates.
    o->SetActive(false);
    return o;
  });
  std::vector<engine::Image> pictures;
  for (int d = 0; d < 10; ++d) pictures.emplace_back(1, 1);
  std::vector<engine::Sprite> digits;
  // A sprite points at its image, so all ten pictures are added before the first sprite is made; a
  // vector that grew later would move them.
  for (const auto& p : pictures) digits.push_back(engine::Sprite::whole(p));
  auto* row = element("Row", *canvas)->AddComponent<NumberLayout>();
  row->dayCountPrefab = "Digit";

  // Reads the row back as digits by comparing each active picture's texture address with the ten
  // originals.
  auto shown = [&] {
    std::vector<int> out;
    for (const auto& o : row->numberList)
      if (o && o->activeSelf())
        for (int d = 0; d < 10; ++d)
          if (o->GetComponent<engine::UiImage>()->sprite.texture == &pictures[d]) out.push_back(d);
    return out;
  };
  row->DayCountStart("1203", digits);
  EXPECT_EQ(shown(), (std::vector<int>{1, 2, 0, 3}));
  // The "-" has no picture: it is logged and leaves no gap. The four digits of the first number
  // are gone after a frame, which leaves two children.
  row->DayCountStart("9-8", digits);
  frames(1);
  EXPECT_EQ(shown(), (std::vector<int>{9, 8}));
  EXPECT_TRUE(log.contains("no digit picture for '-'"));
  EXPECT_EQ(row->transform().children().size(), 2u);
}

}  // namespace
}  // namespace game
