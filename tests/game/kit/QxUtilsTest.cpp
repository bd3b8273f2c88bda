/*
 * Covers the kit's start-up, its configuration accessors, the server-init signal, logging and the
 * links to the native side and the game. startKit reads a local configuration, or on Android the
 * answer of getLocalConfig, and validates it; if it passes, commonIsInit is set and waiting
 * callbacks run, and if not, the kit stays uninitialised but the ad manager is still created. The
 * state lives in static members of QxUtils and PlatUtils, which tests set directly before the call
 * they check, and loops over several start-ups call resetKit first.
 */
#include "game/kit/QxUtils.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "game/kit/NativeBridge.h"
#include "tests/game/kit/FakeNativeBridge.h"
#include "tests/game/kit/KitFixture.h"

namespace game {
namespace {

using Json = nlohmann::ordered_json;

std::string str(int32_t v) {
  return std::to_string(v);
}
// fmt prints the shortest form, "2.5" or "-1", where std::to_string would give "2.500000".
std::string str(float v) {
  return fmt::format("{}", v);
}
// Without this overload a bool would be promoted to int and print as 1 or 0.
std::string str(bool v) {
  return v ? "true" : "false";
}

TEST_F(KitTest, AccessorsParseValuesAndFallBackToTheirDefaults) {
  // Values are converted only when nothing is lost: 30.0 reads as 30, but 30.5 gives the default 7
  // and is not cut to 30. "nan" is refused as a float because it is not finite. Text for a bool
  // may differ in case and have blanks around it, yet "yes" is refused. An empty logged means that
  // the log is not checked, not that nothing was written.
  struct Case {
    const char* what;
    Json value;  // null: the key is absent
    std::function<std::string()> read;
    std::string expected, logged;
  } cases[] = {
      {"int from a number", 30, [] { return str(QxUtils::getConfigIntValue("k", 7)); }, "30",
       "服务器包含字段: k，返回值: 30"},
      {"int from text", "30", [] { return str(QxUtils::getConfigIntValue("k", 7)); }, "30", ""},
      {"int from a whole float", 30.0, [] { return str(QxUtils::getConfigIntValue("k", 7)); }, "30",
       ""},
      {"int from a fraction", 30.5, [] { return str(QxUtils::getConfigIntValue("k", 7)); }, "7",
       "无法解析"},
      {"int from words", "soon", [] { return str(QxUtils::getConfigIntValue("k", 7)); }, "7",
       "无法解析"},
      {"int absent", nullptr, [] { return str(QxUtils::getConfigIntValue("k", 7)); }, "7",
       "配置中没有k参数！"},
      {"float from text", "2.5", [] { return str(QxUtils::getConfigFloatValue("k", -1)); }, "2.5",
       ""},
      {"float not finite", "nan", [] { return str(QxUtils::getConfigFloatValue("k", -1)); }, "-1",
       "无法解析"},
      {"bool true", true, [] { return str(QxUtils::getConfigBooleanValue("k", false)); }, "true",
       ""},
      {"bool from text", "false", [] { return str(QxUtils::getConfigBooleanValue("k", true)); },
       "false", ""},
      {"bool in capitals", "True", [] { return str(QxUtils::getConfigBooleanValue("k", false)); },
       "true", ""},
      {"bool with blanks", " FALSE ", [] { return str(QxUtils::getConfigBooleanValue("k", true)); },
       "false", ""},
      {"bool from words", "yes", [] { return str(QxUtils::getConfigBooleanValue("k", false)); },
       "false", "无法解析"},
      {"text", "all", [] { return QxUtils::getConfigStrValue("k", "fail"); }, "all",
       "服务器包含字段: k，返回值: all"},
      {"text from a number", 3, [] { return QxUtils::getConfigStrValue("k", "x"); }, "3", ""},
      {"text absent", nullptr, [] { return QxUtils::getConfigStrValue("k", "full_video"); },
       "full_video", "服务器不包含字段: k，返回本地默认值: full_video"},
      {"array", Json::array({1, 2}), [] { return QxUtils::getConfigJsonArryValue("k").dump(); },
       "[1,2]", ""},
      {"array sent as text", "[{\"location\":1}]",
       [] { return QxUtils::getConfigJsonArryValue("k").dump(); }, "[{\"location\":1}]", ""},
      {"array text that is not JSON", "[1,",
       [] { return QxUtils::getConfigJsonArryValue("k").dump(); }, "null", "不是 JSON"},
  };
  for (const Case& c : cases) {
    QxUtils::configJsonData = Json::object();
    if (!c.value.is_null()) QxUtils::configJsonData["k"] = c.value;
    engine::LogCapture log;
    EXPECT_EQ(c.read(), c.expected) << c.what;
    if (!c.logged.empty()) {
      EXPECT_TRUE(log.contains(c.logged)) << c.what;
    }
    // Presence does not depend on parsing: "soon" cannot be read as an int, but its key still
    // counts as there.
    EXPECT_EQ(QxUtils::checkConfigHashKey("k"), !c.value.is_null()) << c.what;
  }
}

TEST_F(KitTest, WithTheKitOffEverythingReturnsAtOnceAndLogsNothing) {
  QxUtils::openAd = false;
  // The key is present with 5, so the default 9 below shows that the off switch is tested before
  // the lookup.
  QxUtils::configJsonData = {{"k", 5}};
  int created = 0, ran = 0;
  adManagerLinks().create = [&created] { ++created; };
  {
    // The scope ends this capture before startKit, which does write a line even when the kit is
    // off.
    engine::LogCapture log;
    EXPECT_EQ(QxUtils::getConfigIntValue("k", 9), 9);
    EXPECT_FALSE(QxUtils::checkConfigHashKey("k"));
    QxUtils::showLog("hidden", QxLogType::Error);
    QxGameAnalytics::GameStart(3);
    QxGameAnalytics::EventAd(VjAdType::BANNER, VjAdStatus::REQUEST);
    QxUtils::registerServerInitEvent([&ran] { ++ran; });
    EXPECT_TRUE(log.lines().empty());
  }
  engine::LogCapture log;
  startKit();
  EXPECT_TRUE(log.contains("[QxCommon]:广告已手动关闭。"));
  EXPECT_EQ(created, 1) << "a bare ad manager";
  EXPECT_EQ(ran, 1);
  EXPECT_TRUE(QxGameAnalytics::eventAdList.empty());
  EXPECT_FALSE(QxUtils::instance);
}

TEST_F(KitTest, StartUpReadsTheConfigurationAndSignalsServerInit) {
  int created = 0, adConfigs = 0;
  adManagerLinks().create = [&created] { ++created; };
  adManagerLinks().initAdConfig = [&adConfigs] { ++adConfigs; };
  world->scenes().add(1, "next", [](engine::World&) {});
  engine::LogCapture log;
  QxUtils* kit = startKit();

  // Offline the signal comes during start-up: nothing waits for the network.
  EXPECT_TRUE(QxUtils::commonIsInit);
  EXPECT_EQ(QxUtils::instance.get(), kit);
  EXPECT_EQ(QxUtils::config->otherConfig.vj_app_id, "app-7");
  EXPECT_EQ(QxUtils::getConfigIntValue("first_show_ad_time", 0), 30);
  EXPECT_EQ(created, 1);
  EXPECT_EQ(adConfigs, 1);
  const char* expected[] = {"星禾广告组件， 版本：1.1.0 init",
                            "本地配置文件：{\"first_show_ad_time\"", "当前平台为：编辑器",
                            "组件初始化成功！", "组件配置初始化完成，执行广告配置初始化！"};
  // The search only moves forward from the last hit, so a text that was logged earlier than its
  // predecessor in the list runs to the end and fails.
  size_t at = 0;
  for (const char* text : expected) {
    while (at < log.lines().size() && log.lines()[at].find(text) == std::string::npos) ++at;
    EXPECT_LT(at, log.lines().size()) << "in order: " << text;
  }

  // A second kit object (scene 0 loaded again) does not start the kit again.
  engine::LogCapture again;
  startKit();
  // The first start logs a line ending in "init", so its absence shows that the second object
  // stopped before starting anything.
  EXPECT_FALSE(again.contains("init"));
  EXPECT_EQ(QxUtils::instance.get(), kit);

  world->LoadScene(1);
  // Steps a frame after the load, so that objects which do not survive a scene change are gone
  // before the check.
  frames(1);
  EXPECT_EQ(QxUtils::instance.get(), kit) << "the kit survives scene changes";
}

TEST_F(KitTest, ABadConfigurationLeavesTheKitUninitialisedAndTheGameRunning) {
  // Two things are required: a textual vj_app_id in "other" and a section for the current target,
  // which is "test" on the desktop. A number as id, or a file that does not parse, counts as no
  // id. A good id with only a "wechat" section still fails, as that section belongs to another
  // target.
  struct Case {
    const char* what;
    std::string config;
    std::vector<std::string> logged;
  } cases[] = {
      {"no other section",
       R"({"test":{}})",
       {"vj_app_id 未配置！组件不执行初始化！", "本地配置为空，验证失败！"}},
      {"no app id", R"({"other":{},"test":{}})", {"vj_app_id 未配置！组件不执行初始化！"}},
      {"an app id that is no text",
       R"({"other":{"vj_app_id":5},"test":{}})",
       {"vj_app_id 未配置！"}},
      {"not JSON", R"({"other":{"vj_app_id":"a")", {"vj_app_id 未配置！"}},
      {"no section for this target",
       R"({"other":{"vj_app_id":"a"},"wechat":{}})",
       {"本地配置为空，验证失败！"}},
  };
  for (const Case& c : cases) {
    resetKit();
    writeConfig(c.config);
    int created = 0, ran = 0;
    adManagerLinks().create = [&created] { ++created; };
    engine::LogCapture log;
    startKit();
    for (const auto& line : c.logged) EXPECT_TRUE(log.contains(line)) << c.what << ": " << line;
    EXPECT_TRUE(log.contains("本地配置验证失败，请先检查本地配置！")) << c.what;
    EXPECT_FALSE(QxUtils::commonIsInit) << c.what;
    EXPECT_EQ(created, 1) << c.what;
    // Registering after a failed start drops the callback with a log line instead of storing it;
    // the frames below show that it does not run later either.
    QxUtils::registerServerInitEvent([&ran] { ++ran; });
    EXPECT_TRUE(log.contains("组件未完成基础初始化，不执行回调监听")) << c.what;
    EXPECT_FALSE(QxUtils::checkCommonIsInit()) << c.what;
    frames(3);
    EXPECT_EQ(ran, 0) << c.what;
  }
}

TEST_F(KitTest, ServerInitCallbacksWaitForTheSignalInOrder) {
  // Set by hand in place of startKit, because an offline start-up emits the signal at once and
  // would leave no time in which callbacks wait.
  QxUtils::qxTool = std::make_unique<QxToolDebug>();
  std::vector<int> order;
  QxUtils::registerServerInitEvent([&order] { order.push_back(1); });
  QxUtils::registerServerInitEvent([&order] { order.push_back(2); });
  EXPECT_TRUE(order.empty());
  QxUtils::emitServerInit();
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  QxUtils::registerServerInitEvent([&order] { order.push_back(3); });
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3})) << "after the signal a callback runs at once";
}

