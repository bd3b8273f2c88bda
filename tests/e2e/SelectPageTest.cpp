#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>

#include "engine/image/ImageCodec.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PreferenceStore.h"
#include "tests/e2e/GameProcess.h"
#include "tests/support/RunCommand.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 540, kHeight = 960;

using e2e::freshData;

// Runs the game with a private data folder; its output holds what it logged.
testsupport::CommandRun runLogged(const std::string& args, const fs::path& data) {
  return testsupport::runCommand(std::string(CASECRAFT_BINARY_DIR) + "/app/casecraft --data-dir " +
                                 data.string() + " " + args + " 2>&1");
}

int32_t saved(const fs::path& data, const char* key) {
  engine::PreferenceStore store(engine::Paths::resolve(data.string()).prefsFile().string());
  return store.getInt(key, -1);
}

enum class Tile { Open, Locked, None };

// The top-left corner of a tile: the white tile, the lock's shade, or the page's backdrop.
Tile tileAt(const engine::Image& shot, int row, int column) {
  const engine::Color32 c = shot.get(50 + column * 240, 212 + row * 255);
  if (c.r > 245 && c.g > 245 && c.b > 245) return Tile::Open;
  if (c.r < 170 && c.g < 170) return Tile::Locked;
  return Tile::None;
}

TEST(SelectPage, EachModelKindShowsItsModesWithTheFirstRunLocks) {
  using enum Tile;
  const Tile expected[3][3][2] = {
      {{Open, Open}, {Open, Locked}, {Locked, Locked}},  // phone: all six modes
      {{Open, Open}, {Locked, Locked}, {Locked, None}},  // flat: no bubbles
      {{Open, Open}, {Locked, Locked}, {None, None}},    // handle: four modes
  };
  for (int kind = 0; kind < 3; ++kind) {
    // The page is up by frame 150; its tiles keep still while their icons pulse.
    const e2e::Shot shot{fmt::format("select-page-kind{}", kind), 300};
    const auto run = runLogged(
        fmt::format("--dev --set dev.page=SelectCanvas --set dev.select.kind={} --size {}x{} {}{}",
                    kind, kWidth, kHeight, e2e::kUnpacedNoInput, e2e::shotFlags({shot})),
        freshData("casecraft-e2e-select"));
    ASSERT_EQ(run.code, 0);
    const engine::Image image = e2e::loadShot(shot, kWidth, kHeight);
    for (int row = 0; row < 3; ++row)
      for (int column = 0; column < 2; ++column)
        EXPECT_EQ(tileAt(image, row, column), expected[kind][row][column])
            << "kind " << kind << " row " << row << " column " << column;
  }
}

TEST(SelectPage, ALockedTileOpensAfterAWatchedVideoOnly) {
  // Frame 150: the page is up; tap the stencil tile's unlock button, then the tile itself. The
  // ad cards are off, so the video answers at once.
  const fs::path script = e2e::tempPath("casecraft-e2e-unlock.txt");
  std::ofstream(script) << "150 down 390 410\n152 up\n170 down 390 460\n172 up\n";
  for (const auto& [video, opens] : {std::pair{"ok", true}, std::pair{"fail", false}}) {
    const std::string log =
        runLogged(fmt::format("--headless --dev --set dev.page=SelectCanvas --set ads.enabled=0 "
                              "--set ads.video={} --frames 220 "
                              "--size {}x{} --script {}",
                              video, kWidth, kHeight, script.string()),
                  freshData("casecraft-e2e-unlock"))
            .out;
    EXPECT_NE(log.find("scene 1 'paint' loaded"), std::string::npos) << log;
    EXPECT_EQ(log.find("scene 4 'paint_moban' loaded") != std::string::npos, opens) << video;
  }
}

TEST(SelectPage, BurstCoinsAreAllCreditedAcrossASceneChange) {
  const fs::path data = freshData("casecraft-e2e-coins");
  // Leaving 1.6 s into the burst: three of ten coins have landed; then before any has.
  for (const char* leave : {"1.6", "0.3"}) {
    const std::string log =
        runLogged(fmt::format(
                      "--headless --dev --set dev.coins=105 --set dev.coins.leave={} --frames 400",
                      leave),
                  data)
            .out;
    EXPECT_NE(log.find("scene 10 'MainScene' loaded"), std::string::npos) << log;
  }
  EXPECT_EQ(saved(data, "GoldCoinCount"), 210);
  EXPECT_EQ(saved(data, "GoldCoinOwed"), 0);
}

TEST(SelectPage, AKillBetweenTwoCoinCreditsLosesNoMoreThanTheCoinInFlight) {
  const fs::path data = freshData("casecraft-e2e-kill");
  const std::string binary = std::string(CASECRAFT_BINARY_DIR) + "/app/casecraft";
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    execl(binary.c_str(), binary.c_str(), "--data-dir", data.c_str(), "--dev", "--set",
          "dev.coins=105", "--size", "540x960", static_cast<char*>(nullptr));
    _exit(127);
  }
  // A window run keeps real time: wait for the first coin to land, then kill it mid-burst.
  int32_t first = -1;
  for (int i = 0; i < 600 && first <= 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
    if (fs::exists(engine::Paths::resolve(data.string()).prefsFile()))
      first = saved(data, "GoldCoinCount");
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  ASSERT_GT(first, 0) << "no coin landed within 15 s";
  const int32_t before = saved(data, "GoldCoinCount");
  EXPECT_LT(before, 105);  // killed mid-burst
  // The next run pays what the burst still owed, once.
  runLogged("--headless --frames 200", data);
  EXPECT_GE(saved(data, "GoldCoinCount"), 105 - 10);
  EXPECT_LE(saved(data, "GoldCoinCount"), 105);
  EXPECT_EQ(saved(data, "GoldCoinOwed"), 0);
}

}  // namespace
