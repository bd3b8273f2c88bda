/*
 * Builds the shop scene entirely in code: a 3D room with counter and shelves, the customer queue
 * with its markers and case anchors, and the home page canvas on top. The helpers create objects,
 * add components and hand back pointers, which the callers wire into public fields of other
 * components; the behaviour itself sits in those components. buildShop fixes the order: room,
 * phone spot, queue, then the page, because the page keeps a pointer to the queue and receives the
 * phone spot only once it exists. Elements that start out of sight are deactivated after their
 * components have been added.
 */
#include "assets/scenes/MainScene.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "assets/pages/CoinPages.h"
#include "assets/pages/HintTemplates.h"
#include "assets/pages/PageParts.h"
#include "assets/templates/CustomerTemplates.h"
#include "assets/templates/TemplateParts.h"
#include "engine/render/SceneRendering.h"
#include "engine/resources/ResourcePack.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/core/EventCenter.h"
#include "game/core/GameController.h"
#include "game/core/InactivityButton.h"
#include "game/core/SceneNameForIndex.h"
#include "game/modes/BottomLight.h"
#include "game/shop/ClickExpression.h"
#include "game/shop/DefaultFont.h"
#include "game/shop/Dissolve.h"
#include "game/shop/ExpressionAni.h"
#include "game/shop/ExpressionCoin.h"
#include "game/shop/FontImageBox.h"
#include "game/shop/FontImageSelect.h"
#include "game/shop/HomePageCanvas.h"
#include "game/shop/HomePageCaseShow.h"
#include "game/shop/HomePageLineUp.h"
#include "game/shop/HomePageSlider.h"
#include "game/shop/NumberLayout.h"
#include "game/shop/PictureAnimation.h"
#include "game/shop/TreasureAnimation.h"

