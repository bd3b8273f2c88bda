// The bot plays one order of each of the craft modes it has a driver for, entering the mode's
// scene directly, and goes through the settlement back to the shop. The play counts are set so
// the modes with a decoration and pendants reach them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/platform/Paths.h"
#include "engine/platform/PreferenceStore.h"
#include "tests/e2e/GameProcess.h"
#include "tests/support/RunCommand.h"

namespace {

namespace fs = std::filesystem;

struct Mode {
  const char* scene;
  int kind;              // 0 phone, 1 flat case
  const char* playsKey;  // the mode's saved play count for the kind
  std::vector<std::string> lines;
};

// Third and later plays of a mode have the decoration and the pendants.
constexpr int kPlays = 2;
// Enough for each mode's level and its settlement; the bot goes on with the next customer.
constexpr int kFrames = 6000;

std::string playOrder(const Mode& mode, int seed) {
  const fs::path data = e2e::freshData(fmt::format("casecraft-e2e-autoplay-{}", mode.scene));
  {
    const engine::Paths paths = engine::Paths::resolve(data.string());
    fs::create_directories(paths.prefsFile().parent_path());
    engine::PreferenceStore(paths.prefsFile().string()).setInt(mode.playsKey, kPlays);
  }
  const std::string out =
      testsupport::runCommand(
          fmt::format(
              "{}/app/casecraft --data-dir {} --headless --dev --set dev.scene={} "
              "--set dev.select.kind={} --set ads.enabled=0 --size 540x960 --seed {} --autoplay 1 "
              "--frames {} 2>&1; "
              "echo exit $?",
              CASECRAFT_BINARY_DIR, data.string(), mode.scene, mode.kind, seed, kFrames))
          .out;
  fs::remove_all(data);
  return out;
}

TEST(AutoplayModes, TheBotFinishesAnOrderOfEachModeThroughTheSettlement) {
  const std::vector<std::string> decorated = {"autoplay: decoration", "autoplay: pendant"};
  auto with = [](std::vector<std::string> lines, const std::vector<std::string>& more) {
    lines.insert(lines.end() - 1, more.begin(), more.end());
    return lines;
  };
  const Mode modes[] = {
      {"paint_BingXi", 0, "Acryliccreation0",
       with({"scene 2 'paint_BingXi' loaded", "paint_BingXi: level started",
             "autoplay: acrylic colour", "paint_BingXi: acrylic colour",
             "autoplay: acrylic spreading", "BingXiPaintMgr: the acrylic is spread",
             "paint_BingXi: level ended"},
            decorated)},
      // A flat case's blob is placed only very close to its spread shape.
      {"paint_BingXi", 1, "Acryliccreation1",
       with({"scene 2 'paint_BingXi' loaded", "autoplay: acrylic spreading",
             "BingXiPaintMgr: the acrylic is spread", "paint_BingXi: level ended"},
            decorated)},
      {"paint_paopao",
       0,
       "PopBubbles0",
       {"scene 3 'paint_paopao' loaded", "paopao: level started", "paopao: spray colour",
        " spray strokes", "autoplay: drying", "autoplay: bubble pressing",
        "paopao: press confirm shown", "paopao: level ended"}},
      {"paint_moban", 0, "PatternColoring0",
       with({"scene 4 'paint_moban' loaded", "moban: level started", "moban: stencil set",
             "autoplay: stencil spraying", "moban: layer sprayed", "moban: layer sprayed",
             "moban: layer sprayed", "moban: level ended"},
            decorated)},
      {"paint_shuicai", 0, "ColorfulDyeing0",
       with({"scene 5 'paint_shuicai' loaded", "paint_shuicai: level started",
             "autoplay: watercolour drops", "autoplay: stirring", "autoplay: dip",
             "paint_shuicai: the case is dyed", "paint_shuicai: level ended"},
            decorated)},
      {"paint_yeti",
       0,
       "liquidColoring0",
       {"scene 6 'paint_yeti' loaded", "paint_yeti: level started", "autoplay: glue",
        "paint_yeti: the glue covers", "paint_yeti: insert ", "autoplay: liquids",
        "paint_yeti: level ended"}},
  };
  for (const Mode& mode : modes) {
    SCOPED_TRACE(::testing::Message() << mode.scene << " kind " << mode.kind);
    const std::string out = playOrder(mode, 5);
    std::vector<std::string> lines = mode.lines;
    lines.insert(lines.end(), {"Level finished: mode", fmt::format(" kind {} model", mode.kind),
                               "scene 10 'MainScene' loaded", "exit 0"});
    e2e::expectInOrder(out, lines);
  }
}

}  // namespace
