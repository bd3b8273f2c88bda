/*
 * Gives loader tests a private environment and content to load. Sandbox swaps the process-wide
 * store, paths, settings and hooks for fresh ones, and puts its files in a TempDir. The writers
 * build WAV packs and tar archives in memory or on disk, and ContentServer hands such bytes out
 * over loopback HTTP from its own thread. Tests that wait for background work call stepUntil,
 * which keeps the world moving until a condition holds.
 */
#pragma once

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/net/Archive.h"
#include "engine/net/Crypto.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Settings.h"
#include "engine/resources/ResourcePack.h"
#include "engine/scene/World.h"
#include "game/content/CatalogSource.h"
#include "game/core/GameLinks.h"
#include "tests/support/ClosedPort.h"
#include "tests/support/ServerThread.h"

namespace game::loadertest {

namespace fs = std::filesystem;

// A fresh folder per test, removed afterwards.
class TempDir {
 public:
  // The process id keeps parallel test processes apart, and the counter separates folders within
  // one process, as in "-1" and "-2".
  TempDir() {
    static int counter = 0;
    path_ = fs::temp_directory_path() /
            ("casecraft-loader-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    fs::create_directories(path_);
  }
  ~TempDir() {
    // The error_code overload reports failure without throwing, which matters because an exception
    // leaving a destructor ends the program.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// A content pack of silent WAVs: resource path -> length in seconds.
inline void writeAudioPack(const fs::path& folder, const std::map<std::string, double>& clips) {
  nlohmann::json entries = nlohmann::json::array();
  for (const auto& [path, seconds] : clips) {
    const std::string file = path + ".wav";
    // A resource path contains folders, such as "Audio/FixeAudio/01_BGM", so its parent folders
    // must exist before the file is written.
    fs::create_directories((folder / file).parent_path());
    const auto wav = engine::makeSilentWav(seconds, 8000, 1);
    engine::writeFileAtomic(folder / file, std::string(wav.begin(), wav.end()));
    entries.push_back({{"path", path}, {"kind", "audio"}, {"file", file}});
  }
  // The index is written last, once each file it names is in place.
  engine::writeFileAtomic(folder / "index.json", nlohmann::json{{"entries", entries}}.dump());
}

// The WAV comes back as a string because ContentServer::serve and tarGz take contents in that
// form.
inline std::string wavText(double seconds) {
  const auto wav = engine::makeSilentWav(seconds, 8000, 1);
  return std::string(wav.begin(), wav.end());
}

// A .tar.gz of (name, contents) pairs.
inline std::string tarGz(const std::vector<std::pair<std::string, std::string>>& files) {
  std::vector<engine::ArchiveFile> entries;
  for (const auto& [name, data] : files) entries.push_back({name, engine::toBytes(data)});
  auto archive = engine::makeTarGz(entries);
  return engine::toString(archive.bytes);
}

// A plain tar with one entry whose name is not checked, to stand for a hostile archive.
inline std::string rawTar(const std::string& name, const std::string& data) {
  // Starting from zeros leaves the text fields NUL-terminated. The name must fit in the first 100
  // bytes, since the mode field written next overwrites what lies beyond.
  std::string header(512, '\0');
  auto put = [&](size_t at, const std::string& text) { header.replace(at, text.size(), text); };
  char octal[16];
  put(0, name);
  put(100, "0000644");
  put(108, "0000000");
  put(116, "0000000");
  // The size is eleven octal digits, so 10 bytes of data give "00000000012".
  std::snprintf(octal, sizeof octal, "%011zo", data.size());
  put(124, octal);
  put(136, "00000000000");
  header[156] = '0';
  put(257, "ustar");
  put(263, "00");
  // The checksum is defined over the header with its own field filled with spaces, so this must
  // come before the sum, and every other field must already be set.
  header.replace(148, 8, 8, ' ');
  unsigned sum = 0;
  // Reading the bytes as unsigned keeps values above 127 from being subtracted.
  for (unsigned char c : header) sum += c;
  std::snprintf(octal, sizeof octal, "%06o", sum);
  // Six digits and a NUL replace seven of the eight spaces; the last space stays as the field's
  // end.
  header.replace(148, 7, std::string(octal, 6) + '\0');
  // Data is padded to whole 512-byte blocks: 10 bytes get 502 zeros, and exactly 512 get none
  // because of the outer remainder.
  std::string body = data + std::string((512 - data.size() % 512) % 512, '\0');
  // Two zero blocks mark the end of the archive.
  return header + body + std::string(1024, '\0');
}

inline std::string sha256Of(const std::string& bytes) {
  return engine::sha256Hex(engine::asBytes(bytes));
}

// A loopback content server answering GET <path> from a table; anything else is 404.
class ContentServer {
 public:
  ContentServer() {
    server_.Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      // Requests are counted before the lookup, so a path that answers 404 still shows in hits().
      // The lock is needed because the handler runs on the server's side while the test changes or
      // reads the tables.
      ++hits_[req.path];
      auto it = files_.find(req.path);
      if (it == files_.end()) {
        res.status = 404;
        return;
      }
      res.set_content(it->second, "application/octet-stream");
    });
    // The server starts only after its route is registered.
    running_ = std::make_unique<testsupport::ServerThread>(server_);
  }
  std::string address() const { return running_->url(""); }
  // May be called while the server runs; serving the same path again replaces the contents for
  // later requests.
  void serve(const std::string& path, std::string bytes) {
    std::lock_guard lock(mutex_);
    files_[path] = std::move(bytes);
  }
  int hits(const std::string& path) {
    std::lock_guard lock(mutex_);
    return hits_[path];
  }

 private:
  httplib::Server server_;
  std::mutex mutex_;
  std::map<std::string, std::string> files_;
  std::map<std::string, int> hits_;
  std::unique_ptr<testsupport::ServerThread> running_;  // stops first, before the tables go
};

using testsupport::closedPort;

// Steps the world until `done` holds or a few real seconds pass; false on time-out.
inline bool stepUntil(engine::World& world, const std::function<bool()>& done) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The condition is tested before the first step, so work that is already complete costs no
  // frame.
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    world.step(0.02f);
    // The pause gives server and download threads time to run; without it the loop would use a
    // whole core.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Fresh saves, folders and settings for one test; restores the process-wide ones afterwards.
class Sandbox {
 public:
  explicit Sandbox(engine::Settings::Pairs flags = {}) {
    previousPrefs_ = engine::installPrefs(std::make_unique<engine::PreferenceStore>(":memory:"));
    // From here on, paths resolve under the temporary folder.
    engine::installPaths(engine::Paths::resolve(dir_.path().string()));
    catalogSource() = builtInCatalogSource();
    engine::settings().loadFlags(flags);
    gameLinks() = {};
  }
  ~Sandbox() {
    // Hooks are dropped first, so none set by the test remains when the earlier paths and store
    // return. The folder itself is deleted after this body, when dir_ is destroyed.
    gameLinks() = {};
    catalogSource() = builtInCatalogSource();
    engine::settings().loadFlags({});
    engine::installPaths(previousPaths_);
    engine::installPrefs(std::move(previousPrefs_));
  }
  const fs::path& dir() const { return dir_.path(); }

 private:
  // Initialised before the constructor body runs, so it holds the paths in force before the
  // sandbox installs its own.
  engine::Paths previousPaths_ = engine::paths();
  TempDir dir_;
  std::unique_ptr<engine::PreferenceStore> previousPrefs_;
};

}  // namespace game::loadertest
