/*
 * Builds the flying coin, the balance overlay and a page's own coin counter, and starts the coin
 * ledger. The overlay is a page template, while addCoinCounter adds a counter to a page that
 * already exists and returns the effect that starts its burst. That effect names the coin by its
 * template path, so registerCoinPages must have run before a burst is shown. The same function
 * installs a scene listener that acts once, on the first scene after the loading one.
 */
#include "assets/pages/CoinPages.h"

#include <memory>

#include "assets/pages/PageParts.h"
#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/content/AssetNaming.h"
#include "game/content/TemplateIndex.h"
#include "game/core/PagesEnum.h"
#include "game/core/SceneNameForIndex.h"
#include "game/shop/CoinEffect.h"
#include "game/shop/CoinLedger.h"
#include "game/shop/CoinShow.h"
#include "game/shop/FlyControl.h"
#include "game/shop/GoldCoinController.h"
#include "game/shop/GoldCoinOverlay.h"

namespace assets {
namespace {

constexpr glm::vec4 kInk{0.45f, 0.26f, 0.38f, 1.0f};
// Over the shop and its pop-ups (10), under the full pages (the album, the selection page, 20)
// whose own controls sit where the counter is.
constexpr int kOverlaySortingOrder = 15;

// The root carries FlyControl and the picture is a child, so the two can be moved or scaled apart.
// The picture takes no touches, which keeps flying coins from blocking buttons.
engine::GameObject* coin(engine::World& world) {
  engine::GameObject* root = world.CreateGameObject("Coin");
  root->AddComponent<engine::RectTransform>()->sizeDelta = {90.0f, 90.0f};
  engine::UiImage* picture =
      makeImage(world, "coin", *root, {{0.5f, 0.5f}, {90.0f, 90.0f}, {}}, "Texture/UI/Icon/Coin");
  picture->raycastTarget = false;
  root->AddComponent<game::FlyControl>()->coin = &picture->gameObject();
  return root;
}

// The coin counter overlay (page Canvas2): the balance at the top right. Its root is named
// "Canvas", which clearing the pages spares.
engine::GameObject* coinOverlay(engine::World& world) {
  engine::GameObject* root = makePageRoot(world, game::PagesEnum::Canvas2, kOverlaySortingOrder);
  // Only the name changes: the tag set by makePageRoot still holds the page's own name.
  root->setName("Canvas");
  engine::GameObject& counter =
      makeElement(world, "GoldCoin", *root, {{1.0f, 1.0f}, {420.0f, 110.0f}, {-110.0f, -120.0f}})
          ->gameObject();
  // Text and icon share the 420-unit counter: the text covers 0 to 300 from the left and the icon
  // 310 to 420, which leaves a gap of 10.
  engine::UiImage* icon = makeImage(world, "GoldCoinIcon", counter,
                                    {{1.0f, 0.5f}, {110.0f, 110.0f}, {}}, "Texture/UI/Icon/Coin");
  engine::Text* text = makeText(world, "GoldCoinText", counter,
                                {{0.0f, 0.5f}, {300.0f, 110.0f}, {}}, "", 64.0f, kInk);
  text->alignment = engine::TextAnchor::MiddleRight;
  // The counter shows; taps go to the page under it.
  for (auto* g : root->GetComponentsInChildren<engine::Graphic>()) g->raycastTarget = false;
  auto* overlay = root->AddComponent<game::GoldCoinOverlay>();
  overlay->goldCoinText = text;
  overlay->goldCoinTransform = &icon->gameObject();
  overlay->goldCoinParent = &counter;
  return root;
}

// A bare canvas without page tag or banner. Order 30 puts it over the counter overlay (15) and the
// album (20).
engine::GameObject* burstPage(engine::World& world) {
  engine::GameObject& root = makeCanvasRoot(world, "CoinBurstPage", 30)->gameObject();
  addCoinCounter(world, root);
  return &root;
}

void developerBurst(engine::World& world) {
  const auto& s = engine::settings();
  engine::GameObject* page = world.Instantiate(kCoinBurstPage);
  auto* effect = page ? page->GetComponentInChildren<game::CoinEffect>() : nullptr;
  if (!effect) return;
  // CoinEffectShow takes no amount, so the count has to be set before the call.
  game::GoldCoinController::Instance()->AddGoldCoinCount =
      static_cast<int32_t>(s.getInt("dev.coins"));
  effect->CoinEffectShow();
  // Without this setting the page stays open. The timer is bound to the page's life, not to the
  // world's.
  if (s.has("dev.coins.leave"))
    world.after(page->life(), static_cast<float>(s.getFloat("dev.coins.leave")),
                [&world] { world.LoadScene(game::MainScene); });
}

}  // namespace

game::CoinEffect* addCoinCounter(engine::World& world, engine::GameObject& page) {
  auto* counter = page.AddComponent<game::CoinShow>();
  // The pivot is the top left corner too, so the icon covers 60 to 170 across and the text starts
  // at 190, 20 units further on.
  engine::UiImage* icon = makeImage(world, "GoldCoin", page, {{0.0f, 1.0f}, {110, 110}, {60, -60}},
                                    "Texture/UI/Icon/Coin");
  counter->goldCoinTransform = &icon->gameObject();
  counter->goldCoinParent = &page;
  counter->goldCoinText =
      makeText(world, "GoldCoinText", page, {{0.0f, 1.0f}, {300, 110}, {190, -60}}, "", 80, kInk);
  auto* effect =
      makeElement(world, "CoinEffect", page, {})->gameObject().AddComponent<game::CoinEffect>();
  effect->Coin = kCoinTemplate;
  // The burst flies to the icon, the same object the counter holds as goldCoinTransform.
  effect->targetPos = &icon->gameObject();
  return effect;
}

void registerCoinPages(engine::World& world) {
  game::addTemplate(world, kCoinTemplate, coin);
  game::addTemplate(world, kCoinBurstPage, burstPage);
  game::addTemplate(world, game::builtInPagePath(game::PagesEnumName(game::PagesEnum::Canvas2)),
                    coinOverlay);
  // The listener has no owner and stays for later scenes, so a flag limits it to one run. The flag
  // is shared because the lambda may be copied and its captures are const. Scene 0 returns without
  // clearing it: for scenes 0, 1, 2 the work is done at 1.
  world.onSceneLoaded(
      [&world, first = std::make_shared<bool>(true)](const engine::SceneInfo& scene) {
        if (!*first || scene.buildIndex == 0) return;
        *first = false;
        // Old debts are settled before the developer burst sets a new amount.
        game::CoinLedger::Instance()->recover();
        if (engine::settings().getBool("dev", false) && engine::settings().has("dev.coins"))
          developerBurst(world);
      },
      engine::LifetimeRef::unowned());
}

}  // namespace assets
