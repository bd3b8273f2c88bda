#include "assets/scenes/CraftSceneParts.h"

#include <gtest/gtest.h>

#include <optional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "assets/templates/ModelTemplates.h"
#include "engine/render/SceneRendering.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"
#include "game/core/EventCenter.h"
#include "game/core/GameController.h"
#include "game/core/QXLocalStorage.h"
#include "game/modes/CaseAni_ctr.h"
#include "game/modes/ModeManagerBase.h"
#include "tests/assets/templates/TemplateFixture.h"

namespace assets {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Pose {
  glm::vec3 position;
  glm::quat rotation;
};

// A mode whose main steps only note where the model stands when they begin.
class PoseProbe : public game::ModeManagerBase {
 public:
  PoseProbe() : ModeManagerBase(game::ModeShape{}) {}
  std::optional<Pose> atMainSteps;
  CraftSceneParts* parts = nullptr;

 protected:
  void startMainSteps() override {
    const engine::Transform& t = parts->stage()->transform();
    atMainSteps = Pose{t.position(), t.rotation()};
  }
};

enum class Path { Named, Picked, Unpicked };

// The real stage of the model templates under a craft scene's parts and a mode manager, on a
// fixed frame clock.
class CraftScenePartsTest : public TemplateTest {
 protected:
  void SetUp() override {
    TemplateTest::SetUp();
    engine::tweens().clear();
    registerModelTemplates(world);
    engine::GameObject* camera = world.CreateGameObject("Main Camera");
    camera->setTag("MainCamera");
    camera->transform().setPosition({1.663f, 1.56f, 2.62f});
    camera->AddComponent<engine::CameraComponent>();
    game::QXLocalStorage::setIntItem("GameFirst", 1);
  }
  void TearDown() override {
    engine::tweens().clear();
    TemplateTest::TearDown();
  }

  // Plays the level's start by `path` with model 1 of `kind` until the main steps begin.
  Pose untilMainSteps(int kind, Path path) {
    game::GameController* gc = game::GameController::Instance();
    gc->ModeIndex = kind;
    gc->CurDayLevelInfos.CurLevelInfos.HaveModelIndex = path == Path::Named ? 1 : -1;
    gc->CurDayLevelInfos.CurLevelInfos.CleanIndex = 0;
    engine::GameObject* holder = world.CreateGameObject("scene");
    auto* parts = holder->AddComponent<CraftSceneParts>();
    auto* mgr = holder->AddComponent<PoseProbe>();
    mgr->scene = parts;
    mgr->parts = parts;
    parts->manager = mgr;
    run(mgr->start_time + 0.5f);
    if (path == Path::Picked) game::EventCenter::Broadcast(mgr->CurrentType, int32_t{1});
    if (path != Path::Named) mgr->OK_SelectPhoneCasePanel();
    EXPECT_TRUE(mgr->atMainSteps) << "the main steps never began";
    const Pose pose = mgr->atMainSteps.value_or(Pose{});
    // The next level's scene starts alone, as a scene load would leave it.
    if (engine::GameObject* model = parts->model()) world.Destroy(model);
    world.Destroy(holder);
    world.step(kFrame);
    return pose;
  }
  void run(float seconds) {
    for (float t = 0; t < seconds; t += kFrame) world.step(kFrame);
  }
};

// Whether the order names the model, the player picks it or leaves the first one, the tools find
// it in one working pose: at the stage's paint position, facing up.
TEST_F(CraftScenePartsTest, EveryPathBeginsTheMainStepsInTheWorkingPose) {
  const struct {
    int kind;
    float workZ;
  } kinds[] = {{0, 2.28f}, {1, 2.28f}, {2, 2.259f}};
  const glm::quat up = engine::quatFromEuler({-90.0f, 0.0f, 0.0f});
  for (const auto& k : kinds)
    for (Path path : {Path::Named, Path::Picked, Path::Unpicked}) {
      SCOPED_TRACE(testing::Message() << "kind " << k.kind << " path " << int(path));
      const Pose pose = untilMainSteps(k.kind, path);
      const glm::vec3 paint{kModelOrigin.x, kModelOrigin.y, k.workZ};
      EXPECT_LT(glm::distance(pose.position, paint), 1e-4f)
          << "at " << pose.position.x << "," << pose.position.y << "," << pose.position.z;
      EXPECT_GT(std::abs(glm::dot(pose.rotation, up)), 0.99999f);
    }
}

}  // namespace
}  // namespace assets