TEST_F(KitTest, LogLinesFollowTheSwitches) {
  // Either switch, directShowLog or the editor flag, is enough to let an info line through. An
  // error is written even with both off.
  struct Case {
    QxLogType type;
    bool direct, editor, written;
    engine::LogLevel level;
  } cases[] = {
      {QxLogType::Info, true, false, true, engine::LogLevel::Info},
      {QxLogType::Warn, true, false, true, engine::LogLevel::Warn},
      {QxLogType::Error, false, false, true, engine::LogLevel::Error},
      {QxLogType::Info, false, false, false, engine::LogLevel::Info},
      {QxLogType::Info, false, true, true, engine::LogLevel::Info},
  };
  for (const Case& c : cases) {
    QxUtils::directShowLog = c.direct;
    PlatUtils::isDebug = c.editor;
    std::vector<std::pair<engine::LogLevel, std::string>> seen;
    auto previous = engine::setLogSink(
        [&seen](engine::LogLevel l, std::string_view t) { seen.emplace_back(l, std::string(t)); });
    QxUtils::showLog("hello", c.type);
    // The sink refers to seen, which ends with this pass, so the earlier sink goes back before the
    // ASSERT, which could leave the test at once.
    engine::setLogSink(previous);
    ASSERT_EQ(seen.size(), c.written ? 1u : 0u);
    if (c.written) {
      EXPECT_EQ(seen[0].first, c.level);
      EXPECT_EQ(seen[0].second, "[QxCommon]:hello");
    }
  }
}

