#include "assets/scenes/StageScene.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "assets/scenes/DevClock.h"
#include "assets/templates/ModelTemplates.h"
#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"
#include "engine/render/SceneRendering.h"
#include "engine/resources/ResourcePack.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"
#include "game/core/GameController.h"
#include "game/modes/CaseAni_ctr.h"
#include "game/modes/CaseEffect.h"
#include "game/paint/LightController.h"

namespace assets {
namespace {

constexpr int kStageIndex = 90;  // past the game's scenes; reached only by name
constexpr glm::vec3 kCameraStart{1.663f, 1.56f, 2.62f};
constexpr glm::vec3 kCameraStartEuler{12.0f, 180.0f, 0.0f};
constexpr float kWorkHold = 2.0f;  // seconds in the working pose before the presentation
constexpr std::array<const char*, 3> kModelFolders = {
    "prefabs/Model/Phone/Phone", "prefabs/Model/Flat/Flat", "prefabs/Model/Handle/Handle"};

}  // namespace

game::CaseAni_ctr* stageDevModel(engine::World& world, const std::string& settings) {
  const auto& s = engine::settings();
  const int kind = std::clamp(static_cast<int>(s.getInt(settings + ".kind", 0)), 0, 2);
  const int number = std::max(1, static_cast<int>(s.getInt(settings + ".number", 1)));
  game::GameController* game = game::GameController::Instance();
  game->ModeIndex = kind;
  game->CurDayLevelInfos.CurLevelInfos.HaveModelIndex = number - 1;
  const std::string path = fmt::format("{}{}", kModelFolders[kind], number);
  engine::GameObject* model = world.Instantiate(path);
  auto* stage = model ? model->GetComponent<game::CaseAni_ctr>() : nullptr;
  if (!stage) engine::logError("{}: no model at {}", settings, path);
  return stage;
}

namespace {

// Plays the whole choreography on one model: intro with the camera, the working pose in the
// orthographic spray view with a star burst, the presentation and the victory spin under the
// light disc. With "dev.stage.at" set it freezes the scene that many seconds into the show and
// paces the show at 60 steps a second whatever the frame rate, so a screenshot finds that pose.
class StageShow : public engine::Component {
 public:
  void start() override {
    const auto& s = engine::settings();
    if (s.has("dev.stage.at")) freezeAt_ = static_cast<float>(s.getFloat("dev.stage.at", 0));
    if (!(stage_ = stageDevModel(world(), "dev.stage"))) return;
    startedAt_ = world().time().time;
    stage_->StartAni()->onComplete([this] { working(); });
    stage_->CamStartAni();
  }

  void update() override {
    if (freezeAt_ < 0) return;
    const engine::Time& time = world().time();
    if (time.time - startedAt_ >= freezeAt_) {
      world().setTimeScale(0.0f);
      return;
    }
    paceAtSixtyFrames(world());
  }

 private:
  void working() {
    if (!stage_) return;
    stage_->ToPaintPos();
    stage_->SetCamStart();
    stage_->ShowStars();
    stage_->isSlide = true;
    world().after(stage_->life(), kWorkHold, [this] { presentation(); });
  }

  void presentation() {
    stage_->isSlide = false;
    stage_->OffCamStart();
    stage_->ToLastPosAni()->onComplete([this] {
      if (!stage_) return;
      auto* effect = stage_->GetComponent<game::CaseEffect>();
      if (effect) effect->SetBottomLight(true);
      stage_->RotateBySelf()->onComplete([effect = engine::Ref<game::CaseEffect>(effect)] {
        if (effect) effect->SetBottomLight(false);
      });
    });
  }

  engine::Ref<game::CaseAni_ctr> stage_;
  float freezeAt_ = -1.0f;
  double startedAt_ = 0;
};

}  // namespace

engine::CameraComponent* buildCraftRoom(engine::World& world) {
  engine::GameObject* camera = world.CreateGameObject("Main Camera");
  camera->setTag("MainCamera");
  camera->transform().setPosition(kCameraStart);
  camera->transform().setEulerAngles(kCameraStartEuler);
  auto* view = camera->AddComponent<engine::CameraComponent>();
  view->nearPlane = 0.01f;
  view->background = {0.97f, 0.90f, 0.86f, 1.0f};

  engine::GameObject* light = world.CreateGameObject("Directional Light");
  light->transform().setEulerAngles({50.0f, -30.0f, 0.0f});
  light->AddComponent<engine::LightComponent>()->ambient = glm::vec3(0.45f);
  light->AddComponent<game::LightController>();

  engine::GameObject* table = world.CreateGameObject("Table");
  table->transform().setPosition({kModelOrigin.x, 1.4f, 2.4f});
  if (auto mesh = engine::resources().mesh("Mesh/Scene/Table")) {
    auto* r = table->AddComponent<engine::MeshRenderer>();
    r->mesh = mesh;
    r->material = engine::Material("lit");
    r->material.properties.setColor(engine::kBaseColor, {0.93f, 0.78f, 0.66f, 1.0f});
  }
  world.CreateGameObject("EventSystem")->AddComponent<engine::EventSystem>();
  return view;
}

namespace {

void buildStage(engine::World& world) {
  buildCraftRoom(world);
  world.CreateGameObject("StageShow")->AddComponent<StageShow>();
}

}  // namespace

void registerStageScene(engine::World& world) {
  world.scenes().add(kStageIndex, std::string(kStageSceneName), buildStage);
  // A developer run may start in another scene by name once the loading scene has come up.
  // The world calls a copy of the listener, so the "done" mark lives outside it.
  world.onSceneLoaded(
      [&world, jumped = std::make_shared<bool>(false)](const engine::SceneInfo& scene) {
        if (*jumped || scene.buildIndex != 0 || !engine::settings().getBool("dev", false)) return;
        *jumped = true;
        const std::string target = engine::settings().getString("dev.scene");
        if (!target.empty()) world.LoadScene(target);
      },
      engine::LifetimeRef::unowned());
}

}  // namespace assets
