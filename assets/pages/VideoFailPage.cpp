/*
 * Supplies the page that tells the player how a video ended. Its builder makes one page root with
 * two notices, a green one for a finished video and a grey one for an unfinished one, and stores
 * both objects in the page's component. Nothing here chooses between them or times them; that is
 * left to the component.
 */
#include "assets/pages/VideoFailPage.h"

#include "assets/pages/PageParts.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "game/content/AssetNaming.h"
#include "game/content/TemplateIndex.h"
#include "game/shop/VideoFailCanvas.h"

namespace assets {
namespace {

constexpr int kSortingOrder = 45;  // over the pages and the ad cards, under the privacy panel
constexpr glm::vec4 kWatched{0.35f, 0.70f, 0.45f, 0.95f};
constexpr glm::vec4 kNotWatched{0.45f, 0.42f, 0.50f, 0.95f};
constexpr glm::vec4 kInk{1.0f, 1.0f, 1.0f, 1.0f};

// A notice only: it takes no touches, so the page under it goes on working for its two seconds.
engine::GameObject& notice(engine::World& world, engine::GameObject& root, const char* name,
                           const char* text, glm::vec4 colour) {
  engine::UiImage* face =
      makeImage(world, name, root, {{0.5f, 0.5f}, {820.0f, 260.0f}, {0.0f, 120.0f}}, "", colour);
  // The face and its text both give up touches, because either one left as a target would still
  // catch them inside the notice's area.
  face->raycastTarget = false;
  makeText(world, "Text", face->gameObject(), {{0.5f, 0.5f}, {780.0f, 220.0f}, {}}, text, 54.0f,
           kInk)
      ->raycastTarget = false;
  return face->gameObject();
}

engine::GameObject* buildVideoFailPage(engine::World& world) {
  engine::GameObject* root = makePageRoot(world, game::PagesEnum::VideoFailCanvas, kSortingOrder);
  auto* page = root->AddComponent<game::VideoFailCanvas>();
  page->videoSuccessGameObject =
      &notice(world, *root, "videoSuccess", "Video watched!\nYour reward is unlocked.", kWatched);
  page->videoFailGameObject = &notice(
      world, *root, "videoFail", "The video did not finish.\nNo reward this time.", kNotWatched);
  return root;
}

}  // namespace

void registerVideoFailPage(engine::World& world) {
  game::addTemplate(world,
                    game::builtInPagePath(game::PagesEnumName(game::PagesEnum::VideoFailCanvas)),
                    buildVideoFailPage);
}

}  // namespace assets
