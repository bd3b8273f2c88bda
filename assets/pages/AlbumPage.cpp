/*
 * Builds the album: a scrolling page with one large slot for the newest photo, a row of three
 * photo slots, and a full-screen view of one photo. The builders create the objects and hand
 * pointers to them to the game components; they load no photo and attach no click handler.
 * registerAlbumPage files the builders under template paths, and the page itself carries the paths
 * of the row and the detail view, so both sides must use the same constants. It has to run before
 * registerPageTemplates, which puts a placeholder on a page path that is still free.
 */
#include <string>

#include <fmt/format.h>

#include "assets/pages/LevelEndPages.h"
#include "assets/pages/PageParts.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/content/AssetNaming.h"
#include "game/content/TemplateIndex.h"
#include "game/shop/NewPhotoCanvas.h"

namespace assets {
namespace {

// Above the coin counter overlay (15), which would otherwise lie over the close button in the top
// right corner.
constexpr int kSortingOrder = 20;
constexpr const char* kPhotoBack = "prefabs/UI/Album/PhotoBack";
constexpr const char* kPhotoDetail = "prefabs/UI/Album/PhotoDetail";
constexpr glm::vec2 kPageSize{1000.0f, 470.0f};
// The shape is 4:5, as for the head slot (640 x 800) and the detail view (880 x 1100); change one
// and the others no longer match it.
constexpr glm::vec2 kSlot{300.0f, 375.0f};
constexpr glm::vec4 kBackdrop{0.99f, 0.93f, 0.88f, 1.0f};
constexpr glm::vec4 kPaper{1.0f, 0.98f, 0.95f, 1.0f};
constexpr glm::vec4 kShadow{0.30f, 0.20f, 0.25f, 0.25f};
constexpr glm::vec4 kInk{0.45f, 0.26f, 0.38f, 1.0f};
constexpr glm::vec4 kVeil{0.18f, 0.10f, 0.16f, 0.85f};

engine::Button* iconButton(engine::World& world, engine::GameObject& parent, const char* name,
                           const Place& place, const char* icon) {
  // The button sits on the image's own object, so the picture is also the touch area. If the icon
  // is missing, makeImage leaves a plain white square that can still be pressed.
  auto* b =
      makeImage(world, name, parent, place, icon)->gameObject().AddComponent<engine::Button>();
  b->transition = engine::ButtonTransition::Scale;
  return b;
}

// One picture slot: a shadow, the picture (clear until filled) and a share button on it.
game::NewPhotoUI* slot(engine::World& world, engine::GameObject& parent, const std::string& name,
                       const Place& place) {
  engine::GameObject& root = makeElement(world, name, parent, place)->gameObject();
  auto* ui = root.AddComponent<game::NewPhotoUI>();
  engine::GameObject& shadow =
      makeImage(world, "shadow", root, {{0.5f, 0.5f}, place.size, {10.0f, -10.0f}}, "", kShadow)
          ->gameObject();
  // Shadow and share button start inactive and the picture has zero alpha, so an unfilled slot
  // shows nothing on the paper.
  shadow.SetActive(false);
  ui->shadow = &shadow;
  engine::UiImage* picture =
      makeImage(world, "img", root, {{0.5f, 0.5f}, place.size, {}}, "", {1, 1, 1, 0});
  ui->img = picture;
  ui->clickButton = picture->gameObject().AddComponent<engine::Button>();
  ui->shareButton =
      iconButton(world, root, "shareButton", {{1.0f, 0.0f}, {90.0f, 90.0f}, {-40.0f, 40.0f}},
                 "Texture/UI/Icon/Share");
  ui->shareButton->gameObject().SetActive(false);
  return ui;
}

engine::GameObject* photoBack(engine::World& world) {
  engine::GameObject* root = world.CreateGameObject("PhotoBack");
  root->AddComponent<engine::RectTransform>()->sizeDelta = kPageSize;
  root->AddComponent<engine::UiImage>()->color = kPaper;
  auto* back = root->AddComponent<game::PhotoBack>();
  // The slots stand at x = -320, 0 and 320. Being 300 wide they leave gaps of 20, and the outer
  // edges at 470 keep 30 units of paper on each side of the 1000-wide page.
  for (int i = 0; i < 3; ++i)
    back->imgs.emplace_back(slot(world, *root, fmt::format("Photo{}", i),
                                 {{0.5f, 0.5f}, kSlot, {-320.0f + 320.0f * i, 0.0f}}));
  return root;
}

// The root stretches over whatever parent the instance is given, so the veil covers the page
// behind the photo.
engine::GameObject* photoDetail(engine::World& world) {
  engine::GameObject* root = world.CreateGameObject("PhotoDetail");
  root->AddComponent<engine::RectTransform>()->stretch();
  root->AddComponent<engine::UiImage>()->color = kVeil;
  auto* view = root->AddComponent<game::PhotoDetailCanvas>();
  view->img = makeImage(world, "img", *root, {{0.5f, 0.5f}, {880.0f, 1100.0f}, {}}, "");
  view->offButton =
      iconButton(world, *root, "offButton", {{1.0f, 1.0f}, {120.0f, 120.0f}, {-90.0f, -90.0f}},
                 "Texture/UI/Icon/Close");
  return root;
}

engine::GameObject* albumPage(engine::World& world) {
  engine::GameObject* root = makePageRoot(world, game::PagesEnum::NewPhotoCanvas, kSortingOrder);
  makeImage(world, "Backdrop", *root, {}, "", kBackdrop)->rectTransform()->stretch();
  makeText(world, "Title", *root, {{0.5f, 1.0f}, {900.0f, 140.0f}, {0.0f, -90.0f}}, "Album", 96.0f,
           kInk)
      ->alignment = engine::TextAnchor::MiddleCenter;
  auto* page = root->AddComponent<game::NewPhotoCanvas>();
  page->offButton =
      iconButton(world, *root, "offButton", {{1.0f, 1.0f}, {120.0f, 120.0f}, {-90.0f, -90.0f}},
                 "Texture/UI/Icon/Close");
  engine::GameObject& viewport =
      makeElement(world, "Viewport", *root, {{0.5f, 0.5f}, {1040.0f, 1650.0f}, {0.0f, -60.0f}})
          ->gameObject();
  viewport.AddComponent<engine::RectMask>();
  viewport.AddComponent<engine::UiImage>()->color = {1, 1, 1, 0};  // catches the drags
  engine::RectTransform* content =
      makeElement(world, "Content", viewport, {{0.5f, 1.0f}, {1000.0f, 0.0f}, {}});
  // The content starts with no height and takes it from the column's fitContent. With the pivot on
  // the top edge it grows downward, so the head stays at the top as rows are added.
  content->pivot = {0.5f, 1.0f};
  auto* column = content->gameObject().AddComponent<engine::VerticalLayoutGroup>();
  column->spacing = 30.0f;
  column->childAlignment = engine::TextAnchor::UpperCenter;
  column->fitContent = true;
  auto* scroll = viewport.AddComponent<engine::ScrollRect>();
  scroll->content = content;
  scroll->horizontal = false;

  // The head page shows the newest photo large.
  engine::GameObject& head = makeImage(world, "HeadPhotoBack", content->gameObject(),
                                       {{0.5f, 1.0f}, {1000.0f, 860.0f}, {}}, "", kPaper)
                                 ->gameObject();
  // The head is a PhotoBack with a single slot, where the row template has three; code that walks
  // imgs must go by its size.
  auto* headBack = head.AddComponent<game::PhotoBack>();
  headBack->imgs.emplace_back(slot(world, head, "Newest", {{0.5f, 0.5f}, {640.0f, 800.0f}, {}}));
  page->headPhotoBack = headBack;
  // Rows belong under the scrolled content, not under the page root: only there does the column
  // place them and the viewport's mask clip them.
  page->pageParent = &content->gameObject();
  page->photoBackTemplate = kPhotoBack;
  page->detailTemplate = kPhotoDetail;
  return root;
}

}  // namespace

void registerAlbumPage(engine::World& world) {
  game::addTemplate(world, kPhotoBack, photoBack);
  game::addTemplate(world, kPhotoDetail, photoDetail);
  game::addTemplate(world,
                    game::builtInPagePath(game::PagesEnumName(game::PagesEnum::NewPhotoCanvas)),
                    albumPage);
}

}  // namespace assets
