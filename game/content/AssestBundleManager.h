#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/net/HttpClient.h"
#include "engine/scene/Singleton.h"
#include "game/content/AssetBundle.h"

namespace game {

// Downloads the bundle manifest and bundles from the content server (setting "content.server",
// e.g. "http://host:port"). Downloads are outside input:
//   - the manifest bundle ("pc") holds "AssetBundleManifest", a JSON text
//     {"bundles": [{"name": "texture/spray", "sha256": "<hex>"}, ...]}; a bundle is only fetched
//     when the manifest lists it with a SHA-256, and is used only when its bytes match;
//   - a bundle name is a relative '/'-path without "..": a name that would leave the cache folder
//     is refused before anything is requested; archive entries are checked the same way;
//   - a bundle holds media and data only; nothing downloaded is ever run.
// Verified bundles are kept in the cache folder under "bundles/<name>.bundle". Every request ends
// in its completion: a failed or refused download logs why, registers nothing and is remembered
// (failedBundles), so the callers read that group from the built-in content. When no manifest can
// be read, bundle mode is switched off for the rest of the run.
// Init runs once; requests made before it has read the manifest and fetched the first bundles wait
// for it. A bundle that is registered and not yet read, or already on its way, is not fetched
// again. The HTTP client is stepped by this component's update, once per frame.
class AssestBundleManager : public engine::MonoSingletonDontDestroy<AssestBundleManager> {
 public:
  using Done = std::function<void()>;

  std::vector<std::string> allBundleNames;
  std::string webLoadPath_weChatMiniGame_test;
  std::string webLoadPath_weChatMiniGame_formal;
  std::string webLoadPath_oppoMiniGame_test;
  std::string webLoadPath_oppoMiniGame_formal;
  std::string webLoadPath_win64;
  std::string webLoadPath;

  void Init() override;
  void update() override;

  // Fetches the manifest, then the bundles "readinfoobj" and "res" if listed, then calls done. A
  // second call only waits for the first.
  void Init(Done done);
  // Downloads every manifest bundle equal to `name` ignoring case, one after another.
  void LoadOtherBundle(const std::string& name, Done done);
  // Downloads every manifest bundle whose name contains `name` lower-cased.
  void LoadOtherBundleFiles(const std::string& name, Done done);
  // Stores the bundle in ABLoadAssets::WebAssetBundles under its own name.
  void ConfirmAssestBundle(std::shared_ptr<AssetBundle> bundle);

  // Init has finished (also when it failed).
  bool ready() const { return ready_; }
  // Init or a download walk is still running.
  bool busy() const { return (initStarted_ && !ready_) || walks_ > 0; }
  const std::set<std::string>& failedBundles() const { return failed_; }
  engine::HttpClient& http() { return *http_; }

 private:
  using Got = std::function<void(std::shared_ptr<AssetBundle>)>;
  void readManifest(const AssetBundle& bundle);
  // Downloads one bundle; `expectedSha256` empty only for the manifest itself.
  void fetch(const std::string& name, const std::string& expectedSha256, Got got);
  void fetchChecked(const std::string& name, Got got);
  // Fetches a bundle unless it is registered and unread or already on its way; registers it.
  void fetchOnce(const std::string& name, Done next);
  void walk(std::vector<std::string> names, Done done);
  void walkOn(std::vector<std::string> names, Done done);
  void initDone(Done done);

  std::unique_ptr<engine::HttpClient> http_ = std::make_unique<engine::HttpClient>();
  std::map<std::string, std::string> sha256_;  // manifest name -> expected digest
  bool initStarted_ = false;
  bool ready_ = false;
  int walks_ = 0;
  std::deque<Done> waiting_;
  std::map<std::string, std::vector<Done>> inFlight_;  // bundle -> who else waits for it
  std::set<std::string> failed_;
};

// The content server's path of each build target, after the server address.
inline constexpr const char* kWin64BundlePath =
    "/test/pc/tintcase/v101/pc.tintcase.v101.res/StreamingAssets/";

}  // namespace game
