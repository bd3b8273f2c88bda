#include <gtest/gtest.h>

#include <string>

#include "tests/engine/platform/TempDir.h"
#include "tests/support/AnalyticsServer.h"
#include "tests/support/RunGame.h"

namespace {

// Runs the game headless for `frames` frames with a private data folder; `out` holds the log too.
testsupport::GameRun headless(const engine::TempDir& data, int frames, const std::string& args) {
  return testsupport::runGame("--headless --frames " + std::to_string(frames) + " --data-dir " +
                              data.path().string() + " " + args + " 2>&1");
}

// Two seconds of loading, then the first order starts and is reported just before the run ends:
// requests still out when the game closes are given a moment to arrive.
constexpr int kFrames = 150;

TEST(KitReports, TheGameLogsInAndReportsItsFirstLevelToTheAnalyticsServer) {
  testsupport::AnalyticsServer server;
  engine::TempDir data;
  const std::string args = "--set kit.analytics_url=" + server.url();
  const testsupport::GameRun first = headless(data, kFrames, args);
  ASSERT_EQ(first.code, 0) << first.out;

  const auto logins = server.requests("/as/login/v2");
  const auto levels = server.requests("/ae/glevel");
  ASSERT_EQ(logins.size(), 1u);
  ASSERT_EQ(levels.size(), 1u);
  EXPECT_EQ(logins[0].data["app_id"], "casecraft-desktop");
  EXPECT_EQ(levels[0].data["level_id"], 1);
  EXPECT_EQ(levels[0].data["status"], 1);
  EXPECT_EQ(levels[0].data["uuid"], logins[0].data["uuid"]);

  // The next run on the same saves is the same player.
  ASSERT_EQ(headless(data, kFrames, args).code, 0);
  ASSERT_EQ(server.requests("/as/login/v2").size(), 2u);
  const auto second = server.requests("/as/login/v2")[1].data;
  EXPECT_EQ(second["uuid"], logins[0].data["uuid"]);
}

TEST(KitReports, WithoutAnAddressTheGameRunsOffline) {
  engine::TempDir data;
  const testsupport::GameRun run = headless(data, kFrames, "");
  ASSERT_EQ(run.code, 0) << run.out;
  for (const char* line :
       {"kit.analytics_url 未设置，离线运行，不登录", "组件初始化成功！", "GameStart #level=1",
        "kit.analytics_url 未设置，离线运行，不进行上报！"})
    EXPECT_NE(run.out.find(line), std::string::npos) << line;
  EXPECT_EQ(run.out.find("PostRequest"), std::string::npos) << "nothing was sent";
}

}  // namespace
