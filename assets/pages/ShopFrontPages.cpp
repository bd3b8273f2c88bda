/*
 * Builds the sign-in, lucky egg, shop decoration and settings pages, together with the small
 * templates for a day, an egg and an outfit that the first three repeat in their grids. Each page
 * builder makes a root with a veil and a panel, adds the page's component, and fills its fields
 * with the parts it creates. The grids are left empty here: the component gets the grid and the
 * key of the small template instead. Registration stores the small templates first and then the
 * pages, and adds a listener that opens one page in a developer run.
 */
#include "assets/pages/ShopFrontPages.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "assets/pages/CoinPages.h"
#include "assets/pages/PageParts.h"
#include "engine/platform/Settings.h"
#include "engine/resources/ResourcePack.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/content/AssetNaming.h"
#include "game/content/TemplateIndex.h"
#include "game/core/GameController.h"
#include "game/core/PagesEnum.h"
#include "game/core/UIController.h"
#include "game/modes/BottomLight.h"
#include "game/shop/ChangeCanvas.h"
#include "game/shop/CoinEffect.h"
#include "game/shop/PictureAnimation.h"
#include "game/shop/SetUpCanvas.h"
#include "game/shop/SignCanvas.h"
#include "game/shop/TreasureCanvas.h"
#include "game/widgets/ScaleAnimation.h"

