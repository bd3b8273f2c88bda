#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace engine {

// Reads one environment variable; tests pass their own.
using EnvLookup = std::function<std::optional<std::string>(const char* name)>;
std::optional<std::string> processEnv(const char* name);

// The game's folders. By default they follow the XDG base directories: data in
// $XDG_DATA_HOME/casecraft (~/.local/share/casecraft), config in $XDG_CONFIG_HOME/casecraft
// (~/.config/casecraft), cache in $XDG_CACHE_HOME/casecraft (~/.cache/casecraft). With a data-dir
// override everything of one run lives under that folder: DIR, DIR/config and DIR/cache, so a
// test or a second profile never touches the player's own files. A folder is created when it is
// first asked for; a failure is logged and the path is still returned.
class Paths {
 public:
  static Paths resolve(const std::optional<std::string>& dataDirOverride = std::nullopt,
                       const EnvLookup& env = processEnv);

  std::filesystem::path dataDir() const { return ensured(data_); }
  std::filesystem::path configDir() const { return ensured(config_); }
  std::filesystem::path cacheDir() const { return ensured(cache_); }

  std::filesystem::path prefsFile() const { return dataDir() / "prefs.sqlite"; }
  std::filesystem::path settingsFile() const { return configDir() / "settings.json"; }

 private:
  static std::filesystem::path ensured(const std::filesystem::path& dir);

  std::filesystem::path data_, config_, cache_;
};

// Creates a folder and its parents when missing; logs and returns false when it cannot.
bool ensureDir(const std::filesystem::path& dir);

// The folders of this run; until the runner installs its own they are resolved from the
// environment.
const Paths& paths();
void installPaths(Paths paths);

}  // namespace engine
