/*
 * Builds the page that presents a treasure and registers it under the path made from its page
 * name. The builder creates the root, a veil and a panel, puts a RewardCanvas on the root, and
 * then fills that component's fields with the parts it makes. Three reward views share one spot in
 * the panel and start hidden, and the name text and the pictures start empty. What is shown, and
 * when, is therefore up to RewardCanvas.
 */
#include <string>

#include <fmt/format.h>

#include "assets/pages/LevelEndPages.h"
#include "assets/pages/PageParts.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/content/AssetNaming.h"
#include "game/content/TemplateIndex.h"
#include "game/shop/PictureAnimation.h"
#include "game/shop/RewardCanvas.h"

namespace assets {
namespace {

constexpr int kSortingOrder = 30;  // over the settlement that opens it
constexpr glm::vec4 kVeil{0.18f, 0.10f, 0.16f, 0.72f};
constexpr glm::vec4 kPanel{1.0f, 0.96f, 0.97f, 1.0f};
constexpr glm::vec4 kInk{0.45f, 0.26f, 0.38f, 1.0f};
constexpr glm::vec4 kButton{0.95f, 0.55f, 0.35f, 1.0f};
constexpr glm::vec4 kGlow{1.0f, 0.85f, 0.45f, 0.6f};
// The position in this list is the index of the view in both rewardList and rewardImageList, so a
// new order here changes which view an index stands for.
constexpr const char* kViewNames[] = {"VipReward", "ModeReward", "ItemReward"};

engine::GameObject* rewardPage(engine::World& world) {
  engine::GameObject* root = makePageRoot(world, game::PagesEnum::RewardCanvas, kSortingOrder);
  makeStretched(world, "Veil", *root)->gameObject().AddComponent<engine::UiImage>()->color = kVeil;
  engine::GameObject& panel =
      makeImage(world, "Panel", *root, {{0.5f, 0.5f}, {900.0f, 1000.0f}, {}}, "", kPanel)
          ->gameObject();
  auto* page = root->AddComponent<game::RewardCanvas>();
  makeText(world, "Title", panel, {{0.5f, 1.0f}, {860.0f, 120.0f}, {0.0f, -90.0f}}, "A treasure!",
           84.0f, kInk)
      ->alignment = engine::TextAnchor::MiddleCenter;
  engine::GameObject& glow = makeImage(world, "Fireworks", panel,
                                       {{0.5f, 0.5f}, {480.0f, 480.0f}, {0.0f, 10.0f}}, "", kGlow)
                                 ->gameObject();
  // Two animations are handed over: this one plays on the glow picture, the other on a larger
  // element of 700 by 700 that gets no image here.
  page->skeletonGraphicFireworks = glow.AddComponent<game::PictureAnimation>();
  page->fireworksGraphic =
      makeElement(world, "Fireworks2", panel, {{0.5f, 0.5f}, {700.0f, 700.0f}, {}})
          ->gameObject()
          .AddComponent<game::PictureAnimation>();
  // The bound must agree with the number of names above and with the room in the component's two
  // lists.
  for (int t = 0; t < 3; ++t) {
    engine::GameObject& view =
        makeElement(world, kViewNames[t], panel, {{0.5f, 0.5f}, {600.0f, 600.0f}, {0.0f, 10.0f}})
            ->gameObject();
    engine::UiImage* image =
        makeImage(world, "Image", view, {{0.5f, 0.5f}, {420.0f, 420.0f}, {}}, "");
    // The picture is not known yet, so a wide or tall one has to fit into the 420 square without
    // being stretched.
    image->preserveAspect = true;
    page->rewardImageList[t] = image;
    // The views overlap exactly, so they begin hidden and one can be turned on without the others
    // showing through.
    view.SetActive(false);
    page->rewardList[t] = &view;
  }
  engine::Text* name = makeText(world, "Name", panel,
                                {{0.5f, 0.0f}, {860.0f, 100.0f}, {0.0f, 250.0f}}, "", 64.0f, kInk);
  name->alignment = engine::TextAnchor::MiddleCenter;
  page->nameTMPText = name;
  engine::UiImage* ok = makeImage(world, "okButton", panel,
                                  {{0.5f, 0.0f}, {360.0f, 130.0f}, {0.0f, 120.0f}}, "", kButton);
  makeText(world, "Label", ok->gameObject(), {{0.5f, 0.5f}, {360.0f, 130.0f}, {}}, "OK", 60.0f,
           glm::vec4(1.0f))
      ->alignment = engine::TextAnchor::MiddleCenter;
  // The button gets no listener here; the component only receives a reference to it.
  page->okButton = ok->gameObject().AddComponent<engine::Button>();
  return root;
}

}  // namespace

// The key comes from the enum's name, the same page value that the builder passes to makePageRoot,
// so the two must be changed together.
void registerRewardPage(engine::World& world) {
  game::addTemplate(
      world, game::builtInPagePath(game::PagesEnumName(game::PagesEnum::RewardCanvas)), rewardPage);
}

}  // namespace assets
