/*
 * Builds the page that follows a finished level and registers it under the path of its page name.
 * The root gets a SettlementCanvas, and helper functions then each build one part, stars and
 * earnings, the treasure bar, the multiplier ticker and the coin counter, and store its controller
 * in that component. The parts are mostly independent, but the coin counter writes into the effect
 * made by the ticker and so must come after it. Stars, stands, the photo note, the chest's light
 * and the ticker start hidden, and the page's own code has to bring them out.
 */
#include "assets/pages/LevelEndPages.h"

#include <string>

#include <fmt/format.h>

#include "assets/pages/CoinPages.h"
#include "assets/pages/PageParts.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/content/AssetNaming.h"
#include "game/content/TemplateIndex.h"
#include "game/shop/PictureAnimation.h"
#include "game/shop/SettlementCanvas.h"

namespace assets {
namespace {

constexpr int kSortingOrder = 20;
// The count must stay odd for the strip to be centred, because the slots are placed around a
// middle one. Seven slots of 124 give a strip of 868, which fits the 1000 units of its holder.
constexpr int kSlots = 7;
constexpr float kSlotWidth = 124.0f;
constexpr glm::vec4 kPanel{1.0f, 0.96f, 0.97f, 0.94f};
constexpr glm::vec4 kInk{0.45f, 0.26f, 0.38f, 1.0f};
constexpr glm::vec4 kGold{1.0f, 0.78f, 0.25f, 1.0f};
constexpr glm::vec4 kButton{0.95f, 0.55f, 0.35f, 1.0f};
constexpr glm::vec4 kVideo{0.42f, 0.55f, 0.90f, 1.0f};
constexpr glm::vec4 kBarBack{0.85f, 0.78f, 0.84f, 1.0f};
constexpr glm::vec4 kBarFill{0.98f, 0.52f, 0.70f, 1.0f};
constexpr glm::vec4 kStand{0.86f, 0.74f, 0.62f, 1.0f};

// Makes a face with a centred white label and a button that scales when pressed. The click has no
// listener yet; the caller stores the button for its controller.
engine::Button* button(engine::World& world, engine::GameObject& parent, const std::string& name,
                       const Place& place, glm::vec4 colour, const std::string& label) {
  engine::UiImage* face = makeImage(world, name, parent, place, "", colour);
  makeText(world, "Label", face->gameObject(), {{0.5f, 0.5f}, place.size, {}}, label, 58.0f,
           glm::vec4(1.0f))
      ->alignment = engine::TextAnchor::MiddleCenter;
  auto* b = face->gameObject().AddComponent<engine::Button>();
  b->transition = engine::ButtonTransition::Scale;
  return b;
}

// Adds an animation player to an object that may have no image of its own, as with the ribbon, the
// fireworks and the coin shower.
game::PictureAnimation* animated(engine::GameObject& o) {
  return o.AddComponent<game::PictureAnimation>();
}

// Builds the top panel and gives SettlementAni its stars and four animation players; the money
// text and the photo note go straight to the page instead.
void starsPanel(engine::World& world, engine::GameObject& root, game::SettlementCanvas& page) {
  engine::GameObject& panel =
      makeImage(world, "StarsPanel", root, {{0.5f, 1.0f}, {980.0f, 320.0f}, {0.0f, -175.0f}}, "",
                kPanel)
          ->gameObject();
  auto* ani = panel.AddComponent<game::SettlementAni>();
  engine::GameObject& banner =
      makeElement(world, "Stars", panel, {{0.5f, 0.5f}, {600.0f, 200.0f}, {-150.0f, 10.0f}})
          ->gameObject();
  ani->topSkeletonGraphic = animated(banner);
  for (int i = 0; i < 3; ++i) {
    // The offsets come out as -200, 0 and 200, and the middle star is raised by 20 to form a
    // slight arch.
    const Place slot{{0.5f, 0.5f}, {170.0f, 170.0f}, {-200.0f + 200.0f * i, i == 1 ? 20.0f : 0.0f}};
    makeImage(world, fmt::format("StarSlot{}", i), banner, slot, "Texture/UI/Icon/Star",
              {0.75f, 0.70f, 0.75f, 0.5f});
    // The golden star lies exactly on the dim one, so a star that is not earned leaves its grey
    // place visible. The list runs from left to right, and its index is the star's position.
    engine::UiImage* star =
        makeImage(world, fmt::format("Star{}", i), banner, slot, "Texture/UI/Icon/Star", kGold);
    star->gameObject().SetActive(false);
    ani->stars.emplace_back(&star->gameObject());
  }
  ani->ribbonSkeletonGraphic = animated(
      makeElement(world, "Ribbon", panel, {{0.5f, 1.0f}, {900.0f, 40.0f}, {}})->gameObject());
  ani->fireworksSkeletonGraphic = animated(
      makeElement(world, "Fireworks", panel, {{0.5f, 0.5f}, {900.0f, 400.0f}, {}})->gameObject());
  ani->clickCoinsSkeletonGraphic = animated(
      makeElement(world, "CoinShower", panel, {{0.5f, 0.0f}, {600.0f, 100.0f}, {}})->gameObject());
  page.settlementAni = ani;

  makeImage(world, "CoinIcon", panel, {{0.5f, 0.5f}, {100.0f, 100.0f}, {230.0f, 10.0f}},
            "Texture/UI/Icon/Coin");
  engine::Text* money = makeText(
      world, "Money", panel, {{0.5f, 0.5f}, {200.0f, 110.0f}, {390.0f, 10.0f}}, "", 84.0f, kInk);
  // Left alignment keeps the number next to the coin icon however many digits it has.
  money->alignment = engine::TextAnchor::MiddleLeft;
  page.moneyText = money;
  engine::Text* saved =
      makeText(world, "PhotoHide", panel, {{0.5f, 1.0f}, {900.0f, 60.0f}, {0.0f, -40.0f}},
               "Photo saved to the album", 44.0f, kInk);
  saved->alignment = engine::TextAnchor::MiddleCenter;
  saved->gameObject().SetActive(false);
  page.photoHide = &saved->gameObject();
}

// Builds the bar, its fill, the percent text and the chest at its right end. SliderController
// holds the parts and SliderAni holds the fill, and the page reaches both through the controller.
void treasureBar(engine::World& world, engine::GameObject& root, game::SettlementCanvas& page) {
  engine::GameObject& bar =
      makeImage(world, "TreasureBar", root, {{0.5f, 1.0f}, {700.0f, 56.0f}, {-60.0f, -400.0f}}, "",
                kBarBack)
          ->gameObject();
  engine::UiImage* fill =
      makeImage(world, "Fill", bar, {{0.0f, 0.5f}, {700.0f, 56.0f}, {}}, "", kBarFill);
  // With the pivot on the left edge, a change of the fill's width or scale leaves its left end in
  // place and moves only the right one.
  fill->rectTransform()->pivot = {0.0f, 0.5f};
  auto* slider = bar.AddComponent<game::SliderController>();
  auto* ani = bar.AddComponent<game::SliderAni>();
  ani->sliderGameObject = &fill->gameObject();
  slider->sliderAni = ani;
  engine::Text* value =
      makeText(world, "Value", bar, {{0.5f, 0.5f}, {300.0f, 56.0f}, {}}, "0%", 44.0f, kInk);
  value->alignment = engine::TextAnchor::MiddleCenter;
  slider->sliderValueText = value;
  engine::UiImage* chest =
      makeImage(world, "Treasure", bar, {{1.0f, 0.5f}, {150.0f, 150.0f}, {110.0f, 0.0f}},
                "Texture/UI/Icon/Treasure");
  engine::GameObject& light =
      makeImage(world, "BottomLight", chest->gameObject(), {{0.5f, 0.5f}, {190.0f, 190.0f}, {}}, "",
                {1.0f, 0.9f, 0.5f, 0.35f})
          ->gameObject();
  // The glow starts hidden; the controller keeps its BottomLight component, through which it can
  // reach the object.
  light.SetActive(false);
  slider->bottomLight = light.AddComponent<game::BottomLight>();
  slider->treasureButton = chest->gameObject().AddComponent<engine::Button>();
  engine::UiImage* preview = makeImage(world, "Preview", chest->gameObject(),
                                       {{0.5f, 0.5f}, {80.0f, 80.0f}, {0.0f, 10.0f}}, "");
  // The preview lies on top of the chest, which is itself the button, and must let the touch
  // through to it.
  preview->raycastTarget = false;
  slider->treasureAnimation = preview->gameObject().AddComponent<game::TreasureAnimation>();
  page.sliderController = slider;
}

// Builds the strip of multipliers with an arrow above it, the text for the resulting coins and the
// button that goes with them.
void ticker(engine::World& world, engine::GameObject& root, game::SettlementCanvas& page) {
  engine::GameObject& holder =
      makeElement(world, "Ticker", root, {{0.5f, 0.0f}, {1000.0f, 400.0f}, {0.0f, 360.0f}})
          ->gameObject();
  holder.SetActive(false);  // the settlement starts it
  auto* ani = holder.AddComponent<game::TickerAni>();
  engine::GameObject& strip =
      makeElement(world, "Strip", holder, {{0.5f, 0.5f}, {kSlotWidth * kSlots, 90.0f}, {}})
          ->gameObject();
  for (int i = 0; i < kSlots; ++i) {
    // The red part grows with the multiplier: x2 gives 0.85 and x5 gives the full 1.0, so higher
    // slots look brighter.
    const float shade = 0.75f + 0.05f * static_cast<float>(game::TickerAni::Multiplier(i));
    engine::UiImage* slot =
        makeImage(world, fmt::format("Slot{}", i), strip,
                  {{0.5f, 0.5f}, {kSlotWidth - 8.0f, 90.0f}, {}}, "", {shade, 0.55f, 0.75f, 1.0f});
    // The integer division makes slot 3 the middle one: slot 0 lies at -372, slot 3 at 0 and slot
    // 6 at 372. The picture is 8 units narrower than the step, which leaves a gap between slots.
    slot->transform().setLocalPosition({kSlotWidth * (i - kSlots / 2), 0.0f, 0.0f});
    makeText(world, "Label", slot->gameObject(), {{0.5f, 0.5f}, {kSlotWidth, 90.0f}, {}},
             fmt::format("x{}", game::TickerAni::Multiplier(i)), 50.0f, glm::vec4(1.0f))
        ->alignment = engine::TextAnchor::MiddleCenter;
  }
  ani->tickerGameObject = &strip;
  engine::UiImage* arrow =
      makeImage(world, "Arrow", holder, {{0.5f, 0.5f}, {40.0f, 70.0f}, {0.0f, 85.0f}}, "", kInk);
  arrow->raycastTarget = false;
  ani->arrowTransform = &arrow->gameObject();
  engine::Text* amount = makeText(world, "ADCoin", holder,
                                  {{0.5f, 0.5f}, {400.0f, 80.0f}, {0.0f, 160.0f}}, "", 60.0f, kInk);
  amount->alignment = engine::TextAnchor::MiddleCenter;
  ani->aDCoinText = amount;
  // This effect has its coin template but no target yet; coinCounter fills that in.
  ani->coinEffect =
      makeElement(world, "TickerCoins", holder, {})->gameObject().AddComponent<game::CoinEffect>();
  ani->coinEffect->Coin = kCoinTemplate;
  page.tickerAni = ani;
  // The button hangs on the page root and not on the holder, so hiding the ticker does not hide
  // it.
  ani->doubleButton =
      button(world, root, "DoubleButton", {{0.5f, 0.0f}, {400.0f, 150.0f}, {-230.0f, kAboveBanner}},
             kVideo, "Multiply");
}

// Creates the counter and lets the ticker's coins fly to the same target as the page's own. It
// dereferences the ticker and its effect, so calling it before ticker would fail.
void coinCounter(engine::World& world, engine::GameObject& root, game::SettlementCanvas& page) {
  page.coinEffect = addCoinCounter(world, root);
  page.tickerAni->coinEffect->targetPos = page.coinEffect->targetPos;
}

engine::GameObject* buildSettlementPage(engine::World& world) {
  engine::GameObject* root = makePageRoot(world, game::PagesEnum::SettlementCanvas, kSortingOrder);
  auto* page = root->AddComponent<game::SettlementCanvas>();
  // Stands and case parents are both indexed by model kind. The three stands share one spot, so
  // they begin hidden and one is to be shown at a time.
  for (int kind = 0; kind < 3; ++kind) {
    engine::UiImage* stand =
        makeImage(world, fmt::format("Stand{}", kind), *root,
                  {{0.5f, 0.5f}, {420.0f, 60.0f}, {0.0f, -360.0f}}, "", kStand);
    stand->gameObject().SetActive(false);
    page->caseList[kind] = &stand->gameObject();
    // The parent for the finished case is a plain scene object under the page root, not an element
    // with a UI place.
    engine::GameObject* place = world.CreateGameObject(fmt::format("CaseParent{}", kind));
    place->transform().SetParent(&root->transform(), false);
    page->caseParentList[kind] = place;
  }
  starsPanel(world, *root, *page);
  treasureBar(world, *root, *page);
  ticker(world, *root, *page);
  coinCounter(world, *root, *page);
  // It mirrors the Multiply button: centres at 230 and -230 with widths of 400 leave 60 units
  // between them.
  page->receiveButton =
      button(world, *root, "ReceiveButton",
             {{0.5f, 0.0f}, {400.0f, 150.0f}, {230.0f, kAboveBanner}}, kButton, "Collect");
  return root;
}

}  // namespace

// The path is derived from the same enum value the builder passes to makePageRoot, so page and
// template key stay matched.
void registerSettlementPage(engine::World& world) {
  game::addTemplate(world,
                    game::builtInPagePath(game::PagesEnumName(game::PagesEnum::SettlementCanvas)),
                    buildSettlementPage);
}

}  // namespace assets
