/*
 * Checks which ad requests get through the kit's rules and how rewarded videos are answered.
 * Configuration enters through a content pack or the fake bridge's getLocalConfig answer, and must
 * be in place before the kit starts. Requests then go through QxAdManager to an agent:
 * RecordingAgent shows what passed the rules, while the Android tests read the bridge's calls.
 * Time comes from a fake clock that moves in step with the world's frames.
 */
#include "game/kit/QxAdManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "game/core/GameLinks.h"
#include "game/core/StateCtr.h"
#include "game/kit/AdManagerLinks.h"
#include "game/kit/QxConstant.h"
#include "tests/game/kit/FakeNativeBridge.h"
#include "tests/game/kit/KitFixture.h"

namespace game {
namespace {

using Json = nlohmann::ordered_json;

// Records what reaches the screen after the agent's own switches.
class RecordingAgent final : public QxAdAgentBase {
 public:
  // Only counts and never answers, so any success or failure a caller hears with this agent comes
  // from the manager itself.
  void showReardVideo() override { ++videos; }
  // Only placements are kept, in order of arrival, so one comparison checks both the number and
  // the order of ads.
  std::vector<int32_t> interstitials, banners;
  int bannersRemoved = 0, videos = 0;

 private:
  void presentBanner(const QxAdParame& p) override { banners.push_back(p.location); }
  void removeBanner() override { ++bannersRemoved; }
  void presentInterstitial(const QxAdParame& p) override { interstitials.push_back(p.location); }
  void presentIcon(const QxAdParame&) override {}
  void removeIcon() override {}
};

// What a rewarded-video request heard.
struct Outcome {
  int successes = 0;
  std::vector<std::string> failures;
  // Both lambdas capture this object, so an Outcome must stay where it is until no answer can
  // arrive any more.
  RewardVideoCallBack callBack() {
    return {[this] { ++successes; }, [this](std::string why) { failures.push_back(why); }};
  }
};

class AdManagerTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    // Several tests call TearDown and SetUp between their cases. TearDown has released the world
    // by then, and the fixture's initializer does not run again.
    if (!world) world = std::make_unique<engine::World>();
    QxAdManager::Reset();
    // This is the zero point from which at() counts.
    clock_.setUnixTime(1'000'000);
  }
  void TearDown() override {
    // The manager goes before the base class takes the world down.
    QxAdManager::Reset();
    // KitTest's reset clears only reportLevel among the game links, so this one has to be cleared
    // here.
    gameLinks().showInterstitial = {};
    KitTest::TearDown();
  }

  // Starts the kit at the fake clock's time with `test` as its desktop configuration.
  void startWith(const Json& test) {
    // The pack is rewritten before the kit starts, since the start is what reads it.
    // Initialisation is expected to finish within startKit(), without a frame.
    writeConfig(Json{{"other", {{"vj_app_id", "app-7"}}}, {"test", test}}.dump());
    startKit();
    ASSERT_TRUE(QxUtils::commonIsInit);
  }
  // The Android branch, its configuration answered by the native side.
  void startAndroid(FakeNativeBridge& bridge, const Json& config) {
    // Both the platform flag and the native answer must be set before the start, which picks its
    // branch and reads its configuration.
    PlatUtils::isAndroid = true;
    bridge.answers["getLocalConfig"] = config.dump();
    startKit();
    ASSERT_TRUE(QxUtils::commonIsInit);
  }
  // Advances the wall clock and the frame loop together.
  void advance(double seconds) {
    // Small frames let timers run at close to their due time instead of after one big jump. The
    // last frame is shortened: 0.6 s runs as 0.25, 0.25 and 0.1. The 1e-9 limit keeps rounding
    // residue from adding another frame.
    constexpr double kFrame = 0.25;
    for (double left = seconds; left > 1e-9; left -= kFrame) {
      const double dt = std::min(kFrame, left);
      clock_.setUnixTime(clock_.unixTime() + dt);
      world->step(static_cast<float>(dt));
    }
  }
  // Turns a time since the start into a distance from now: at(30) after at(10) advances 20 s. A
  // time already past advances nothing.
  void at(double secondsSinceStart) {
    advance(secondsSinceStart - (clock_.unixTime() - 1'000'000));
  }

