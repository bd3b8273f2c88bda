/*
 * Builds the two cleaning scenes and the wipe step for craft scenes. Scene 7 sets a craft room, a
 * step bar and the shared panels around a Qingxi1Mgr, after making sure the current order counts
 * as a cleaning order. Scene 8 places a holder in front of the camera and gives it to a Dirty_ctr,
 * along with a button that calls its Game. addCleaningStep makes an inactive CleanGameManager and
 * hands it its masks, brush stamp, sponge and panel.
 */
#include "assets/scenes/QingxiScene.h"

#include <memory>

#include "assets/pages/PageParts.h"
#include "assets/scenes/CraftSceneParts.h"
#include "assets/scenes/StageScene.h"
#include "assets/templates/CleaningTemplates.h"
#include "engine/platform/Log.h"
#include "engine/render/SceneRendering.h"
#include "engine/resources/ResourcePack.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "game/content/TemplateIndex.h"
#include "game/core/GameController.h"
#include "game/core/SceneNameForIndex.h"
#include "game/modes/qingxi/CleanGameManager.h"
#include "game/modes/qingxi/Dirty_ctr.h"
#include "game/modes/qingxi/Qingxi1Mgr.h"

namespace assets {
namespace {

constexpr int kSecondCleaningScene = 8;
constexpr int kMaskSize = 256;
constexpr float kHoldDistance = 0.45f;  // the case held before the camera, whole at 30 degrees
constexpr const char* kDryerFolder = "prefabs/daoju/chuifengji";

const engine::Image* spongeStamp() {
  // The static pointer shares ownership of the picture, so the raw pointer given out stays good
  // from scene to scene. The lookup runs once; a miss is kept as null, and the warning comes again
  // on each call.
  static const auto stamp = engine::resources().texture("Texture/Brush/Sponge");
  if (!stamp) engine::logWarn("cleaning: no sponge stamp in the content pack");
  return stamp.get();
}

void buildQingxi1(engine::World& world) {
  game::Level_Info& order = game::GameController::Instance()->CurDayLevelInfos.CurLevelInfos;
  // The order is a reference into the controller's own level data, so the value set here outlasts
  // the building of the scene.
  if (order.CleanIndex != 1) {
    engine::logInfo("qingxi1: the order is taken as a cleaning order in the cleaning scene");
    order.CleanIndex = 1;
  }
  buildCraftRoom(world);
  engine::GameObject& canvas = makeCanvasRoot(world, "Canvas", 0)->gameObject();
  engine::GameObject* root = world.CreateGameObject("CleanMgr");
  auto* parts = root->AddComponent<CraftSceneParts>();
  parts->sceneName = "qingxi1";
  buildStepBar(world, canvas, *parts, {game::StateModel, game::StateSticker});
  auto* mgr = root->AddComponent<game::Qingxi1Mgr>();
  // The manager and the parts are linked both ways before buildSharedPanels is given the pair.
  mgr->scene = parts;
  parts->manager = mgr;
  buildSharedPanels(world, canvas, *parts, *mgr);
}

void buildQingxi2(engine::World& world) {
  engine::CameraComponent* cam = buildCraftRoom(world);
  engine::GameObject& canvas = makeCanvasRoot(world, "Canvas", 0)->gameObject();
  engine::GameObject* holder = world.CreateGameObject("targetTransform");
  const engine::Transform& eye = cam->transform();
  // With a level camera the holder stands 0.45 ahead of the eye and then looks at a point 0.45
  // above the eye, so it faces back and up at 45 degrees.
  holder->transform().setPosition(eye.position() + eye.forward() * kHoldDistance);
  // The case's back faces the camera, tilted up to the room's light.
  holder->transform().LookAt(eye.position() + glm::vec3(0.0f, kHoldDistance, 0.0f));

  auto* dirt = world.CreateGameObject("Dirty_ctr")->AddComponent<game::Dirty_ctr>();
  dirt->cam = cam;
  dirt->layerMask = 1u << kDirtLayer;
  dirt->targetTransform = holder;
  dirt->modelFolder = modelFolder(static_cast<int>(game::currentModelKind()));
  dirt->list_chuiFengJi = game::templatePathsUnder(world, kDryerFolder);
  dirt->interstitial = craftInterstitial;
  dirt->gameButton =
      makeButton(world, "gameButton", canvas, {{0.5f, 0.0f}, {360.0f, 140.0f}, {0.0f, 260.0f}},
                 "Done", [d = engine::Ref<game::Dirty_ctr>(dirt)] {
                   if (d) d->Game();
                 });
  dirt->gameButton->SetActive(false);
}

}  // namespace

game::CleanGameManager* addCleaningStep(engine::World& world, engine::GameObject& canvas,
                                        game::ModeScene& scene, game::ModeManagerBase& manager) {
  engine::GameObject* step = world.CreateGameObject("Clean1");
  step->SetActive(false);  // until a cleaning order's model is on the stage
  auto* clean = step->AddComponent<game::CleanGameManager>();
  clean->scene = &scene;
  // The masks are owned through shared pointers, while the brush stamp below is a plain pointer
  // kept alive by spongeStamp.
  clean->rt1 = std::make_shared<engine::Image>(kMaskSize, kMaskSize);
  clean->rt2 = std::make_shared<engine::Image>(kMaskSize, kMaskSize);
  clean->base_brushTexture = spongeStamp();
  clean->brush_color = {1.0f, 1.0f, 1.0f, 1.0f};
  engine::GameObject* ok = nullptr;
  engine::GameObject* panel = makeStepPanel(
      world, canvas, "panel_clean1", "Wipe the case clean",
      [c = engine::Ref<game::CleanGameManager>(clean),
       m = engine::Ref<game::ModeManagerBase>(&manager)] {
        // Without the cleaning manager the press does nothing, not even OK_Clean1, so the order
        // never goes on from a wipe that was not ended.
        if (!c) return;
        c->GameOver();
        if (m) m->OK_Clean1();
      },
      &ok);
  // The button comes back through the last argument of makeStepPanel and starts hidden; the
  // manager gets it as gameOverButton.
  ok->SetActive(false);
  clean->clean1Ui = panel;
  clean->gameOverButton = ok;
  // If the template cannot be made, the step is still built, with its sponge field left unset.
  if (engine::GameObject* sponge = world.Instantiate(kSpongePath)) {
    sponge->SetActive(false);
    clean->sponge = sponge;
  }
  return clean;
}

void registerQingxiScenes(engine::World& world) {
  world.scenes().replace(game::qingxi1, buildQingxi1);
  world.scenes().replace(kSecondCleaningScene, buildQingxi2);
}

}  // namespace assets
