/*
 * Runs the fluid component in a small world with a camera, a basin quad and scripted mouse input,
 * and reads the result from the basin image and from the texture shown on the renderer. Stirring
 * always changes the shown picture, while the basin receives colour only once copying back is
 * allowed. The component's fields must be filled in before the first world step, so each test
 * calls the fixture's helper and only then advances frames.
 */
#include "game/paint/NS_Fluid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/physics/PhysicsComponents.h"
#include "engine/platform/Log.h"
#include "engine/render/SceneRendering.h"
#include "engine/scene/Screen.h"
#include "engine/scene/World.h"

namespace game {
namespace {

// A basin quad filling the view of an orthographic camera, with stripes of colour in it.
class NS_FluidTest : public ::testing::Test {
 protected:
  // The orthographic half height of 0.5 makes the view one unit high, so on the 400 × 400 screen
  // 50 pixels are an eighth of the view and 200, 200 is its centre.
  void SetUp() override {
    engine::Screen::width = 400;
    engine::Screen::height = 400;
    engine::GameObject* cam = world.CreateGameObject("Main Camera");
    cam->setTag("MainCamera");
    cam->transform().setPosition({0, 0, -5});
    auto* view = cam->AddComponent<engine::CameraComponent>();
    view->projection = engine::Projection::Orthographic;
    view->orthographicSize = 0.5f;
    basin = engine::Image(32, 32, {255, 255, 255, 255});
    // The stripe covers columns 10 to 13 over the full height, so texel 12, 16 used later lies
    // inside it.
    for (int y = 0; y < 32; ++y)
      for (int x = 10; x < 14; ++x) basin.set(x, y, {200, 30, 60, 255});
    water = world.CreateGameObject("water");
    water->AddComponent<engine::MeshRenderer>()->mesh =
        std::make_shared<engine::Mesh>(engine::makeQuad());
    auto* collider = water->AddComponent<engine::MeshCollider>();
    // The collider gets its own copy of the quad turned to the camera. Swapping two indices in
    // each triangle reverses the winding to agree with the flipped normals; the drawn mesh stays
    // as it was.
    engine::Mesh facing = engine::makeQuad();
    for (auto& n : facing.normals) n = {0, 0, -1};  // towards the camera
    std::swap(facing.indices[1], facing.indices[2]);
    std::swap(facing.indices[4], facing.indices[5]);
    collider->setMesh(facing);
  }
  // The simulation size equals the 32 × 32 basin, which lets the tests compare the shown picture
  // and the basin texel by texel. Passing false leaves simMat null for the failure case.
  NS_Fluid* fluid(bool withSimMat = true) {
    auto* f = water->AddComponent<NS_Fluid>();
    f->m_rt = &basin;
    f->simMat = withSimMat ? &sim : nullptr;
    f->texRes = 32;
    return f;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) world.step(1.0f / 60);
  }

  engine::World world;
  engine::GameObject* water = nullptr;
  engine::Image basin;
  engine::Material sim{"unlit"};
};

TEST_F(NS_FluidTest, MissingMaterialStopsTheComponent) {
  engine::LogCapture log;
  NS_Fluid* f = fluid(false);
  frames(1);
  EXPECT_TRUE(log.contains("材质未找到"));
  EXPECT_FALSE(f->enabled());
}

TEST_F(NS_FluidTest, StirringMovesTheColourBackIntoTheBasinOnlyWhileAllowed) {
  NS_Fluid* f = fluid();
  const engine::Image before = basin;
  // Each entry gives a frame, an action and a screen position. This drag runs along the stripe
  // through the middle of the view.
  world.input().loadScript(
      "3 down 200 100\n4 move 200 150\n5 move 200 200\n6 move 200 250\n"
      "7 move 200 300\n8 up\n");
  frames(20);
  EXPECT_EQ(basin.get(12, 16), before.get(12, 16));  // no copy-back: the basin is untouched
  EXPECT_FALSE(f->hasJiaoBan());
  auto shown = water->GetComponent<engine::MeshRenderer>()->material.properties.texture(
      NS_Fluid::kShownTexture);
  ASSERT_TRUE(shown);
  EXPECT_NE(shown->image, &basin);  // the stirred colour is shown

  f->ReInitTexture();
  f->beginUpdateRt = true;
  world.input().reset();
  // The frame numbers begin past the 20 frames already run. This drag goes sideways across the
  // stripe, so the colour is carried over its edges and the basin visibly changes.
  world.input().loadScript(
      "22 down 100 200\n23 move 150 200\n24 move 200 200\n25 move 250 200\n"
      "26 move 300 200\n27 up\n");
  frames(30);
  EXPECT_TRUE(f->hasJiaoBan());
  bool changed = false;
  for (int y = 0; y < 32 && !changed; ++y)
    for (int x = 0; x < 32 && !changed; ++x) changed = basin.get(x, y) != before.get(x, y);
  EXPECT_TRUE(changed);

  // The basin gets the colour from before each step's advection: what the last frame showed.
  const engine::Image lastShown = *shown->image;
  frames(1);
  auto same = [](const engine::Image& a, const engine::Image& b) {
    return std::equal(a.data(), a.data() + a.width() * a.height(), b.data(),
                      [](engine::Color32 p, engine::Color32 q) { return p == q; });
  };
  // Without movement the old and new pictures would be equal, and the check on the basin could not
  // tell which of them had been copied.
  ASSERT_FALSE(same(*shown->image, lastShown)) << "the water came to rest";
  EXPECT_TRUE(same(basin, lastShown));
}

TEST_F(NS_FluidTest, ReduceWatercolorFlattensTheWater) {
  NS_Fluid* f = fluid();
  f->waterColor = water;
  frames(1);
  f->ReduceWatercolor();
  // 70 frames at 1/60 s are about 1.17 s, by which time the width and depth have reached 0.01
  // while the height is still 1.
  frames(70);
  EXPECT_NEAR(water->transform().localScale().x, 0.01f, 1e-4f);
  EXPECT_NEAR(water->transform().localScale().y, 1.0f, 1e-4f);
  EXPECT_NEAR(water->transform().localScale().z, 0.01f, 1e-4f);
}

}  // namespace
}  // namespace game
