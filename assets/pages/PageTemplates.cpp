/*
 * Gives each page that has no content of its own a placeholder with the page's name and a close
 * button, so that opening it still shows something that can be closed. registerPageTemplates has
 * to run after the functions that register real pages, because it fills only the paths they left
 * free.
 */
#include "assets/pages/PageTemplates.h"

#include <string>
#include <utility>

#include "assets/pages/PageParts.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/content/AssetNaming.h"
#include "game/content/TemplateIndex.h"
#include "game/core/PagesEnum.h"
#include "game/core/UIController.h"

namespace assets {
namespace {

constexpr int kPageSortingOrder = 10;  // above the scene's own canvases
constexpr glm::vec4 kVeil{0.18f, 0.10f, 0.16f, 0.72f};
constexpr glm::vec4 kPanel{1.0f, 0.95f, 0.97f, 1.0f};
constexpr glm::vec4 kInk{0.55f, 0.20f, 0.42f, 1.0f};
constexpr glm::vec4 kCloseColor{0.98f, 0.42f, 0.62f, 1.0f};
constexpr glm::vec4 kCloseInk{1.0f, 1.0f, 1.0f, 1.0f};

void addCloseButton(engine::World& world, engine::GameObject& panel, game::PagesEnum page) {
  engine::UiImage* face =
      makeImage(world, "CloseButton", panel, {{0.5f, 0.5f}, {360.0f, 120.0f}, {0.0f, -160.0f}}, "",
                kCloseColor);
  makeText(world, "Label", face->gameObject(), {{0.5f, 0.5f}, {360.0f, 120.0f}, {0.0f, 0.0f}},
           "Close", 54.0f, kCloseInk);
  auto* button = face->gameObject().AddComponent<engine::Button>();
  // The page is captured by value, as the builder has returned by the time of the click.
  // HasInstance is asked first so that a click without a controller does nothing.
  button->onClick.addListener(
      [page] {
        if (game::UIController::HasInstance()) game::UIController::Instance()->OffPages(page);
      },
      button->life());
}

engine::GameObject* placeholderPage(engine::World& world, game::PagesEnum page) {
  engine::GameObject* root = makePageRoot(world, page, kPageSortingOrder);
  // The veil takes the touches meant for the scene under the page.
  makeStretched(world, "Veil", *root)->gameObject().AddComponent<engine::UiImage>()->color = kVeil;
  // Measured from the panel's centre, the name is at 110 and the button at -160, both within the
  // half height of 280.
  engine::GameObject& panel =
      makeImage(world, "Panel", *root, {{0.5f, 0.5f}, {900.0f, 560.0f}, {0.0f, 0.0f}}, "", kPanel)
          ->gameObject();
  makeText(world, "PageName", panel, {{0.5f, 0.5f}, {860.0f, 140.0f}, {0.0f, 110.0f}},
           std::string(game::PagesEnumName(page)), 72.0f, kInk);
  addCloseButton(world, panel, page);
  return root;
}

}  // namespace

void registerPageTemplates(engine::World& world) {
  for (int value = 0; value < game::kPageCount; ++value) {
    // The result is dereferenced without a test, so the values from 0 to kPageCount - 1 must all
    // be pages, with no gaps.
    const game::PagesEnum page = *game::PagesEnumFromInt(value);
    std::string path = game::builtInPagePath(game::PagesEnumName(page));
    if (world.templates().has(path)) continue;  // the page's real content is registered
    // The path is moved only now, after the lookup has used it. The builder keeps the page and
    // receives the world as an argument when it is called.
    game::addTemplate(world, std::move(path),
                      [page](engine::World& w) { return placeholderPage(w, page); });
  }
}

}  // namespace assets
