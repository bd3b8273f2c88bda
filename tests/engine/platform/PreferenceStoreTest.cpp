/*
 * Exercises a key-value store kept in an SQLite file, from plain reads and writes to files that
 * are damaged, locked or impossible to open. Most tests write through one store, let its scope end
 * so that the connection closes, and then look through a second store or a raw SQLite connection.
 * That separates what reached the disk from what one object remembers. An unusable file must be
 * moved aside and replaced, while a read-only one must stay untouched and be carried on in memory.
 */
#include "engine/platform/PreferenceStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "engine/platform/AtomicFile.h"
#include "engine/platform/Log.h"
#include "tests/engine/platform/TempDir.h"
#include "tests/support/FilePermissions.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// GoogleTest builds a new fixture for every test, so no test sees another's database. The member
// dir must stay declared before path, whose initializer uses it.
class PreferenceStoreTest : public ::testing::Test {
 protected:
  TempDir dir;
  std::string path = dir.file("prefs.sqlite");

  // Matches on the prefix alone, so a journal that was moved aside is found along with its
  // database file.
  std::vector<fs::path> asideFiles() const {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(dir.path()))
      if (e.path().filename().string().rfind("prefs.sqlite.corrupt-", 0) == 0)
        found.push_back(e.path());
    return found;
  }
};

TEST_F(PreferenceStoreTest, ValuesRoundTripAndSurviveReopen) {
  const std::vector<int32_t> ints = {0, -1, 42, std::numeric_limits<int32_t>::min(),
                                     std::numeric_limits<int32_t>::max()};
  const std::vector<float> floats = {0.0f,      -0.0f, 0.1f,
                                     -3.5e-20f, 1e30f, std::numeric_limits<float>::infinity()};
  // The length 10 carries the string past its NUL: three letters, the NUL and six more letters.
  const std::vector<std::string> texts = {"",
                                          "plain",
                                          "{\"list\":[0,1,2]}",
                                          "\xe4\xb8\xad\xe6\x96\x87",
                                          std::string("nul\0inside", 10),
                                          std::string(100000, 'x')};
  auto key = [](const char* kind, size_t i) { return std::string(kind) + std::to_string(i); };
  {
    PreferenceStore store(path);
    ASSERT_TRUE(store.persistent());
    for (size_t i = 0; i < ints.size(); ++i) store.setInt(key("i", i), ints[i]);
    for (size_t i = 0; i < floats.size(); ++i) store.setFloat(key("f", i), floats[i]);
    for (size_t i = 0; i < texts.size(); ++i) store.setString(key("s", i), texts[i]);
  }
  PreferenceStore again(path);
  ASSERT_TRUE(again.persistent());
  // The defaults 7, 7.0 and "d" are not among the stored values, so a lost key cannot pass as a
  // correct read.
  for (size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(again.getInt(key("i", i), 7), ints[i]) << i;
  for (size_t i = 0; i < floats.size(); ++i) {
    float got = again.getFloat(key("f", i), 7.0f);
    EXPECT_EQ(got, floats[i]) << i;
    // The sign is checked separately because -0.0f == 0.0f is true, and a lost minus sign would
    // slip through the comparison above.
    EXPECT_EQ(std::signbit(got), std::signbit(floats[i])) << i;
  }
  for (size_t i = 0; i < texts.size(); ++i)
    EXPECT_EQ(again.getString(key("s", i), "d"), texts[i]) << i;
}

TEST_F(PreferenceStoreTest, NanSurvivesAsNan) {
  PreferenceStore store(path);
  // SQLite turns a NaN bound as a double into NULL, so this value can easily be lost. The read
  // must give NaN and not the default 1.
  store.setFloat("nan", std::numeric_limits<float>::quiet_NaN());
  EXPECT_TRUE(std::isnan(store.getFloat("nan", 1.0f)));
}

TEST_F(PreferenceStoreTest, WritesAreCommittedBeforeReturning) {
  PreferenceStore store(path);
  store.setInt("coins", 120);
  // A second connection sees the value while the first is still open.
  PreferenceStore other(path);
  EXPECT_EQ(other.getInt("coins"), 120);
}

// What another connection reads of an int key now, or -1.
int readElsewhere(const std::string& path, const char* key) {
  sqlite3* db = nullptr;
  sqlite3_stmt* s = nullptr;
  int value = -1;
  // If the open, the prepare or the step fails, or the key has no row, value stays at -1. The
  // connection is read-only, so looking cannot change what the test measures.
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &s, nullptr) ==
          SQLITE_OK) {
    sqlite3_bind_text(s, 1, key, -1, SQLITE_STATIC);
    if (sqlite3_step(s) == SQLITE_ROW) value = sqlite3_column_int(s, 0);
  }
  // The statement has to be finalized first, since sqlite3_close refuses to close a connection
  // that still has one. Both calls accept null, which covers a failed open or prepare.
  sqlite3_finalize(s);
  sqlite3_close(db);
  return value;
}

