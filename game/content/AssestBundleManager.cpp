/*
 * Downloads the manifest and the bundles it lists, verifies them and registers them with
 * ABLoadAssets. Init() builds the addresses and must run before Init(Done), which fetches the
 * manifest, fills allBundleNames and sha256_ and walks the first bundles. Other requests also pass
 * through Init(Done), so they wait in waiting_ until it has finished. A walk takes its names in
 * turn through fetchOnce, fetchChecked and fetch. Completions may run inside the starting call,
 * for instance when a name is refused.
 */
#include "game/content/AssestBundleManager.h"

#include <cctype>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/net/Archive.h"
#include "engine/net/Crypto.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Settings.h"
#include "game/content/ABLoadAssets.h"
#include "game/content/AssetNaming.h"

namespace game {

namespace {

constexpr const char* kManifestBundle = "pc";
constexpr const char* kManifestAsset = "AssetBundleManifest";
constexpr const char* kFirstBundles[] = {"readinfoobj", "res"};

// Trailing slashes are cut because the paths appended in Init start with one; a setting of slashes
// alone counts as unset.
std::string serverAddress() {
  std::string server = engine::settings().getString("content.server");
  while (!server.empty() && server.back() == '/') server.pop_back();
  return server;
}

// A bundle name as a URL path: unreserved characters and '/' stay, the rest is percent-encoded.
std::string urlPath(std::string_view name) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // The unsigned type keeps std::isalnum defined and c >> 4 within 0 to 15. A space (0x20) becomes
  // "%20".
  for (unsigned char c : name) {
    const bool plain = std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

// "texture/spray" becomes bundles/texture/spray.bundle, so fetch has to create the parent folder.
// The name is joined as it stands and must have passed fetch's name check.
std::filesystem::path cacheFileOf(const std::string& checkedName) {
  return engine::paths().cacheDir() / "bundles" / (checkedName + ".bundle");
}

}  // namespace

void AssestBundleManager::Init() {
  const std::string server = serverAddress();
  webLoadPath_weChatMiniGame_test =
      server + "/test/wechat/glossbench/v101/wechat.glossbench.v101.res/StreamingAssets/";
  webLoadPath_weChatMiniGame_formal =
      server + "/file/wechat/glossbench/v101/wechat.glossbench.v101.res/StreamingAssets/";
  webLoadPath_oppoMiniGame_test =
      server + "/test/oppo/glossbench/v101/oppo.glossbench.v101.res/StreamingAssets/";
  webLoadPath_oppoMiniGame_formal =
      server + "/file/oppo/glossbench/v101/oppo.glossbench.v101.res/StreamingAssets/";
  webLoadPath_win64 = server + kWin64BundlePath;
  // Downloads cut short by a crash would pile up in the cache.
  engine::removeStaleParts(engine::paths().cacheDir() / "bundles");
}

void AssestBundleManager::update() {
  http_->step();
}

void AssestBundleManager::Init(Done done) {
  if (initStarted_) {
    if (ready_) {
      if (done) done();
    } else if (done) {
      waiting_.push_back(std::move(done));
    }
    return;
  }
  initStarted_ = true;
  // The desktop build is the one target that reads bundles; the mini-game paths stay unused.
  webLoadPath = webLoadPath_win64;
  engine::logInfo("ab首包地址: {}", webLoadPath);
  if (serverAddress().empty())
    engine::logError("bundle mode: the setting content.server is not set; nothing can be fetched");
  // The empty digest skips the comparison in fetch, since the digests come from this bundle.
  // Without a manifest the walk gets no names and goes straight to initDone.
  fetch(kManifestBundle, "", [this, done = std::move(done)](std::shared_ptr<AssetBundle> manifest) {
    if (manifest) readManifest(*manifest);
    if (!manifest) failed_.insert(kManifestBundle);
    std::vector<std::string> first;
    for (const auto& name : allBundleNames)
      for (const char* wanted : kFirstBundles)
        if (name == wanted) first.push_back(name);
    walk(std::move(first), [this, done] { initDone(done); });
  });
}

void AssestBundleManager::initDone(Done done) {
  // Empty after a failed download, a missing manifest text, malformed JSON or an empty list, so
  // one test covers them all.
  if (allBundleNames.empty()) {
    engine::logError("bundle mode: no bundle manifest; the game goes on with its built-in content");
    if (ABLoadAssets::HasInstance()) ABLoadAssets::Instance()->IsABLoad = false;
  }
  // Set before the callbacks run, so that one asking for another bundle proceeds at once instead
  // of queueing again.
  ready_ = true;
  if (done) done();
  while (!waiting_.empty()) {
    Done next = std::move(waiting_.front());
    waiting_.pop_front();
    next();
  }
}

void AssestBundleManager::readManifest(const AssetBundle& bundle) {
  const auto text = bundle.text(kManifestAsset);
  if (!text) {
    engine::logError("bundle manifest: {} holds no {}; no bundle can be loaded", kManifestBundle,
                     kManifestAsset);
    return;
  }
  allBundleNames.clear();
  sha256_.clear();
  try {
    const auto doc = nlohmann::json::parse(*text);
    for (const auto& entry : doc.at("bundles")) {
      const auto name = entry.at("name").get<std::string>();
      // For a repeated name the first entry wins and the name is listed once. The digest is
      // lower-cased because fetch compares it exactly.
      const auto [it, added] =
          sha256_.emplace(name, toLowerAscii(entry.at("sha256").get<std::string>()));
      if (added) allBundleNames.push_back(name);
    }
  } catch (const std::exception& e) {
    // Entries read before the error are dropped too: a half-read manifest counts as none.
    allBundleNames.clear();
    sha256_.clear();
    engine::logError("bundle manifest: {} is malformed ({}); no bundle can be loaded",
                     kManifestAsset, e.what());
  }
}

void AssestBundleManager::LoadOtherBundle(const std::string& name, Done done) {
  // The list is searched inside the callback, when the manifest has been read or given up on. The
  // listed spelling is fetched, not the requested one.
  Init([this, wanted = bundleRequestName(name), done = std::move(done)] {
    std::vector<std::string> names;
    for (const auto& listed : allBundleNames)
      if (equalsIgnoreCase(listed, wanted)) names.push_back(listed);
    if (names.empty())
      engine::logWarn("bundle {}: not in the manifest; nothing downloaded", wanted);
    walk(std::move(names), done);
  });
}

// "spray" matches both "texture/spray" and "uisprite/spraycolorui". Capitals in a listed name do
// not match the lower-cased part, and an empty name matches every listed bundle.
void AssestBundleManager::LoadOtherBundleFiles(const std::string& name, Done done) {
  Init([this, part = bundleRequestName(name), done = std::move(done)] {
    std::vector<std::string> names;
    for (const auto& listed : allBundleNames)
      if (listed.find(part) != std::string::npos) names.push_back(listed);
    if (names.empty()) engine::logWarn("bundles containing {}: none in the manifest", part);
    walk(std::move(names), done);
  });
}

void AssestBundleManager::ConfirmAssestBundle(std::shared_ptr<AssetBundle> bundle) {
  ABLoadAssets* loader = ABLoadAssets::Instance();
  if (!bundle || !loader) return;
  const std::string name = bundle->name();
  loader->WebAssetBundles[name] = std::move(bundle);
}

// Keeps busy() true while names remain. The count drops before done runs, so done no longer sees
// its own walk as running.
void AssestBundleManager::walk(std::vector<std::string> names, Done done) {
  ++walks_;
  walkOn(std::move(names), [this, done = std::move(done)] {
    --walks_;
    if (done) done();
  });
}

// Starts the rest from the completion of the first name, which keeps a walk sequential. That
// completion carries no result, so a failed bundle does not stop later ones. It moves its captures
// out and must run once only.
void AssestBundleManager::walkOn(std::vector<std::string> names, Done done) {
  if (names.empty()) return done();
  const std::string name = names.front();
  names.erase(names.begin());
  fetchOnce(name, [this, rest = std::move(names), done = std::move(done)]() mutable {
    walkOn(std::move(rest), std::move(done));
  });
}

void AssestBundleManager::fetchOnce(const std::string& name, Done next) {
  ABLoadAssets* loader = ABLoadAssets::HasInstance() ? ABLoadAssets::Instance() : nullptr;
  if (loader) {
    auto it = loader->WebAssetBundles.find(name);
    if (it != loader->WebAssetBundles.end() && it->second && it->second->loaded()) return next();
  }
  if (auto it = inFlight_.find(name); it != inFlight_.end()) {
    it->second.push_back(std::move(next));
    return;
  }
  // The first caller joins the same list as later ones. The entry must exist before fetchChecked,
  // which can complete immediately.
  inFlight_[name].push_back(std::move(next));
  fetchChecked(name, [this, name](std::shared_ptr<AssetBundle> bundle) {
    if (bundle) {
      failed_.erase(name);
      ConfirmAssestBundle(std::move(bundle));
    } else {
      failed_.insert(name);
    }
    // The list is detached and its entry erased before the callbacks run, so a waiter asking for
    // the same name again cannot join a finished download or alter the vector being looped over.
    auto waiters = std::move(inFlight_[name]);
    inFlight_.erase(name);
    for (Done& waiter : waiters) waiter();
  });
}

void AssestBundleManager::fetchChecked(const std::string& name, Got got) {
  auto it = sha256_.find(name);
  // A SHA-256 is 32 bytes, so 64 hex digits. An empty digest must stop here, because fetch would
  // take it as "do not compare".
  if (it == sha256_.end() || it->second.size() != 64) {
    engine::logError("bundle {}: the manifest gives no SHA-256 for it; not downloaded", name);
    return got(nullptr);
  }
  fetch(name, it->second, std::move(got));
}

void AssestBundleManager::fetch(const std::string& name, const std::string& expectedSha256,
                                Got got) {
  const auto checked = engine::checkEntryName(name);
  // The name must already be in normal form, since the same text serves as URL path, cache path
  // and registry key.
  if (!checked.error.empty() || checked.name != name) {
    engine::logError("bundle \"{}\": refused, the name would leave the cache folder ({})", name,
                     checked.error.empty() ? "not in normal form" : checked.error);
    return got(nullptr);
  }
  const auto file = cacheFileOf(name);
  if (!engine::ensureDir(file.parent_path())) return got(nullptr);
  const std::string url = webLoadPath + urlPath(name);
  engine::HttpRequest request;
  request.url = url;
  request.downloadPath = file.string();
  request.owner = life();
  http_->send(std::move(request), [name, expectedSha256, file, url,
                                   got = std::move(got)](const engine::HttpResponse& reply) {
    if (!reply.ok()) {
      engine::logError("bundle {}: download of {} failed: {}", name, url, reply.error);
      return got(nullptr);
    }
    const auto bytes = engine::readFile(file);
    if (!bytes) {
      engine::logError("bundle {}: the downloaded file {} cannot be read", name, file.string());
      return got(nullptr);
    }
    const auto view = engine::asBytes(*bytes);
    std::error_code ignored;
    // Compared before unpacking, over the archive bytes as downloaded; a mismatching file is
    // removed from the cache.
    if (!expectedSha256.empty() && engine::sha256Hex(view) != expectedSha256) {
      engine::logError("bundle {}: SHA-256 does not match the manifest; discarded", name);
      std::filesystem::remove(file, ignored);
      return got(nullptr);
    }
    std::string error;
    auto bundle = AssetBundle::fromArchive(name, view, error);
    if (!bundle) {
      engine::logError("bundle {}: refused: {}", name, error);
      std::filesystem::remove(file, ignored);
    }
    got(std::move(bundle));
  });
}

}  // namespace game
