/*
 * Builds the auction scene in code. One controller object is created first, and three steps then
 * fill in its pointers: the 3D room with camera, light and podium, the bidders with their places
 * and speech bubbles, and the canvas with the bid, the hammer, the coins and three stages of
 * buttons. The saved game state picks the prefab path of the case on show. Registration also adds
 * one template per character, under the same numbered paths that the scene hands to the bidder
 * component, so both sides must keep the same count and path format.
 */
#include "assets/scenes/AuctionScene.h"

#include <array>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "assets/pages/CoinPages.h"
#include "assets/pages/PageParts.h"
#include "assets/templates/TemplateParts.h"
#include "engine/geometry/Mesh.h"
#include "engine/render/SceneRendering.h"
#include "engine/resources/ResourcePack.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/content/TemplateIndex.h"
#include "game/core/GameController.h"
#include "game/core/SceneNameForIndex.h"
#include "game/modes/BottomLight.h"
#include "game/modes/RotationAni.h"
#include "game/shop/AuctionFontImage.h"
#include "game/shop/AuctionRole.h"
#include "game/shop/AuctionUIController.h"
#include "game/shop/CoinEffect.h"
#include "game/shop/PictureAnimation.h"

namespace assets {
namespace {

constexpr int kCharacters = 16;
constexpr int kCustomerPictures = 6;
constexpr const char* kBidderTemplate = "prefabs/Auction/Bidder";
constexpr const char* kFallbackCase = "prefabs/Model/Phone/Phone1";
// Indexed by the game's ModeIndex, so the order matters. A model number counted from 1 is appended
// to the entry to give the full prefab path.
constexpr std::array<const char*, 3> kModelFolders = {
    "prefabs/Model/Phone/Phone", "prefabs/Model/Flat/Flat", "prefabs/Model/Handle/Handle"};

// The podium in front of the camera; the case stands on its top.
constexpr glm::vec3 kPodium{0.0f, 1.0f, 0.0f};
constexpr glm::vec3 kCamera{0.0f, 1.09f, 0.72f};
constexpr glm::vec3 kCameraEuler{4.0f, 180.0f, 0.0f};

constexpr glm::vec4 kWall{0.36f, 0.22f, 0.34f, 1.0f};
constexpr glm::vec4 kInk{1.0f, 0.95f, 0.85f, 1.0f};
constexpr glm::vec4 kGold{1.0f, 0.80f, 0.30f, 1.0f};
constexpr glm::vec4 kGreen{0.35f, 0.72f, 0.48f, 1.0f};
constexpr glm::vec4 kBlue{0.36f, 0.56f, 0.92f, 1.0f};
constexpr glm::vec4 kPink{0.98f, 0.42f, 0.62f, 1.0f};
constexpr glm::vec4 kRed{0.88f, 0.20f, 0.28f, 1.0f};
constexpr glm::vec4 kFloor{0.55f, 0.30f, 0.26f, 1.0f};
// Each character wears one of the pack's figures with a tint of its own.
constexpr std::array<glm::vec4, 4> kTints{
    {{1, 1, 1, 1}, {1.0f, 0.88f, 0.85f, 1}, {0.86f, 0.95f, 1.0f, 1}, {0.92f, 1.0f, 0.86f, 1}}};

// Places of the bidders along the floor, the exit off the right edge and the winner's spot by the
// podium, in floor units from its centre.
constexpr std::array<glm::vec2, 6> kMarkers{
    {{-390, 0}, {-130, 0}, {130, 0}, {390, 0}, {760, 0}, {-250, 330}}};
constexpr float kPlaceScale = 0.8f;

engine::GameObject& go(engine::Component* c) {
  return c->gameObject();
}

// Template builder for one character: a root whose origin is at the feet, with the picture as its
// child. The root carries the place scale, so the 200 by 400 figure stands 160 by 320 in floor
// units.
engine::GameObject* bidder(engine::World& world, int character) {
  engine::GameObject* root = world.CreateGameObject(fmt::format("Bidder{}", character));
  auto* rect = root->AddComponent<engine::RectTransform>();
  rect->sizeDelta = {200, 400};
  // With the pivot at the bottom centre, the root's position is where the feet stand, and scaling
  // shrinks the figure towards the floor instead of lifting it.
  rect->pivot = {0.5f, 0.0f};
  root->transform().setLocalScale(glm::vec3(kPlaceScale));
  // Picture numbers start at 1, and the tint changes after each full round of pictures. Character
  // 13 gets picture 13 % 6 + 1 = 2 and tint 13 / 6 % 4 = 2, so it differs from characters 1 and 7,
  // which share the picture.
  const std::string picture =
      fmt::format("Texture/Customer/Customer{}", character % kCustomerPictures + 1);
  engine::UiImage* body = makeImage(world, "Body", *root, {{0.5f, 0.0f}, {200, 400}, {}}, picture,
                                    kTints[character / kCustomerPictures % kTints.size()]);
  body->raycastTarget = false;
  // The same pivot, anchor and size as the root make the body cover the root's rectangle exactly.
  body->rectTransform()->pivot = {0.5f, 0.0f};
  auto* moves = go(body).AddComponent<game::PictureAnimation>();
  moves->amplitude = 0.05f;
  return root;
}

// Lays out the 3D side and gives the controller its model, turntable animation, case anchor and
// glow. The stone block and the turntable are both children of the model object, and the case
// anchor hangs under the turntable.
void buildRoom(engine::World& world, game::AuctionUIController& ui) {
  engine::GameObject* camera = world.CreateGameObject("Main Camera");
  camera->setTag("MainCamera");
  camera->transform().setPosition(kCamera);
  camera->transform().setEulerAngles(kCameraEuler);
  auto* view = camera->AddComponent<engine::CameraComponent>();
  // The set is small: the camera stands only 0.72 from the podium's centre, so the near plane has
  // to be close to keep near parts of a case from being cut off.
  view->nearPlane = 0.01f;
  view->background = kWall;
  engine::GameObject* light = world.CreateGameObject("Directional Light");
  light->transform().setEulerAngles({40.0f, 200.0f, 0.0f});
  light->AddComponent<engine::LightComponent>()->ambient = glm::vec3(0.5f);
  world.CreateGameObject("EventSystem")->AddComponent<engine::EventSystem>();

  // The podium turns with the case on it.
  engine::GameObject* podium = world.CreateGameObject("model");
  podium->transform().setPosition(kPodium);
  engine::GameObject* block = world.CreateGameObject("Podium");
  block->transform().SetParent(&podium->transform(), false);
  block->transform().setLocalPosition({0.0f, -0.05f, 0.0f});
  engine::Material stone("lit");
  stone.properties.setColor(engine::kBaseColor, {0.95f, 0.86f, 0.72f, 1.0f});
  showMesh(*block, std::make_shared<engine::Mesh>(engine::makeBox({0.16f, 0.04f, 0.16f})), stone);
  // The block is a sibling of the turntable, not its parent, so a turn of the turntable carries
  // the anchor and leaves the block still.
  engine::GameObject* turntable = world.CreateGameObject("Turntable");
  turntable->transform().SetParent(&podium->transform(), false);
  ui.rotationAni = turntable->AddComponent<game::RotationAni>();
  engine::GameObject* anchor = world.CreateGameObject("coreModelTransform");
  anchor->transform().SetParent(&turntable->transform(), false);
  anchor->transform().setLocalPosition({0.0f, 0.012f, 0.0f});
  ui.coreModelTransform = anchor;
  ui.model = podium;
  if (engine::GameObject* glow = world.Instantiate("prefabs/Effect/BottomLight")) {
    // The block is 0.04 high and centred at -0.05, which puts its top at -0.03; at -0.028 the glow
    // lies just above the stone and is not hidden in it. The glow has no parent, so it is placed
    // in world space and does not follow the podium. Without the template the controller's
    // bottomLight is simply not assigned.
    glow->transform().setPosition(kPodium + glm::vec3(0.0f, -0.028f, 0.0f));
    ui.bottomLight = glow->GetComponent<game::BottomLight>();
  }
}

void buildBidders(engine::World& world, engine::GameObject& canvas, game::AuctionUIController& ui) {
  makeImage(world, "Floor", canvas, {{0.5f, 0.0f}, {1080, 520}, {0, 0}}, "", kFloor)
      ->raycastTarget = false;
  // A zero-sized origin for the markers, 190 above the canvas's bottom edge. The winner's spot,
  // with a marker height of 330, is therefore 190 + 330 = 520 above that edge.
  engine::GameObject& crowd =
      makeElement(world, "Crowd", canvas, {{0.5f, 0.0f}, {0, 0}, {0, 190}})->gameObject();
  auto* role = world.CreateGameObject("AuctionRole")->AddComponent<game::AuctionRole>();
  // The two lists run in parallel: entry c of each belongs to character c, and the path must be
  // one that registerAuctionScene adds. Even characters are "M", odd ones "F".
  for (int c = 0; c < kCharacters; ++c) {
    role->roleGameObjects.push_back(fmt::format("{}{}", kBidderTemplate, c));
    role->roleSex.push_back(c % 2 == 0 ? "M" : "F");
  }
  for (size_t m = 0; m < kMarkers.size(); ++m) {
    engine::GameObject& marker =
        makeElement(world, fmt::format("Marker{}", m), crowd, {{0.5f, 0.5f}, {1, 1}, {}})
            ->gameObject();
    // This replaces the zero position given at creation. The index m is kept in rolePositions, so
    // reordering kMarkers would send bidders to the wrong places.
    marker.transform().setLocalPosition(glm::vec3(kMarkers[m], 0.0f));
    role->rolePositions[m] = &marker;
  }
  auto* bubbles =
      world.CreateGameObject("AuctionFontController")->AddComponent<game::AuctionFontController>();
  // A missing texture is skipped, not stored as an empty entry, so the list can be shorter than
  // four and later pictures move down.
  for (int i = 1; i <= 4; ++i)
    if (auto t = engine::resources().texture(fmt::format("Texture/UI/Talk/Auction{}", i)))
      bubbles->fontImages.push_back(engine::Sprite::whole(*t));
  if (auto t = engine::resources().texture("Texture/UI/Talk/Auction5"))
    bubbles->highestPriceSprite = engine::Sprite::whole(*t);
  // Makes one hidden speech bubble and returns its component. The picture lets touches through, so
  // a bubble shown over the page does not block what is under it.
  auto bubble = [&](const std::string& name, glm::vec2 at) {
    engine::UiImage* picture = makeImage(world, name, canvas, {{0.5f, 0.0f}, {300, 130}, at}, "");
    picture->raycastTarget = false;
    picture->preserveAspect = true;
    go(picture).SetActive(false);  // a bubble speaks each time it is shown
    auto* font = go(picture).AddComponent<game::AuctionFontImage>();
    font->fontImage = picture;
    return font;
  };
  // Each bubble shares its bidder's x. Bubbles are 300 wide but the places are 260 apart, so every
  // odd one is raised by 40: heights run 540, 580, 540, 580. The count of bidders must stay within
  // kMarkers, which is indexed here without a check.
  for (int p = 0; p < game::AuctionRole::kBidders; ++p)
    role->fontGameObjects[p] =
        bubble(fmt::format("Bubble{}", p), {kMarkers[p].x, 540 + 40 * (p % 2)});
  role->highestPriceObject = bubble("HighestBubble", {kMarkers[5].x + 60, 800});
  role->highestPriceObject->isHighest = true;
  // Copied from the bubble controller, so the texture lookup that sets the sprite has to come
  // before this line.
  role->highestPriceObject->highestPriceSprite = bubbles->highestPriceSprite;
  if (auto t = engine::resources().texture("Texture/UI/Phone/sjk_1"))
    role->phoneSprite = engine::Sprite::whole(*t);
  ui.auctionRole = role;
}

// Builds the canvas widgets and hands them to the controller. The coin beside the bid is kept in a
// local because the coin effect at the end needs it as its target.
void buildInterface(engine::World& world, engine::GameObject& canvas,
                    game::AuctionUIController& ui) {
  makeText(world, "Title", canvas, {{0.5f, 1.0f}, {1000, 140}, {0, -70}}, "Auction", 96.0f, kGold);
  engine::GameObject& board = go(makeImage(
      world, "coreUI", canvas, {{0.5f, 1.0f}, {720, 170}, {0, -210}}, "", {0, 0, 0, 0.35f}));
  engine::UiImage* bidCoin =
      makeImage(world, "Coin", board, {{0.0f, 0.5f}, {120, 120}, {40, 0}}, "Texture/UI/Icon/Coin");
  ui.coreModelText =
      makeText(world, "coreModelText", board, {{0.5f, 0.5f}, {360, 150}, {0, 0}}, "", 110.0f, kInk);
  ui.curRoleCountImage = makeText(world, "curRoleCountImage", board,
                                  {{1.0f, 0.5f}, {140, 140}, {-60, 0}}, "", 80.0f, kGold);
  engine::UiImage* hammer = makeImage(
      world, "Hammer", canvas, {{0.5f, 1.0f}, {220, 220}, {330, -430}}, "Texture/UI/Icon/Hammer");
  ui.skeletonAnimation = go(hammer).AddComponent<game::PictureAnimation>();
  // Hidden at the start; the controller holds its animation component and can reach the object
  // through it.
  go(hammer).SetActive(false);
  ui.soldImage = &go(makeText(world, "soldImage", canvas, {{0.5f, 0.5f}, {700, 220}, {0, 420}},
                              "SOLD!", 170.0f, kRed));

  // Above the banner the scene shows at the bottom.
  const Place left{{0.5f, 0.0f}, {420, 130}, {-230, kAboveBanner}},
      right{{0.5f, 0.0f}, {420, 130}, {230, kAboveBanner}};
  // One full-size holder per stage. Buttons of all three stages use the same left and right
  // places, so two stages active together would lay their buttons over each other. The holders
  // must exist before the buttons, which index stageList directly.
  for (int i = 0; i < 3; ++i)
    ui.stageList.emplace_back(
        &makeElement(world, fmt::format("Stage{}", i), canvas, {{0.5f, 0.5f}, {1080, 1920}, {}})
             ->gameObject());
  ui.nextButton = makeButton(world, *ui.stageList[0], "nextButton", left, "Next bidder", kBlue);
  ui.stage1AcceptButton =
      makeButton(world, *ui.stageList[0], "stage1AcceptButton", right, "Accept", kGreen);
  ui.obtainButton =
      makeButton(world, *ui.stageList[1], "obtainButton", left, "+999 (video)", kBlue);
  ui.abandonButton = makeButton(world, *ui.stageList[1], "abandonButton", right, "Continue", kPink);
  ui.optimalButton =
      makeButton(world, *ui.stageList[2], "optimalButton", left, "Best bid (video)", kBlue);
  ui.stage3AcceptButton =
      makeButton(world, *ui.stageList[2], "stage3AcceptButton", right, "Accept", kGreen);
  auto* coins = makeElement(world, "CoinEffect", canvas, {{0.5f, 1.0f}, {10, 10}, {0, -300}})
                    ->gameObject()
                    .AddComponent<game::CoinEffect>();
  coins->Coin = kCoinTemplate;
  // The sale's coins gather at the bid's coin (the scene shows no balance: its title is where a
  // counter would stand).
  coins->targetPos = &bidCoin->gameObject();
  ui.coinEffect = coins;
}

// The controller comes first because the room, the bidders and the interface all write into it,
// and the game state must be ready before the order's path is worked out.
void buildAuction(engine::World& world) {
  auto* ui =
      world.CreateGameObject("AuctionUIController")->AddComponent<game::AuctionUIController>();
  ui->testPrefab = kFallbackCase;
  game::GameController* state = game::GameController::Instance();
  // A developer run may come here straight from the loading scene, before the saves are read.
  if (!state->IsInitialised()) state->InitGame();
  // The mode must be one of the three folders and a model must be chosen, otherwise orderPrefab is
  // left alone and only testPrefab is set. Mode 1 with HaveModelIndex 0 gives
  // "prefabs/Model/Flat/Flat1"; an index of -1 counts as no model.
  if (state->ModeIndex >= 0 && state->ModeIndex < static_cast<int>(kModelFolders.size()) &&
      state->CurDayLevelInfos.CurLevelInfos.HaveModelIndex >= 0)
    ui->orderPrefab = fmt::format("{}{}", kModelFolders[state->ModeIndex],
                                  state->CurDayLevelInfos.CurLevelInfos.HaveModelIndex + 1);
  buildRoom(world, *ui);
  engine::GameObject& canvas = makeCanvasRoot(world, "Canvas", 0)->gameObject();
  buildBidders(world, canvas, *ui);
  buildInterface(world, canvas, *ui);
}

}  // namespace

void registerAuctionScene(engine::World& world) {
  // The builder captures c by value, since the loop variable is gone by the time a template built
  // later needs its character number.
  for (int c = 0; c < kCharacters; ++c)
    game::addTemplate(world, fmt::format("{}{}", kBidderTemplate, c),
                      [c](engine::World& w) { return bidder(w, c); });
  world.scenes().replace(game::Auction, buildAuction);
}

}  // namespace assets