TEST(QxUtilsIds, IdentifiersAreFreshLowerCaseHex) {
  const std::string a = QxUtils::agenerteUUID(), b = QxUtils::agenerteUUID();
  EXPECT_TRUE(std::regex_match(a, std::regex("[0-9a-f]{32}"))) << a;
  EXPECT_NE(a, b);
}

TEST_F(KitTest, OnAndroidTheNativeSideGivesTheConfigurationAndTheSignal) {
  struct Case {
    const char* what;
    // An empty text and nothing are different cases: the first is a method that answers without a
    // configuration and fails validation, the second a call that itself fails and logs an error.
    std::optional<std::string> answer;  // nothing: the method is missing
    bool init;
    std::string logged;
  } cases[] = {
      {"a configuration",
       R"({"app_id":"a1","version":"2.0","channel":"store","first_show_ad_time":5})", true,
       "获取到原生端服务器配置:{\"app_id\":\"a1\""},
      {"no configuration", "", false, "本地配置为空，验证失败！"},
      {"no JSON", "{oops", false, "原生端服务器配置不是 JSON 对象"},
      {"no method", std::nullopt, false, "JNI Call Error"},
  };
  for (const Case& c : cases) {
    resetKit();
    // Set after resetKit and before startKit, since start-up picks the source of its configuration
    // by platform.
    PlatUtils::isAndroid = true;
    ScopedFakeBridge fake;
    if (c.answer)
      fake.bridge->answers["getLocalConfig"] = *c.answer;
    else
      fake.bridge->missing.insert("getLocalConfig");
    engine::LogCapture log;
    startKit();
    EXPECT_EQ(QxUtils::commonIsInit, c.init) << c.what;
    EXPECT_TRUE(log.contains(c.logged)) << c.what;
    if (!c.init) continue;
    EXPECT_TRUE(log.contains("当前平台为：Android"));
    // One flat answer feeds several places: app_id and version go to androidConfig, channel to
    // PlatUtils::native_channel, and other keys such as first_show_ad_time are read through the
    // usual accessors.
    EXPECT_EQ(QxUtils::config->androidConfig.appId, "a1");
    EXPECT_EQ(QxUtils::config->androidConfig.version, "2.0");
    EXPECT_EQ(PlatUtils::native_channel, "store");
    EXPECT_EQ(QxUtils::getConfigIntValue("first_show_ad_time", 0), 5);
    ASSERT_FALSE(fake.bridge->calls.empty());
    EXPECT_EQ(fake.bridge->calls[0].className, "aa.b.c.a");
  }
}

