/*
 * Covers where the data, config and cache folders end up, when they are created, and how files in
 * them are replaced in one step. The path tests pass a made-up environment into Paths::resolve, so
 * the real HOME and XDG variables play no part. The file tests write through writeFileAtomic and
 * then count directory entries, which exposes any temporary file left behind.
 */
#include "engine/platform/Paths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "engine/platform/AtomicFile.h"
#include "engine/platform/Log.h"
#include "tests/engine/platform/TempDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

EnvLookup fakeEnv(std::map<std::string, std::string> vars) {
  // The lambda owns its copy of the map, so the lookup stays valid after the caller's map is gone.
  // An unset variable gives nullopt, which differs from one that is set but empty.
  return [vars = std::move(vars)](const char* name) -> std::optional<std::string> {
    auto it = vars.find(name);
    if (it == vars.end()) return std::nullopt;
    return it->second;
  };
}

TEST(Paths, ResolveFromEnvironmentOrOverride) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> env;
    std::optional<std::string> dataDir;
    fs::path data, config, cache;
  };
  // An XDG folder counts only when it is an absolute path; "rel" and the empty string fall back to
  // the folder under HOME. An override beats both and puts config and cache inside itself.
  const Case cases[] = {
      {"home only",
       {{"HOME", "/h"}},
       std::nullopt,
       "/h/.local/share/casecraft",
       "/h/.config/casecraft",
       "/h/.cache/casecraft"},
      {"xdg folders",
       {{"HOME", "/h"},
        {"XDG_DATA_HOME", "/d"},
        {"XDG_CONFIG_HOME", "/c"},
        {"XDG_CACHE_HOME", "/k"}},
       std::nullopt,
       "/d/casecraft",
       "/c/casecraft",
       "/k/casecraft"},
      {"relative and empty xdg ignored",
       {{"HOME", "/h"}, {"XDG_DATA_HOME", "rel"}, {"XDG_CONFIG_HOME", ""}},
       std::nullopt,
       "/h/.local/share/casecraft",
       "/h/.config/casecraft",
       "/h/.cache/casecraft"},
      {"override wins",
       {{"HOME", "/h"}, {"XDG_DATA_HOME", "/d"}},
       "/run/x",
       "/run/x",
       "/run/x/config",
       "/run/x/cache"},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Resolving creates nothing; the folders below are not asked for.
    Paths p = Paths::resolve(c.dataDir, fakeEnv(c.env));
    LogCapture quiet;  // asking for them under "/" may fail to create; only the path matters here
    EXPECT_EQ(p.dataDir(), c.data);
    EXPECT_EQ(p.configDir(), c.config);
    EXPECT_EQ(p.cacheDir(), c.cache);
  }
}

TEST(Paths, RelativeOverrideBecomesAbsolute) {
  Paths p = Paths::resolve("some/dir", fakeEnv({}));
  LogCapture quiet;
  EXPECT_TRUE(p.dataDir().is_absolute());
  EXPECT_EQ(p.dataDir(), fs::current_path() / "some/dir");
  // Asking for the data folder can create it in the working directory, outside any TempDir, so the
  // test clears it away itself.
  fs::remove_all(fs::current_path() / "some");
}

TEST(Paths, FoldersAreCreatedWhenAskedFor) {
  TempDir dir;
  Paths p = Paths::resolve(dir.file("profile"), fakeEnv({}));
  // Has to come before the first getter: resolving alone must leave the disk untouched, while
  // configDir below creates "profile" on the way to its subfolder.
  EXPECT_FALSE(fs::exists(dir.file("profile")));
  EXPECT_TRUE(fs::is_directory(p.configDir()));
  EXPECT_EQ(p.settingsFile(), dir.path() / "profile/config/settings.json");
  EXPECT_EQ(p.prefsFile(), dir.path() / "profile/prefs.sqlite");
  EXPECT_TRUE(fs::is_directory(dir.file("profile")));
}

TEST(Paths, FolderThatCannotBeCreatedIsLogged) {
  TempDir dir;
  // A plain file stands where a parent folder is needed, so creating anything beneath it must
  // fail.
  std::ofstream(dir.file("file")) << "x";
  LogCapture log;
  EXPECT_FALSE(ensureDir(dir.path() / "file/sub"));
  EXPECT_TRUE(log.contains("cannot create folder"));
  Paths p = Paths::resolve(dir.file("file"), fakeEnv({}));
  EXPECT_EQ(p.cacheDir(), dir.path() / "file/cache");  // the path still comes back
}

TEST(AtomicFile, WritesReplacesAndReadsBack) {
  TempDir dir;
  fs::path file = dir.path() / "photo.bin";
  // The explicit length 7 keeps the bytes after the NUL, which a plain literal would lose. The
  // empty string after longer contents shows that nothing of the old file remains.
  const std::string contents[] = {"first", std::string("bin\0ary", 7), "",
                                  std::string(1 << 20, 'q')};
  for (const auto& c : contents) {
    ASSERT_TRUE(writeFileAtomic(file, c));
    EXPECT_EQ(readFile(file), c);
  }
  // Only the target is left behind, no temporary files.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(AtomicFile, ReplacedFileKeepsItsPermissions) {
  TempDir dir;
  fs::path file = dir.path() / "a.txt";
  ASSERT_TRUE(writeFileAtomic(file, "one"));
  // Permissions are narrowed between the two writes, because a replacement made as a new file
  // would otherwise come with default ones.
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_TRUE(writeFileAtomic(file, "two"));
  EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST(AtomicFile, FailuresAreLoggedAndLeaveTheOldFile) {
  TempDir dir;
  LogCapture log;
  EXPECT_FALSE(writeFileAtomic(dir.path() / "missing/folder/x", "data"));
  EXPECT_TRUE(log.contains("cannot write"));
  EXPECT_EQ(readFile(dir.path() / "nothing-here"), std::nullopt);
  EXPECT_TRUE(log.contains("cannot read"));
  // A folder in the way of the target: the rename fails and the folder stays as it was.
  fs::create_directory(dir.path() / "taken");
  EXPECT_FALSE(writeFileAtomic(dir.path() / "taken", "data"));
  EXPECT_TRUE(fs::is_directory(dir.path() / "taken"));
  // The one entry is the folder "taken": the failed rename left no temporary file, and the first
  // write did not create "missing".
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace engine