  // Declared before scoped_, which refers to it, so it is built first and destroyed last.
  engine::FakeClock clock_;
  engine::ScopedClock scoped_{clock_};
};

TEST_F(AdManagerTest, InterstitialsFollowTheQuietPeriodTheGapAndThePlacements) {
  // The second and third entries are malformed, one in its location and one in its banner switch.
  // A bad entry is dropped whole: location 4 keeps its interstitials although its own interstitial
  // switch is a valid false. It must not spoil the valid entry for location 2 either.
  startWith({{"first_show_ad_time", 30},
             {"interstitial_show_interval_time", 60},
             {"ad_location_configs",
              Json::array(
                  {{{"location", 2}, {"show_banner_ad", true}, {"show_intersitial_ad", false}},
                   {{"location", "bad"}},
                   {{"location", 4}, {"show_banner_ad", "no"}, {"show_intersitial_ad", false}}})}});
  auto agent = std::make_unique<RecordingAgent>();
  // Taken before the agent is moved into the manager, which owns it from then on; it is valid only
  // as long as ads lives.
  RecordingAgent& seen = *agent;
  QxAdManager ads(std::move(agent));
  ads.initAdConfig();
  struct Step {
    double at;
    int32_t location;
    // The whole list up to this step, not just what the step added, so a refused request repeats
    // the previous list.
    std::vector<int32_t> shownSoFar;
  } session[] = {
      {10, 1, {}},          // quiet period
      {30, 1, {1}},         // the first one after it
      {50, 1, {1}},         // 20 s after: refused, the clock is not reset
      {89, 1, {1}},         // 59 s after the accepted one
      {90, 6, {1, 6}},      // 60 s after it
      {160, 2, {1, 6}},     // passes the gap but the placement has interstitials off
      {180, 1, {1, 6}},     // 20 s after the off-placement one, which took the gap
      {225, 4, {1, 6, 4}},  // location 4's entry was malformed: the defaults hold
  };
  // The gap is tested before the placement switch. The request at 160 s passes the gap and is then
  // stopped by its placement, yet it restarts the gap: 180 s is too early, and 225 s is 65 s later
  // and passes.
  for (const Step& s : session) {
    at(s.at);
    ads.showIntersititialAd(s.location);
    EXPECT_EQ(seen.interstitials, s.shownSoFar) << "at " << s.at << " s";
  }
}

TEST_F(AdManagerTest, ADelayedInterstitialShowsWhenItsTimerRuns) {
  startWith({{"interstitial_delay_show_time", 2}});
  auto agent = std::make_unique<RecordingAgent>();
  RecordingAgent& seen = *agent;
  QxAdManager ads(std::move(agent));
  // Nothing reaches the agent during the call; one second is still too short, and the second one
  // completes the configured delay of 2.
  ads.showIntersititialAd(QxAdLocation::Home);
  EXPECT_TRUE(seen.interstitials.empty());
  advance(1);
  EXPECT_TRUE(seen.interstitials.empty());
  advance(1);
  EXPECT_EQ(seen.interstitials, std::vector<int32_t>{QxAdLocation::Home});
}

TEST_F(AdManagerTest, TheAutomaticInterstitialRunsOnItsPeriodThroughTheChecks) {
  startWith({{"interval_time_show_cp", 20}, {"interstitial_show_interval_time", 30}});
  auto agent = std::make_unique<RecordingAgent>();
  RecordingAgent& seen = *agent;
  QxAdManager ads(std::move(agent));
  ads.initAdConfig();
  // With a gap of 30 s, the one at 40 comes 20 s after the shown one and is refused. The one at 60
  // comes 40 s after it and passes, so two of the four are shown.
  for (int i = 0; i < 4; ++i) advance(20);  // fires at 20, 40 (gap), 60, 80 (gap)
  EXPECT_EQ(seen.interstitials, (std::vector<int32_t>{QxAdLocation::Auto, QxAdLocation::Auto}));
  // Inside a craft step (its step bar is up) the periodic one waits.
  world->CreateGameObject("StepBar")->AddComponent<StateCtr>();
  // Firings fall at 100 and 120 s. The one at 100 is 40 s after the last shown and would pass the
  // gap, so only the step bar can be holding it back.
  advance(40);
  EXPECT_EQ(seen.interstitials.size(), 2u);
}

