#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/scene/Singleton.h"
#include "game/core/PagesEnum.h"

namespace engine {
class GameObject;
}

namespace game {

// What the page controller asks of the asset loader, which starts after the core. Filled by the
// content wiring; an empty hook means no page bundle, so bundle-mode lookups give nothing.
struct PageLinks {
  // Template path of the page named `name` in the downloaded page bundle; nothing when absent.
  std::function<std::optional<std::string>(const std::string& name)> pageForName;
  // Template path of the object named `name` in the bundle of that name (the preload object).
  std::function<std::optional<std::string>(const std::string& name)> templateForName;
};

PageLinks& pageLinks();

// Opens full-screen pages from their templates on top of the current scene, swaps and clears them.
// Pages are found again by the tag of their root object, which is the page's name.
class UIController : public engine::MonoSingletonDontDestroy<UIController> {
 public:
  static constexpr std::string_view kPageBundle = "prefabs/UI/Page";

  std::string path = "prefabs/UI/Page/";
  // The pages this controller created, in creation order; destroyed ones stay until ClearPages.
  std::vector<engine::Ref<engine::GameObject>> pageList;

  void start() override;

  // The new page's root, or nullptr when its template is missing.
  engine::GameObject* EjectPages(PagesEnum page);
  engine::GameObject* SwitchPages(PagesEnum page1, PagesEnum page2);
  void OffPages(PagesEnum page1);
  // Destroys every listed page still there and active, except one named exactly "Canvas".
  void ClearPages();
  // The template path of a page, or nothing (logged) when it cannot be loaded.
  std::optional<std::string> LoadPageTemplate(std::string_view name);
};

}  // namespace game
