// The bot's long runs: many orders in one process, with its memory read every 50 orders, and the
// crash loop: the bot killed with SIGKILL at random moments and started again on the same data
// folder, the saved game checked after each kill.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "engine/image/ImageCodec.h"
#include "engine/platform/PreferenceStore.h"

namespace {

namespace fs = std::filesystem;

constexpr int kQueueLength = 16;

struct Options {
  std::string game;
  fs::path work;
  int orders = 300;
  int kills = 30;
  uint64_t seed = 1;
};

std::string readAll(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Starts the bot on `data`, its output going to `log`; returns the child's process id.
pid_t startBot(const Options& o, const fs::path& data, const fs::path& log, int orders,
               uint64_t seed) {
  const pid_t pid = fork();
  if (pid == 0) {
    const std::string command = fmt::format(
        "exec {} --headless --size 540x960 --data-dir {} --autoplay {} --seed {} "
        ">{} 2>&1",
        o.game, data.string(), orders, seed, log.string());
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

int waitFor(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The lines of `text` matching `pattern`, each as its captures.
std::vector<std::smatch> matches(const std::string& text, const std::regex& pattern) {
  std::vector<std::smatch> out;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern);
       it != std::sregex_iterator(); ++it)
    out.push_back(*it);
  return out;
}

class Checks {
 public:
  void fail(std::string what) {
    std::printf("soak: FAILED %s\n", what.c_str());
    ++failures_;
  }
  int failures() const { return failures_; }

 private:
  int failures_ = 0;
};

// 300 orders in one process: memory after 50 and at the end.
void longRun(const Options& o, Checks& checks) {
  const fs::path data = o.work / "long";
  const fs::path log = o.work / "long.log";
  fs::remove_all(data);
  const auto started = std::chrono::steady_clock::now();
  const int code = waitFor(startBot(o, data, log, o.orders, o.seed));
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  const std::string text = readAll(log);
  std::vector<double> rss;
  for (const auto& m :
       matches(text, std::regex(R"(autoplay: (\d+) orders, (rss ([\d.]+) MB[^\n]*))"))) {
    std::printf("soak: %s orders, %s\n", m[1].str().c_str(), m[2].str().c_str());
    rss.push_back(std::stod(m[3].str()));
  }
  std::printf("soak: %d orders in %.1f s, exit %d\n", o.orders, seconds, code);
  if (code != 0) checks.fail(fmt::format("the long run ended with {}; see {}", code, log.string()));
  if (rss.size() >= 2) {
    const double growth = (rss.back() - rss.front()) / rss.front() * 100.0;
    std::printf("soak: memory %+.1f %% from %d to %d orders\n", growth, 50,
                static_cast<int>(rss.size()) * 50);
    if (growth > 10.0) checks.fail(fmt::format("memory grew {:.1f} %", growth));
  } else {
    checks.fail("fewer than two memory lines");
  }
}

struct Saved {
  int coins = 0, owed = 0, level = 1, queue = 0, photoIndex = 1, reported = 1;
};

Saved readSaved(const fs::path& data) {
  const engine::PreferenceStore p((data / "prefs.sqlite").string());
  return {p.getInt("GoldCoinCount", 0), p.getInt("GoldCoinOwed", 0),
          p.getInt("LevelIndex", 1),    p.getInt("QueueFirst", 0),
          p.getInt("photoIndex", 1),    p.getInt("ReportedLevelIndex", 1)};
}

// The album: every picture under its final name reads back whole.
int checkPhotos(const fs::path& data, Checks& checks, int kill) {
  int photos = 0;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(data / "photos", ec)) {
    const std::string name = e.path().filename().string();
    if (e.path().extension() != ".png") continue;  // a writer's temporary file
    ++photos;
    if (!engine::loadImage(e.path().string()))
      checks.fail(fmt::format("kill {}: the photo {} is not whole", kill, name));
  }
  return photos;
}

// The saved keys against each other: only values the game writes.
void checkKeys(const Saved& s, int photos, Checks& checks, int kill) {
  const auto expect = [&](bool ok, const std::string& what) {
    if (!ok) checks.fail(fmt::format("kill {}: {}", kill, what));
  };
  expect(s.coins >= 0 && s.owed >= 0, fmt::format("coins {} owed {}", s.coins, s.owed));
  expect(s.level >= 1 && s.queue == (s.level - 1) % kQueueLength,
         fmt::format("level {} with queue head {}", s.level, s.queue));
  expect(s.reported >= 1, fmt::format("reported level {}", s.reported));
  // The index is saved before the picture is written: a kill in between loses that one.
  expect(photos == s.photoIndex - 1 || photos == s.photoIndex - 2,
         fmt::format("{} photos with the next index {}", photos, s.photoIndex));
}

// What one run logged of the coins: the balance after each credit or purchase, in order.
struct CoinLog {
  std::vector<int> balances;
  std::vector<int> changes;
};

CoinLog coinLog(const std::string& text) {
  CoinLog log;
  static const std::regex line(
      R"(coins: (?:\+(\d+) \([^\n]*\), balance (\d+)|(\d+) spent on [^\n]*, (\d+) left))");
  for (const auto& m : matches(text, line)) {
    if (m[1].matched) {
      log.changes.push_back(std::stoi(m[1].str()));
      log.balances.push_back(std::stoi(m[2].str()));
    } else {
      log.changes.push_back(-std::stoi(m[3].str()));
      log.balances.push_back(std::stoi(m[4].str()));
    }
  }
  return log;
}

// Each credit of a run goes on from the balance before it, the first from what the last run
// saved; what is saved after the kill is the last balance logged, or one credit more when the
// kill fell between the save and its log line.
void checkCoins(const Saved& before, const std::string& text, const Saved& after, Checks& checks,
                int kill, int& unlogged) {
  const CoinLog log = coinLog(text);
  int balance = before.coins;
  for (size_t i = 0; i < log.changes.size(); ++i) {
    if (log.balances[i] != balance + log.changes[i]) {
      checks.fail(fmt::format("kill {}: credit {} of {} onto {} logged a balance of {}", kill,
                              i + 1, log.changes[i], balance, log.balances[i]));
      return;
    }
    balance = log.balances[i];
  }
  if (after.coins != balance) {
    ++unlogged;
    if (after.coins < balance)
      checks.fail(
          fmt::format("kill {}: {} saved below the logged balance {}", kill, after.coins, balance));
  }
}

// Each level is settled (paid) once, however many runs it took: a run killed after the payment
// must not play the level again.
void checkSettled(const std::string& text, std::set<int>& settled, Checks& checks, int kill) {
  static const std::regex line(R"(settlement: level (\d+) settled for)");
  for (const auto& m : matches(text, line))
    if (!settled.insert(std::stoi(m[1].str())).second)
      checks.fail(fmt::format("kill {}: level {} was settled twice", kill, m[1].str()));
}

void crashLoop(const Options& o, Checks& checks) {
  const fs::path data = o.work / "crash";
  fs::remove_all(data);
  std::mt19937_64 random(o.seed);
  std::uniform_int_distribution<int> moment(200, 4000);  // milliseconds into a run
  int unlogged = 0;
  std::set<int> settled;
  Saved saved;
  for (int kill = 1; kill <= o.kills; ++kill) {
    const fs::path log = o.work / fmt::format("crash-{}.log", kill);
    const pid_t pid = startBot(o, data, log, 1000, o.seed + kill);
    std::this_thread::sleep_for(std::chrono::milliseconds(moment(random)));
    ::kill(pid, SIGKILL);
    waitFor(pid);
    const std::string text = readAll(log);
    if (text.find("scene 0 'Loading' loaded") == std::string::npos)
      checks.fail(fmt::format("kill {}: the game did not open; see {}", kill, log.string()));
    const Saved after = readSaved(data);
    checkCoins(saved, text, after, checks, kill, unlogged);
    checkSettled(text, settled, checks, kill);
    checkKeys(after, checkPhotos(data, checks, kill), checks, kill);
    std::printf("soak: kill %d: level %d, %d coins, %d owed, next photo %d\n", kill, after.level,
                after.coins, after.owed, after.photoIndex);
    saved = after;
  }
  // After the last kill the game must still open, resume and finish orders.
  const fs::path log = o.work / "crash-after.log";
  const int code = waitFor(startBot(o, data, log, 3, o.seed));
  const std::string text = readAll(log);
  const Saved after = readSaved(data);
  checkCoins(saved, text, after, checks, o.kills + 1, unlogged);
  checkSettled(text, settled, checks, o.kills + 1);
  checkKeys(after, checkPhotos(data, checks, o.kills + 1), checks, o.kills + 1);
  if (code != 0)
    checks.fail(fmt::format("the run after the kills ended with {}; see {}", code, log.string()));
  std::printf("soak: %d kills, %d saves ahead of their log line, then %s\n", o.kills, unlogged,
              code == 0 ? "3 more orders played" : "no more orders");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: soak GAME WORKDIR [ORDERS [KILLS [SEED]]]\n");
    return 2;
  }
  Options o{argv[1], argv[2]};
  if (argc > 3) o.orders = std::atoi(argv[3]);
  if (argc > 4) o.kills = std::atoi(argv[4]);
  if (argc > 5) o.seed = std::strtoull(argv[5], nullptr, 10);
  fs::create_directories(o.work);
  Checks checks;
  if (o.orders > 0) longRun(o, checks);
  if (o.kills > 0) crashLoop(o, checks);
  std::printf("soak: %s\n", checks.failures() == 0 ? "passed" : "FAILED");
  return checks.failures() == 0 ? 0 : 1;
}