TEST_F(AdManagerTest, BannersHonourTheirPlacementAndQuietPeriod) {
  startWith({{"first_show_ad_time", 5},
             {"ad_location_configs",
              Json::array(
                  {{{"location", 3}, {"show_banner_ad", false}, {"show_intersitial_ad", true}}})}});
  auto agent = std::make_unique<RecordingAgent>();
  RecordingAgent& seen = *agent;
  QxAdManager ads(std::move(agent));
  ads.initAdConfig();
  // Refused inside the quiet period and not queued: once 5 s have passed, a new request is needed,
  // and Home is recorded only once.
  ads.showBannerAd(QxAdLocation::Home);
  EXPECT_TRUE(seen.banners.empty());
  at(5);
  ads.showBannerAd(QxAdLocation::Home);
  ads.showBannerAd(QxAdLocation::Skin);
  EXPECT_EQ(seen.banners, std::vector<int32_t>{QxAdLocation::Home});
  // A placement with banners off does more than refuse: it takes down the banner left by Home.
  EXPECT_EQ(seen.bannersRemoved, 1);
}

TEST_F(AdManagerTest, TheTestAgentsRewardedVideo) {
  struct Case {
    const char* what;
    engine::Settings::Pairs flags;
    // Zero means that no frame is stepped at all, so the answer has to arrive within the request
    // itself.
    float secondsAfter;
    int successes;
    std::vector<std::string> failures;
  } cases[] = {
      {"cards off: watched at once", {{"ads.enabled", "0"}}, 0, 1, {}},
      {"cards off, set to fail",
       {{"ads.enabled", "0"}, {"ads.video", "fail"}},
       0,
       0,
       {"the test agent is set to fail"}},
      {"a card: not yet after 1 s", {}, 1, 0, {}},
      {"a card: watched after 2 s", {}, 2, 1, {}},
      {"a card set to fail", {{"ads.video", "fail"}}, 2, 0, {"the test agent is set to fail"}},
  };
  for (const Case& c : cases) {
    // The flags are loaded before the kit and the agent are created, and each case replaces the
    // previous flags.
    setSettings(c.flags);
    startWith(Json::object());
    QxAdManager::create();
    Outcome outcome;
    QxAdManager::Instance().showReardVideoAd(outcome.callBack());
    if (c.secondsAfter > 0) advance(c.secondsAfter);
    EXPECT_EQ(outcome.successes, c.successes) << c.what;
    EXPECT_EQ(outcome.failures, c.failures) << c.what;
    // Gives the next case a fresh kit, world and clock. The closing SetUp also leaves a prepared
    // state for the framework's own TearDown after the last case.
    TearDown();
    SetUp();
  }
}

TEST_F(AdManagerTest, ASecondVideoSupersedesThePendingOneWhichFails) {
  startWith(Json::object());
  QxAdManager::create();
  Outcome first, second;
  QxAdManager::Instance().showReardVideoAd(first.callBack());
  advance(1);
  QxAdManager::Instance().showReardVideoAd(second.callBack());
  // The first request fails during the second call, without waiting for a frame.
  EXPECT_EQ(first.failures, std::vector<std::string>{QxAdManager::kVideoSuperseded});
  // The first video would finish at 2 s. The second started at 1 s and finishes at 3 s, so at this
  // point neither may report a success.
  advance(1);  // the first card's time is up, but its card is gone
  EXPECT_EQ(second.successes, 0);
  advance(1);
  EXPECT_EQ(second.successes, 1);
  EXPECT_EQ(first.successes, 0);
  EXPECT_TRUE(second.failures.empty());
  EXPECT_FALSE(QxAdManager::Instance().videoPending());
}