namespace assets {
namespace {

using glm::vec3;
using glm::vec4;

constexpr vec4 kFloor{0.86f, 0.72f, 0.58f, 1.0f};
constexpr vec4 kWall{0.99f, 0.88f, 0.86f, 1.0f};
constexpr vec4 kWood{0.72f, 0.47f, 0.32f, 1.0f};
constexpr vec4 kCounterTop{0.98f, 0.96f, 0.93f, 1.0f};
constexpr vec4 kButton{1.0f, 0.55f, 0.35f, 1.0f};
constexpr vec4 kSideButton{1.0f, 1.0f, 1.0f, 0.92f};
constexpr vec4 kInk{0.42f, 0.22f, 0.36f, 1.0f};
// Fully opaque, since the covers must hide the bubble's text until they shrink.
constexpr vec4 kCover{1.0f, 1.0f, 1.0f, 1.0f};
// Markers: the counter, second and third place, the door and the way out.
constexpr std::array<vec3, 5> kMarkers = {vec3{0.0f, 0.0f, 0.45f}, vec3{0.42f, 0.0f, -0.35f},
                                          vec3{0.82f, 0.0f, -1.15f}, vec3{1.25f, 0.0f, -2.0f},
                                          vec3{-2.2f, 0.0f, -1.3f}};
// Centre of the counter box, which is 0.52 high, so it stands on the floor at y 0 and ends at
// 0.52. Objects on the counter are placed as offsets from this point and move with it.
constexpr vec3 kCounter{0.0f, 0.26f, 0.95f};

// ---- the room ----

engine::GameObject* box(engine::World& world, const char* name, vec3 at, vec3 size, vec4 tint,
                        const char* shader = "lit") {
  // The size goes into the mesh and not into the transform's scale, so a child added to a box
  // later would not be stretched by it.
  engine::GameObject* o = world.CreateGameObject(name);
  o->transform().setLocalPosition(at);
  engine::Material material(shader);
  material.properties.setColor(engine::kBaseColor, tint);
  showMesh(*o, std::make_shared<const engine::Mesh>(engine::makeBox(size)), std::move(material));
  return o;
}

void buildRoom(engine::World& world) {
  engine::GameObject* camera = world.CreateGameObject("Main Camera");
  camera->setTag("MainCamera");
  // The camera stands at z 3.5 and faces the back wall at z -2.6; the counter at z 0.95 lies
  // between them, in the foreground.
  camera->transform().setPosition({-0.05f, 1.3f, 3.5f});
  camera->transform().setEulerAngles({13.0f, 180.0f, 0.0f});
  auto* view = camera->AddComponent<engine::CameraComponent>();
  view->fieldOfView = 50.0f;
  view->nearPlane = 0.05f;
  // Same colour as the unlit back wall, so no seam shows where the view reaches past the wall's
  // edge.
  view->background = kWall;

  engine::GameObject* light = world.CreateGameObject("Directional Light");
  light->transform().setEulerAngles({30.0f, -25.0f, 0.0f});
  auto* sun = light->AddComponent<engine::LightComponent>();
  sun->ambient = vec3(0.62f);
  sun->intensity = 0.5f;

  // The slab is 0.05 thick and centred at -0.025, which puts the walking surface at exactly y 0,
  // the height of the customer markers.
  box(world, "Floor", {0.0f, -0.025f, -0.5f}, {7.0f, 0.05f, 7.0f}, kFloor);
  box(world, "BackWall", {0.0f, 1.5f, -2.6f}, {7.0f, 3.0f, 0.05f}, kWall, "unlit");
  // The wall's front face lies at z -2.575. Skirting and door have their front faces a few
  // hundredths nearer the camera, so they never share a plane with the wall and flicker against
  // it.
  box(world, "Skirting", {0.0f, 0.06f, -2.55f}, {7.0f, 0.12f, 0.04f}, kWood);
  box(world, "Door", {1.25f, 0.55f, -2.56f}, {0.6f, 1.1f, 0.03f}, {0.55f, 0.78f, 0.85f, 1.0f});
  // Shelves of finished cases along the back wall.
  const std::array<vec4, 6> cases = {vec4{1.0f, 0.56f, 0.69f, 1},  vec4{0.49f, 0.83f, 0.94f, 1},
                                     vec4{1.0f, 0.82f, 0.29f, 1},  vec4{0.66f, 0.88f, 0.37f, 1},
                                     vec4{0.76f, 0.61f, 0.94f, 1}, vec4{1.0f, 0.62f, 0.5f, 1}};
  for (int shelf = 0; shelf < 3; ++shelf) {
    // Shelf heights come out at 0.55, 0.93 and 1.31.
    const float y = 0.55f + 0.38f * shelf;
    box(world, "Shelf", {-0.55f, y, -2.45f}, {1.5f, 0.03f, 0.22f}, kWood);
    // A case is 0.17 high and the shelf 0.03 thick, so the lift of 0.1 is about half of each and
    // the case rests on the board. The colours shift by two per shelf to keep equal ones out of
    // the same column: on shelf 1, case 5 takes colour (5 + 2) % 6 = 1.
    for (int k = 0; k < 6; ++k)
      box(world, "ShelfCase", {-1.15f + 0.24f * k, y + 0.1f, -2.45f}, {0.09f, 0.17f, 0.02f},
          cases[(k + shelf * 2) % cases.size()]);
  }
  // The counter, near the camera, with the customers behind it.
  box(world, "Counter", kCounter, {1.5f, 0.52f, 0.42f}, kWood);
  // The slab reaches from 0.515 to 0.545 and so sinks 0.005 into the counter, leaving no gap, and
  // it overhangs by 0.04 at either end.
  box(world, "CounterTop", kCounter + vec3(0.0f, 0.27f, 0.0f), {1.58f, 0.03f, 0.48f}, kCounterTop);
  box(world, "Till", {-0.5f, 0.6f, 0.95f}, {0.2f, 0.14f, 0.16f}, {0.36f, 0.4f, 0.5f, 1.0f});
  world.CreateGameObject("EventSystem")->AddComponent<engine::EventSystem>();
}

// The list keeps the order of kMarkers, and a marker's index is what tells its role. A new
// position put in the middle would shift the role of those after it and the number in their names.
std::vector<engine::Ref<engine::GameObject>> buildMarkers(engine::World& world) {
  std::vector<engine::Ref<engine::GameObject>> markers;
  for (size_t i = 0; i < kMarkers.size(); ++i) {
    engine::GameObject* m = world.CreateGameObject(fmt::format("RolePosition{}", i));
    m->transform().setPosition(kMarkers[i]);
    markers.emplace_back(m);
  }
  return markers;
}

game::HomePageCaseShow* buildCaseShow(engine::World& world) {
  engine::GameObject* root = world.CreateGameObject("HomePageCaseShow");
  auto* show = root->AddComponent<game::HomePageCaseShow>();
  // Phone case standing up, flat case lying, handle lying; all shown larger than life.
  const std::array<vec3, 3> euler = {vec3{-15, 180, 0}, vec3{-70, 180, 0}, vec3{-70, 180, 0}};
  // The three anchors share one spot above the left part of the counter and differ only in their
  // angle. They are appended in order of kind, so entry k of caseTransforms belongs to kind k.
  for (int kind = 0; kind < 3; ++kind) {
    engine::GameObject* anchor = world.CreateGameObject(fmt::format("CaseAnchor{}", kind));
    // Parented first and placed afterwards, so the position and angles set below are world values,
    // whatever the root's own pose.
    anchor->transform().SetParent(&root->transform(), false);
    anchor->transform().setPosition(kCounter + vec3(-0.42f, 0.4f, 0.05f));
    anchor->transform().setEulerAngles(euler[kind]);
    anchor->transform().setLocalScale(vec3(2.2f));
    show->caseTransforms.emplace_back(anchor);
  }
  return show;
}

// ---- the home page ----

std::vector<engine::Sprite> pictures(const std::string& prefix, int first, int count) {
  // Asks for `count` pictures numbered from `first`, so ("VIP", 1, 3) gives VIP1 at index 0 and
  // VIP3 at index 2. A picture the pack lacks is skipped without a gap, which moves the later ones
  // down: without Digit3, index 3 would hold Digit4.
  std::vector<engine::Sprite> out;
  for (int i = first; i < first + count; ++i)
    if (auto texture = engine::resources().texture(fmt::format("{}{}", prefix, i)))
      out.push_back(engine::Sprite::whole(*texture));
  return out;
}

// Image and Button share one object, so a caller can reach the face again through the button, as
// the recolouring of the skip button does.
engine::Button* button(engine::World& world, const std::string& name, engine::GameObject& parent,
                       const Place& place, const std::string& picture, vec4 tint) {
  engine::UiImage* face = makeImage(world, name, parent, place, picture, tint);
  face->preserveAspect = true;
  return face->gameObject().AddComponent<engine::Button>();
}

// The label is a child of the button, centred and of the same size, so it moves and hides together
// with it.
engine::Button* labelled(engine::World& world, const std::string& name, engine::GameObject& parent,
                         const Place& place, const char* label) {
  engine::Button* b = button(world, name, parent, place, "", kButton);
  makeText(world, "Label", b->gameObject(), {{0.5f, 0.5f}, place.size, {}}, label, 60.0f,
           vec4(1.0f));
  return b;
}

// A bubble with its picture and three white covers that its reveal shrinks, left to right.
engine::GameObject& bubble(engine::World& world, const char* name, engine::GameObject& parent,
                           const std::string& picture) {
  engine::UiImage* image =
      makeImage(world, name, parent, {{0.5f, 0.5f}, {560.0f, 240.0f}, {110.0f, 330.0f}}, picture);
  engine::GameObject& o = image->gameObject();
  auto* dissolve = o.AddComponent<game::Dissolve>();
  // Covers lie at heights 70, 28 and -14. They are 44 high at a step of 42, so neighbours overlap
  // by 2 and no strip of text peeps through between them.
  for (int row = 0; row < 3; ++row) {
    engine::RectTransform* cover =
        makeElement(world, fmt::format("Cover{}", row), o,
                    {{1.0f, 0.5f}, {470.0f, 44.0f}, {-45.0f, 70.0f - 42.0f * row}});
    // With the pivot on the right edge, a smaller width pulls in the left edge only, which
    // uncovers the text in reading direction. A centred pivot would open the row from both ends.
    // The cover's right edge sits 45 inside the bubble's, and 560 - 45 - 470 leaves the same 45 on
    // the left.
    cover->pivot = {1.0f, 0.5f};
    cover->gameObject().AddComponent<engine::UiImage>()->color = kCover;
    dissolve->rectTransforms.emplace_back(cover);
  }
  o.SetActive(false);
  return o;
}

// The row starts without digits. NumberLayout gets the digit template and this row as the parent,
// and the layout group spaces the children, so numbers of different length need no fixed places.
game::NumberLayout* digitRow(engine::World& world, engine::GameObject& parent, const Place& place) {
  engine::GameObject& row = makeElement(world, "Digits", parent, place)->gameObject();
  auto* layout = row.AddComponent<engine::HorizontalLayoutGroup>();
  layout->spacing = 2.0f;
  auto* numbers = row.AddComponent<game::NumberLayout>();
  numbers->dayCountPrefab = kShopDigit;
  numbers->dayCountParent = &row;
  return numbers;
}

void buildSlider(engine::World& world, engine::GameObject& page) {
  engine::GameObject& bar =
      makeImage(world, "TreasureBar", page, {{0.5f, 1.0f}, {520.0f, 56.0f}, {40.0f, -250.0f}}, "",
                {0.55f, 0.32f, 0.45f, 0.85f})
          ->gameObject();
  engine::RectTransform* fillArea = makeStretched(world, "Fill Area", bar);
  // On a stretched element the size is relative to the parent, so -12 leaves a rim of 6 on each
  // side: the 520 by 56 bar gets a fill area of 508 by 44.
  fillArea->sizeDelta = {-12.0f, -12.0f};
  engine::RectTransform* fill = makeStretched(world, "Fill", fillArea->gameObject());
  fill->gameObject().AddComponent<engine::UiImage>()->color = {0.55f, 0.88f, 0.42f, 1.0f};
  auto* slider = bar.AddComponent<engine::Slider>();
  // The bar only displays progress; the player must not be able to drag it.
  slider->interactable = false;
  slider->fillRect = fill;
  auto* homeSlider = bar.AddComponent<game::HomePageSlider>();
  homeSlider->slider = slider;
  // The chest hangs on the page, not on the bar. The bar's left end is at 40 - 260 = -220 and the
  // chest spans -375 to -225, so it stands just beside it.
  homeSlider->rewardButton =
      button(world, "Treasure", page, {{0.5f, 1.0f}, {150.0f, 150.0f}, {-300.0f, -250.0f}},
             "Texture/UI/Icon/Treasure", vec4(1.0f));
  engine::GameObject& light =
      makeImage(world, "BottomLight", homeSlider->rewardButton->gameObject(),
                {{0.5f, 0.5f}, {190.0f, 190.0f}, {}}, "Texture/UI/Icon/Star",
                {1.0f, 0.9f, 0.5f, 0.6f})
          ->gameObject();
  // Siblings are drawn in order, so the first place keeps the light beneath the preview that is
  // added next.
  light.transform().SetAsFirstSibling();
  homeSlider->bottomLight = light.AddComponent<game::BottomLight>();
  light.SetActive(false);
  // The chest wiggles with a preview of the reward it holds.
  engine::UiImage* preview = makeImage(world, "Preview", homeSlider->rewardButton->gameObject(),
                                       {{0.5f, 0.5f}, {80.0f, 80.0f}, {0.0f, 10.0f}}, "");
  // Left out of hit tests so that a tap on the preview reaches the chest's button.
  preview->raycastTarget = false;
  homeSlider->treasureAnimation = preview->gameObject().AddComponent<game::TreasureAnimation>();
  engine::GameObject& digits =
      makeElement(world, "Percent", bar, {{0.5f, 0.5f}, {200.0f, 60.0f}, {0.0f, 0.0f}})
          ->gameObject();
  homeSlider->parent = &digits;
  homeSlider->numberLayout = digitRow(world, digits, {{0.5f, 0.5f}, {200.0f, 60.0f}, {}});
  // The list starts from Digit0, so the index equals the digit shown.
  homeSlider->greenNumber1 = pictures("Texture/UI/Digit/Digit", 0, 10);
}

// The emoji bubbles of a customer pleased with the case: shown when the shop is entered after a
// finished level, hidden when the next customer tells an order.
class ReactionShow : public engine::Component {
 public:
  // Tested before each use, because the page may be gone by the time an event or the delayed call
  // arrives.
  engine::Ref<engine::GameObject> bubbles;

