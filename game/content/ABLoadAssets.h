#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Singleton.h"
#include "game/content/AssetBundle.h"
#include "game/content/CatalogSource.h"

namespace game {

// The switch between built-in resources and downloaded bundles, and the bundles downloaded so far.
// IsABLoad comes from the setting "content.bundles" (default off) when the component is created;
// with it on, start begins the manifest download of AssestBundleManager, which switches it off when
// no manifest can be read. Init also fills the asset hooks of gameLinks() and catalogSource().
// The loader and the manager live on one object of the loading scene, made before the preload
// object, which in bundle mode comes from a bundle.
//
// Load-all operations read a registered bundle once, then unload it (the results stay alive), so a
// second read needs another LoadWait. A bundle that was never registered (not listed, download
// failed or refused) or was already read gives an empty collection or nothing, with a logged line:
// callers go on with no items rather than stall. The catalog, sound and folder hooks read a group
// whose bundle never arrived from the built-in content instead.
//
// Templates: a bundle cannot carry code, so "the templates of a bundle" are the resource paths it
// lists whose builders the world has registered (World::Instantiate builds them); a listed path
// without a builder is logged and left out.
inline constexpr const char* kDownloadFailedNotice =
    "Some game content could not be downloaded:\nplaying with the built-in content.";

class ABLoadAssets : public engine::MonoSingletonDontDestroy<ABLoadAssets> {
 public:
  using Done = std::function<void()>;

  // Bundles opened from a local asset folder; the desktop build ships none.
  std::map<std::string, std::shared_ptr<AssetBundle>> assetBundles;
  bool IsABLoad = false;
  std::map<std::string, std::shared_ptr<AssetBundle>> WebAssetBundles;

  void Init() override;
  void start() override;

  // Whether the bundle was registered; when not, logs that `folder` comes from the built-in
  // content.
  bool bundleArrived(const std::string& bundleName, std::string_view folder) const;

  void LoadWait(const std::string& assetBundleName, Done Finish);
  void LoadWaitFlies(const std::string& assetBundleName, Done Finish);
  // False when the scene's bundle is not there to open.
  bool LoadBundleScene(const std::string& sceneName);

  // resName is the folder's last component ("Spray") for textures and pictures, the folder path
  // for templates and sound clips.
  std::vector<CatalogImage> LoadAllResForName(const std::string& resName);
  std::vector<CatalogImage> LoadAllResForNameSprite(const std::string& resName);
  std::vector<std::string> LoadAllResForNameTemplates(const std::string& resName);
  std::vector<std::shared_ptr<const engine::AudioClip>> LoadAllResForNameAudioClip(
      const std::string& resName);
  // Path of the template named resName (its last path component) in the bundle named resName.
  std::optional<std::string> LoadForNameTemplate(const std::string& resName);
  // Path of the page template named resName in the page bundle; nothing when it is not loaded.
  std::optional<std::string> LoadPageForName(const std::string& resName);

 private:
  // The registered, still loaded bundle, or nullptr with a logged reason.
  AssetBundle* readable(const std::string& bundleName, const char* what);
  std::vector<std::string> buildable(const std::vector<std::string>& paths, const AssetBundle& b);
  std::optional<std::string> templateNamed(const std::string& bundleName, const std::string& name);
  void fillHooks();
};

}  // namespace game
