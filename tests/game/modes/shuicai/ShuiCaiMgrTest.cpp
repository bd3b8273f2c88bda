/*
 * Runs the scene component in a small engine world and checks when its buttons appear and how the
 * phone case dips and takes on the water's picture. The fixture wires drops, water image, case and
 * buttons in before the first frame. The tests then set drops.surfaceIsFull or call BeginDye and
 * step the world.
 */
#include "game/modes/shuicai/ShuiCaiMgr.h"

#include <gtest/gtest.h>

#include "engine/render/SceneRendering.h"
#include "engine/scene/World.h"

namespace game {
namespace {

class ShuiCaiMgrTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mgr = world.CreateGameObject("ShuiCaiMgr")->AddComponent<ShuiCaiMgr>();
    mgr->shuiCaiCtr = &drops;
    mgr->rt = &water;
    phone = world.CreateGameObject("phoneCase");
    phone->transform().setPosition({0.0f, 1.6f, 0.0f});
    phone->AddComponent<engine::MeshRenderer>();
    phone->SetActive(false);
    mgr->phoneCase = phone;
    for (auto** b : {&start, &dye}) {
      *b = world.CreateGameObject("button");
      (*b)->SetActive(false);
    }
    mgr->btn_Start_simulate = start;
    mgr->btn_dye = dye;
  }
  void seconds(float s) {
    // Adding a half rounds to the nearest whole frame, so 0.1 s gives 6 frames even where the
    // float product falls just short.
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5f); ++i) world.step(1.0f / 60.0f);
  }
  const engine::Image* shown() const {
    // A null result means no base map has been set, which is how the dip test tells that the case
    // has not reached the water yet.
    auto slot =
        phone->GetComponent<engine::MeshRenderer>()->material.properties.texture(engine::kBaseMap);
    return slot ? slot->image : nullptr;
  }

  engine::World world;
  ShuiCaiCtr drops;
  engine::Image water{8, 8};
  ShuiCaiMgr* mgr = nullptr;
  engine::GameObject *phone = nullptr, *start = nullptr, *dye = nullptr;
};

TEST_F(ShuiCaiMgrTest, TheButtonsComeOnceTheSurfaceIsFull) {
  seconds(0.1f);
  EXPECT_FALSE(start->activeSelf());
  drops.surfaceIsFull = true;
  seconds(0.1f);
  EXPECT_TRUE(start->activeSelf());
  EXPECT_TRUE(dye->activeSelf());
  mgr->BeginSimulateFluid();
  EXPECT_FALSE(drops.open);
}

TEST_F(ShuiCaiMgrTest, TheCaseGoesDownTakesTheWatersPictureAtTheBottomAndComesBackUp) {
  mgr->BeginDye();
  EXPECT_TRUE(phone->activeSelf());
  seconds(0.5f);
  EXPECT_EQ(shown(), nullptr);
  seconds(0.6f);
  EXPECT_NEAR(phone->transform().position().y, ShuiCaiMgr::kDipY, 1e-4f);
  EXPECT_EQ(shown(), &water);
  seconds(2.1f);
  EXPECT_NEAR(phone->transform().position().y, ShuiCaiMgr::kUpY, 1e-4f);
}

}  // namespace
}  // namespace game
