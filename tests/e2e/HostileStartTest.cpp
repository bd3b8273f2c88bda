/*
 * Runs the real game binary over data folders prepared with broken or locked files and judges it
 * by exit code, combined output and what is left on disk. Each run gets its own DataDir: a test
 * first writes settings or preferences into it, then casecraft() starts the game on that folder
 * and returns once it has ended. Only then are the store, the raw file or the screenshot read
 * back, while the DataDir still exists. The read-only tests also need asPlainUser(), and are
 * skipped where canLockFiles() says a file mode would not hold the game back.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/image/ImageCodec.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/PreferenceStore.h"
#include "game/core/SaveListClass.h"
#include "tests/support/RunCommand.h"

// The game starts over files a hostile user left in its folders: it runs, logs what it refused,
// and what the player had is still there afterwards.
namespace {

namespace fs = std::filesystem;

// A fresh data folder of one run, removed at the end.
class DataDir {
 public:
  // mkdtemp fills in the X's inside the string's own buffer, so pattern then holds the real name.
  // It creates the folder for the owner alone (0700), which is widened here to 0755.
  DataDir() {
    std::string pattern = (fs::temp_directory_path() / "casecraft-hostile-XXXXXX").string();
    path_ = mkdtemp(pattern.data()) ? pattern : std::string();
    fs::permissions(path_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
  }
  // The error_code overloads keep the destructor from throwing, for example when a run left no
  // prefs.sqlite.
  ~DataDir() {
    std::error_code ec;
    fs::permissions(prefs(), fs::perms::owner_read | fs::perms::owner_write, ec);
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }
  fs::path prefs() const { return path_ / "prefs.sqlite"; }
  // The stream is a temporary, so the file is flushed and closed before the game can be started on
  // it.
  void writeSettings(const std::string& text) const {
    fs::create_directories(path_ / "config");
    std::ofstream(path_ / "config" / "settings.json", std::ios::binary) << text;
  }

 private:
  fs::path path_;
};

// Root writes through any file mode; the game then runs without the capabilities that allow it.
std::string asPlainUser() {
  // A program started by root gains only capabilities in the bounding set, so dropping these two
  // makes file modes count for the game, while the test process keeps its own. The trailing space
  // matters, as casecraft() puts the prefix straight before the command.
  return ::geteuid() == 0 ? "setpriv --bounding-set=-dac_override,-dac_read_search " : "";
}

// The run's standard output and its log together.
testsupport::CommandRun casecraft(const DataDir& data, const std::string& prefix = "",
                                  const std::string& args = "--headless --frames 240") {
  // Passing args replaces the whole default, --headless included.
  return testsupport::runCommand(prefix + CASECRAFT_BINARY_DIR "/app/casecraft " + args +
                                 " --data-dir " + data.path().string() + " 2>&1");
}

bool has(const testsupport::CommandRun& run, const std::string& text) {
  return run.out.find(text) != std::string::npos;
}

// Depth 3 with square brackets gives [[[]]], which is balanced, so only its depth can be refused.
std::string nested(char open, char close, int depth) {
  return std::string(depth, open) + std::string(depth, close);
}

TEST(HostileStart, UnreadableSettingsAreIgnoredAndTheGameRuns) {
  const std::string deepObject = [] {
    std::string text;
    for (int i = 0; i < 50000; ++i) text += "{\"k\":";
    return text + "1" + std::string(50000, '}');
  }();
  // 1e400 is valid JSON syntax but beyond a double, whose largest value is about 1.8e308.
  const std::pair<std::string, const char*> cases[] = {
      {R"({"audio":{"output":1e400}})", "a number is out of range"},
      {deepObject, "nested deeper than"},
      {R"({"a":)" + nested('[', ']', 100000) + "}", "nested deeper than"},
      {"\x89PNG\r\n\x1a\n", "not valid JSON"},
  };
  for (const auto& [text, why] : cases) {
    SCOPED_TRACE(why);
    DataDir data;
    data.writeSettings(text);
    const testsupport::CommandRun run = casecraft(data);
    EXPECT_EQ(run.code, 0) << run.out.substr(0, 2000);
    EXPECT_TRUE(has(run, "casecraft: 240 frames"));
    EXPECT_TRUE(has(run, why));
  }
}

TEST(HostileStart, UnreadableSavedListIsKeptAsideAndTheGameRuns) {
  DataDir data;
  const std::string hostile = R"({"list":[)" + nested('[', ']', 80000) + "]}";
  // The temporary store is gone at the end of this statement, before the game opens the same file.
  engine::PreferenceStore(data.prefs().string()).setString("UnLockPenList", hostile);
  const testsupport::CommandRun run = casecraft(data);
  ASSERT_EQ(run.code, 0) << run.out.substr(0, 2000);
  EXPECT_TRUE(has(run, "casecraft: 240 frames"));
  EXPECT_TRUE(has(run, "saved list \"UnLockPenList\" is unreadable"));
  engine::PreferenceStore after(data.prefs().string());
  EXPECT_EQ(after.getString(game::SaveListClass::UnreadableKey("UnLockPenList")), hostile);
}

bool canLockFiles() {
  return ::geteuid() != 0 || std::system("setpriv --version >/dev/null 2>&1") == 0;
}

// A save with some progress, made read-only when asked.
void writeSave(const DataDir& data, bool readOnly) {
  {
    // The enclosing block destroys the store before the file mode changes below.
    engine::PreferenceStore save(data.prefs().string());
    save.setInt("GameFirst", 1);
    save.setInt("LevelIndex", 6);
    save.setInt("GoldCoinCount", 1234);
    save.setString("UnLockPenList", R"({"list":[12,13]})");
  }
  if (readOnly) fs::permissions(data.prefs(), fs::perms::owner_read | fs::perms::group_read);
}

TEST(HostileStart, ReadOnlySaveIsPlayedOnAndLeftAsItWas) {
  if (!canLockFiles()) GTEST_SKIP() << "running as root without setpriv";
  DataDir data;
  writeSave(data, true);
  const auto before = engine::readFile(data.prefs());
  // Without this, two failed reads would compare equal further down.
  ASSERT_TRUE(before);
  const testsupport::CommandRun run = casecraft(data, asPlainUser());
  EXPECT_EQ(run.code, 0) << run.out.substr(0, 2000);
  EXPECT_TRUE(has(run, "casecraft: 240 frames"));
  EXPECT_TRUE(has(run, "progress cannot be saved"));
  EXPECT_FALSE(has(run, "moved it to")) << "the save is not moved aside as corrupt";
  // Compared before the test opens the store itself, so that opening cannot affect the result.
  EXPECT_EQ(engine::readFile(data.prefs()), before);
  for (const auto& e : fs::directory_iterator(data.path()))
    EXPECT_EQ(e.path().filename().string().find("corrupt"), std::string::npos) << e.path();
  engine::PreferenceStore after(data.prefs().string());
  EXPECT_EQ(after.getInt("GoldCoinCount"), 1234);
  EXPECT_EQ(after.getString("UnLockPenList"), R"({"list":[12,13]})");
}

// The notice is a dark bar along the bottom of the window, over the loading page.
TEST(HostileStart, ReadOnlySaveIsToldOnScreen) {
  if (!canLockFiles()) GTEST_SKIP() << "running as root without setpriv";
  // The writable save is the control: the same pixel must not be dark there.
  for (bool readOnly : {false, true}) {
    SCOPED_TRACE(readOnly ? "read-only save" : "writable save");
    DataDir data;
    writeSave(data, readOnly);
    const fs::path shot = data.path() / "shot.png";
    const testsupport::CommandRun run =
        casecraft(data, asPlainUser(), "--frames 30 --size 640x480 --screenshot " + shot.string());
    ASSERT_EQ(run.code, 0) << run.out.substr(0, 2000);
    const auto image = engine::loadImage(shot.string());
    ASSERT_TRUE(image);
    // Rows count from the top, so in a 480-row picture row 470 lies in the bar at the bottom.
    const engine::Color32 bottom = image->get(8, 470), top = image->get(8, 8);
    EXPECT_EQ(bottom.r < 80 && bottom.g < 80 && bottom.b < 80, readOnly)
        << int(bottom.r) << "," << int(bottom.g) << "," << int(bottom.b);
    EXPECT_GT(int(top.r) + top.g + top.b, 300) << "the page above is not covered";
  }
}

}  // namespace
