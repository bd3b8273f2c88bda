/*
 * Drives the customer queue and the home page through simulated time and checks what they save,
 * announce and show. A test first writes the saved head index and the game flags, then makes the
 * queue, because the queue acts on them once the world is stepped. The queue broadcasts GameStart
 * when the head's order is told; the fixture collects those numbers in starts, and the page reacts
 * to the same event by showing its buttons. The progress checks read the saved head and level,
 * which have to move together, once per departing customer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "game/content/TemplateIndex.h"
#include "game/core/EventCenter.h"
#include "game/core/QXLocalStorage.h"
#include "game/shop/AnimationEvent.h"
#include "game/shop/HomePageCanvas.h"
#include "game/shop/HomePageLineUp.h"
#include "game/shop/RoleAnimation.h"
#include "game/shop/RoleAnimator.h"
#include "tests/game/shop/ShopFixture.h"

namespace game::testing {
namespace {

constexpr int kTemplates = 16;

// The clip set is built on the first call and then shared by every animator, so a test that wants
// other clips must make its own set rather than change this one.
std::shared_ptr<const AnimationClips> clips() {
  static const auto all = [] {
    AnimationClips c;
    for (const char* s : {"Idle1", "Idle2", "Idle3", "IdleTalk3", "Walk", "take", "Shoupeng",
                          "Paizhao", "Wave", "TurnRound 0", "Vomiting"})
      c.push_back({s, 1.0f, true, "", {{"Arm", {{0.0f, {}, {}}, {1.0f, {30, 0, 0}, {}}}}}, {}});
    // Index 10 is "Vomiting", the last name in the list above. A name inserted before it would
    // hand the event to another clip.
    c[10].events = {{0.5f, "ShowVomit"}};
    return std::make_shared<const AnimationClips>(c);
  }();
  return all;
}

// Sixteen customers with their template index as id, females at odd ids; five markers in a row.
class Queue : public ShopWorld {
 protected:
  void SetUp() override {
    ShopWorld::SetUp();
    prepare();
  }
  // The templates and the listener of a new world.
  void prepare() {
    // Tests that loop over cases call prepare() again after restart(), so the numbers heard in an
    // earlier round must not count in the next one.
    starts.clear();
    // The factories capture the number by value because they run later, when the queue
    // instantiates a customer and this loop variable is gone.
    for (int i = 0; i < kTemplates; ++i)
      world->templates().add("test/Role" + std::to_string(i), [i](engine::World& w) {
        engine::GameObject* root = w.CreateGameObject("Role" + std::to_string(i));
        auto* role = root->AddComponent<RoleAnimation>();
        role->roleId = i;
        // An odd id gives 1: customer 15 gets 15 % 2 = 1, and the first-visit test expects
        // game->Sex to be "F" for that head.
        role->sexIndex = i % 2;
        engine::GameObject* model = w.CreateGameObject("Model");
        model->transform().SetParent(&root->transform(), false);
        w.CreateGameObject("Arm")->transform().SetParent(&model->transform(), false);
        auto* animator = model->AddComponent<RoleAnimator>();
        animator->clips = clips();
        model->AddComponent<AnimationEvent>()->animator = animator;
        role->animator = animator;
        // Customer 2 alone has a hand of its own for a phone. The cleaning tests put this customer
        // at the head so that they can count the children of that hand.
        if (i == 2) {
          engine::GameObject* hand = w.CreateGameObject("Hand17");
          hand->transform().SetParent(&root->transform(), false);
          role->phoneTransform17 = hand;
        }
        return root;
      });
    for (int k = 1; k <= 10; ++k)
      addTemplate(*world, "prefabs/Model/Phone/Phone" + std::to_string(k), [k](engine::World& w) {
        return w.CreateGameObject("Phone" + std::to_string(k));
      });
    // The callback captures this, so it is registered under a Lifetime that the fixture itself
    // holds.
    EventCenter::AddListener(EventType::GameStart, listener.life(),
                             CallBack<int32_t>([this](int32_t i) { starts.push_back(i); }));
  }

  // Lists the customers by template name in id order, so that an index into roleGameObjects is
  // also the roleId that standing() reports. Call it after the saved values and flags are set: the
  // first stepped frame already acts on them.
  HomePageLineUp* makeQueue() {
    engine::GameObject* o = world->CreateGameObject("HomePageLineUp");
    auto* q = o->AddComponent<HomePageLineUp>();
    for (int i = 0; i < kTemplates; ++i)
      q->roleGameObjects.push_back("test/Role" + std::to_string(i));
    // The markers lie one unit apart, at x = 0 to 4. That is one place more than the four
    // customers the tests expect in a full queue.
    for (int m = 0; m < 5; ++m) {
      engine::GameObject* marker = world->CreateGameObject("Marker");
      marker->transform().setPosition({m * 1.0f, 0.0f, 0.0f});
      q->rolePositions.emplace_back(marker);
    }
    return q;
  }

  // Reads the ids in queue order with the head first, so standing(q).front() is the customer at
  // the counter or on the way to it.
  std::vector<int> standing(const HomePageLineUp& q) const {
    std::vector<int> ids;
    for (const auto& r : q.roleQueueList) ids.push_back(r->GetComponent<RoleAnimation>()->roleId);
    return ids;
  }
  // The fallback -99 is a value no test expects, so a key that was never written cannot pass for a
  // saved 0 or -1.
  static int32_t saved(const char* key) { return QXLocalStorage::getIntItem(key, -99); }

  struct Listener {
    engine::LifetimeRef life() const { return lifetime.ref(); }
    engine::Lifetime lifetime;
  };
  Listener listener;
  std::vector<int32_t> starts;
};

// Head 15 is the last of the sixteen customers, so the three behind it wrap round to 0, 1 and 2.
// The head needs between 1.4 and 1.6 seconds to arrive, and the order is announced on arrival, not
// when the customer is made.
TEST_F(Queue, FirstVisitWalksFourCustomersInAndTheHeadTellsTheSavedOrder) {
  QXLocalStorage::setIntItem("QueueFirst", 15);
  HomePageLineUp* q = makeQueue();
  seconds(1.4f);
  EXPECT_TRUE(starts.empty());
  seconds(0.2f);
  EXPECT_EQ(starts, std::vector<int32_t>{15});
  EXPECT_EQ(standing(*q), (std::vector<int>{15, 0, 1, 2}));
  EXPECT_EQ(q->head(), HomePageLineUp::Head::AtCounter);
  EXPECT_EQ(game->Sex, "F");
  EXPECT_EQ(q->roleQueueList[0]->GetComponent<RoleAnimation>()->state(), "IdleTalk3");
  // At 4.1 seconds the talk is over and the idle depends on the place in the queue: Idle3 for the
  // head, Idle2 for the second, Idle1 for the third.
  seconds(2.5f);
  EXPECT_EQ(q->roleQueueList[0]->GetComponent<RoleAnimation>()->state(), "Idle3");
  EXPECT_EQ(q->roleQueueList[1]->GetComponent<RoleAnimation>()->state(), "Idle2");
  EXPECT_EQ(q->roleQueueList[2]->GetComponent<RoleAnimation>()->state(), "Idle1");
}

// IsGameFirst stands here for coming back from a level. The departure is saved within the first
// frame, while the wave still has about two seconds to play, so the saved head is already 0 when
// 15 is still walking off.
TEST_F(Queue, ReturnAfterALevelSendsTheHeadAwayAndTheNextOneUpWrappingTheList) {
  QXLocalStorage::setIntItem("QueueFirst", 15);
  game->IsGameFirst = true;
  const int32_t level = game->LevelIndex, clients = game->CurDayClientCount;
  HomePageLineUp* q = makeQueue();
  frames(1);
  // No case on the counter: the head leaves at once, waving (no order was shown in the process).
  EXPECT_EQ(saved("QueueFirst"), 0);
  EXPECT_EQ(saved("LevelIndex"), level + 1);
  EXPECT_EQ(saved("CurDayClientCount"), clients + 1);
  EXPECT_EQ(q->leaveIndex, 15);
  EXPECT_EQ(standing(*q), (std::vector<int>{0, 1, 2}));
  seconds(2.05f);  // the wave, then the queue moves up and the new fourth customer appears
  EXPECT_EQ(standing(*q), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_TRUE(starts.empty());
  // The move up takes its own time after the wave, so the order of customer 0 is heard only in
  // this second wait, about 4.1 seconds after the return.
  seconds(2.05f);
  EXPECT_EQ(starts, std::vector<int32_t>{0});
  EXPECT_EQ(saved("QueueFirst"), 0);
}

// A run that ended between a level's payment and its customer's departure: the next start finds
// the level settled and opens on the next customer; a return from the level counts it once.
TEST_F(Queue, ASettledLevelIsNotPlayedAgainAfterARestart) {
  struct Case {
    const char* how;
    bool backFromTheLevel;
    int32_t settled;  // saved as settled, relative to the current level
    int32_t head;     // the head after the start
  };
  const Case cases[] = {
      {"a fresh start after the payment", false, 0, 6},
      {"a fresh start before the payment", false, -1, 5},
      {"back from the settled level", true, 0, 6},
  };
  for (const Case& c : cases) {
    // restart() comes before prepare() because the templates belong to the world and have to be
    // added to the new one.
    restart();
    prepare();
    QXLocalStorage::setIntItem("QueueFirst", 5);
    const int32_t level = game->LevelIndex;
    // An offset of 0 marks the current level itself as settled, and -1 marks the one before it,
    // which leaves the current level still to be played.
    QXLocalStorage::setIntItem("SettledLevel", level + c.settled);
    game->IsGameFirst = c.backFromTheLevel;
    HomePageLineUp* q = makeQueue();
    seconds(2.0f);
    // The expected level follows from the head: head 6 means one customer was passed, so the level
    // is up by 6 - 5 = 1, while head 5 leaves it unchanged. The third case would show 7 if the
    // settled level and the return were both counted.
    EXPECT_EQ(saved("LevelIndex"), level + (c.head - 5)) << c.how;
    EXPECT_EQ(saved("QueueFirst"), c.head) << c.how;
    EXPECT_EQ(standing(*q).front(), c.head) << c.how;
  }
}

// With IsGameLobby set as well, the return keeps the head and announces -1 in place of a customer
// number. The first removal then has to block every later request, whether it comes as a direct
// call or as an event.
TEST_F(Queue, OnlyOneDepartureIsCountedPerHeadWhateverAsksForIt) {
  game->IsGameFirst = true;
  game->IsGameLobby = true;  // the same order: the head stays
  const int32_t level = game->LevelIndex;
  HomePageLineUp* q = makeQueue();
  frames(1);
  EXPECT_EQ(starts, std::vector<int32_t>{-1});
  // This call takes customer 0 away. The three requests after it must find the departure already
  // under way and change nothing, or the level would rise by up to four.
  q->QueueFirstRemove(false);
  q->QueueFirstRemove(true);
  EventCenter::Broadcast(EventType::VIPSkip, true);
  EventCenter::Broadcast(EventType::GameOverRole);
  EXPECT_EQ(saved("LevelIndex"), level + 1);
  EXPECT_EQ(saved("QueueFirst"), 1);
  EXPECT_EQ(standing(*q), (std::vector<int>{1, 2, 3}));
  seconds(5.0f);  // while the next head walks up nothing is taken either
  EXPECT_EQ(saved("LevelIndex"), level + 1);
}

// The rows also fix the precedence: the corrosive case is accepted too, yet the customer vomits
// and does not bow. The seconds column is the length of the reaction, after which the queue fills
// up again.
TEST_F(Queue, TheReactionFollowsTheCaseTheOrderAndTheCustomer) {
  struct Case {
    const char* name;
    int head;
    bool corrosion;
    bool accept;
    int lastMode;
    const char* state;
    float seconds;
  };
  const Case cases[] = {
      {"corrosive case", 0, true, true, 0, "Vomiting", 4.0f},
      {"accepted (VIP skipped)", 0, false, true, 0, "TurnRound 0", 0.8f},
      {"not a phone case", 0, false, false, 1, "Wave", 2.0f},
      {"the slow customer", 2, false, false, 0, "Wave", 2.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    prepare();
    QXLocalStorage::setIntItem("QueueFirst", c.head);
    game->IsGameFirst = true;
    game->IsGameLobby = true;
    game->IsCorrosion = c.corrosion;
    game->LastModeIndex = c.lastMode;
    HomePageLineUp* q = makeQueue();
    frames(1);
    // The pointer is taken before the removal, because afterwards roleQueueList[0] is the next
    // customer and the reaction plays on the one who left the list.
    engine::GameObject* head = q->roleQueueList[0].get();
    q->QueueFirstRemove(c.accept);
    EXPECT_EQ(head->GetComponent<RoleAnimation>()->state(), c.state);
    EXPECT_FALSE(game->IsCorrosion);
    // Brackets the end of the reaction. For the 0.8 second bow there are still three customers at
    // 0.75 seconds and four at 0.85.
    seconds(c.seconds - 0.05f);
    EXPECT_EQ(q->roleQueueList.size(), 3u);
    seconds(0.1f);
    EXPECT_EQ(q->roleQueueList.size(), 4u) << "the queue moves up when the reaction ends";
  }
}

// The home page over a queue whose head is always a VIP (id 1).
class HomePage : public Queue {
 protected:
  // Builds the page without its queue; the test sets homePageLineUp itself before it steps the
  // world, since either object may be made first.
  HomePageCanvas* makePage() {
    auto* page = world->CreateGameObject("HomePageCanvas")->AddComponent<HomePageCanvas>();
    page->playButton = element("Play", *canvas)->AddComponent<engine::Button>();
    page->vipSkipButton = element("Skip", *canvas)->AddComponent<engine::Button>();
    page->VIPObject = element("VIP", *canvas);
    page->lowerObject = element("Lower", *canvas);
    return page;
  }
};

TEST_F(HomePage, AVipOrderPaysItsBonusOnlyToItselfAndIsSkippedOnce) {
  QXLocalStorage::setIntItem("QueueFirst", 1);
  HomePageCanvas* page = makePage();
  HomePageLineUp* q = makeQueue();
  page->homePageLineUp = q;
  frames(1);
  EXPECT_FALSE(page->playButton->gameObject().activeSelf()) << "no order yet";
  seconds(1.6f);
  ASSERT_EQ(starts, std::vector<int32_t>{1});
  EXPECT_EQ(game->CurDayLevelInfos.CurLevelInfos.IsVIP, 1);
  EXPECT_EQ(game->VIPGoldCoinCount, 200);
  EXPECT_TRUE(page->VIPObject->activeSelf());
  EXPECT_FALSE(page->playButton->gameObject().activeSelf());
  EXPECT_FALSE(page->lowerObject->activeSelf());

  // The counters are read before the skip, as the test is about their difference: the second
  // SkipVip() must not add another client or level.
  const int32_t before = game->PreDayClientCount, level = game->LevelIndex;
  page->SkipVip();
  page->SkipVip();
  EXPECT_EQ(game->PreDayClientCount, before + 1);
  EXPECT_EQ(game->VIPGoldCoinCount, 0);
  EXPECT_EQ(game->LevelIndex, level + 1);
  EXPECT_FALSE(page->VIPObject->activeSelf());
  EXPECT_TRUE(page->lowerObject->activeSelf());
  // The list is already one customer on although the skipped one is still bowing, so the page has
  // to hide the play button until the next order is told.
  EXPECT_EQ(q->roleQueueList[0]->GetComponent<RoleAnimation>()->roleId, 2);
  EXPECT_FALSE(page->playButton->gameObject().activeSelf()) << "hidden between customers";

  seconds(3.0f);  // bow, then the next (not a VIP) walks up
  ASSERT_EQ(starts, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(game->CurDayLevelInfos.CurLevelInfos.IsVIP, 0);
  EXPECT_EQ(game->VIPGoldCoinCount, 0);
  EXPECT_TRUE(page->playButton->gameObject().activeSelf());
}

// The level report serves as the count of started levels. A press before the order gives 0
// reports, and two presses after it give 1.
TEST_F(HomePage, PlayStartsTheLevelOnceAndOnlyAfterTheOrderWasTold) {
  HomePageCanvas* page = makePage();
  page->homePageLineUp = makeQueue();
  int reports = 0;
  gameLinks().reportLevel = [&](std::string_view, int, std::string_view) { ++reports; };
  frames(1);
  page->PlayGame();
  EXPECT_EQ(reports, 0);
  seconds(1.6f);
  page->PlayGame();
  page->PlayGame();
  EXPECT_EQ(reports, 1);
}

// Index 40 lies outside the sixteen templates. The queue then opens on customer 0 and does not
// wrap to 40 % 16 = 8.
TEST_F(Queue, ASavedHeadBeyondTheCustomersStartsTheListAgain) {
  QXLocalStorage::setIntItem("QueueFirst", 40);
  HomePageLineUp* q = makeQueue();
  seconds(1.6f);
  EXPECT_EQ(starts, std::vector<int32_t>{0});
  EXPECT_EQ(standing(*q), (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(HomePage, ACleaningOrderShowsItsDirtyPhoneAndGoesStraightToACraftScene) {
  // Level 4 is a cleaning order for a customer who is not a VIP; customer 2 holds the phone.
  std::vector<std::pair<int32_t, int32_t>> variants;  // (variant, phone)
  // The variant is drawn at random, so twelve fixed seeds are tried and the end of the test asks
  // that both variants came up. Seeding must follow restart() and come before the queue is
  // stepped.
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    restart();
    prepare();
    engine::random().seed(seed);
    game->LevelIndex = 4;
    // A known phone number is planted so that variant 0 can be told apart: it must leave the 7 as
    // it is.
    game->CleanPhoneIndex = 7;
    QXLocalStorage::setIntItem("QueueFirst", 2);
    HomePageCanvas* page = makePage();
    HomePageLineUp* q = makeQueue();
    page->homePageLineUp = q;
    seconds(1.6f);
    ASSERT_NE(game->CurDayLevelInfos.CurLevelInfos.CleanIndex, 0);
    variants.emplace_back(game->Clean1ModelIndex, game->CleanPhoneIndex);
    if (game->Clean1ModelIndex == 0) {
      EXPECT_EQ(game->CleanPhoneIndex, 7) << "the last phone stays";
    }
    EXPECT_EQ(q->roleQueueList[0]
                  ->GetComponent<RoleAnimation>()
                  ->phoneTransform17->transform()
                  .childCount(),
              1)
        << "customer 2 holds the dirty phone itself";
    EXPECT_EQ(q->roleQueueList[0]->GetComponent<RoleAnimation>()->state(), "Shoupeng");
    // Together with the first wait this makes 4.1 seconds, the moment at which a head with an
    // ordinary order has already dropped into Idle3.
    seconds(2.5f);
    EXPECT_EQ(q->roleQueueList[0]->GetComponent<RoleAnimation>()->state(), "Shoupeng")
        << "no idle over a cleaning order";
    page->playButton->onClick.invoke();
    // The second press must not load again; the size check below expects a single scene for both.
    page->playButton->onClick.invoke();
    frames(1);
    ASSERT_EQ(loaded.size(), 1u);
    // Scene 3, the bubble scene, is the one from 1 to 6 that a cleaning order may not lead to.
    EXPECT_TRUE(loaded[0] == 1 || loaded[0] == 2 || loaded[0] == 4 || loaded[0] == 5 ||
                loaded[0] == 6)
        << loaded[0];
    // The list belongs to the fixture, so without this the next seed would find two loads.
    loaded.clear();
  }
  EXPECT_TRUE(std::ranges::any_of(variants, [](auto v) { return v.first == 0; }));
  EXPECT_TRUE(std::ranges::any_of(variants, [](auto v) { return v.first == 1; }));
}

// The order is set by hand as if it had been told before the level. Returning to it must not draw
// a new phone, so 3 stays, and one model is put into the hand again; the auction flag and the
// lobby flag are used up.
TEST_F(HomePage, BackAtTheSameCleaningOrderTheSamePhoneShowsInTheHeadsHand) {
  QXLocalStorage::setIntItem("QueueFirst", 2);
  game->IsGameFirst = true;
  game->IsGameLobby = true;
  game->CurDayLevelInfos.CurLevelInfos.CleanIndex = 1;
  game->CurDayLevelInfos.CurLevelInfos.IsAuction = 1;
  game->Clean1ModelIndex = 1;
  game->CleanPhoneIndex = 3;
  const int32_t level = game->LevelIndex;
  HomePageCanvas* page = makePage();
  HomePageLineUp* q = makeQueue();
  page->homePageLineUp = q;
  frames(2);
  EXPECT_EQ(starts, std::vector<int32_t>{-1});
  EXPECT_FALSE(game->IsGameLobby);
  EXPECT_EQ(game->CurDayLevelInfos.CurLevelInfos.IsAuction, 0);
  EXPECT_EQ(game->CurDayLevelInfos.CurLevelInfos.CleanIndex, 1) << "the order stays";
  EXPECT_EQ(game->LevelIndex, level);
  EXPECT_EQ(game->CleanPhoneIndex, 3);
  EXPECT_EQ(q->roleQueueList[0]
                ->GetComponent<RoleAnimation>()
                ->phoneTransform17->transform()
                .childCount(),
            1);
  EXPECT_TRUE(page->playButton->gameObject().activeSelf());
}

TEST_F(HomePage, BackAtTheSameOrderThePageHearsTheQueueWhicheverStartsFirst) {
  // The shop scene makes the queue before the page: its start runs first and announces the
  // same order at once.
  for (const bool queueFirst : {false, true}) {
    SCOPED_TRACE(queueFirst ? "queue made first" : "page made first");
    game->IsGameFirst = true;
    game->IsGameLobby = true;
    HomePageLineUp* q = queueFirst ? makeQueue() : nullptr;
    HomePageCanvas* page = makePage();
    if (!q) q = makeQueue();
    page->homePageLineUp = q;
    frames(2);
    EXPECT_FALSE(game->IsGameLobby) << "the page took up the same order";
    EXPECT_TRUE(page->playButton->gameObject().activeSelf());
    // Both objects go before the second round, and the extra frame lets the removal take effect,
    // so that the old page cannot answer the new queue's event.
    world->Destroy(&page->gameObject());
    world->Destroy(&q->gameObject());
    frames(1);
  }
}

TEST_F(HomePage, AVipVideoIsAskedOnceAtATimeAndAFailedOneLeavesTheOffer) {
  QXLocalStorage::setIntItem("QueueFirst", 1);
  HomePageCanvas* page = makePage();
  page->homePageLineUp = makeQueue();
  seconds(1.6f);
  // A failed video leaves the offer open, so the player may ask again. The total of 2 requests is
  // this one plus the single successful one; the second accept and the skip after it must do
  // nothing.
  videos(false);
  page->AcceptVip();
  EXPECT_EQ(videoRequests, 1);
  EXPECT_TRUE(page->VIPObject->activeSelf());
  videos(true);
  page->AcceptVip();
  page->AcceptVip();
  page->SkipVip();
  EXPECT_EQ(videoRequests, 2) << "the watched video started the order";
  EXPECT_EQ(game->VIPGoldCoinCount, 200) << "the accepted VIP order keeps its bonus";
  EXPECT_EQ(game->PreDayClientCount, 0) << "no skip after the accept";
}

TEST(GameStartLevel, ClearsACorrosiveCaseLeftFromAnAbandonedLevel) {
  engine::World world;
  GameController* game = GameController::Instance();
  // The flag is set by hand on the shared controller. If it outlived the start of a level, the
  // next customer would react to a corrosive case that was never made.
  game->IsCorrosion = true;
  game->GameStartLevel();
  EXPECT_FALSE(game->IsCorrosion);
}

}  // namespace
}  // namespace game::testing