namespace assets {
namespace {

constexpr int kSortingOrder = 10;  // with the other pages, above the scene's canvases
// This key and the two below are used twice, once to register the small template and once as the
// prefab field of the page that uses it, so a change in one constant keeps both ends together.
constexpr const char* kSignDay = "prefabs/UI/SignDay";
constexpr const char* kEgg = "prefabs/UI/Egg";
constexpr const char* kOutfit = "prefabs/UI/Outfit";
constexpr const char* kRound = "Texture/Brush/Round";

constexpr glm::vec4 kVeil{0.18f, 0.10f, 0.16f, 0.72f};
constexpr glm::vec4 kPanel{1.0f, 0.95f, 0.97f, 1.0f};
constexpr glm::vec4 kInk{0.55f, 0.20f, 0.42f, 1.0f};
constexpr glm::vec4 kWhite{1.0f};
constexpr glm::vec4 kPink{0.98f, 0.42f, 0.62f, 1.0f};
constexpr glm::vec4 kGreen{0.35f, 0.72f, 0.48f, 1.0f};
constexpr glm::vec4 kBlue{0.36f, 0.56f, 0.92f, 1.0f};
constexpr glm::vec4 kGold{1.0f, 0.80f, 0.30f, 1.0f};
constexpr glm::vec4 kSlot{1.0f, 0.88f, 0.92f, 1.0f};
constexpr glm::vec4 kShade{0.30f, 0.24f, 0.30f, 0.55f};
constexpr glm::vec4 kEggShell{0.99f, 0.84f, 0.60f, 1.0f};
// One colour per outfit level, with the level as index. The length also decides how many frames
// and lock badges an outfit tile gets.
constexpr std::array<glm::vec4, 4> kLevelFrames{{{0.62f, 0.84f, 0.66f, 1.0f},
                                                 {0.55f, 0.70f, 0.95f, 1.0f},
                                                 {0.80f, 0.60f, 0.95f, 1.0f},
                                                 {1.00f, 0.72f, 0.30f, 1.0f}}};

// Shortens the way from a component to its object. It does not test the pointer, so it may only be
// given a component that exists.
engine::GameObject& go(engine::Component* c) {
  return c->gameObject();
}

// The page's root with a veil that takes the touches meant for the scene, and its panel.
engine::GameObject& pagePanel(engine::World& world, game::PagesEnum page, glm::vec2 size,
                              const std::string& title, engine::GameObject** root) {
  *root = makePageRoot(world, page, kSortingOrder);
  makeStretched(world, "Veil", **root)->gameObject().AddComponent<engine::UiImage>()->color = kVeil;
  engine::GameObject& panel =
      go(makeImage(world, "Panel", **root, {{0.5f, 0.5f}, size, {}}, "", kPanel));
  // The title is as wide as the panel, so a long one has the page's full width to spread over.
  makeText(world, "Title", panel, {{0.5f, 1.0f}, {size.x, 130}, {0, -20}}, title, 70.0f, kInk);
  return panel;
}

// Adds a coin effect with its coin template but sets no target, so the effect's user has to deal
// with where the coins go.
game::CoinEffect* coinBurst(engine::World& world, engine::GameObject& parent) {
  auto* effect =
      makeElement(world, "CoinEffect", parent, {})->gameObject().AddComponent<game::CoinEffect>();
  effect->Coin = kCoinTemplate;
  return effect;
}

// Makes an empty area whose children are laid out in a fixed number of columns. The caller has to
// choose a width that holds columns * cell + (columns - 1) * spacing, as the area is not sized
// from the cells.
engine::GameObject* grid(engine::World& world, engine::GameObject& parent, const Place& place,
                         glm::vec2 cell, glm::vec2 spacing, int columns) {
  engine::GameObject& area = makeElement(world, "Grid", parent, place)->gameObject();
  auto* layout = area.AddComponent<engine::GridLayoutGroup>();
  layout->cellSize = cell;
  layout->spacing = spacing;
  layout->constraint = engine::GridConstraint::FixedColumnCount;
  layout->constraintCount = columns;
  return &area;
}

// --- sign-in ---

engine::GameObject* signDay(engine::World& world) {
  engine::GameObject* root = world.CreateGameObject("SignDay");
  // The size equals the cell of the sign-in grid, and the parts below are placed against it, so
  // the three have to change together.
  root->AddComponent<engine::RectTransform>()->sizeDelta = {260, 300};
  makeImage(world, "Back", *root, {{0.5f, 0.5f}, {260, 300}, {}}, "", kSlot);
  auto* day = root->AddComponent<game::SignDay>();
  // The golden back lies over the plain one and starts hidden, so turning on one object marks the
  // day.
  day->curBackImage =
      &go(makeImage(world, "curBackImage", *root, {{0.5f, 0.5f}, {260, 300}, {}}, "", kGold));
  day->curBackImage->SetActive(false);
  makeText(world, "Day", *root, {{0.5f, 1.0f}, {260, 70}, {-40, -10}}, "Day", 40.0f, kInk);
  day->dayImage =
      makeText(world, "dayImage", *root, {{0.5f, 1.0f}, {80, 70}, {60, -10}}, "", 46.0f, kInk);
  day->goldCoinImage = makeImage(world, "goldCoinImage", *root, {{0.5f, 0.5f}, {120, 120}, {0, 5}},
                                 "Texture/UI/Icon/Coin");
  // The number and the day above it are left empty, because the same template serves each day of
  // the grid.
  day->numberLayout =
      makeText(world, "numberLayout", *root, {{0.5f, 0.0f}, {260, 70}, {0, 15}}, "", 48.0f, kInk);
  day->cover = &go(makeImage(world, "cover", *root, {{0.5f, 0.5f}, {260, 300}, {}}, "", kShade));
  day->tickImage = &go(
      makeImage(world, "tickImage", *root, {{0.5f, 0.5f}, {130, 130}, {}}, "Texture/UI/Icon/Ok"));
  // Shade and tick are two separate objects, both hidden at first, so a day can be shaded and
  // ticked independently.
  day->cover->SetActive(false);
  day->tickImage->SetActive(false);
  // A day is only looked at, since claiming is done with the page's own buttons. The loop reaches
  // only graphics that are already under the root, so a part added later would need its own
  // switch.
  for (auto* g : root->GetComponentsInChildren<engine::Graphic>()) g->raycastTarget = false;
  day->coinEffect = coinBurst(world, *root);
  return root;
}

// Days in the grid come from the small template, while the seventh is built here as a wide slot of
// its own, with a light and a picture that the component fills in.
engine::GameObject* signPage(engine::World& world) {
  engine::GameObject* root = nullptr;
  engine::GameObject& panel =
      pagePanel(world, game::PagesEnum::SignCanvas, {960, 1420}, "Daily sign-in", &root);
  auto* page = root->AddComponent<game::SignCanvas>();
  page->signPrefab = kSignDay;
  // Three columns take 3 * 260 + 2 * 30 = 840 and two rows take 2 * 300 + 20 = 620, exactly the
  // area given, so it has room for six days.
  page->signParent =
      grid(world, panel, {{0.5f, 1.0f}, {840, 620}, {0, -160}}, {260, 300}, {30, 20}, 3);
  engine::GameObject& seventh =
      go(makeImage(world, "SeventhDay", panel, {{0.5f, 0.5f}, {840, 260}, {0, -170}}, "", kSlot));
  auto* light = makeImage(world, "bottomLight", seventh, {{0.5f, 0.5f}, {220, 220}, {200, 0}},
                          "Texture/UI/Icon/Star", kGold);
  page->bottomLight = go(light).AddComponent<game::BottomLight>();
  makeText(world, "Day7", seventh, {{0.0f, 0.5f}, {400, 200}, {220, 0}}, "Day 7\ngift", 54.0f,
           kInk);
  page->sprayImage =
      makeImage(world, "sprayImage", seventh, {{0.5f, 0.5f}, {100, 100}, {200, 0}}, "");
  // A missing texture gives a false result, and the sprite is then left unset instead of being
  // made from nothing.
  if (auto coin = engine::resources().texture("Texture/UI/Icon/Coin"))
    page->goldCoinSprite = engine::Sprite::whole(*coin);
  page->receiveButton = makeButton(world, panel, "receiveButton",
                                   {{0.5f, 0.0f}, {380, 130}, {-210, 170}}, "Claim", kGreen);
  // Pulses while today is still to claim; the button goes away once it is claimed.
  go(page->receiveButton.get()).AddComponent<game::ScaleAnimation>()->defaultScale = 0.08f;
  page->doubleButton =
      makeButton(world, panel, "doubleButton", {{0.5f, 0.0f}, {380, 130}, {210, 170}}, "Double",
                 kBlue, "Texture/UI/Icon/Video");
  // The message lies in the same row as the two buttons and starts hidden, so it is meant to take
  // their place and not to show beside them.
  page->signedImage =
      &go(makeText(world, "signedImage", panel, {{0.5f, 0.0f}, {800, 130}, {0, 170}},
                   "Come back tomorrow!", 56.0f, kInk));
  page->signedImage->SetActive(false);
  page->offButton =
      makeButton(world, panel, "offButton", {{0.5f, 0.0f}, {300, 100}, {0, 30}}, "Close", kPink);
  // This burst belongs to the page's panel, apart from the one that each day tile carries.
  page->coinEffect = coinBurst(world, panel);
  return root;
}

// --- eggs ---

engine::GameObject* egg(engine::World& world) {
  // An egg has three layers: the shell, a crack animation and the core with the prize. Only the
  // shell is visible at first.
  engine::GameObject* root = world.CreateGameObject("Egg");
  root->AddComponent<engine::RectTransform>()->sizeDelta = {240, 280};
  auto* egg = root->AddComponent<game::EggUI>();
  engine::UiImage* shell =
      makeImage(world, "backImage", *root, {{0.5f, 0.5f}, {200, 260}, {}}, kRound, kEggShell);
  // The round picture has to be stretched to 200 by 260 here to look like an egg; keeping its
  // proportions would make it a circle.
  shell->preserveAspect = false;
  egg->backImage = &go(shell);
  // The one value is used for both x and y, so the spots lie on a diagonal, at (-40, -40) and (30,
  // 30).
  for (float y : {-40.0f, 30.0f})
    makeImage(world, "Spot", go(shell), {{0.5f, 0.5f}, {60, 60}, {y, y}}, kRound, kPink)
        ->raycastTarget = false;
  engine::UiImage* crack =
      makeImage(world, "skeletonGraphic", *root, {{0.5f, 0.5f}, {240, 240}, {}}, kRound, kGold);
  crack->raycastTarget = false;
  // The player is added before the object is hidden, and the component keeps the player, through
  // which the object can be turned on again.
  egg->skeletonGraphic = go(crack).AddComponent<game::PictureAnimation>();
  go(crack).SetActive(false);
  // Picture and amount share this parent, so one switch reveals both parts of the prize.
  egg->core = &makeElement(world, "core", *root, {{0.5f, 0.5f}, {240, 280}, {}})->gameObject();
  egg->coreImage =
      makeImage(world, "coreImage", *egg->core, {{0.5f, 0.5f}, {120, 120}, {0, 30}}, "");
  egg->moneyText =
      makeText(world, "moneyText", *egg->core, {{0.5f, 0.0f}, {240, 70}, {0, 10}}, "", 52.0f, kInk);
  egg->core->SetActive(false);
  egg->button = root->AddComponent<engine::Button>();
  // The button sits on the root, which has no graphic of its own, so it is told to use the shell
  // as the graphic it acts on.
  egg->button->targetGraphic = shell;
  return root;
}

// Below the egg grid, a row of hammers and a pair of buttons share the same place, and the
// component is given both so that it can swap them.
engine::GameObject* eggPage(engine::World& world) {
  engine::GameObject* root = nullptr;
  engine::GameObject& panel =
      pagePanel(world, game::PagesEnum::TreasureCanvas, {960, 1420}, "Lucky eggs", &root);
  auto* page = root->AddComponent<game::TreasureCanvas>();
  page->eggPrefab = kEgg;
  // The columns need 3 * 240 + 2 * 30 = 780, the full width, and three rows need 3 * 280 + 2 * 20
  // = 880 of the 900 units of height.
  page->eggParent =
      grid(world, panel, {{0.5f, 1.0f}, {780, 900}, {0, -150}}, {240, 280}, {30, 20}, 3);
  engine::GameObject& row =
      makeElement(world, "hammerHide", panel, {{0.5f, 0.0f}, {600, 150}, {0, 80}})->gameObject();
  // The first three hammers come to stand at -170, 0 and 170, so the row is centred only while the
  // count is three.
  for (int i = 0; i < game::TreasureCanvas::kHammers; ++i)
    page->hammerList.emplace_back(
        &go(makeImage(world, "Hammer", row, {{0.5f, 0.5f}, {130, 130}, {(i - 1) * 170.0f, 0}},
                      "Texture/UI/Icon/Hammer")));
  page->hammerHide = &row;
  engine::GameObject& choices =
      makeElement(world, "buttonShow", panel, {{0.5f, 0.0f}, {900, 150}, {0, 80}})->gameObject();
  page->ObtainButton =
      makeButton(world, choices, "ObtainButton", {{0.5f, 0.5f}, {400, 130}, {-215, 0}}, "3 hammers",
                 kBlue, "Texture/UI/Icon/Video");
  page->abandonButton = makeButton(world, choices, "abandonButton",
                                   {{0.5f, 0.5f}, {360, 130}, {215, 0}}, "Leave", kPink);
  // Starts hidden so that the hammers are seen first; otherwise both rows would lie over each
  // other.
  choices.SetActive(false);
  page->hammerHide = &row;
  page->buttonShow = &choices;
  if (auto coin = engine::resources().texture("Texture/UI/Icon/Coin"))
    page->testSprite = engine::Sprite::whole(*coin);
  return root;
}

// --- shop decoration ---

engine::GameObject* outfit(engine::World& world) {
  // Builds one tile with a frame and a lock badge for each level. The tile does not know its level
  // yet, so it carries all of them and leaves none hidden here; the component has to choose.
  engine::GameObject* root = world.CreateGameObject("Outfit");
  root->AddComponent<engine::RectTransform>()->sizeDelta = {230, 230};
  auto* tile = root->AddComponent<game::Outfit>();
  // Position in the list is the level, and the badges below follow the same order and colours.
  for (size_t level = 0; level < kLevelFrames.size(); ++level)
    tile->coverList.emplace_back(&go(
        makeImage(world, "cover", *root, {{0.5f, 0.5f}, {230, 230}, {}}, "", kLevelFrames[level])));
  // The picture is 190 wide inside a frame of 230, which leaves a coloured border of 20 on each
  // side.
  engine::UiImage* picture =
      makeImage(world, "coreImage", *root, {{0.5f, 0.5f}, {190, 190}, {}}, "");
  picture->preserveAspect = true;
  tile->coreImage = picture;
  tile->lockImage =
      &go(makeImage(world, "lockImage", *root, {{0.5f, 0.5f}, {230, 230}, {}}, "", kShade));
  // This second loop comes after the picture and the shade, so the badges are later children and
  // lie over both.
  for (size_t level = 0; level < kLevelFrames.size(); ++level) {
    auto* badge = makeImage(world, "lock", *root, {{1.0f, 1.0f}, {80, 80}, {-8, -8}},
                            "Texture/UI/Icon/Lock", kLevelFrames[level]);
    tile->lockList.emplace_back(&go(badge));
  }
  tile->selectImage =
      &go(makeImage(world, "selectImage", *root, {{0.5f, 0.0f}, {230, 18}, {0, -4}}, "", kPink));
  // The order of these two steps matters: touches are turned off for the graphics first and then
  // turned on for the picture alone, as it carries the button. The other way round, the picture
  // would be switched off too.
  for (auto* g : root->GetComponentsInChildren<engine::Graphic>()) g->raycastTarget = false;
  picture->raycastTarget = true;
  tile->coreButton = go(picture).AddComponent<engine::Button>();
  return root;
}

// The three tabs share one grid, and the component gets for each tab a button and two marks to
// tell the chosen one from the rest.
engine::GameObject* changePage(engine::World& world) {
  engine::GameObject* root = nullptr;
  engine::GameObject& panel =
      pagePanel(world, game::PagesEnum::ChangeCanvas, {980, 1500}, "Decorate the shop", &root);
  auto* page = root->AddComponent<game::ChangeCanvas>();
  // The pairs point into the component just added, so the loop fills its tab fields directly. The
  // order here is also the order from left to right.
  const std::array<std::pair<game::ChangeCanvas::Tab*, const char*>, 3> tabs{
      {{&page->tableTab, "Cloth"}, {&page->dryerTab, "Dryer"}, {&page->penTab, "Glue pen"}}};
  for (size_t i = 0; i < tabs.size(); ++i) {
    auto& [tab, label] = tabs[i];
    // The index is turned into a float before 1 is taken away, since it is unsigned and 0 - 1
    // would wrap to a huge number. The tabs stand at -305, 0 and 305, and widths of 290 leave 15
    // units between them.
    const Place place{{0.5f, 1.0f}, {290, 110}, {(static_cast<float>(i) - 1) * 305.0f, -150}};
    tab->button = makeButton(world, panel, label, place, label, kBlue);
    // One mark runs along the bottom edge of the tab and the other along the top, each 14 units
    // high, so they do not hide the label.
    tab->cover = &go(
        makeImage(world, "cover", go(tab->button.get()), {{0.5f, 0.0f}, {290, 14}, {}}, "", kPink));
    tab->core = &go(
        makeImage(world, "core", go(tab->button.get()), {{0.5f, 1.0f}, {290, 14}, {}}, "", kPink));
  }
  page->changePrefab = kOutfit;
  // Three columns take 3 * 230 + 2 * 26 = 742, the full width, and three rows take the same 742 of
  // the 760 units of height.
  page->changeParent =
      grid(world, panel, {{0.5f, 1.0f}, {742, 760}, {0, -290}}, {230, 230}, {26, 26}, 3);
  makeImage(world, "PriceCoin", panel, {{0.5f, 0.0f}, {80, 80}, {-110, 330}},
            "Texture/UI/Icon/Coin");
  page->priceText =
      makeText(world, "priceText", panel, {{0.5f, 0.0f}, {200, 90}, {20, 325}}, "", 58.0f, kInk);
  page->randomButton =
      makeButton(world, panel, "randomButton", {{0.5f, 0.0f}, {400, 130}, {-215, 170}}, "Lucky buy",
                 kGreen, "Texture/UI/Icon/Coin");
  page->gratisButton =
      makeButton(world, panel, "gratisButton", {{0.5f, 0.0f}, {400, 130}, {215, 170}}, "", kBlue,
                 "Texture/UI/Icon/Video");
  // The label was made empty by makeButton, and its text object is looked up here so that the
  // component can write into it. This relies on the label being a child of the button.
  page->gratisText = go(page->gratisButton.get()).GetComponentInChildren<engine::Text>();
  page->offButton =
      makeButton(world, panel, "offButton", {{0.5f, 0.0f}, {300, 100}, {0, 30}}, "Close", kPink);
  return root;
}

// --- settings ---

engine::GameObject* setUpPage(engine::World& world) {
  // Each row has an icon, a name and a toggle. Nothing here reads the stored settings: the On
  // faces are left active, and it is for the component to show the real state.
  engine::GameObject* root = nullptr;
  engine::GameObject& panel =
      pagePanel(world, game::PagesEnum::SetUpCanvas, {860, 900}, "Settings", &root);
  auto* page = root->AddComponent<game::SetUpCanvas>();
  // One row of the table. The two pointers lead to fields of the page component, so the loop can
  // store its button and On face without a case for each switch.
  struct Switch {
    const char* name;
    const char* icon;
    engine::Ref<engine::Button>* button;
    engine::Ref<engine::GameObject>* on;
  };
  const std::array<Switch, 3> switches{{
      {"Vibration", "Texture/UI/Icon/Vibrate", &page->vibrateButton, &page->vibrateImage},
      {"Sound", "Texture/UI/Icon/Sound", &page->soundButton, &page->soundImage},
      {"Music", "Texture/UI/Icon/Music", &page->musicButton, &page->musicImage},
  }};
  for (size_t i = 0; i < switches.size(); ++i) {
    // The rows lie at -200, -370 and -540 from the top of the panel, which is 900 high and has its
    // close button at the bottom.
    const float y = -200.0f - 170.0f * static_cast<float>(i);
    makeImage(world, "Icon", panel, {{0.5f, 1.0f}, {110, 110}, {-300, y}}, switches[i].icon);
    makeText(world, "Name", panel, {{0.5f, 1.0f}, {300, 110}, {-80, y}}, switches[i].name, 54.0f,
             kInk);
    engine::Button* toggle = makeButton(world, panel, switches[i].name,
                                        {{0.5f, 1.0f}, {220, 110}, {240, y}}, "Off", kShade);
    *switches[i].button = toggle;
    // The On face has the size of the toggle and covers its Off label, so switching this one
    // object changes what the toggle says.
    engine::GameObject& on =
        go(makeImage(world, "On", go(toggle), {{0.5f, 0.5f}, {220, 110}, {}}, "", kGreen));
    makeText(world, "Label", on, {{0.5f, 0.5f}, {220, 110}, {}}, "On", 46.0f, kWhite);
    // The On face would otherwise take the touch, and the toggle beneath it could no longer be
    // pressed to turn the setting off.
    for (auto* g : on.GetComponentsInChildren<engine::Graphic>()) g->raycastTarget = false;
    *switches[i].on = &on;
  }
  page->offButton =
      makeButton(world, panel, "offButton", {{0.5f, 0.0f}, {300, 100}, {0, 40}}, "Close", kPink);
  return root;
}

// The order must match the list of builders in the registration. The list also limits which pages
// a developer run can open from here.
constexpr std::array<game::PagesEnum, 4> kPages{
    game::PagesEnum::SignCanvas, game::PagesEnum::TreasureCanvas, game::PagesEnum::ChangeCanvas,
    game::PagesEnum::SetUpCanvas};

// A developer run opens one of these pages once, in the first scene after the loading scene,
// and may give itself hammers or coins for it.
void openForDeveloper(engine::World& world) {
  // Page names from the settings are compared with the enum names, so the developer writes the
  // same name the template path uses.
  world.onSceneLoaded(
      [opened = std::make_shared<bool>(false)](const engine::SceneInfo& scene) {
        const auto& s = engine::settings();
        if (*opened || scene.buildIndex == 0 || !s.getBool("dev", false)) return;
        const std::string name = s.getString("dev.page");
        // The enum values are projected to their names for the search, and the result points at
        // the enum value that is opened below. With an unknown or empty name it returns with the
        // flag still unset, so the next scene load tries again.
        const auto page = std::ranges::find(kPages, name, game::PagesEnumName);
        if (page == kPages.end()) return;
        *opened = true;
        game::GameController* state = game::GameController::Instance();
        // Hammers and coins are set before the page is opened, so that it starts with the new
        // amounts. A setting that is absent leaves the present amount alone.
        if (s.has("dev.hammers"))
          state->RewardHammer = static_cast<int32_t>(s.getInt("dev.hammers", 0));
        if (s.has("dev.balance"))
          state->GoldCoinCount = static_cast<int32_t>(s.getInt("dev.balance", 0));
        game::UIController::Instance()->EjectPages(*page);
      },
      engine::LifetimeRef::unowned());
}

}  // namespace

// Registers the small templates, then the pages, and only then adds the listener that may open
// one.
void registerShopFrontPages(engine::World& world) {
  game::addTemplate(world, kSignDay, signDay);
  game::addTemplate(world, kEgg, egg);
  game::addTemplate(world, kOutfit, outfit);
  // The array takes its length from kPages, and the builder at each index belongs to the page at
  // the same index. Swapping two entries would still compile but would register a page under
  // another page's path, and a page added to kPages without a builder would get an empty one.
  const std::array<engine::TemplateBuilder, kPages.size()> builders{signPage, eggPage, changePage,
                                                                    setUpPage};
  for (size_t i = 0; i < kPages.size(); ++i)
    game::addTemplate(world, game::builtInPagePath(game::PagesEnumName(kPages[i])), builders[i]);
  openForDeveloper(world);
}

}  // namespace assets
