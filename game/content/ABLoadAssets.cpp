/*
 * Decides, request by request, whether game content comes from downloaded bundles or from the
 * built-in pack. Init installs hooks in gameLinks and catalogSource, and start sets off the
 * manager when bundles are on. A caller first waits through LoadWait or LoadWaitFlies, then reads;
 * reads look the bundle up in WebAssetBundles through readable. The load-all reads and the scene
 * load unload the bundle afterwards, while lookups of a single template leave it loaded.
 */
#include "game/content/ABLoadAssets.h"

#include <algorithm>

#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"
#include "game/content/AssestBundleManager.h"
#include "game/content/AssetNaming.h"
#include "game/content/LoadObjectsFromFolder.h"
#include "game/content/TemplateIndex.h"
#include "game/core/GameLinks.h"

namespace game {

namespace {

std::string_view lastComponent(std::string_view path) {
  // "a/b/Spray" gives "Spray"; a path without a slash comes back whole. The result points into
  // path and must not outlive it.
  const auto slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool bundleMode() {
  // Asked anew on each call, so the hooks follow IsABLoad when it is switched off after they were
  // installed.
  ABLoadAssets* loader = ABLoadAssets::Instance();
  return loader && loader->IsABLoad;
}

// Completes at once when there is no loader, so callers never wait forever.
void withLoader(const std::function<void(ABLoadAssets&)>& use, const std::function<void()>& done) {
  // use runs before this returns, which is why the hooks may pass lambdas that capture their
  // arguments by reference.
  if (ABLoadAssets* loader = ABLoadAssets::Instance()) return use(*loader);
  if (done) done();
}

// A catalog image folder from its bundle; from the pack when bundles are off or it never came.
std::function<std::vector<CatalogImage>(std::string_view)> imagesFrom(
    std::string (*bundleOf)(std::string_view),
    std::vector<CatalogImage> (ABLoadAssets::*read)(const std::string&)) {
  return [bundleOf, read](std::string_view folder) {
    ABLoadAssets* loader = ABLoadAssets::Instance();
    // bundleMode is false without a loader, so the pointer is not touched when null. bundleOf must
    // give the name that the read method builds for itself, or the check and the read would look
    // at different bundles.
    if (!bundleMode() || !loader->bundleArrived(bundleOf(folder), folder))
      return packImages(folder);
    return (loader->*read)(bundleResName(folder));
  };
}

}  // namespace

void ABLoadAssets::Init() {
  IsABLoad = engine::settings().getBool("content.bundles", false);
  fillHooks();
}

// At start rather than at creation: the manager is the next component of the same object, and
// asking for it earlier would make a second one.
void ABLoadAssets::start() {
  // Nothing here waits for the manifest, hence the empty callback; whenBundlesReady hands its own
  // to the same Init.
  if (IsABLoad) AssestBundleManager::Instance()->Init(Done{});
}

bool ABLoadAssets::bundleArrived(const std::string& bundleName, std::string_view folder) const {
  // Asks only whether the bundle was registered. One that was read and unloaded still counts as
  // arrived, so a second read gives an empty result and not the built-in content.
  if (WebAssetBundles.contains(bundleName)) return true;
  engine::logWarn("ABLoadAssets: bundle {} did not arrive; {} comes from the built-in content",
                  bundleName, folder);
  return false;
}

void ABLoadAssets::fillHooks() {
  auto& links = gameLinks();
  links.isABLoad = bundleMode;
  links.loadWait = [](const std::string& name, std::function<void()> done) {
    withLoader([&](ABLoadAssets& l) { l.LoadWait(name, done); }, done);
  };
  links.loadBundleScene = [](const std::string& scene) {
    ABLoadAssets* loader = ABLoadAssets::Instance();
    return loader && loader->LoadBundleScene(scene);
  };
  links.whenBundlesReady = [](std::function<void()> done) {
    // With bundles off, done runs before the hook returns and is not tested, so it must hold a
    // function.
    if (!bundleMode()) return done();
    AssestBundleManager::Instance()->Init(std::move(done));
  };
  links.contentBusy = [] {
    // HasInstance comes first because Instance would create a manager merely by being asked.
    return AssestBundleManager::HasInstance() && AssestBundleManager::Instance()->busy();
  };
  links.contentNotice = []() -> std::optional<std::string> {
    if (!AssestBundleManager::HasInstance() ||
        AssestBundleManager::Instance()->failedBundles().empty())
      return std::nullopt;
    return std::string(kDownloadFailedNotice);
  };
  links.loadObjectsFromFolder = [](const std::string& folder) {
    LoadObjectsFromFolder* loader = LoadObjectsFromFolder::Instance();
    return loader ? loader->LoadedTemplates(folder) : std::vector<engine::GameObject*>{};
  };

  auto& source = catalogSource();
  // The built-in source goes in first as the base; assigning it after the lines below would wipe
  // out their replacements.
  source = builtInCatalogSource();
  source.textures = imagesFrom(textureBundleName, &ABLoadAssets::LoadAllResForName);
  source.pictures = imagesFrom(spriteBundleName, &ABLoadAssets::LoadAllResForNameSprite);
  source.templates = [](std::string_view folder) {
    ABLoadAssets* l = ABLoadAssets::Instance();
    // A folder whose bundle never came is listed from the templates registered in the current
    // world, and is empty when there is no world.
    if (!bundleMode() || !l->bundleArrived(folderBundleName(folder), folder)) {
      engine::World* world = engine::World::current();
      return world ? templatePathsUnder(*world, folder) : std::vector<std::string>{};
    }
    return l->LoadAllResForNameTemplates(std::string(folder));
  };
  source.loadWaitFlies = [](const std::string& name, std::function<void()> done) {
    withLoader([&](ABLoadAssets& l) { l.LoadWaitFlies(name, done); }, done);
  };
}

void ABLoadAssets::LoadWait(const std::string& assetBundleName, Done Finish) {
  // With bundles off there is nothing to fetch, so Finish runs at once and the caller goes on
  // within the same call.
  AssestBundleManager* manager = IsABLoad ? AssestBundleManager::Instance() : nullptr;
  if (!manager) {
    if (Finish) Finish();
    return;
  }
  manager->LoadOtherBundle(assetBundleName, std::move(Finish));
}

void ABLoadAssets::LoadWaitFlies(const std::string& assetBundleName, Done Finish) {
  // Differs from LoadWait only in the manager call, LoadOtherBundleFiles; with bundles off it also
  // finishes at once.
  AssestBundleManager* manager = IsABLoad ? AssestBundleManager::Instance() : nullptr;
  if (!manager) {
    if (Finish) Finish();
    return;
  }
  manager->LoadOtherBundleFiles(assetBundleName, std::move(Finish));
}

AssetBundle* ABLoadAssets::readable(const std::string& bundleName, const char* what) {
  auto it = WebAssetBundles.find(bundleName);
  // An entry holding a null pointer is treated like a missing one.
  if (it == WebAssetBundles.end() || !it->second) {
    engine::logWarn("ABLoadAssets: bundle {} is not downloaded; no {}", bundleName, what);
    return nullptr;
  }
  if (!it->second->loaded()) {
    engine::logWarn(
        "ABLoadAssets: bundle {} was unloaded after its last read; no {} until it is "
        "downloaded again",
        bundleName, what);
    return nullptr;
  }
  // The map entry keeps ownership; the pointer is good only while that entry stays.
  return it->second.get();
}

std::vector<CatalogImage> ABLoadAssets::LoadAllResForName(const std::string& resName) {
  // "Spray" is looked up as "texture/spray".
  AssetBundle* bundle = readable("texture/" + toLowerAscii(resName), "textures");
  if (!bundle) return {};
  // auto makes this a copy of the list, taken before Unload.
  auto out = bundle->textures();
  bundle->Unload();
  return out;
}

std::vector<CatalogImage> ABLoadAssets::LoadAllResForNameSprite(const std::string& resName) {
  // Pictures come from the same textures() call as textures do; only the bundle's name prefix sets
  // them apart.
  AssetBundle* bundle = readable("uisprite/" + toLowerAscii(resName), "pictures");
  if (!bundle) return {};
  auto out = bundle->textures();
  bundle->Unload();
  return out;
}

std::vector<std::string> ABLoadAssets::buildable(const std::vector<std::string>& paths,
                                                 const AssetBundle& b) {
  std::vector<std::string> out;
  for (const auto& path : paths) {
    // Paths with a registered builder keep their listed order. One without is dropped here, so
    // that callers do not try to instantiate it.
    if (world().templates().has(path)) {
      out.push_back(path);
    } else {
      engine::logError(
          "ABLoadAssets: bundle {} lists the template {}, which has no builder; left "
          "out",
          b.name(), path);
    }
  }
  return out;
}

std::vector<std::string> ABLoadAssets::LoadAllResForNameTemplates(const std::string& resName) {
  AssetBundle* bundle = readable(folderBundleName(resName), "templates");
  if (!bundle) return {};
  // Filtering comes before Unload because it reads the bundle's list and name.
  auto out = buildable(bundle->templates(), *bundle);
  bundle->Unload();
  return out;
}

std::vector<std::shared_ptr<const engine::AudioClip>> ABLoadAssets::LoadAllResForNameAudioClip(
    const std::string& resName) {
  // The whole folder path names the bundle here, unlike for textures and pictures, which use the
  // last component.
  AssetBundle* bundle = readable(folderBundleName(resName), "sound clips");
  if (!bundle) return {};
  auto out = bundle->audioClips();
  bundle->Unload();
  return out;
}

std::optional<std::string> ABLoadAssets::templateNamed(const std::string& bundleName,
                                                       const std::string& name) {
  AssetBundle* bundle = readable(bundleName, "template");
  if (!bundle) return std::nullopt;
  // The first listed path whose last component equals name wins, with case counting. The bundle is
  // not unloaded, so more templates can be looked up in it.
  for (const auto& path : buildable(bundle->templates(), *bundle))
    if (lastComponent(path) == name) return path;
  engine::logWarn("ABLoadAssets: bundle {} holds no template named {}", bundleName, name);
  return std::nullopt;
}

std::optional<std::string> ABLoadAssets::LoadForNameTemplate(const std::string& resName) {
  // One name serves for bundle and template, so a resName with a slash may find its bundle but
  // matches no template.
  return templateNamed(resName, resName);
}

std::optional<std::string> ABLoadAssets::LoadPageForName(const std::string& resName) {
  return templateNamed(pageBundleName(), resName);
}

bool ABLoadAssets::LoadBundleScene(const std::string& sceneName) {
  // Bundles are looked up in lower case: scene "Menu" needs bundle "menu".
  const std::string bundleName = toLowerAscii(sceneName);
  AssetBundle* bundle = readable(bundleName, "scene");
  if (!bundle) return false;
  // The scene's builder is registered under its build name; the bundle says which name it holds.
  const auto& listed = bundle->scenes();
  // Case is ignored because the caller's spelling may differ from the build name, and the listed
  // spelling is the one to open.
  auto it = std::ranges::find_if(
      listed, [&](const std::string& s) { return equalsIgnoreCase(s, sceneName); });
  if (it == listed.end() && !listed.empty()) it = listed.begin();  // a bundle holds one scene
  if (it == listed.end())
    engine::logWarn("ABLoadAssets: bundle {} lists no scene; opening {} as given", bundleName,
                    sceneName);
  // Copied out, since listed and it point into the bundle that is unloaded below.
  const std::string scene = it == listed.end() ? sceneName : *it;
  const auto loading = world().LoadSceneAsync(scene);
  bundle->Unload();
  // Asked right after the request, so only a failure known by then gives false; a later one does
  // not reach the caller here.
  return !loading->failed();
}

}  // namespace game