TEST_F(AdManagerTest, TheNativeAnswerToARewardedVideo) {
  struct Case {
    const char* what;
    std::string answer;
    int successes;
    // On a refusal the native msg is handed on as the reason. An answer that is no object, or
    // whose code is not a number, gives the fixed bad-answer reason; the text "1" is not
    // converted.
    std::vector<std::string> failures;
  } cases[] = {
      {"watched", R"({"code":1,"msg":"ok"})", 1, {}},
      {"not watched", R"({"code":0,"msg":"closed early"})", 0, {"closed early"}},
      {"not JSON", "code=1", 0, {QxAdManager::kVideoBadAnswer}},
      {"code as text", R"({"code":"1"})", 0, {QxAdManager::kVideoBadAnswer}},
      {"an array", "[1]", 0, {QxAdManager::kVideoBadAnswer}},
  };
  for (const Case& c : cases) {
    // Lives until the end of the loop body, so the kit is torn down while this bridge is still
    // installed.
    ScopedFakeBridge fake;
    startAndroid(*fake.bridge, Json::object());
    QxAdManager::create();
    Outcome outcome;
    QxAdManager::Instance().showReardVideoAd(outcome.callBack());
    // Stops before back() is used on an empty list. The last call is the one of interest, because
    // starting the kit may have made others.
    ASSERT_FALSE(fake.bridge->calls.empty()) << c.what;
    EXPECT_EQ(fake.bridge->calls.back().method, "showVideo") << c.what;
    // The answer arrives by name, as the native side sends it.
    nativeBridge().deliver(QxConstant::CallbackObject, "rewardVideoAdCallBack", c.answer);
    EXPECT_EQ(outcome.successes, c.successes) << c.what;
    EXPECT_EQ(outcome.failures, c.failures) << c.what;
    // A second answer finds nothing pending and is only logged.
    engine::LogCapture log;
    nativeBridge().deliver(QxConstant::CallbackObject, "rewardVideoAdCallBack", c.answer);
    // The sum stays at one, so the repeated answer reached neither callback.
    EXPECT_EQ(outcome.successes + outcome.failures.size(), 1u) << c.what;
    EXPECT_TRUE(log.contains("没有等待中的激励视频")) << c.what;
    TearDown();
    SetUp();
  }
}

TEST_F(AdManagerTest, WithoutTheKitVideosSucceedAndBeforeInitTheyFail) {
  // The kit has not been started, so the first request is refused as not ready.
  QxAdManager ads(std::make_unique<RecordingAgent>());
  Outcome early;
  ads.showReardVideoAd(early.callBack());
  EXPECT_EQ(early.failures, std::vector<std::string>{QxAdManager::kVideoNotReady});
  // With ads switched off the caller still gets the reward at once, even though the kit is not
  // initialised.
  QxUtils::openAd = false;
  Outcome off;
  ads.showReardVideoAd(off.callBack());
  EXPECT_EQ(off.successes, 1);
}