  // Listener and delayed call both capture `this`, which is why both are registered with life().
  // The listener is added in either case, while the delayed show depends on flags read once, here;
  // changing them later has no effect on this run.
  void start() override {
    game::EventCenter::AddListener(game::EventType::GameStart, life(),
                                   game::CallBack<int32_t>([this](int32_t) { hide(); }));
    const game::GameController* game = game::GameController::Instance();
    if (game->IsGameFirst && !game->IsGameLobby)
      world().after(life(), 1.0f, [this] {
        if (bubbles) bubbles->SetActive(true);
      });
  }

 private:
  void hide() {
    // Does nothing while the set is hidden, so AllExpressionHide goes out only when there are
    // bubbles to hide, not on each GameStart.
    if (!bubbles || !bubbles->activeSelf()) return;
    // Sent before the set is deactivated, so the bubbles are still active when the event reaches
    // its listeners.
    game::EventCenter::Broadcast(game::EventType::AllExpressionHide);
    bubbles->SetActive(false);
  }
};

// The reactions' coins fly to the coin counter overlay.
void buildReactions(engine::World& world, engine::GameObject& page) {
  engine::GameObject& set =
      makeElement(world, "Expressions", page, {{0.5f, 0.5f}, {600.0f, 300.0f}, {0.0f, 330.0f}})
          ->gameObject();
  auto* clicks = set.AddComponent<game::ClickExpression>();
  const std::array<std::pair<const char*, glm::vec2>, 3> faces = {
      {{"Love", {-210.0f, 10.0f}}, {"Happy", {0.0f, 90.0f}}, {"Surprised", {210.0f, 10.0f}}}};
  for (const auto& [face, at] : faces) {
    engine::GameObject& o = makeElement(world, fmt::format("Expression{}", face), set,
                                        {{0.5f, 0.5f}, {150.0f, 150.0f}, {}})
                                ->gameObject();
    // The pose, not the anchor, holds the place: the bubble pops out from the set's centre to it.
    o.transform().setLocalPosition({at, 0.0f});
    engine::UiImage* image = makeImage(world, "Image", o, {{0.5f, 0.5f}, {150.0f, 150.0f}, {}},
                                       fmt::format("Texture/Customer/Face/{}", face));
    image->preserveAspect = true;
    // The whole bubble takes the tap.
    o.AddComponent<engine::UiImage>()->color = glm::vec4(0.0f);
    auto* bubble = o.AddComponent<game::ExpressionAni>();
    bubble->image = image;
    // The star burst is a child of its own, larger than the face at 190 against 150, and stays
    // inactive until the animation is wanted.
    engine::UiImage* pop = makeImage(world, "Pop", o, {{0.5f, 0.5f}, {190.0f, 190.0f}, {}},
                                     "Texture/UI/Icon/Star", {1.0f, 0.9f, 0.4f, 0.9f});
    bubble->skeletonGraphic = pop->gameObject().AddComponent<game::PictureAnimation>();
    pop->gameObject().SetActive(false);
    auto* coins = o.AddComponent<game::ExpressionCoin>();
    coins->coinPrefab = kCoinTemplate;
    // The buttons enter the list in the order of `faces`: Love, Happy, Surprised.
    clicks->curButtonList.emplace_back(o.AddComponent<engine::Button>());
  }
  set.SetActive(false);
  // This component sits on an object of its own and not on the set, which is inactive from the
  // line above on and needs something outside it to switch it on.
  auto* show = world.CreateGameObject("ReactionShow")->AddComponent<ReactionShow>();
  show->bubbles = &set;
}

void buildHomePage(engine::World& world, game::HomePageLineUp& lineUp) {
  engine::GameObject* page = makePageRoot(world, game::PagesEnum::HomePageCanvas, 0);
  auto* home = page->AddComponent<game::HomePageCanvas>();
  home->homePageLineUp = &lineUp;
  home->blackNumber = pictures("Texture/UI/Digit/Digit", 0, 10);
  home->dayText =
      makeText(world, "DayText", *page, {{0.0f, 1.0f}, {420.0f, 100.0f}, {240.0f, -120.0f}},
               "Day-1", 64.0f, kInk);
  buildSlider(world, *page);

  // Order bubbles above the head customer, and the picture of the requested model beside them.
  auto* tasks =
      bubble(world, "FontTasks", *page, "Texture/UI/Talk/VIP1").AddComponent<game::FontImageBox>();
  tasks->fontVIPImages = pictures("Texture/UI/Talk/VIP", 1, 3);
  tasks->fontCleanImages = pictures("Texture/UI/Talk/Clean", 1, 3);
  // This is the image that bubble() made with the first picture; the component gets hold of it to
  // exchange the picture for one from its lists.
  tasks->fontImage = tasks->GetComponent<engine::UiImage>();
  home->fontTasks = tasks;
  auto* select = bubble(world, "TaskModel", *page, "Texture/UI/Talk/DIY1")
                     .AddComponent<game::FontImageSelect>();
  select->fontImages = pictures("Texture/UI/Talk/DIY", 1, 3);
  select->fontImage = select->GetComponent<engine::UiImage>();
  home->taskModel = select;
  home->defaultFont =
      bubble(world, "DefaultFont", *page, "Texture/UI/Talk/DIY1").AddComponent<game::DefaultFont>();
  // One picture per model kind, all three in the same place and hidden, so they are meant to be
  // shown one at a time. Entry k of taskModelImage belongs to kind k.
  for (int kind = 0; kind < 3; ++kind) {
    engine::UiImage* picture = makeImage(world, fmt::format("TaskModelImage{}", kind), *page,
                                         {{0.5f, 0.5f}, {79.0f, 79.0f}, {-330.0f, 340.0f}}, "");
    // Scaling by 2.4 brings the 79 unit square to about 190 on the page.
    picture->gameObject().transform().setLocalScale(vec3(2.4f));
    picture->gameObject().SetActive(false);
    home->taskModelImage.emplace_back(picture);
  }

  // The lower bar: the other pages.
  engine::GameObject& lower =
      makeElement(world, "LowerObject", *page, {{0.5f, 0.0f}, {1000.0f, 180.0f}, {0.0f, 130.0f}})
          ->gameObject();
  home->lowerObject = &lower;
  const std::array<std::pair<const char*, const char*>, 4> sides = {
      {{"SetUp", "Settings"}, {"Photo", "Album"}, {"Change", "Shop"}, {"Sign", "SignIn"}}};
  std::array<engine::Button*, 4> sideButtons{};
  // The centres fall at -390, -130, 130 and 390, symmetrical in the 1000 wide bar.
  for (size_t i = 0; i < sides.size(); ++i) {
    engine::Button* b = button(world, fmt::format("{}Button", sides[i].first), lower,
                               {{0.5f, 0.5f}, {150.0f, 150.0f}, {-390.0f + 260.0f * i, 0.0f}},
                               fmt::format("Texture/UI/Icon/{}", sides[i].second), kSideButton);
    sideButtons[i] = b;
  }
  // The indices follow the rows of `sides`; reordering that table without these four lines would
  // swap what the buttons do.
  home->setUpButton = sideButtons[0];
  home->photoButton = sideButtons[1];
  home->changeButton = sideButtons[2];
  home->signButton = sideButtons[3];
  home->playButton = labelled(world, "PlayButton", *page,
                              {{0.5f, 0.0f}, {480.0f, 160.0f}, {0.0f, 400.0f}}, "Play");
  // A hand points at the play button when an order waits untouched.
  auto* hint = home->playButton->gameObject().AddComponent<game::InactivityButton>();
  hint->hintTemplate = kTapPointerTemplate;
  hint->instructionParent = &home->playButton->gameObject();

  // The VIP offer.
  engine::GameObject& vip =
      makeImage(world, "VIPObject", *page, {{0.5f, 0.0f}, {860.0f, 340.0f}, {0.0f, 420.0f}}, "",
                {1.0f, 0.96f, 0.86f, 0.97f})
          ->gameObject();
  makeText(world, "Title", vip, {{0.5f, 1.0f}, {500.0f, 90.0f}, {-130.0f, -60.0f}}, "VIP order!",
           64.0f, {0.75f, 0.45f, 0.05f, 1.0f});
  makeImage(world, "Coin", vip, {{0.5f, 1.0f}, {70.0f, 70.0f}, {160.0f, -60.0f}},
            "Texture/UI/Icon/Coin");
  home->VIPNumberLayout = digitRow(world, vip, {{0.5f, 1.0f}, {160.0f, 60.0f}, {290.0f, -60.0f}});
  home->vipAcceptButton = labelled(world, "VipAccept", vip,
                                   {{0.5f, 0.0f}, {380.0f, 120.0f}, {-200.0f, 80.0f}}, "Accept");
  makeImage(world, "Video", home->vipAcceptButton->gameObject(),
            {{0.0f, 0.5f}, {70.0f, 70.0f}, {50.0f, 0.0f}}, "Texture/UI/Icon/Video");
  engine::Button* skip =
      labelled(world, "VipSkip", vip, {{0.5f, 0.0f}, {300.0f, 120.0f}, {220.0f, 80.0f}}, "Skip");
  skip->GetComponent<engine::UiImage>()->color = {0.6f, 0.55f, 0.62f, 1.0f};
  home->vipSkipButton = skip;
  home->VIPObject = &vip;
  // The offer has to start hidden because it covers the play button: it spans 250 to 590 above the
  // lower edge and the button 320 to 480, and being made later it is drawn on top.
  vip.SetActive(false);
  // Built last, so the reaction bubbles are drawn above the other parts of the page.
  buildReactions(world, *page);
}

void buildShop(engine::World& world) {
  buildRoom(world);
  engine::GameObject* phoneSpot = world.CreateGameObject("HandPhonePosition");
  phoneSpot->transform().setPosition(kCounter + vec3(0.3f, 0.33f, 0.0f));
  phoneSpot->transform().setEulerAngles({-60.0f, 180.0f, 0.0f});
  phoneSpot->transform().setLocalScale(vec3(2.2f));

  engine::GameObject* queue = world.CreateGameObject("HomePageLineUp");
  auto* lineUp = queue->AddComponent<game::HomePageLineUp>();
  // Templates are added in index order, so roleGameObjects[i] is customerTemplate(i).
  for (int i = 0; i < kCustomerCount; ++i) lineUp->roleGameObjects.push_back(customerTemplate(i));
  lineUp->rolePositions = buildMarkers(world);
  lineUp->homePageCaseShow = buildCaseShow(world);
  buildHomePage(world, *lineUp);
  // buildHomePage returns nothing, so its component is looked up by type. This works only after
  // the page has been built.
  auto* home = world.FindObjectOfType<game::HomePageCanvas>();
  home->handPhonePosition = phoneSpot;
}

}  // namespace

void registerMainScene(engine::World& world) {
  // Hands over the function without calling it; registering creates no objects.
  world.scenes().replace(game::MainScene, buildShop);
}

}  // namespace assets
