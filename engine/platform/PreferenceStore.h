#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// The key-value store that holds saved progress, on SQLite in one database file. Every write is its
// own committed transaction before the call returns. A key holds one value of one type; reading it
// as another type gives the caller's default. A database that cannot be opened or is corrupt is
// moved aside (logged) and a fresh one is started; one that can be read but not written (a
// read-only file or folder) is read into memory and left as it is (logged, readOnly()); if no file
// can be used at all the values live in memory for this run (logged). Nothing here throws.
class PreferenceStore {
 public:
  explicit PreferenceStore(std::string path);  // ":memory:" for a store that is never written
  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  int32_t getInt(std::string_view key, int32_t def = 0) const;
  float getFloat(std::string_view key, float def = 0.0f) const;
  std::string getString(std::string_view key, std::string_view def = {}) const;
  bool hasKey(std::string_view key) const;

  void setInt(std::string_view key, int32_t value);
  void setFloat(std::string_view key, float value);
  void setString(std::string_view key, std::string_view value);

  // Writes are committed as they happen; kept for callers that ask for an explicit flush.
  void flush() {}

  // The writes made while one lives are committed together when the outermost one ends, so a
  // crash keeps all of them or none: for values that only make sense together. Reads inside see
  // the writes. A store that cannot begin one writes each value on its own (logged).
  class Transaction {
   public:
    explicit Transaction(PreferenceStore& store);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

   private:
    PreferenceStore& store_;
  };

  const std::string& path() const { return path_; }
  bool persistent() const;  // false when running on the in-memory fallback
  // The save was read but cannot be written: this run plays on in memory. The game tells the
  // player once, with kReadOnlyNotice.
  bool readOnly() const;
  static constexpr const char* kReadOnlyNotice =
      "Progress cannot be saved: the save file is read-only.";

 private:
  struct Db;
  std::string path_;
  std::unique_ptr<Db> db_;
};

// The store the game uses. Until one is installed, an in-memory store is used.
PreferenceStore& prefs();
// Installs the process store (the runner opens "<data>/prefs.sqlite"); returns the previous one.
std::unique_ptr<PreferenceStore> installPrefs(std::unique_ptr<PreferenceStore> store);

}  // namespace engine
