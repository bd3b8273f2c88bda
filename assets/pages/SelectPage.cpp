/*
 * Builds two pages for choosing a craft, the player's page with picture tiles and the developer's
 * page with plain labelled buttons, and registers both as templates. Both are organised by model
 * kind, 0 phone, 1 flat and 2 handle, and that number indexes the tables as well as the panels
 * handed to the page components. All panels start hidden, so a component has to turn one on. A
 * scene listener can open either page in a developer run, and stores the model kind in
 * GameController before it does so.
 */
#include "assets/pages/SelectPage.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "assets/pages/PageParts.h"
#include "engine/platform/Settings.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/content/TemplateIndex.h"
#include "game/core/GameController.h"
#include "game/core/UIController.h"
#include "game/shop/GameTypeItem.h"
#include "game/shop/PictureAnimation.h"
#include "game/shop/ScrollViewCase.h"
#include "game/shop/SelectCanvas.h"
#include "game/shop/SelectPageCanvas.h"

namespace assets {
namespace {

constexpr int kSortingOrder = 20;
// Two columns take 2 * 440 + 40 = 920 of the 960 units a panel is wide, and three rows take 3 *
// 420 + 2 * 30 = 1320 of the 1520 units the tile area is high. A larger tile or a fourth row has
// to be checked against both.
constexpr glm::vec2 kTile{440.0f, 420.0f};  // three rows above the banner
constexpr glm::vec4 kBackdrop{0.99f, 0.93f, 0.88f, 1.0f};
constexpr glm::vec4 kTileColor{1.0f, 1.0f, 1.0f, 0.92f};
constexpr glm::vec4 kLockShade{0.18f, 0.12f, 0.20f, 0.55f};
constexpr glm::vec4 kInk{0.45f, 0.26f, 0.38f, 1.0f};
constexpr glm::vec4 kVideoColor{1.0f, 0.55f, 0.35f, 1.0f};

// Mode numbers offered per model kind: flat cases have no bubble mode, handles only the modes
// their scenes build for them.
const std::array<std::vector<int>, 3> kPanels = {
    {{0, 1, 2, 3, 4, 5}, {0, 1, 3, 4, 5}, {0, 1, 3, 4}}};
// Indexed by model kind, in the same order as the mode lists above and the captions below.
const std::array<const char*, 3> kPanelNames = {"PhonePanel", "FlatPanel", "HandlePanel"};
const std::array<const char*, 3> kKindNames = {"for a phone case", "for a flat case",
                                               "for a phone grip"};

// The button answers a press by changing scale, so it works for tiles and video buttons without a
// set of state colours.
engine::Button* makeButton(engine::GameObject& o) {
  auto* button = o.AddComponent<engine::Button>();
  button->transition = engine::ButtonTransition::Scale;
  return button;
}

// Makes one tile: the picture, the name plate and, above them, a lock shade with its video button.
// The tile's own button and the video button are separate fields of GameTypeItem. No place is
// needed for the tile, because the grid of the parent positions it.
void modeTile(engine::World& world, engine::GameObject& panel, int mode) {
  engine::UiImage* back = makeImage(world, fmt::format("GameType{}", mode), panel,
                                    {{0.0f, 1.0f}, kTile, {}}, "", kTileColor);
  engine::GameObject& tile = back->gameObject();
  auto* item = tile.AddComponent<game::GameTypeItem>();
  // This is the mode number and not the position in the panel. On the flat panel the third tile
  // carries 3, since that list leaves out 2.
  item->gameTypeIndex = mode;
  item->gameTypeButton = makeButton(tile);
  // Modes count from 0 but the picture files count from 1, so mode 3 loads Mode4 here and
  // ModeName4 below.
  engine::UiImage* picture =
      makeImage(world, "GameTypeSkeleton", tile, {{0.5f, 0.5f}, {300.0f, 300.0f}, {0.0f, 40.0f}},
                fmt::format("Texture/UI/GameMode/Mode{}", mode + 1));
  // The picture covers much of the tile; without this it would take the touch meant for the tile's
  // button.
  picture->raycastTarget = false;
  item->gameTypeSkeleton = picture->gameObject().AddComponent<game::PictureAnimation>();
  engine::UiImage* name =
      makeImage(world, "GameTypeName", tile, {{0.5f, 0.0f}, {320.0f, 96.0f}, {0.0f, 0.0f}},
                fmt::format("Texture/UI/GameModeName/ModeName{}", mode + 1));
  name->raycastTarget = false;
  item->gameTypeNameImage = &name->gameObject();

  // The icon and the video button are children of the shade, so hiding this one object removes the
  // whole lock. Unlike the picture and the name plate, the shade is not taken out of raycasting.
  engine::UiImage* shade = makeImage(world, "GameTypeLock", tile, {}, "", kLockShade);
  shade->rectTransform()->stretch();
  item->gameTypeLock = &shade->gameObject();
  makeImage(world, "LockIcon", shade->gameObject(), {{0.5f, 0.5f}, {150.0f, 150.0f}, {0, 110}},
            "Texture/UI/Icon/Lock")
      ->raycastTarget = false;
  engine::UiImage* video = makeImage(world, "ADButton", shade->gameObject(),
                                     {{0.5f, 0.5f}, {300.0f, 96.0f}, {0, -40}}, "", kVideoColor);
  item->aDGameObject = makeButton(video->gameObject());
  makeImage(world, "VideoIcon", video->gameObject(), {{0.0f, 0.5f}, {72.0f, 72.0f}, {20, 0}},
            "Texture/UI/Icon/Video")
      ->raycastTarget = false;
  makeText(world, "VideoText", video->gameObject(), {{0.5f, 0.5f}, {200.0f, 80.0f}, {40, 0}},
           "Unlock", 44.0f, glm::vec4(1.0f));
}

// Builds the hidden panel of one model kind: a caption, a grid of two columns with the tiles, and
// a ScrollViewCase that lists them.
engine::GameObject* modePanel(engine::World& world, engine::GameObject& page, int kind) {
  engine::GameObject& panel =
      makeElement(world, kPanelNames[kind], page, {{0.5f, 0.5f}, {960.0f, 1640.0f}, {0, -140}})
          ->gameObject();
  makeText(world, "ModelKind", panel, {{0.5f, 1.0f}, {960.0f, 90.0f}, {}}, kKindNames[kind], 60.0f,
           kInk);
  engine::GameObject& tiles =
      makeElement(world, "Tiles", panel, {{0.5f, 0.0f}, {960.0f, 1520.0f}, {}})->gameObject();
  auto* grid = tiles.AddComponent<engine::GridLayoutGroup>();
  grid->cellSize = kTile;
  grid->spacing = {40.0f, 30.0f};
  grid->constraint = engine::GridConstraint::FixedColumnCount;
  grid->constraintCount = 2;
  grid->childAlignment = engine::TextAnchor::UpperCenter;
  auto* numbering = panel.AddComponent<game::ScrollViewCase>();
  for (int mode : kPanels[kind]) modeTile(world, tiles, mode);
  // Has to run after the tiles are made, as it collects the children that exist now. The list
  // therefore follows the order of the mode list, and for a flat case position 2 holds mode 3.
  for (engine::Transform* child : tiles.transform().children())
    numbering->gameTypeItems.emplace_back(child->gameObject().GetComponent<game::GameTypeItem>());
  panel.SetActive(false);
  return &panel;
}

// Puts the three mode panels into caseSelect in order of kind, so the model kind can be used
// directly as the index.
engine::GameObject* buildSelectPage(engine::World& world) {
  engine::GameObject* root = makePageRoot(world, game::PagesEnum::SelectCanvas, kSortingOrder);
  makeImage(world, "Backdrop", *root, {}, "", kBackdrop)->rectTransform()->stretch();
  makeText(world, "Title", *root, {{0.5f, 1.0f}, {1000.0f, 140.0f}, {0, -70}}, "Choose a craft",
           96.0f, kInk);
  auto* page = root->AddComponent<game::SelectPageCanvas>();
  for (int kind = 0; kind < 3; ++kind) page->caseSelect.emplace_back(modePanel(world, *root, kind));
  return root;
}

// ---- the developer's page ----

constexpr glm::vec4 kDevBackdrop{0.93f, 0.95f, 0.99f, 1.0f};
constexpr glm::vec4 kDevButton{0.42f, 0.55f, 0.90f, 1.0f};
constexpr glm::vec2 kButtonSize{440.0f, 120.0f};

// Scene names by panel, in button order (the mapping is SelectCanvas's).
const std::array<std::vector<const char*>, 3> kLabels = {{
    {"Spray", "Acrylic", "Pop It", "Stencil", "Watercolor", "Liquid"},
    {"Spray", "Acrylic", "Stencil", "Watercolor", "Liquid"},
    {"Spray", "Acrylic", "Stencil", "Watercolor"},
}};

// Makes a coloured button with a white label of the same size. Name and label are passed apart
// because some buttons need an object name without spaces, such as Clean1 for the label Clean 1.
engine::Button* labelled(engine::World& world, engine::GameObject& parent, const char* name,
                         const std::string& label, glm::vec4 color, const Place& place) {
  engine::UiImage* back = makeImage(world, name, parent, place, "", color);
  makeText(world, "Label", back->gameObject(), {{0.5f, 0.5f}, place.size, {}}, label, 52.0f,
           glm::vec4(1.0f));
  return back->gameObject().AddComponent<engine::Button>();
}

engine::GameObject* buildDevSelectPage(engine::World& world) {
  // The order 25 puts this canvas above the player's selection page at 20.
  engine::GameObject& root = makeCanvasRoot(world, "DevSelectCanvas", 25)->gameObject();
  makeImage(world, "Backdrop", root, {}, "", kDevBackdrop)->rectTransform()->stretch();
  auto* page = root.AddComponent<game::SelectCanvas>();
  const std::array<const char*, 3> kinds = {"Phone", "Flat", "Handle"};
  std::array<engine::Button*, 3> switches{};
  // The middle switch stands at 0 and the others at -340 and 340; with a width of 300 this leaves
  // 40 units between neighbours.
  for (int k = 0; k < 3; ++k)
    switches[k] = labelled(world, root, kinds[k], kinds[k], kVideoColor,
                           {{0.5f, 1.0f}, {300.0f, 120.0f}, {(k - 1) * 340.0f, -100.0f}});
  page->phoneButton = switches[0];
  page->flatButton = switches[1];
  page->handleButton = switches[2];
  // Pointers to the component's own lists let one loop fill all three. Position in a list carries
  // the meaning of a button, so the labels must keep the order the component expects.
  std::array<game::SelectCanvas::Buttons*, 3> lists = {&page->curPhoneButton, &page->curFlatList,
                                                       &page->curHandleList};
  std::array<engine::GameObject*, 3> panels{};
  for (int k = 0; k < 3; ++k) {
    panels[k] = &makeElement(world, std::string(kinds[k]) + "Panel", root,
                             {{0.5f, 1.0f}, {kButtonSize.x, 1000.0f}, {0.0f, -280.0f}})
                     ->gameObject();
    // The layout group places the buttons, which is why they are given a size but no anchor or
    // offset. The longest list needs 6 * 120 + 5 * 30 = 870 of the 1000 units of height.
    panels[k]->AddComponent<engine::VerticalLayoutGroup>()->spacing = 30.0f;
    for (const char* label : kLabels[k])
      lists[k]->emplace_back(
          labelled(world, *panels[k], label, label, kDevButton, {{}, kButtonSize}));
    panels[k]->SetActive(false);
  }
  page->phoneModel = panels[0];
  page->flatModel = panels[1];
  page->handleModel = panels[2];
  page->clean1 = labelled(world, root, "Clean1", "Clean 1", kDevButton,
                          {{0.5f, 0.0f}, {300.0f, 120.0f}, {-340.0f, 260.0f}});
  page->clean2 = labelled(world, root, "Clean2", "Clean 2", kDevButton,
                          {{0.5f, 0.0f}, {300.0f, 120.0f}, {0.0f, 260.0f}});
  page->AdministratorButton = labelled(world, root, "Administrator", "Unlock all", kVideoColor,
                                       {{0.5f, 0.0f}, {300.0f, 120.0f}, {340.0f, 260.0f}});
  return &root;
}

// A developer run opens a page once, in the first scene the loading page moves on to.
void openForDeveloper(engine::World& world) {
  // The world is captured by reference and must outlive the listener. The shared flag keeps the
  // page from opening again in later scenes.
  world.onSceneLoaded(
      [&world, opened = std::make_shared<bool>(false)](const engine::SceneInfo& scene) {
        const auto& s = engine::settings();
        if (*opened || scene.buildIndex == 0 || !s.getBool("dev", false)) return;
        const std::string page = s.getString("dev.page");
        // An unset kind leaves ModeIndex as it is. The kind is stored before the page opens, so
        // the page can already read it, and it is stored even if dev.page names neither page.
        if (s.has("dev.select.kind"))
          game::GameController::Instance()->ModeIndex =
              static_cast<int32_t>(s.getInt("dev.select.kind", 0));
        if (page == "SelectCanvas") {
          game::UIController::Instance()->EjectPages(game::PagesEnum::SelectCanvas);
        } else if (page == "DevSelect") {
          // The player's page goes through UIController, whereas this one is created straight from
          // its template path. An unknown name returns before the flag is set, so the next scene
          // load tries again.
          world.Instantiate(kDevSelectPageTemplate);
        } else {
          return;
        }
        *opened = true;
      },
      engine::LifetimeRef::unowned());
}

}  // namespace

// Both templates are registered before the listener is added, so the developer's opening finds
// them.
void registerSelectPage(engine::World& world) {
  game::addTemplate(world, kSelectPageTemplate, buildSelectPage);
  game::addTemplate(world, kDevSelectPageTemplate, buildDevSelectPage);
  openForDeveloper(world);
}

}  // namespace assets