TEST_F(AdManagerTest, TheSettlementAd) {
  struct Case {
    const char* what;
    // A video needs a level that is a multiple of the interval: 4 fits 2 and 1 but not 3. It also
    // needs a status that the show type allows. Otherwise an interstitial is shown. The type
    // "reward_video" leads to showVideo; the last case names no type and gets showFullScreenVideo.
    Json config;
    int32_t level;
    const char* status;
    const char* method;
  } cases[] = {
      {"no video rule: an interstitial", Json::object(), 4, "complete", "showInterstitial"},
      {"every 2nd level, a reward video",
       {{"auto_video_interval", 2}, {"auto_video_type", "reward_video"}},
       4,
       "complete",
       "showVideo"},
      {"not a multiple",
       {{"auto_video_interval", 3}, {"auto_video_type", "reward_video"}},
       4,
       "complete",
       "showInterstitial"},
      {"only on a win",
       {{"auto_video_interval", 1}, {"auto_video_show_type", "success"}},
       4,
       "fail",
       "showInterstitial"},
      {"a fail with the fail rule",
       {{"auto_video_interval", 1}, {"auto_video_show_type", "fail"}},
       4,
       "fail",
       "showFullScreenVideo"},
  };
  for (const Case& c : cases) {
    ScopedFakeBridge fake;
    startAndroid(*fake.bridge, c.config);
    QxAdManager::create();
    // Drops the calls made by the start, so the first one left is the settlement ad.
    fake.bridge->calls.clear();
    adManagerLinks().showGameOverAd(c.level, c.status);
    // Exactly one call: a video takes the place of the interstitial and does not come on top of
    // it.
    ASSERT_EQ(fake.bridge->calls.size(), 1u) << c.what;
    EXPECT_EQ(fake.bridge->calls[0].method, c.method) << c.what;
    // The settlement video has no callback: its answer must not reach anything.
    nativeBridge().deliver(QxConstant::CallbackObject, "rewardVideoAdCallBack",
                           R"({"code":1,"msg":"ok"})");
    TearDown();
    SetUp();
  }
}

TEST_F(AdManagerTest, TheAndroidAgentsBridgeCallsAndRefreshes) {
  ScopedFakeBridge fake;
  // No first_show_ad_time is given, and the first banner is expected at once.
  startAndroid(
      *fake.bridge,
      {{"banner_refresh_time", 10},
       {"native_icon_refresh_time", 2},
       {"ad_location_configs",
        Json::array(
            {{{"location", 3}, {"show_banner_ad", false}, {"show_intersitial_ad", true}}})}});
  QxAdManager::create();
  QxAdManager& ads = QxAdManager::Instance();
  ads.initAdConfig();
  fake.bridge->calls.clear();
  ads.showBannerAd(QxAdLocation::Home);
  ASSERT_EQ(fake.bridge->calls.size(), 1u);
  const Json banner = Json::parse(std::get<std::string>(fake.bridge->calls[0].args.at(0)));
  std::vector<std::string> members;
  for (const auto& [k, v] : banner.items()) members.push_back(k);
  // The parsed JSON keeps its members in the order sent, so this pins their order as well as their
  // names.
  EXPECT_EQ(members,
            (std::vector<std::string>{"location", "isTimeRefresh", "parent", "left", "top", "right",
                                      "bottom", "scale", "winSizeWidth", "winSizeHeight"}));
  EXPECT_EQ(banner["location"], 1);
  EXPECT_FALSE(banner["isTimeRefresh"].get<bool>());
  advance(10);
  // The second call comes from the 10 s refresh alone, and its isTimeRefresh flag tells it from a
  // requested banner.
  ASSERT_EQ(fake.bridge->calls.size(), 2u);
  EXPECT_TRUE(Json::parse(std::get<std::string>(fake.bridge->calls[1].args.at(0)))["isTimeRefresh"]
                  .get<bool>());
  ads.showBannerAd(QxAdLocation::Skin);  // banners off there: hidden, refresh stopped
  EXPECT_EQ(fake.bridge->calls.back().method, "hideBanner");
  fake.bridge->calls.clear();
  // Another full refresh period, in which a timer still running would have sent a call.
  advance(10);
  EXPECT_TRUE(fake.bridge->calls.empty());

  ads.showNativeIconAd(QxAdParame(nullptr, 20, 20, -1, -1));
  advance(14);
  advance(1);  // a refresh of 2 s is too short: every 15 s instead
  // One call for the request and one refresh at 15 s. Refreshing every 2 s would have added seven
  // calls by then.
  ASSERT_EQ(fake.bridge->calls.size(), 2u);
  EXPECT_EQ(fake.bridge->calls[1].method, "showNativeIcon");
  ads.hideNativeIcon();
  EXPECT_EQ(fake.bridge->calls.back().method, "hideNativeIcon");
}

}  // namespace
}  // namespace game
