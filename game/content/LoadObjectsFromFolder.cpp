/*
 * Builds the templates of a folder once as inactive objects and hands out the same objects on
 * later calls. Both public methods go through load(), which answers from loaded_ or instantiates
 * each path under holder().
 */
#include "game/content/LoadObjectsFromFolder.h"

#include "engine/platform/Log.h"
#include "engine/scene/World.h"
#include "game/content/ABLoadAssets.h"
#include "game/content/AssetNaming.h"
#include "game/content/TemplateIndex.h"

namespace game {

std::vector<engine::GameObject*> LoadObjectsFromFolder::LoadedTemplates(
    const std::string& folderPath) {
  auto objects = load(folderPath);
  engine::logInfo("Total Pendant objects loaded: {}", objects.size());
  return objects;
}

std::vector<engine::GameObject*> LoadObjectsFromFolder::LoadedSticker() {
  auto objects = load(folderPathSticker);
  engine::logInfo("Total objects loaded: {}", objects.size());
  return objects;
}

// The parent is made on first use, and again if its reference has become empty; it is deactivated
// before anything is built under it.
engine::Transform* LoadObjectsFromFolder::holder() {
  if (!holder_) {
    engine::GameObject* h = world().CreateGameObject("Templates");
    h->SetActive(false);
    h->transform().SetParent(&transform(), false);
    holder_ = h;
  }
  return &holder_->transform();
}

std::vector<engine::GameObject*> LoadObjectsFromFolder::load(const std::string& folderPath) {
  std::vector<engine::GameObject*> out;
  auto cached = loaded_.find(folderPath);
  if (cached != loaded_.end()) {
    // Objects destroyed since the first load are skipped, not rebuilt.
    for (const auto& ref : cached->second)
      if (ref) out.push_back(ref.get());
    return out;
  }
  ABLoadAssets* loader = ABLoadAssets::Instance();
  // The bundle is used only in bundle mode and once it has arrived; otherwise the paths come from
  // the world's own templates.
  const bool bundled =
      loader && loader->IsABLoad && loader->bundleArrived(folderBundleName(folderPath), folderPath);
  const auto paths = bundled ? loader->LoadAllResForNameTemplates(folderBundleName(folderPath))
                             : templatePathsUnder(world(), folderPath);
  // The entry is created even when nothing gets built, so the next call returns an empty list
  // without trying again.
  auto& refs = loaded_[folderPath];
  for (const auto& path : paths) {
    // Instantiate logs why a template could not be built.
    if (engine::GameObject* object = world().Instantiate(path, holder())) {
      refs.emplace_back(object);
      out.push_back(object);
    }
  }
  return out;
}

}  // namespace game
