/*
 * Works out where one run keeps its data, config and cache, and creates those folders on demand.
 * With an override all three hang off one root; otherwise each comes from its own variable, then
 * from the home folder. Resolving only builds paths; a folder is made when an accessor goes
 * through ensured(). The process-wide instance is resolved on first use unless one was installed
 * before.
 */
#include "engine/platform/Paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "engine/platform/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* kAppFolder = "casecraft";

struct BaseDir {
  const char* variable;
  const char* underHome;
};
constexpr BaseDir kData{"XDG_DATA_HOME", ".local/share"};
constexpr BaseDir kConfig{"XDG_CONFIG_HOME", ".config"};
constexpr BaseDir kCache{"XDG_CACHE_HOME", ".cache"};

fs::path homeDir(const EnvLookup& env) {
  // An empty HOME counts as unset, and the user database is asked next. The strings in pw point
  // into buf, so the returned path is built before buf is freed.
  if (auto home = env("HOME"); home && !home->empty()) return *home;
  std::vector<char> buf(16384);
  passwd pw{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir)
    return found->pw_dir;
  logWarn("paths: no home folder (HOME unset, no user entry); using the current folder");
  std::error_code ec;
  return fs::current_path(ec);
}

// XDG locations must be absolute; relative values are ignored, as the desktop convention says.
fs::path baseDir(const BaseDir& base, const EnvLookup& env) {
  if (auto value = env(base.variable); value && !value->empty()) {
    if (fs::path(*value).is_absolute()) return *value;
    logWarn("paths: ignoring {}={}: not an absolute path", base.variable, *value);
  }
  return homeDir(env) / base.underHome;
}

}  // namespace

std::optional<std::string> processEnv(const char* name) {
  const char* value = std::getenv(name);
  if (!value) return std::nullopt;
  return std::string(value);
}

Paths Paths::resolve(const std::optional<std::string>& dataDirOverride, const EnvLookup& env) {
  Paths p;
  if (dataDirOverride) {
    std::error_code ec;
    // Made absolute so that a later change of working directory does not move the folders: with
    // /tmp current, "run" gives /tmp/run and /tmp/run/cache.
    fs::path root = fs::absolute(*dataDirOverride, ec);
    if (ec) root = *dataDirOverride;
    p.data_ = root;
    p.config_ = root / "config";
    p.cache_ = root / "cache";
  } else {
    p.data_ = baseDir(kData, env) / kAppFolder;
    p.config_ = baseDir(kConfig, env) / kAppFolder;
    p.cache_ = baseDir(kCache, env) / kAppFolder;
  }
  return p;
}

fs::path Paths::ensured(const fs::path& dir) {
  ensureDir(dir);
  return dir;
}

bool ensureDir(const fs::path& dir) {
  std::error_code ec;
  if (fs::is_directory(dir, ec)) return true;
  fs::create_directories(dir, ec);
  if (ec) {
    logError("cannot create folder {}: {}", dir.string(), ec.message());
    return false;
  }
  return true;
}

namespace {

std::optional<Paths>& installed() {
  static std::optional<Paths> p;
  return p;
}

}  // namespace

const Paths& paths() {
  auto& p = installed();
  if (!p) p = Paths::resolve();
  return *p;
}

void installPaths(Paths paths) {
  // If paths() was called before, this assigns into the same object, so references it handed out
  // now show the new folders.
  installed() = std::move(paths);
}

}  // namespace engine
