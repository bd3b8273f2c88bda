#include "engine/platform/PreferenceStore.h"

#include <sqlite3.h>

#include <cmath>
#include <ctime>
#include <filesystem>
#include <limits>
#include <mutex>
#include <optional>

#include <fmt/format.h>

#include "engine/platform/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

enum class ValueType : int { Int = 0, Float = 1, Text = 2 };

constexpr const char* kMemory = ":memory:";
constexpr int kBusyTimeoutMs = 2000;

// WAL with synchronous=NORMAL: a commit has reached the OS when the write returns, so it survives
// a crash of the process; only a power cut can lose the last commits, never the file's integrity.
constexpr const char* kSetupSql =
    "PRAGMA journal_mode=WAL;"
    "PRAGMA synchronous=NORMAL;"
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
    "value) WITHOUT ROWID;";
constexpr const char* kReadSql = "SELECT type, value FROM prefs WHERE key = ?1";
constexpr const char* kWriteSql =
    "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";

// Journal files that belong to a database file and must follow it when it is moved aside.
constexpr const char* kCompanions[] = {"-wal", "-journal"};

struct OpenError {
  int code = SQLITE_OK;
  std::string message;
  bool busy() const { return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED; }
  // The file or its folder cannot be written (the journal cannot be made either).
  bool readOnly() const {
    return (code & 0xff) == SQLITE_READONLY || (code & 0xff) == SQLITE_CANTOPEN;
  }
};

std::string utcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

// A name that does not overwrite an earlier copy moved aside within the same second.
std::string freeAsideName(const std::string& path) {
  std::string base = path + ".corrupt-" + utcStamp();
  std::string name = base;
  std::error_code ec;
  for (int n = 2; fs::exists(name, ec); ++n) name = base + "-" + std::to_string(n);
  return name;
}

