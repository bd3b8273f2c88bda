/*
 * Drives the game's advertising through a stepped world and the desktop test agent, and checks
 * what the player would meet: the result page after a video, the banner that goes with pages and
 * scenes, and the offer that lends a locked decoration. AdPlacements prepares the world, but its
 * tests call start() themselves, because the flags have to be set before the kit starts. AdOffer
 * calls it in its own set-up and adds a small catalog, a canvas and listeners that record each
 * grant.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "assets/pages/AdCards.h"
#include "assets/pages/Advertising.h"
#include "assets/pages/PageParts.h"
#include "assets/pages/VideoFailPage.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/content/FashionReadInfo.h"
#include "game/core/EventCenter.h"
#include "game/core/GameController.h"
#include "game/core/SceneNameForIndex.h"
#include "game/core/StateEnum.h"
#include "game/core/UIController.h"
#include "game/kit/QxAdManager.h"
#include "game/shop/RewardedVideo.h"
#include "tests/game/kit/KitFixture.h"

namespace assets {
namespace {

constexpr float kFrame = 0.05f;

// The game's ad wiring over a started kit on the desktop test agent.
class AdPlacements : public game::KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    // Made only when the base set-up left none, so a world it provides is kept.
    if (!world) world = std::make_unique<engine::World>();
    game::QxAdManager::Reset();
  }
  void TearDown() override {
    // The video player and the ad manager are reached through global functions, so their state
    // would outlast the fixture and leak into the next test.
    game::installRewardedVideo(nullptr);
    game::QxAdManager::Reset();
    KitTest::TearDown();
  }
  void start(engine::Settings::Pairs flags) {
    setSettings(std::move(flags));
    writeConfig(R"({"other":{"vj_app_id":"app-7"},"test":{}})");  // no quiet period
    registerAdCards(*world);
    registerVideoFailPage(*world);
    startKit();
    ASSERT_TRUE(game::QxUtils::commonIsInit);
    // The ad manager is created only once the kit reports that it is initialised.
    game::QxAdManager::create();
    game::UIController::Instance();
  }
  void run(float seconds) {
    // The margin keeps rounding from adding a frame: 0.5 s is ten steps of 0.05, and a sum just
    // short of 0.5 would otherwise run an eleventh.
    for (float t = 0; t < seconds - 1e-4f; t += kFrame) world->step(kFrame);
  }
  engine::GameObject* resultPage() { return world->FindWithTag("VideoFailCanvas"); }
  // Also false when the page or the picture is missing, so a false result says something about the
  // picture only after resultPage() has been checked.
  bool shown(const char* notice) {
    engine::GameObject* page = resultPage();
    engine::Transform* child = page ? page->transform().Find(notice) : nullptr;
    return child && child->gameObject().activeSelf();
  }
  // Reads the banner requests back from the captured log: what follows the fixed prefix is the
  // location, so a line ending in "#location=3" gives "3". The prefix has to match the logged
  // wording exactly, or the list comes back empty.
  std::vector<std::string> bannerRequests(const engine::LogCapture& log) {
    std::vector<std::string> out;
    for (const std::string& line : log.lines())
      if (auto at = line.find("展示Banner广告 #location="); at != std::string::npos)
        out.push_back(line.substr(at + std::string("展示Banner广告 #location=").size()));
    return out;
  }
};

TEST_F(AdPlacements, EveryVideoEndsOnTheResultPageForTwoSeconds) {
  struct Case {
    const char* what;
    engine::Settings::Pairs flags;
    float videoSeconds;  // until the test agent answers
    bool watched;
  } cases[] = {
      {"cards off, watched", {{"ads.enabled", "0"}}, 0, true},
      {"cards off, not watched", {{"ads.enabled", "0"}, {"ads.video", "fail"}}, 0, false},
      {"a card, watched", {}, 2, true},
      {"a card, not watched", {{"ads.video", "fail"}}, 2, false},
  };
  for (const Case& c : cases) {
    start(c.flags);
    int successes = 0, failures = 0;
    // A reward opens its page, which clears the pages before it.
    game::rewardedVideo().ADVideoPlay({[&] {
                                         ++successes;
                                         game::UIController::Instance()->ClearPages();
                                       },
                                       [&](std::string) { ++failures; }});
    // With a card the agent answers after two seconds, so the test looks at 1.5 s, while the video
    // still plays, and then runs the rest.
    if (c.videoSeconds > 0) {
      run(c.videoSeconds - 0.5f);
      EXPECT_EQ(resultPage(), nullptr) << c.what << ": not while the video plays";
      run(0.5f);
    }
    // Two frames give the page time to open and to choose its picture.
    run(2 * kFrame);
    EXPECT_EQ(successes, c.watched ? 1 : 0) << c.what;
    EXPECT_EQ(failures, c.watched ? 0 : 1) << c.what;
    EXPECT_EQ(game::rewardedVideo().IsAdSuccess, c.watched) << c.what;
    // After a watched video this also shows that ClearPages() in the callback did not take the
    // result page away.
    ASSERT_NE(resultPage(), nullptr) << c.what;
    EXPECT_EQ(shown("videoSuccess"), c.watched) << c.what;
    EXPECT_EQ(shown("videoFail"), !c.watched) << c.what;
    // Counting the two frames above, about 1.9 s have passed since the answer, so the two-second
    // notice must still be up; the next 0.2 s bring it to about 2.1 s.
    run(1.8f);
    EXPECT_NE(resultPage(), nullptr) << c.what;
    run(0.2f);
    EXPECT_EQ(resultPage(), nullptr) << c.what << ": gone after two seconds";
    // All cases share one test body, so the fixture is rebuilt by hand for each. The SetUp() after
    // the last case leaves gtest's own TearDown() a complete fixture to take down.
    TearDown();
    SetUp();
  }
}

TEST_F(AdPlacements, TheBannerFollowsThePageOnTopAndHidesWithTheLast) {
  start({});
  // Capturing begins after start(), so the list holds only requests caused by the pages below.
  engine::LogCapture log;
  engine::GameObject* home = makePageRoot(*world, game::PagesEnum::HomePageCanvas, 0);
  world->step(kFrame);
  EXPECT_NE(world->Find("BannerAd"), nullptr);
  engine::GameObject* settings = makePageRoot(*world, game::PagesEnum::SetUpCanvas, 10);
  world->step(kFrame);
  // A page without a banner of its own leaves the one there.
  engine::GameObject* notice = makePageRoot(*world, game::PagesEnum::VideoFailCanvas, 45);
  world->step(kFrame);
  world->Destroy(notice);
  world->step(kFrame);
  // The home page asks for location 3 and the settings page for 1; the notice adds no request,
  // neither when it opens nor when it goes.
  EXPECT_EQ(bannerRequests(log), (std::vector<std::string>{"3", "1"}));
  world->Destroy(settings);
  world->step(kFrame);
  // The home page is on top again, so its location is requested a second time.
  EXPECT_EQ(bannerRequests(log), (std::vector<std::string>{"3", "1", "3"}));
  EXPECT_NE(world->Find("BannerAd"), nullptr);
  world->Destroy(home);
  world->step(kFrame);
  EXPECT_EQ(world->Find("BannerAd"), nullptr);
  // Hiding the banner is not a request, so the count stays at three.
  EXPECT_EQ(bannerRequests(log).size(), 3u);
}

TEST_F(AdPlacements, TheBannerLetsTouchesThroughExceptOnItsCloseButton) {
  start({});
  makePageRoot(*world, game::PagesEnum::SignCanvas, 10);
  world->step(kFrame);
  engine::GameObject* banner = world->Find("BannerAd");
  ASSERT_NE(banner, nullptr);
  EXPECT_FALSE(banner->transform()
                   .Find("Card")
                   ->gameObject()
                   .GetComponent<engine::UiImage>()
                   ->raycastTarget);
  engine::Transform* close = banner->transform().Find("Card/BtnClose");
  ASSERT_NE(close, nullptr);
  // The handler is invoked directly, without a pointer event, so this checks what the button does
  // and not whether a touch reaches it.
  close->gameObject().GetComponent<engine::Button>()->onClick.invoke();
  world->step(kFrame);
  EXPECT_EQ(world->Find("BannerAd"), nullptr);
}

TEST_F(AdPlacements, TheAuctionShowsTheDecorationBannerAndACraftSceneNone) {
  start({});
  // Both scenes are registered with empty builders, so no page comes with them and the banner has
  // to follow from the scene alone.
  world->scenes().add(game::paint, "paint", [](engine::World&) {});
  world->scenes().add(game::Auction, "Auction", [](engine::World&) {});
  engine::LogCapture log;
  world->LoadScene(game::Auction);
  run(2 * kFrame);
  EXPECT_NE(world->Find("BannerAd"), nullptr);
  world->LoadScene(game::paint);
  run(2 * kFrame);
  EXPECT_EQ(world->Find("BannerAd"), nullptr);
  // One request in all: the auction's, for the same location the home page uses. Loading the craft
  // scene removes the banner without asking for another.
  EXPECT_EQ(bannerRequests(log), std::vector<std::string>{"3"});
}

// The offer on a craft scene's interface, over a catalog with the given locked decorations.
class AdOffer : public AdPlacements {
 protected:
  void SetUp() override {
    AdPlacements::SetUp();
    // With cards off a video is answered without a wait, which is why click() gets by with a
    // single frame.
    start({{"ads.enabled", "0"}});
    game::FashionReadInfo* catalog = game::FashionReadInfo::Instance();
    world->step(kFrame);  // its start reads the (empty) pack
    // The dryers have keys 10 to 12 but numbers 1 to 3, and the pen has key 20 but number 4.
    // Keeping the two ranges apart lets the tests tell which one a grant carries: the glue grant
    // must be 4, not 20.
    for (int i = 0; i < 3; ++i)
      catalog->DryerLockDictionary.set(
          10 + i,
          std::make_shared<game::Fashion>(10 + i, i + 1, 1, 0, 500, 0, engine::Sprite{}, nullptr));
    catalog->PenLockDictionary.set(
        20, std::make_shared<game::Fashion>(20, 4, 2, 0, 500, 0, engine::Sprite{}, nullptr));
    canvas = &world->CreateGameObject("Canvas")->AddComponent<engine::Canvas>()->gameObject();
    addAdvertising(*world, *canvas);
    offer = world->FindObjectOfType<Advertising>();
    // One lambda serves both events and captures which one it was added for, so granted records
    // the kind of decoration along with its number.
    for (auto event :
         {game::EventType::AdvertisingDryerOnclick, game::EventType::AdvertisingGlueOnclick})
      game::EventCenter::AddListener(event, canvas->life(),
                                     game::CallBack<int32_t>([this, event](int32_t id) {
                                       granted.push_back({event, id});
                                     }));
  }
  void TearDown() override {
    // The catalog is reached through Instance(), so its locked decorations are emptied by hand
    // before the base fixture goes down.
    game::FashionReadInfo::Instance()->DryerLockDictionary.clear();
    game::FashionReadInfo::Instance()->PenLockDictionary.clear();
    AdPlacements::TearDown();
  }
  void stepStarts(int32_t state) {
    // The state has to be set before the broadcast: the tests look at the offer straight after it,
    // without a frame in between.
    game::GameController::Instance()->CurState = state;
    game::EventCenter::Broadcast(game::EventType::AdvertisingInit);
  }
  bool offered() { return offer->offer->activeSelf(); }
  // Invokes the handler even while the offer is hidden, which the stray-click check relies on.
  void click() {
    offer->offer->GetComponent<engine::Button>()->onClick.invoke();
    world->step(kFrame);
  }

  engine::GameObject* canvas = nullptr;
  Advertising* offer = nullptr;
  std::vector<std::pair<game::EventType, int32_t>> granted;
};

TEST_F(AdOffer, ShownOnlyOnTheGlueAndDryerStepsWithALockedDecoration) {
  ASSERT_NE(offer, nullptr);
  EXPECT_FALSE(offered());
  struct Case {
    int32_t state;
    bool offered;
  } cases[] = {{game::StateSpray, false},
               {game::StateDryer, true},
               {game::StateGlue, true},
               {game::StateSticker, false}};
  for (const Case& c : cases) {
    stepStarts(c.state);
    EXPECT_EQ(offered(), c.offered) << c.state;
  }
  game::EventCenter::Broadcast(game::EventType::AdvertisingHide);
  EXPECT_FALSE(offered());
  // The three dryers stay locked, so this shows that the glue step counts pens only.
  game::FashionReadInfo::Instance()->PenLockDictionary.clear();
  stepStarts(game::StateGlue);
  EXPECT_FALSE(offered()) << "no pen left to offer";
}

TEST_F(AdOffer, AWatchedVideoLendsTheOfferedDecorationAndAFailedOneNothing) {
  stepStarts(game::StateGlue);
  // The flags change between clicks without a new start(), so the same offer meets a failed video
  // first and a watched one after it.
  engine::settings().loadFlags({{"ads.enabled", "0"}, {"ads.video", "fail"}});
  click();
  EXPECT_TRUE(granted.empty());
  EXPECT_TRUE(offered()) << "the offer stays for another try";
  engine::settings().loadFlags({{"ads.enabled", "0"}});
  click();
  EXPECT_EQ(granted, (std::vector<std::pair<game::EventType, int32_t>>{
                         {game::EventType::AdvertisingGlueOnclick, 4}}));
  EXPECT_FALSE(offered());
  click();  // hidden: a stray click grants nothing more
  EXPECT_EQ(granted.size(), 1u);

  stepStarts(game::StateDryer);
  click();
  // An assert rather than an expectation, because the lines below read the second entry.
  ASSERT_EQ(granted.size(), 2u);
  EXPECT_EQ(granted[1].first, game::EventType::AdvertisingDryerOnclick);
  EXPECT_GE(granted[1].second, 1);  // one of the three locked dryers, by its place in its kind
  EXPECT_LE(granted[1].second, 3);
}

}  // namespace
}  // namespace assets