TEST_F(PreferenceStoreTest, ATransactionCommitsItsWritesTogetherOrNotAtAll) {
  {
    // This scope closes the store before the fork below, because an SQLite connection must not be
    // carried into a child process.
    PreferenceStore store(path);
    store.setInt("coins", 1);
    PreferenceStore::Transaction outer(store);
    store.setInt("coins", 2);
    {
      PreferenceStore::Transaction inner(store);
      store.setInt("level", 5);
    }
    EXPECT_EQ(store.getInt("level"), 5) << "reads inside see the writes";
    // The other connection still reads 1 although 2 is already written: only the end of the outer
    // transaction makes both writes visible.
    EXPECT_EQ(readElsewhere(path, "coins"), 1) << "the inner end commits nothing";
  }
  EXPECT_EQ(readElsewhere(path, "coins"), 2);
  EXPECT_EQ(readElsewhere(path, "level"), 5);
  // A process that dies inside one leaves none of its writes.
  const pid_t child = fork();
  if (child == 0) {
    PreferenceStore store(path);
    PreferenceStore::Transaction t(store);
    store.setInt("coins", 3);
    store.setInt("level", 6);
    // Unlike a return, _exit runs no destructors, so the transaction never reaches its normal end.
    // The writes of 3 and 6 must then be gone, leaving 2 and 5.
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  PreferenceStore again(path);
  EXPECT_EQ(again.getInt("coins"), 2);
  EXPECT_EQ(again.getInt("level"), 5);
}

TEST_F(PreferenceStoreTest, FailedWriteIsLoggedAndKeepsTheOldValue) {
  PreferenceStore store(path);
  store.setInt("coins", 1);
  // Another writer makes every insert fail, as a full disk would.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  // A trigger is part of the database itself, so one created on this connection also fires for
  // inserts made by the store. RAISE(ABORT) undoes the failing statement, which is why the old
  // value 1 is still there.
  ASSERT_EQ(sqlite3_exec(other,
                         "CREATE TRIGGER refuse BEFORE INSERT ON prefs "
                         "BEGIN SELECT RAISE(ABORT, 'no room left'); END;",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(other);
  LogCapture log;
  store.setInt("coins", 2);
  EXPECT_TRUE(log.contains("cannot write \"coins\""));
  EXPECT_TRUE(log.contains("no room left"));
  EXPECT_EQ(store.getInt("coins"), 1);
}

TEST_F(PreferenceStoreTest, MissingKeysAndOtherTypesGiveTheDefault) {
  PreferenceStore store(path);
  store.setInt("int", 5);
  store.setFloat("float", 2.5f);
  store.setString("text", "7");
  struct Case {
    const char* key;
    int32_t intDefault;
    float floatDefault;
    const char* textDefault;
    int32_t wantInt;
    float wantFloat;
    const char* wantText;
  };
  // A value is returned only to a getter of the type it was written with. The text "7" is not
  // parsed into a number, and the int 5 is not widened to a float: both give the caller's default.
  const Case cases[] = {
      {"missing", -1, -1.5f, "none", -1, -1.5f, "none"},
      {"int", -1, -1.5f, "none", 5, -1.5f, "none"},
      {"float", -1, -1.5f, "none", -1, 2.5f, "none"},
      {"text", -1, -1.5f, "none", -1, -1.5f, "7"},
      {"Int", -1, -1.5f, "none", -1, -1.5f, "none"},  // keys are case-sensitive
  };
  for (const auto& c : cases) {
    EXPECT_EQ(store.getInt(c.key, c.intDefault), c.wantInt) << c.key;
    EXPECT_EQ(store.getFloat(c.key, c.floatDefault), c.wantFloat) << c.key;
    EXPECT_EQ(store.getString(c.key, c.textDefault), c.wantText) << c.key;
  }
}

TEST_F(PreferenceStoreTest, RewritingWithAnotherTypeReplacesTheValue) {
  PreferenceStore store(path);
  store.setInt("k", 3);
  store.setString("k", "three");
  // The key has one value whatever its type, so after the string is written the old 3 must not be
  // found by the int getter.
  EXPECT_EQ(store.getInt("k", -1), -1);
  EXPECT_EQ(store.getString("k"), "three");
}

TEST_F(PreferenceStoreTest, HasKey) {
  PreferenceStore store(path);
  EXPECT_FALSE(store.hasKey("a"));
  // The empty string is an ordinary key: absent until written, then found like any other. An empty
  // value also counts as present.
  EXPECT_FALSE(store.hasKey(""));
  store.setString("a", "");
  store.setInt("", 1);
  EXPECT_TRUE(store.hasKey("a"));
  EXPECT_TRUE(store.hasKey(""));
  EXPECT_EQ(store.getInt("", 0), 1);
  EXPECT_FALSE(store.hasKey("A"));
}

void writeGarbage(const std::string& path) {
  std::ofstream(path, std::ios::binary) << std::string(5000, '\x5a') << "not a database";
}

// A real database whose table pages are overwritten: the header is sound, the b-tree is not.
void writeDamagedDatabase(const std::string& path) {
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  // Two thousand rows make the table span several pages, so there is something to damage beyond
  // the first ones.
  sqlite3_exec(db,
               "CREATE TABLE t(a TEXT); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 "
               "FROM n WHERE i<2000) INSERT INTO t SELECT printf('row %d', i) FROM n;",
               nullptr, nullptr, nullptr);
  sqlite3_close(db);
  std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
  // With 4096-byte pages this skips three pages and overwrites the fourth and fifth, bytes 12288
  // to 20479. The first page, with the header and the schema, stays sound, so the damage is not
  // visible from the header.
  f.seekp(4096 * 3);
  f << std::string(4096 * 2, '\x7f');
}

TEST_F(PreferenceStoreTest, UnusableFileIsMovedAsideAndAFreshStoreStarts) {
  const std::pair<const char*, void (*)(const std::string&)> cases[] = {
      {"garbage", writeGarbage}, {"damaged pages", writeDamagedDatabase}};
  for (const auto& [name, make] : cases) {
    SCOPED_TRACE(name);
    // Clears what the previous case moved aside, or the count of exactly one below would fail.
    for (const auto& f : asideFiles()) fs::remove(f);
    make(path);
    auto size = fs::file_size(path);
    LogCapture log;
    {
      PreferenceStore store(path);
      EXPECT_TRUE(store.persistent());
      EXPECT_EQ(store.getInt("coins", 9), 9);
      store.setInt("coins", 10);
    }
    auto aside = asideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(fs::file_size(aside[0]), size);  // the old bytes are kept for inspection
    EXPECT_TRUE(log.contains(aside[0].string()));
    EXPECT_EQ(PreferenceStore(path).getInt("coins"), 10);
    fs::remove(path);
  }
}

// The old file's last write still sits in its write-ahead journal, whose frames are sound, and
// the file's header is damaged: left in place, the journal would be read into the fresh store.
TEST_F(PreferenceStoreTest, JournalOfAnUnusableFileDoesNotReachTheFreshStore) {
  sqlite3* old = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &old), SQLITE_OK);
  // The checkpoint moves 'kept' into the main file and empties the journal, so the journal will
  // hold only what is written after it.
  ASSERT_EQ(sqlite3_exec(old,
                         "PRAGMA journal_mode=WAL; CREATE TABLE prefs(key TEXT PRIMARY KEY NOT "
                         "NULL, type INTEGER NOT NULL, value) WITHOUT ROWID; INSERT INTO prefs "
                         "VALUES('kept', 0, 1); PRAGMA wal_checkpoint(TRUNCATE);",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  // Closing the last connection normally copies the journal into the database and deletes it.
  // Switching that off leaves 'stale' in the -wal file alone.
  sqlite3_db_config(old, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  ASSERT_EQ(
      sqlite3_exec(old, "INSERT INTO prefs VALUES('stale', 0, 7);", nullptr, nullptr, nullptr),
      SQLITE_OK);
  sqlite3_close(old);
  ASSERT_GT(fs::file_size(path + "-wal"), 0u);
  {
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    // An SQLite header is 100 bytes long. Opening for both input and output does not truncate, so
    // the rest of the file keeps its bytes.
    f << std::string(100, 'x');  // the header
  }
  LogCapture quiet;
  {
    PreferenceStore store(path);
    ASSERT_TRUE(store.persistent());
    EXPECT_EQ(store.getInt("stale", 0), 0);
    store.setInt("k", 1);
  }
  PreferenceStore reopened(path);
  EXPECT_FALSE(reopened.hasKey("stale"));
  EXPECT_EQ(reopened.getInt("k"), 1);
  const auto aside = asideFiles();
  EXPECT_TRUE(std::any_of(aside.begin(), aside.end(), [](const fs::path& f) {
    return f.string().ends_with("-wal");
  })) << "the journal went aside with its file";
}

// Both moves happen in quick succession, so the names given to the copies must differ even then,
// or the second would overwrite the first.
TEST_F(PreferenceStoreTest, MovingAsideTwiceKeepsBothCopies) {
  LogCapture quiet;
  writeGarbage(path);
  { PreferenceStore store(path); }
  writeGarbage(path);
  { PreferenceStore store(path); }
  EXPECT_EQ(asideFiles().size(), 2u);
}

TEST_F(PreferenceStoreTest, UnusablePathFallsBackToMemory) {
  // The first path has no parent folder and the second is itself a folder, so neither can be
  // opened as a database.
  const std::string paths[] = {dir.file("no/such/folder/prefs.sqlite"), dir.path().string()};
  for (const auto& p : paths) {
    SCOPED_TRACE(p);
    LogCapture log;
    PreferenceStore store(p);
    EXPECT_FALSE(store.persistent());
    EXPECT_TRUE(log.contains("in memory"));
    store.setInt("x", 4);
    EXPECT_EQ(store.getInt("x"), 4);
  }
  EXPECT_TRUE(fs::is_directory(dir.path()));  // a folder in the way is never moved
}

TEST_F(PreferenceStoreTest, ReadOnlySaveIsPlayedInMemoryAndLeftAsItIs) {
  const fs::path folder = dir.path();
  struct Case {
    const char* name;
    // The path whose permissions are taken away: the database itself or the folder around it.
    fs::path locked;
    fs::perms perms;
  };
  // A folder with read and execute permission can still be listed and entered, but no file can be
  // created in it, so SQLite has no place for a journal.
  const Case cases[] = {
      {"read-only file", path, fs::perms::owner_read},
      {"read-only folder", folder, fs::perms::owner_read | fs::perms::owner_exec}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(path);
    {
      PreferenceStore store(path);
      store.setInt("LevelIndex", 7);
      store.setString("UnLockPenList", R"({"list":[0,1]})");
    }
    // Read after the store has closed, so these bytes already include both values and can be
    // compared exactly at the end.
    const auto before = readFile(path);
    const auto oldPerms = fs::status(c.locked).permissions();
    fs::permissions(c.locked, c.perms);
    {
      // Declared before the store, so that it outlives it and covers both opening and closing. The
      // same order lets the log capture see messages from the constructor.
      testsupport::FilePermissionsBind bind;
      LogCapture log;
      PreferenceStore store(path);
      EXPECT_TRUE(store.readOnly());
      EXPECT_FALSE(store.persistent());
      EXPECT_EQ(store.getInt("LevelIndex"), 7);
      EXPECT_EQ(store.getString("UnLockPenList"), R"({"list":[0,1]})");
      store.setInt("LevelIndex", 8);  // play goes on in memory
      EXPECT_EQ(store.getInt("LevelIndex"), 8);
      // Exactly one message is expected, although a write has been made since the store was
      // opened.
      EXPECT_EQ(std::count_if(log.lines().begin(), log.lines().end(),
                              [](const std::string& l) {
                                return l.find("progress cannot be saved") != std::string::npos;
                              }),
                1);
    }
    // The permissions must come back before the checks below, since the last one opens the file as
    // a normal store, and before the next case removes and recreates it.
    fs::permissions(c.locked, oldPerms);
    EXPECT_EQ(readFile(path), before);
    EXPECT_TRUE(asideFiles().empty());
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 1) << "no journal left beside it";
    // The 8 lived only in memory, so the file still gives 7.
    EXPECT_EQ(PreferenceStore(path).getInt("LevelIndex"), 7);
  }
}

// A crash can leave commits in the journal beside the file; a read-only save still has them.
TEST_F(PreferenceStoreTest, ReadOnlySaveKeepsTheCommitsOfItsJournal) {
  const std::string copy = dir.file("copy.sqlite");
  {
    PreferenceStore store(path);
    store.setInt("LevelIndex", 9);  // still in the journal while the store is open
    // Copying while the store is open captures the state a crash would leave. After a normal close
    // the journal would have been folded into the file and there would be nothing to recover.
    fs::copy_file(path, copy);
    fs::copy_file(path + "-wal", copy + "-wal");
  }
  ASSERT_GT(fs::file_size(copy + "-wal"), 0u);
  fs::permissions(copy, fs::perms::owner_read);
  testsupport::FilePermissionsBind bind;
  LogCapture log;
  PreferenceStore store(copy);
  EXPECT_TRUE(store.readOnly());
  EXPECT_EQ(store.getInt("LevelIndex"), 9);
}

TEST_F(PreferenceStoreTest, WritableSaveIsNotReadOnly) {
  PreferenceStore store(path);
  EXPECT_TRUE(store.persistent());
  EXPECT_FALSE(store.readOnly());
  // A memory store is not persistent either, but that alone must not make it count as read-only.
  EXPECT_FALSE(PreferenceStore(":memory:").readOnly());
}

TEST(PreferenceStoreMemory, MemoryStoreWorksAndIsNotPersistent) {
  PreferenceStore store(":memory:");
  EXPECT_FALSE(store.persistent());
  store.setFloat("f", 1.25f);
  EXPECT_EQ(store.getFloat("f"), 1.25f);
}

TEST(PreferenceStoreMemory, InstallPrefsReplacesTheProcessStore) {
  prefs().setInt("default-store", 1);
  auto mine = std::make_unique<PreferenceStore>(":memory:");
  // Moving the unique_ptr hands over ownership without moving the store, so this address still
  // identifies it after the install and when it is handed back.
  PreferenceStore* raw = mine.get();
  auto previous = installPrefs(std::move(mine));
  EXPECT_EQ(&prefs(), raw);
  EXPECT_FALSE(prefs().hasKey("default-store"));
  // Puts the original store back, so that later tests in this process do not run against the
  // temporary one, and shows that its contents survived the exchange.
  auto back = installPrefs(std::move(previous));
  EXPECT_EQ(back.get(), raw);
  EXPECT_EQ(prefs().getInt("default-store"), 1);
}

}  // namespace
}  // namespace engine