TEST_F(KitTest, NativeCallBacksReachTheAdManager) {
  std::vector<std::string> results;
  adManagerLinks().rewardVideoAdCallBack = [&results](std::string_view r) {
    results.emplace_back(r);
  };
  startKit();
  // The desktop stand-in has no videos: it answers at once with a failure.
  EXPECT_TRUE(CallStatic("showVideo"));
  ASSERT_EQ(results.size(), 1u);
  const Json answer = Json::parse(results[0]);
  EXPECT_NE(answer["code"], 1);
  EXPECT_TRUE(answer["msg"].is_string());

  engine::LogCapture log;
  EXPECT_FALSE(CallStatic("noSuchMethod"));
  EXPECT_TRUE(log.contains("JNI Call Error"));
  // A message addressed to another object name is refused even though the method name is right, so
  // results still holds one entry.
  EXPECT_FALSE(nativeBridge().deliver("Other", "rewardVideoAdCallBack", "{}"));
  EXPECT_EQ(results.size(), 1u);
}

TEST_F(KitTest, TheGamesLevelReportsReachTheKit) {
  startKit();
  // Start-up fills this link. ASSERT stops the test here, because calling an empty std::function
  // throws.
  ASSERT_TRUE(gameLinks().reportLevel);
  gameLinks().reportLevel("start", 6, "");
  EXPECT_EQ(QxGameAnalytics::cur_level, 6);
  std::vector<std::string> ends;
  adManagerLinks().showGameOverAd = [&ends](int32_t level, std::string_view s) {
    ends.push_back(fmt::format("{} {}", level, s));
  };
  // A completed and a failed level both go on to the ad manager's game-over link, with the status
  // text passed through unchanged.
  gameLinks().reportLevel("complete", 6, "");
  gameLinks().reportLevel("fail", 7, "");
  EXPECT_EQ(ends, (std::vector<std::string>{"6 complete", "7 fail"}));
}

}  // namespace
}  // namespace game
