/*
 * Finds the template of a page, creates the page from it and remembers it for a later clearing. In
 * bundle mode the downloaded bundle is asked first, with the built-in templates as the fallback.
 * Closing a single page goes by its tag and leaves the remembered list alone.
 */
#include "game/core/UIController.h"

#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "game/core/GameLinks.h"

namespace game {
namespace {

bool bundleMode() {
  // An unset hook counts as built-in mode.
  return gameLinks().isABLoad && gameLinks().isABLoad();
}

}  // namespace

PageLinks& pageLinks() {
  static PageLinks links;
  return links;
}

void UIController::start() {
  if (!bundleMode()) return;
  if (!gameLinks().loadWait) {
    engine::logWarn("UIController: no asset loader to fetch the page bundle {}", kPageBundle);
    return;
  }
  gameLinks().loadWait(std::string(kPageBundle), [] {});
}

std::optional<std::string> UIController::LoadPageTemplate(std::string_view name) {
  std::optional<std::string> found;
  if (bundleMode() && pageLinks().pageForName) found = pageLinks().pageForName(std::string(name));
  // Built-in mode, and a page bundle that did not arrive: the built-in page.
  if (std::string builtIn = path + std::string(name); !found && world().templates().has(builtIn))
    found = std::move(builtIn);
  if (!found) engine::logWarn("Failed to load prefab at path: {}{}", path, name);
  return found;
}

engine::GameObject* UIController::EjectPages(PagesEnum page) {
  const auto templatePath = LoadPageTemplate(PagesEnumName(page));
  if (!templatePath) return nullptr;
  engine::GameObject* created = world().Instantiate(*templatePath);
  if (created) pageList.emplace_back(created);
  return created;
}

engine::GameObject* UIController::SwitchPages(PagesEnum page1, PagesEnum page2) {
  // page1 is closed even if the template of page2 then turns out to be missing.
  OffPages(page1);
  return EjectPages(page2);
}

void UIController::OffPages(PagesEnum page1) {
  engine::GameObject* page = world().FindWithTag(std::string(PagesEnumName(page1)));
  // An object that carries the tag but has no Canvas on it is not treated as a page and stays.
  if (page && page->GetComponent<engine::Canvas>()) world().Destroy(page);
}

void UIController::ClearPages() {
  for (const auto& ref : pageList) {
    engine::GameObject* page = ref.get();
    if (page && page->activeInHierarchy() && page->name() != "Canvas") world().Destroy(page);
  }
  // Pages spared above leave the list too, so a later ClearPages does not reach them.
  pageList.clear();
}

}  // namespace game
