/*
 * Drives the static reporting functions of QxGameAnalytics through a real kit start-up and checks
 * the JSON that a test server receives. startOnline gives the kit the server's address and waits
 * for the login to end; a test then sends reports and fetches them with awaitRequest. Level and
 * custom events go out as single requests, while ad events collect in eventAdList and leave as a
 * batch. The kit's state is static, so a second run within a test drops the world, calls resetKit
 * and builds a new World, in that order.
 */
#include "game/kit/QxGameAnalytics.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "game/core/QXLocalStorage.h"
#include "game/core/SaveKeys.h"
#include "game/kit/EventLevelInfo.h"
#include "game/kit/PlayMode.h"
#include "tests/game/kit/FakeNativeBridge.h"
#include "tests/game/kit/KitFixture.h"
#include "tests/support/AnalyticsServer.h"

namespace game {
namespace {

using Json = nlohmann::ordered_json;
using Mode = testsupport::AnalyticsServer::Mode;

// ordered_json keeps members in insertion order, so comparing this list checks the order in which
// a body is written as well as which members it has.
std::vector<std::string> keysOf(const Json& j) {
  std::vector<std::string> keys;
  for (const auto& [k, v] : j.items()) keys.push_back(k);
  return keys;
}

TEST(AnalyticsRecords, RecordsWriteTheServersJson) {
  // The status texts start, complete, fail and skip become 1 to 4, and a text outside these leaves
  // the member out instead of sending a default. The braces take the time before the level, so
  // {"start", 5, 3} is level 3 at time 5. An empty ad id is left out as ad_id but still appears as
  // adId inside ad_info, where code, msg and tag are written only when given.
  struct Case {
    const char* what;
    Json json, expected;
  } cases[] = {
      {"level start",
       EventLevelInfo{"start", 5, 3}.toJson(),
       {{"level_id", 3}, {"status", 1}, {"time", 5}}},
      {"level win",
       EventLevelInfo{"complete", 5, 3}.toJson(),
       {{"level_id", 3}, {"status", 2}, {"time", 5}}},
      {"level fail",
       EventLevelInfo{"fail", 5, 3}.toJson(),
       {{"level_id", 3}, {"status", 3}, {"time", 5}}},
      {"level skip",
       EventLevelInfo{"skip", 5, 3}.toJson(),
       {{"level_id", 3}, {"status", 4}, {"time", 5}}},
      {"unknown status", EventLevelInfo{"paused", 5, 3}.toJson(), {{"level_id", 3}, {"time", 5}}},
      {"ad without details",
       EventAdInfo{VjAdType::BANNER, VjAdStatus::SHOW_SUCCESS, {}, 9}.toJson(),
       {{"ad_type", 1}, {"ad_status", 3}, {"time", 9}}},
      {"ad with an id",
       EventAdInfo{VjAdType::REWARD_VIDEO, VjAdStatus::CLICK, AdEventParameter("v1"), 9}.toJson(),
       {{"ad_type", 3},
        {"ad_status", 5},
        {"ad_id", "v1"},
        {"ad_info", {{"adId", "v1"}}},
        {"time", 9}}},
      {"ad with everything",
       EventAdInfo{VjAdType::NATIVE_ICON, VjAdStatus::SHOW_FAIL,
                   AdEventParameter("i", 40, "no fill", "home"), 9}
           .toJson(),
       {{"ad_type", 7},
        {"ad_status", 4},
        {"ad_id", "i"},
        {"ad_info", {{"adId", "i"}, {"code", 40}, {"msg", "no fill"}, {"tag", "home"}}},
        {"time", 9}}},
      {"ad with an empty id",
       EventAdInfo{VjAdType::SPLASH, VjAdStatus::REQUEST, AdEventParameter(""), 9}.toJson(),
       {{"ad_type", 4}, {"ad_status", 0}, {"ad_info", {{"adId", ""}}}, {"time", 9}}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.json.dump(), c.expected.dump()) << c.what;

  const PlayMode play{12, 1, 4, -1, 0};
  EXPECT_EQ(play.EventName(9),
            "report- 9,curLevel-12，type-1，playmode-PatternColoring，modelI--1，isStar-0");
  EXPECT_EQ((PlayMode{1, 0, 42, 3, 1}).EventName(2),
            "report- 2,curLevel-1，type-0，playmode-42，modelI-3，isStar-1");
}

class AnalyticsTest : public KitTest {
 protected:
  // The address has to be in the settings before startKit, because without one the kit goes
  // offline at once. The wait also ends when the login fails, as commonIsInit turns true either
  // way. A failed ASSERT leaves only this helper and not the calling test.
  void startOnline() {
    setSettings({{QxGameAnalytics::kUrlSetting, server.url()}});
    startKit();
    ASSERT_TRUE(pump([] { return QxUtils::commonIsInit; })) << "the login ends";
  }
  // The JSON of the n-th request to `path`, once it arrived.
  Json awaitRequest(const std::string& path, size_t n = 1) {
    // n counts from the start of the server, so a second level report is awaited with n = 2 even
    // if the kit was restarted in between. ASSERT cannot be used in a function that returns a
    // value; when nothing arrives in time the result is a null Json.
    EXPECT_TRUE(pump([&] { return server.requests(path).size() >= n; })) << path;
    auto found = server.requests(path);
    return found.size() >= n ? found[n - 1].data : Json();
  }
  // Both halves are needed: the flag covers the ad queue, and pending() the requests still open,
  // level reports included. The kit must be running, since instance is dereferenced.
  bool idle() {
    return !QxGameAnalytics::isProcessQueue && QxUtils::instance->http()->pending() == 0;
  }

  testsupport::AnalyticsServer server;
};

TEST_F(AnalyticsTest, LoginTakesTheUserIdAndTheServersConfiguration) {
  server.setLoginReply(77, {{"first_show_ad_time", 3}, {"show_log_to_console", "True"}});
  engine::LogCapture log;
  startOnline();

  const auto logins = server.requests("/as/login/v2");
  ASSERT_EQ(logins.size(), 1u);
  EXPECT_EQ(logins[0].contentType, "application/x-www-form-urlencoded");
  EXPECT_EQ(logins[0].fields, 1u) << "one form field, \"data\"";
  const Json& body = logins[0].data;
  EXPECT_EQ(keysOf(body), (std::vector<std::string>{"app_id", "sdk_version", "app_type", "country",
                                                    "uuid", "uid", "is_aes"}));
  EXPECT_EQ(body["app_id"], "app-7");
  EXPECT_EQ(body["sdk_version"], "1.1.0");
  EXPECT_EQ(body["uid"], -1);
  EXPECT_EQ(body["is_aes"], false);
  EXPECT_TRUE(std::regex_match(body["uuid"].get<std::string>(), std::regex("[0-9a-f]{32}")));

  EXPECT_TRUE(log.contains("登录成功! >>result:"));
  EXPECT_TRUE(log.contains("测试模式拉取配置成功"));
  EXPECT_EQ(QXLocalStorage::getIntItem(SaveKeys::st_key_uid), 77);
  // The reply takes the place of the whole local configuration and is not merged into it:
  // first_show_ad_time reads 3, and ratio, which the reply does not name, is not found.
  EXPECT_EQ(QxUtils::getConfigIntValue("first_show_ad_time", 0), 3) << "the server's value wins";
  EXPECT_FALSE(QxUtils::checkConfigHashKey("ratio")) << "the server's configuration replaces";
  EXPECT_TRUE(QxUtils::show_log_to_console);
}

TEST_F(AnalyticsTest, ReportsCarryTheirRecordAndTheStaticMembers) {
  startOnline();
  std::vector<std::string> ends;
  // Only a win and a fail reach this link: three level reports go out below, but ends gets two
  // entries because the start adds none.
  adManagerLinks().showGameOverAd = [&ends](int32_t level, std::string_view s) {
    ends.push_back(fmt::format("{} {}", level, s));
  };
  QxGameAnalytics::GameStart(3);
  const auto start = awaitRequest("/ae/glevel");
  EXPECT_EQ(keysOf(start),
            (std::vector<std::string>{"level_id", "status", "time", "app_id", "sdk_version",
                                      "app_type", "country", "uuid", "uid", "is_aes"}));
  EXPECT_EQ(start["level_id"], 3);
  EXPECT_EQ(start["status"], 1);
  // The bound tells milliseconds from seconds: a present-day time is about 1.7e12 in milliseconds
  // but only 1.7e9 in seconds.
  EXPECT_GT(start["time"].get<int64_t>(), 1'600'000'000'000);
  EXPECT_EQ(start["app_type"], 3);
  EXPECT_EQ(start["country"], "CN");
  EXPECT_EQ(start["uid"], 4242);
  EXPECT_EQ(start["uuid"], server.requests("/as/login/v2")[0].data["uuid"]) << "one uuid";

  QxGameAnalytics::GameWin(3);
  EXPECT_EQ(awaitRequest("/ae/glevel", 2)["status"], 2);
  QxGameAnalytics::GameFail(4);
  EXPECT_EQ(awaitRequest("/ae/glevel", 3)["status"], 3);
  EXPECT_EQ(ends, (std::vector<std::string>{"3 complete", "4 fail"}));

  // event_value_type follows the kind of value: 0 for none, 1 for a number, 2 for text and 3 for
  // JSON, which travels as text and not as a nested object. 2.5 has an exact binary form, so the
  // float sent compares equal to the double here.
  struct Case {
    std::function<void()> send;
    nlohmann::json value;  // null: no value member
    int type;
  } cases[] = {
      {[] { QxGameAnalytics::EventWithName("ShareReported"); }, nullptr, 0},
      {[] { QxGameAnalytics::EventWithNameAndstringValue("ShareReported", "album"); }, "album", 2},
      {[] { QxGameAnalytics::EventWithNameAndIntValue("ShareReported", 2.5f); }, 2.5, 1},
      {[] {
         QxGameAnalytics::EventWithNameAndJsonValue("ShareReported", {{"a", 1}});
       },
       R"({"a":1})", 3},
  };
  size_t n = 0;
  for (const Case& c : cases) {
    c.send();
    // Waiting for each report before sending the next keeps the n-th request matched to the n-th
    // case.
    const auto event = awaitRequest("/ae/event", ++n);
    EXPECT_EQ(event["event_key"], "ShareReported");
    EXPECT_EQ(event["event_type"], 2);
    EXPECT_EQ(event["event_value_type"], c.type);
    EXPECT_EQ(event.contains("event_value"), !c.value.is_null()) << c.type;
    if (!c.value.is_null()) {
      EXPECT_EQ(event["event_value"], c.value) << c.type;
    }
    EXPECT_EQ(event["uid"], 4242);
  }
}

TEST_F(AnalyticsTest, AReportMadeAsTheGameClosesStillArrives) {
  startOnline();
  QxGameAnalytics::GameWin(8);
  world.reset();  // no frame steps the request any more
  // Read without pumping: the request must have reached the server by the time the world's
  // destruction returns, or the last result of a session would be lost.
  const auto levels = server.requests("/ae/glevel");
  ASSERT_EQ(levels.size(), 1u);
  EXPECT_EQ(levels[0].data["level_id"], 8);
}

TEST_F(AnalyticsTest, TheUserIdentifierStaysAcrossRunsAndIsNewForANewInstallation) {
  startOnline();
  QxGameAnalytics::GameStart(1);
  const std::string first = awaitRequest("/ae/glevel")["uuid"];

  // The next run: a new process state and world over the same saves.
  world.reset();
  // Static members outlive the world, so they are reset separately. The saves are kept, which lets
  // the uuid and uid carry over.
  resetKit();
  world = std::make_unique<engine::World>();
  startOnline();
  QxGameAnalytics::GameStart(2);
  EXPECT_EQ(awaitRequest("/ae/glevel", 2)["uuid"], first);
  // Index 1 is the second run's login. The first run had no saved uid to send; its login reply
  // stored 4242.
  EXPECT_EQ(server.requests("/as/login/v2")[1].data["uid"], 4242) << "the saved uid";

  // An empty in-memory store plays the new installation. The kit keeps running, so a different
  // uuid shows that the value comes from the saves and not from a copy held in memory.
  engine::installPrefs(std::make_unique<engine::PreferenceStore>(":memory:"));
  EXPECT_NE(QxGameAnalytics::getStaticParame()["uuid"], first);
}

TEST_F(AnalyticsTest, ALoginThatFailsLetsTheGameGoOnAndIsTriedAgain) {
  const Mode modes[] = {Mode::CodeNotZero, Mode::Garbage, Mode::Status500, Mode::Slow, Mode::Drop};
  for (Mode mode : modes) {
    SCOPED_TRACE(static_cast<int>(mode));
    world.reset();
    resetKit();
    world = std::make_unique<engine::World>();
    server.setMode(mode);
    engine::LogCapture log;
    startOnline();
    EXPECT_TRUE(log.contains("登录失败!"));
    EXPECT_TRUE(log.contains("测试模式拉取配置失败"));
    EXPECT_EQ(QXLocalStorage::getIntItem(SaveKeys::st_key_uid), -1);

    // Events wait in the queue until the server answers a later login.
    QxGameAnalytics::EventAd(VjAdType::BANNER, VjAdStatus::SHOW_SUCCESS);
    // The server records failed attempts too, so only growth beyond these counts proves a new
    // login and a new batch.
    const size_t logins = server.requests("/as/login/v2").size(),
                 batches = server.requests("/ae/ad").size();
    server.setMode(Mode::Good);
    // idle() is part of the condition because the server records a batch before the kit has
    // handled the reply that empties the queue.
    ASSERT_TRUE(pump([&] { return server.requests("/ae/ad").size() > batches && idle(); }));
    EXPECT_GT(server.requests("/as/login/v2").size(), logins);
    EXPECT_EQ(QXLocalStorage::getIntItem(SaveKeys::st_key_uid), 4242);
    EXPECT_TRUE(QxGameAnalytics::eventAdList.empty());
    // resetKit keeps the saves, so without this the next mode would find uid 4242 where the check
    // after a failed login expects -1.
    QXLocalStorage::setIntItem(SaveKeys::st_key_uid.name, -1);
  }
}

TEST_F(AnalyticsTest, AFailedReportIsLoggedAndAnAdBatchStaysQueuedUntilTheServerTakesIt) {
  startOnline();
  const Mode modes[] = {Mode::CodeNotZero, Mode::Garbage, Mode::Status500, Mode::Slow, Mode::Drop};
  for (Mode mode : modes) {
    SCOPED_TRACE(static_cast<int>(mode));
    server.setMode(mode);
    QxGameAnalytics::EventAd(VjAdType::BANNER, VjAdStatus::REQUEST);
    QxGameAnalytics::EventAdWithObj(VjAdType::INTERSTITIAL, VjAdStatus::SHOW_FAIL,
                                    AdEventParameter("i1", 3, "no fill"));
    const size_t before = server.requests("/ae/ad").size();
    engine::LogCapture log;
    QxGameAnalytics::GameStart(9);  // level reports are not kept: the failure is only logged
    ASSERT_TRUE(pump([&] { return server.requests("/ae/ad").size() > before; }));
    // Recorded while the batch is out (or just back): it must not be lost either way.
    QxGameAnalytics::EventAd(VjAdType::REWARD_VIDEO, VjAdStatus::REWARD_SUCCESS);
    ASSERT_TRUE(pump([&] { return idle(); }));
    EXPECT_TRUE(log.contains("上报广告事件队列失败！"));
    EXPECT_TRUE(log.contains("上报关卡事件失败:"));
    // The failed batch of two stays and the event recorded meanwhile joins it, which makes three.
    // The count holds for each mode because a pass ends only once the queue is empty.
    EXPECT_EQ(QxGameAnalytics::eventAdList.size(), 3u);

    server.setMode(Mode::Good);
    ASSERT_TRUE(pump([&] { return QxGameAnalytics::eventAdList.empty() && idle(); }));
    const auto batch = server.requests("/ae/ad").back().data;
    EXPECT_EQ(batch["uid"], 4242);
    ASSERT_TRUE(batch["ad_data"].is_string()) << "the records travel as JSON text";
    // ad_data is a string inside the JSON body, so it needs a parse of its own. The order of
    // recording survives the retries: banner, interstitial, then the late reward event.
    const auto records = nlohmann::json::parse(batch["ad_data"].get<std::string>());
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0]["ad_type"], 1);
    EXPECT_EQ(records[1]["ad_info"]["msg"], "no fill");
    EXPECT_EQ(records[2]["ad_status"], 6);
  }
}

TEST_F(AnalyticsTest, WithoutAnAddressTheKitRunsOfflineAndNothingWaits) {
  engine::LogCapture log;
  startKit();
  EXPECT_TRUE(QxUtils::commonIsInit) << "at once, without a frame";
  QxGameAnalytics::GameStart(1);
  QxGameAnalytics::EventWithName("ShareReported");
  QxGameAnalytics::EventAd(VjAdType::BANNER, VjAdStatus::REQUEST);
  // The kit does not know the server's address here, so this and the empty queue are what show
  // that reports are dropped and not held back.
  EXPECT_EQ(QxUtils::instance->http()->pending(), 0u);
  EXPECT_TRUE(QxGameAnalytics::eventAdList.empty());
  EXPECT_TRUE(log.contains("kit.analytics_url 未设置，离线运行"));
  frames(40);
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(AnalyticsTest, TheEditorNeverReports) {
  // Set before the start, since the editor must not even log in, although an address is configured
  // and start-up still completes.
  PlatUtils::isDebug = true;
  engine::LogCapture log;
  startOnline();
  QxGameAnalytics::GameStart(1);
  QxGameAnalytics::EventWithName("ShareReported");
  frames(40);
  EXPECT_TRUE(server.requests().empty());
  EXPECT_TRUE(log.contains("测试模式下，不进行服务器上报！"));
  EXPECT_EQ(QxGameAnalytics::getStaticParame()["channel"], "test");
}

TEST_F(AnalyticsTest, OnAndroidReportsGoToTheNativeSide) {
  PlatUtils::isAndroid = true;
  ScopedFakeBridge fake;
  // Start-up on Android takes its configuration from this answer and would fail validation without
  // one.
  fake.bridge->answers["getLocalConfig"] = R"({"channel":"store"})";
  startOnline();
  // Drops the calls made during start-up, so index 0 is the first report.
  fake.bridge->calls.clear();
  QxGameAnalytics::GameStart(4);
  QxGameAnalytics::GameWin(4, "case");
  QxGameAnalytics::GameFail(5);
  QxGameAnalytics::EventWithName("a");
  QxGameAnalytics::EventWithNameAndstringValue("b", "t");
  QxGameAnalytics::EventWithNameAndIntValue("c", 1.5f);
  QxGameAnalytics::EventWithNameAndJsonValue("d", {{"x", 1}});
  // Each report becomes one native call, in order. The optional text of GameWin adds a third
  // argument only when given, the number stays a float, and JSON goes over as text.
  const std::vector<std::pair<std::string, NativeArgs>> expected = {
      {"eventLevel", {4, std::string("start")}},
      {"eventLevel", {4, std::string("complete"), std::string("case")}},
      {"eventLevel", {5, std::string("fail")}},
      {"eventWithName", {std::string("a")}},
      {"eventWithNameAndstringValue", {std::string("b"), std::string("t")}},
      {"eventWithNameAndIntValue", {std::string("c"), 1.5f}},
      {"eventWithNameAndJsonValue", {std::string("d"), std::string(R"({"x":1})")}},
  };
  ASSERT_EQ(fake.bridge->calls.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(fake.bridge->calls[i].method, expected[i].first);
    EXPECT_EQ(fake.bridge->calls[i].args, expected[i].second) << expected[i].first;
  }
  frames(10);
  EXPECT_TRUE(server.requests().empty()) << "the native side owns the traffic";
}

}  // namespace
}  // namespace game
