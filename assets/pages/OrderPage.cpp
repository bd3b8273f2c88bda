/*
 * Builds the auction offer as a veil, a panel with text and a hammer picture, and two buttons. The
 * finished parts are handed to OrderCanvas by pointer, and no click handler is attached here.
 * registerOrderPage must run before registerPageTemplates, or that function finds the path free
 * and registers a placeholder for it.
 */
#include "assets/pages/OrderPage.h"

#include "assets/pages/PageParts.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/content/AssetNaming.h"
#include "game/content/TemplateIndex.h"
#include "game/shop/OrderCanvas.h"
#include "game/shop/PictureAnimation.h"

namespace assets {
namespace {

// Over the placeholder pages (10) but under the coin counter overlay (15), so the balance stays
// visible above the veil.
constexpr int kSortingOrder = 12;
constexpr glm::vec4 kVeil{0.18f, 0.10f, 0.16f, 0.72f};
constexpr glm::vec4 kPanel{1.0f, 0.95f, 0.97f, 1.0f};
constexpr glm::vec4 kInk{0.45f, 0.22f, 0.55f, 1.0f};

engine::Button* offerButton(engine::World& world, engine::GameObject& panel, const char* name,
                            const char* label, glm::vec2 at, glm::vec4 colour) {
  // The point `at` is measured from the middle of the panel's bottom edge to the middle of the
  // button's bottom edge. With a width of 330, the buttons at -190 and 190 cover -355 to -25 and
  // 25 to 355, 50 units apart.
  engine::UiImage* face =
      makeImage(world, name, panel, {{0.5f, 0.0f}, {330.0f, 130.0f}, at}, "", colour);
  makeText(world, "Label", face->gameObject(), {{0.5f, 0.5f}, {330.0f, 130.0f}, {}}, label, 56.0f,
           glm::vec4(1.0f));
  return face->gameObject().AddComponent<engine::Button>();
}

engine::GameObject* buildOrderPage(engine::World& world) {
  engine::GameObject* root = makePageRoot(world, game::PagesEnum::OrderCanvas, kSortingOrder);
  // The veil is made before the panel so that it lies behind it, and it covers the whole canvas.
  makeStretched(world, "Veil", *root)->gameObject().AddComponent<engine::UiImage>()->color = kVeil;
  engine::GameObject& panel =
      makeImage(world, "Panel", *root, {{0.5f, 0.5f}, {900.0f, 760.0f}, {}}, "", kPanel)
          ->gameObject();
  makeText(world, "Title", panel, {{0.5f, 1.0f}, {860.0f, 110.0f}, {0.0f, -80.0f}},
           "An auction piece!", 68.0f, kInk);
  makeText(world, "Offer", panel, {{0.5f, 1.0f}, {820.0f, 90.0f}, {0.0f, -170.0f}},
           "Make it, and bidders will compete for it", 40.0f, kInk);
  engine::UiImage* hammer =
      makeImage(world, "Hammer", panel, {{0.5f, 0.5f}, {240.0f, 240.0f}, {0.0f, 20.0f}},
                "Texture/UI/Icon/Hammer");
  auto* canvas = root->AddComponent<game::OrderCanvas>();
  // The animation component sits on the same object as the hammer image.
  canvas->skeletonGraphic = hammer->gameObject().AddComponent<game::PictureAnimation>();
  canvas->acceptButton = offerButton(world, panel, "AcceptButton", "Accept", {-190.0f, 120.0f},
                                     {1.0f, 0.55f, 0.35f, 1});
  canvas->skipButton = offerButton(world, panel, "SkipButton", "No, thanks", {190.0f, 120.0f},
                                   {0.6f, 0.55f, 0.62f, 1});
  return root;
}

}  // namespace

void registerOrderPage(engine::World& world) {
  game::addTemplate(world, game::builtInPagePath(game::PagesEnumName(game::PagesEnum::OrderCanvas)),
                    buildOrderPage);
}

}  // namespace assets