bool fileExists(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

bool regularFile(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(fs::symlink_status(path, ec));
}

// An empty view may carry a null pointer, which SQLite would bind as NULL rather than "".
void bindText(sqlite3_stmt* s, int index, std::string_view text) {
  sqlite3_bind_text(s, index, text.data() ? text.data() : "", static_cast<int>(text.size()),
                    SQLITE_STATIC);
}

// One SQLite connection with the statements kept open for its lifetime.
struct Connection {
  sqlite3* handle = nullptr;
  sqlite3_stmt* read = nullptr;
  sqlite3_stmt* write = nullptr;
  bool persistent = false;
  bool readOnly = false;  // a copy of a save that cannot be written
  std::mutex mutex;       // the statements are shared; the picture-writer thread may save too
  int transactions = 0;   // open Transaction objects
  bool batching = false;  // the outermost one began an SQLite transaction

  Connection() = default;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() { close(); }

  void close() {
    sqlite3_finalize(read);
    sqlite3_finalize(write);
    sqlite3_close(handle);
    read = write = nullptr;
    handle = nullptr;
    persistent = readOnly = false;
  }

  OpenError fail() const { return {sqlite3_extended_errcode(handle), sqlite3_errmsg(handle)}; }

  // `copyOf`, when given, is copied in whole before the store is checked and set up.
  std::optional<OpenError> open(const std::string& path, sqlite3* copyOf = nullptr) {
    int rc =
        sqlite3_open_v2(path.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return handle ? fail() : OpenError{rc, sqlite3_errstr(rc)};
    sqlite3_extended_result_codes(handle, 1);
    sqlite3_busy_timeout(handle, kBusyTimeoutMs);
    if (copyOf) {
      sqlite3_backup* backup = sqlite3_backup_init(handle, "main", copyOf, "main");
      if (!backup) return fail();
      sqlite3_backup_step(backup, -1);
      if (sqlite3_backup_finish(backup) != SQLITE_OK) return fail();
    }
    if (sqlite3_db_readonly(handle, "main") == 1)
      return OpenError{SQLITE_READONLY, "the file is read-only"};
    if (auto err = checkIntegrity()) return err;
    if (sqlite3_exec(handle, kSetupSql, nullptr, nullptr, nullptr) != SQLITE_OK) return fail();
    if (sqlite3_prepare_v3(handle, kReadSql, -1, SQLITE_PREPARE_PERSISTENT, &read, nullptr) !=
            SQLITE_OK ||
        sqlite3_prepare_v3(handle, kWriteSql, -1, SQLITE_PREPARE_PERSISTENT, &write, nullptr) !=
            SQLITE_OK)
      return fail();
    persistent = path != kMemory;
    return std::nullopt;
  }

  std::optional<OpenError> checkIntegrity() {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(handle, "PRAGMA integrity_check", -1, &stmt, nullptr) != SQLITE_OK)
      return fail();
    std::optional<OpenError> err;
    int rc = sqlite3_step(stmt);
    if (rc != SQLITE_ROW) {
      err = fail();
    } else {
      auto text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
      std::string result = text ? text : "";
      if (result != "ok") err = OpenError{SQLITE_CORRUPT, "integrity check: " + result};
    }
    sqlite3_finalize(stmt);
    return err;
  }
};

bool tryOpen(Connection& db, const std::string& path, OpenError& error) {
  if (auto err = db.open(path)) {
    error = *err;
    // Closing would otherwise delete the journal: it goes aside with the file, last writes and all.
    if (db.handle) sqlite3_db_config(db.handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    db.close();
    return false;
  }
  return true;
}

// Moves the database and its journals aside; the shared-memory index is rebuilt, so it is removed.
bool moveAside(const std::string& path, std::string& aside) {
  aside = freeAsideName(path);
  std::error_code ec;
  fs::rename(path, aside, ec);
  if (ec) {
    logError("prefs: cannot move {} aside to {}: {}", path, aside, ec.message());
    return false;
  }
  for (const char* suffix : kCompanions) {
    std::string from = path + suffix;
    if (!fileExists(from)) continue;
    fs::rename(from, aside + suffix, ec);
    if (ec) logWarn("prefs: cannot move {} aside: {}", from, ec.message());
  }
  fs::remove(path + "-shm", ec);
  return true;
}

// A "file:" name for SQLite; characters that mean something in a URI are escaped.
std::string fileUri(const std::string& path, const char* query) {
  std::string uri = "file:";
  for (unsigned char c : path) {
    if (c == '%' || c == '?' || c == '#' || c < 0x20 || c >= 0x7f)
      uri += fmt::format("%{:02X}", c);
    else
      uri += static_cast<char>(c);
  }
  return uri + "?" + query;
}

// Opens the file for reading only. Without a journal holding commits the file is read as it is
// on disk ("immutable"), which leaves no journal or index files beside it; with one, SQLite has to
// read the journal too, which only a folder it can write in allows.
sqlite3* openForReading(const std::string& path, OpenError& error) {
  std::error_code ec;
  const auto journal = fs::file_size(path + "-wal", ec);
  const bool commitsInJournal = !ec && journal > 0;
  const char* plain = "immutable=1";
  const char* withJournal = "mode=ro";
  for (const char* query :
       {commitsInJournal ? withJournal : plain, commitsInJournal ? plain : withJournal}) {
    sqlite3* src = nullptr;
    int rc = sqlite3_open_v2(fileUri(path, query).c_str(), &src,
                             SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (rc == SQLITE_OK)
      rc = sqlite3_exec(src, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return src;
    error = {rc, src ? sqlite3_errmsg(src) : sqlite3_errstr(rc)};
    sqlite3_close(src);
  }
  return nullptr;
}

// The save is read into memory and played on from there; the file is left as it is.
bool openReadOnlyCopy(Connection& db, const std::string& path, OpenError& error) {
  sqlite3* src = openForReading(path, error);
  if (!src) return false;
  auto err = db.open(kMemory, src);
  sqlite3_close(src);
  if (err) {
    error = *err;
    db.close();
    return false;
  }
  db.readOnly = true;
  return true;
}

void openMemory(Connection& db) {
  OpenError error;
  if (!tryOpen(db, kMemory, error))
    logError("prefs: cannot open an in-memory store ({}); values are not kept", error.message);
}

void openStore(Connection& db, const std::string& path) {
  if (path == kMemory) return openMemory(db);
  OpenError error;
  if (tryOpen(db, path, error)) return;
  if (error.busy()) {
    logError("prefs: {} is in use by another process ({}); keeping values in memory for this run",
             path, error.message);
    return openMemory(db);
  }
  if (error.readOnly() && regularFile(path)) {
    OpenError readError;
    if (openReadOnlyCopy(db, path, readError)) {
      logWarn(
          "prefs: {} cannot be written ({}); playing on from it in memory, progress cannot be "
          "saved and the file is left as it is",
          path, error.message);
      return;
    }
    logWarn("prefs: {} cannot be written ({}) nor read ({})", path, error.message,
            readError.message);
  }
  std::string aside;
  if (regularFile(path) && moveAside(path, aside)) {
    logWarn("prefs: {} is unusable ({}); moved it to {} and started a fresh store", path,
            error.message, aside);
    if (tryOpen(db, path, error)) return;
  }
  logError("prefs: cannot use {} ({}); keeping values in memory for this run", path, error.message);
  openMemory(db);
}

// Runs the read statement for one key and hands the row to `take` if the key holds `type` (any
// type when none is given).
template <class T, class Take>
T readValue(Connection* db, std::string_view key, std::optional<ValueType> type, T def, Take take) {
  if (!db || !db->read) return def;
  std::lock_guard lock(db->mutex);
  sqlite3_stmt* s = db->read;
  bindText(s, 1, key);
  T result = def;
  int rc = sqlite3_step(s);
  if (rc == SQLITE_ROW) {
    if (!type || sqlite3_column_int(s, 0) == static_cast<int>(*type)) result = take(s);
  } else if (rc != SQLITE_DONE) {
    logError("prefs: cannot read \"{}\": {}", key, sqlite3_errmsg(db->handle));
  }
  sqlite3_reset(s);
  sqlite3_clear_bindings(s);
  return result;
}

template <class Bind>
void writeValue(Connection* db, std::string_view key, ValueType type, Bind bind) {
  if (!db || !db->write) {
    logError("prefs: cannot write \"{}\": no store is open", key);
    return;
  }
  std::lock_guard lock(db->mutex);
  sqlite3_stmt* s = db->write;
  bindText(s, 1, key);
  sqlite3_bind_int(s, 2, static_cast<int>(type));
  bind(s);
  if (sqlite3_step(s) != SQLITE_DONE)
    logError("prefs: cannot write \"{}\": {}", key, sqlite3_errmsg(db->handle));
  sqlite3_reset(s);
  sqlite3_clear_bindings(s);
}

}  // namespace

struct PreferenceStore::Db : Connection {
  void begin() {
    std::lock_guard lock(mutex);
    if (transactions++ > 0 || !handle) return;
    batching = sqlite3_exec(handle, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!batching) logError("prefs: cannot begin a transaction: {}", sqlite3_errmsg(handle));
  }
  void end() {
    std::lock_guard lock(mutex);
    if (--transactions > 0 || !batching) return;
    batching = false;
    if (sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return;
    logError("prefs: cannot commit a transaction: {}; its writes are lost", sqlite3_errmsg(handle));
    sqlite3_exec(handle, "ROLLBACK", nullptr, nullptr, nullptr);
  }
};

PreferenceStore::Transaction::Transaction(PreferenceStore& store) : store_(store) {
  store_.db_->begin();
}

PreferenceStore::Transaction::~Transaction() {
  store_.db_->end();
}

PreferenceStore::PreferenceStore(std::string path)
    : path_(std::move(path)), db_(std::make_unique<Db>()) {
  openStore(*db_, path_);
}

PreferenceStore::~PreferenceStore() = default;

bool PreferenceStore::persistent() const {
  return db_ && db_->persistent;
}

bool PreferenceStore::readOnly() const {
  return db_ && db_->readOnly;
}

int32_t PreferenceStore::getInt(std::string_view key, int32_t def) const {
  return readValue(db_.get(), key, ValueType::Int, def,
                   [](sqlite3_stmt* s) { return static_cast<int32_t>(sqlite3_column_int(s, 1)); });
}

float PreferenceStore::getFloat(std::string_view key, float def) const {
  return readValue(db_.get(), key, ValueType::Float, def, [](sqlite3_stmt* s) {
    // SQLite keeps a NaN as NULL; a float key holding NULL can only have been a NaN.
    if (sqlite3_column_type(s, 1) == SQLITE_NULL) return std::numeric_limits<float>::quiet_NaN();
    return static_cast<float>(sqlite3_column_double(s, 1));
  });
}

std::string PreferenceStore::getString(std::string_view key, std::string_view def) const {
  return readValue(db_.get(), key, ValueType::Text, std::string(def), [](sqlite3_stmt* s) {
    auto text = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
    return text ? std::string(text, sqlite3_column_bytes(s, 1)) : std::string();
  });
}

bool PreferenceStore::hasKey(std::string_view key) const {
  return readValue(db_.get(), key, std::nullopt, false, [](sqlite3_stmt*) { return true; });
}

void PreferenceStore::setInt(std::string_view key, int32_t value) {
  writeValue(db_.get(), key, ValueType::Int,
             [&](sqlite3_stmt* s) { sqlite3_bind_int(s, 3, value); });
}

void PreferenceStore::setFloat(std::string_view key, float value) {
  writeValue(db_.get(), key, ValueType::Float,
             [&](sqlite3_stmt* s) { sqlite3_bind_double(s, 3, static_cast<double>(value)); });
}

void PreferenceStore::setString(std::string_view key, std::string_view value) {
  writeValue(db_.get(), key, ValueType::Text, [&](sqlite3_stmt* s) { bindText(s, 3, value); });
}

namespace {

std::unique_ptr<PreferenceStore>& installed() {
  static std::unique_ptr<PreferenceStore> store;
  return store;
}

}  // namespace

PreferenceStore& prefs() {
  static PreferenceStore fallback(kMemory);
  auto& store = installed();
  return store ? *store : fallback;
}

std::unique_ptr<PreferenceStore> installPrefs(std::unique_ptr<PreferenceStore> store) {
  std::swap(installed(), store);
  return store;
}

}  // namespace engine
