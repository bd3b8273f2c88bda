// 20 headless orders of a fresh game played by the bot (--autoplay 20), against the plain
// reference of the same game without a bot: the bot's input recorded once (--record) and
// replayed as a --script over the same frames, which lands in the same state. Both are whole
// runs of the game binary; prints the median wall time of each, their ratio and the bot's orders
// per minute.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <fmt/format.h>

#include "bench/MedianReporter.h"

namespace {

namespace fs = std::filesystem;

constexpr int kOrders = 20, kSeed = 2;

const fs::path kBuild = fs::path(CASECRAFT_CONTENT_DIR).parent_path();
const fs::path kWork =
    fs::temp_directory_path() / fmt::format("casecraft-bench-autoplay-{}", getpid());
const fs::path kRecording = kWork / "orders.txt";
long long gFrames = 0;  // of the recorded run

std::string game(const std::string& data, const std::string& args) {
  return fmt::format("{} --headless --size 540x960 --seed {} --data-dir {} {} 2>/dev/null",
                     (kBuild / "app/casecraft").string(), kSeed, (kWork / data).string(), args);
}

// Runs a command and returns its last "casecraft: N frames" count, 0 when it failed.
long long frames(const std::string& command) {
  FILE* out = popen(command.c_str(), "r");
  if (!out) return 0;
  long long n = 0;
  char line[512];
  while (fgets(line, sizeof line, out)) std::sscanf(line, "casecraft: %lld frames", &n);
  return pclose(out) == 0 ? n : 0;
}

void fresh(const std::string& data) {
  fs::remove_all(kWork / data);
}

void BM_Bot(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    fresh("bot");
    state.ResumeTiming();
    if (frames(game("bot", fmt::format("--autoplay {}", kOrders))) == 0)
      state.SkipWithError("the bot run failed");
  }
}

void BM_Replay(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    fresh("replay");
    state.ResumeTiming();
    if (frames(game("replay",
                    fmt::format("--frames {} --script {}", gFrames, kRecording.string()))) == 0)
      state.SkipWithError("the replay failed");
  }
}

BENCHMARK(BM_Bot)->Iterations(1)->Repetitions(5)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_Replay)->Iterations(1)->Repetitions(5)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  fs::create_directories(kWork);
  fresh("record");
  gFrames = frames(
      game("record", fmt::format("--autoplay {} --record {}", kOrders, kRecording.string())));
  if (gFrames == 0) {
    std::fprintf(stderr, "bench_Autoplay: the recording run failed\n");
    return 1;
  }
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double bot = reporter.median("BM_Bot"), replay = reporter.median("BM_Replay");
  printComparison("20 orders (s)", bot, replay, "s");
  if (bot > 0) std::printf("autoplay: %.1f orders per minute (median)\n", kOrders * 60.0 / bot);
  fs::remove_all(kWork);
  return 0;
}
