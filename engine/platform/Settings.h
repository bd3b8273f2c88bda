#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Text settings by key from three layers, a later layer winning: the JSON file (settings.json in
// the config folder; nested objects give dotted keys, "server": {"url": …} is "server.url"), the
// environment (CASECRAFT_<KEY> with the key in capitals and every other character than a letter or
// digit as "_", so "server.url" is CASECRAFT_SERVER_URL), then `--set key=value` flags. Keys
// marked secret never have their value logged or shown.
class Settings {
 public:
  using Pairs = std::vector<std::pair<std::string, std::string>>;

  // Each load replaces its layer. A missing file is an empty layer; an unreadable or malformed one
  // is logged and gives an empty layer too.
  void loadFile(const std::filesystem::path& file);
  void loadJson(std::string_view text, std::string_view origin = "settings");
  // Takes the variables that start with CASECRAFT_ from a list of (name, value).
  void loadEnvironment(const Pairs& variables);
  void loadFlags(const Pairs& keyValues);

  void markSecret(std::string_view key);
  bool isSecret(std::string_view key) const;

  std::optional<std::string> find(std::string_view key) const;
  bool has(std::string_view key) const { return find(key).has_value(); }
  std::string getString(std::string_view key, std::string_view def = {}) const;
  // A value that does not read as the asked type is logged once (masked when secret) and gives
  // `def`.
  int64_t getInt(std::string_view key, int64_t def = 0) const;
  double getFloat(std::string_view key, double def = 0) const;
  bool getBool(std::string_view key, bool def = false) const;  // 1/0, true/false, yes/no, on/off

  // One line per setting, "key = value  (source)", sorted by key, secret values as "********".
  std::string describe() const;

  static std::string envName(std::string_view key);

 private:
  struct Found {
    std::string value;
    const char* source;
  };
  std::optional<Found> lookup(std::string_view key) const;
  std::string shown(std::string_view key, std::string_view value) const;
  template <class T>
  T typed(std::string_view key, T def, std::optional<T> (*parse)(std::string_view),
          const char* kind) const;

  std::map<std::string, std::string, std::less<>> file_, env_, flags_;  // env_ by variable name
  std::set<std::string, std::less<>> secrets_;                          // by variable name
  mutable std::set<std::string, std::less<>> warned_;  // "key=value" already logged as unreadable
};

// Every variable of this process, for loadEnvironment.
Settings::Pairs processEnvironment();

// The settings of this run, filled by the runner.
Settings& settings();

}  // namespace engine
