#include <gtest/gtest.h>

#include <memory>

#include "engine/render/SceneRendering.h"
#include "engine/scene/World.h"
#include "game/paint/JiaoShuiComponent.h"

namespace game {
namespace {

// The stirring stick stays on its small circle about where it stands when it is bound, wherever
// its template was first made.
TEST(StirStick, StirsAboutWhereItIsPutNotWhereItWasMade) {
  engine::World world;
  engine::GameObject* cam = world.CreateGameObject("Main Camera");
  cam->setTag("MainCamera");
  cam->transform().setPosition({1.3f, 2.4f, 2.9f});
  cam->AddComponent<engine::CameraComponent>();
  engine::GameObject* stick = world.CreateGameObject("Stir");
  auto* hand = stick->AddComponent<JiaoShuiComponent>();
  hand->Own(std::make_unique<JiaoShui>([] { return false; }, JiaoShui::Hooks{}));
  stick->transform().setPosition({1.318f, 1.678f, 2.424f});
  hand->Bind(*hand->tool());
  hand->tool()->isRange = true;
  EXPECT_FLOAT_EQ(hand->tool()->circleCenterX, 1.318f);
  EXPECT_FLOAT_EQ(hand->tool()->circleCenterZ, 2.424f);
  world.step(1.0f / 60.0f);
  const glm::vec3 at = stick->transform().position();
  EXPECT_NEAR(at.x, 1.318f, 1e-5f);
  EXPECT_NEAR(at.z, 2.424f, 1e-5f);
}

}  // namespace
}  // namespace game
