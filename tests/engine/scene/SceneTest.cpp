/*
 * Checks how scene loads replace the objects of a world. A load is a request that takes effect
 * during a later step: the old scene's objects go, the registered builder makes the new ones, and
 * marked trees stay. Asynchronous loads return an operation that reports progress, completion and
 * failure and can hold back activation; unknown scenes and superseded requests end as failures
 * there.
 */
#include <gtest/gtest.h>

#include "TestComponents.h"
#include "engine/platform/Log.h"

using namespace engine;

namespace {

// Two scenes, each placing one object named after the scene.
void registerScenes(World& world) {
  // The indices have a gap, which leaves 7 free for the tests of unknown scenes.
  world.scenes().add(0, "Loading", [](World& w) { w.CreateGameObject("LoadingRoot"); });
  world.scenes().add(10, "Shop", [](World& w) { w.CreateGameObject("ShopRoot"); });
}

}  // namespace

TEST(Scenes, LoadTakesEffectAtEndOfFrameAndKeepsMarkedObjects) {
  World world;
  registerScenes(world);
  std::vector<SceneInfo> loaded;
  world.onSceneLoaded([&](const SceneInfo& s) { loaded.push_back(s); });
  world.LoadScene(0);
  world.step(0.02f);
  ASSERT_NE(world.Find("LoadingRoot"), nullptr);

  GameObject* keeper = world.CreateGameObject("Keeper");
  GameObject* keptChild = world.CreateGameObject("KeptChild");
  keptChild->transform().SetParent(&keeper->transform());
  world.DontDestroyOnLoad(keptChild);  // keeps the whole root tree
  // A Ref can be asked whether its object is still alive, which a raw pointer could not tell after
  // the load.
  Ref<GameObject> loadingRoot(world.Find("LoadingRoot"));

  world.LoadScene("Shop");
  EXPECT_EQ(world.activeScene().name, "Loading") << "not before the frame ends";
  EXPECT_TRUE(loadingRoot.alive());
  world.step(0.02f);
  EXPECT_FALSE(loadingRoot.alive());
  EXPECT_NE(world.Find("ShopRoot"), nullptr);
  EXPECT_EQ(world.Find("Keeper/KeptChild"), keptChild);
  EXPECT_EQ(world.activeScene().buildIndex, 10);
  ASSERT_EQ(loaded.size(), 2u);
  EXPECT_EQ(loaded[1].name, "Shop");
}

TEST(Scenes, UnknownSceneIsLoggedAndNothingHappens) {
  World world;
  registerScenes(world);
  LogCapture log;
  world.LoadScene(0);
  world.step(0.02f);
  world.LoadScene(7);
  world.LoadScene("Nowhere");
  // A bad index still yields an operation to query, and it ends up both done and failed.
  auto op = world.LoadSceneAsync(99);
  world.step(0.02f);
  EXPECT_EQ(world.activeScene().name, "Loading");
  EXPECT_NE(world.Find("LoadingRoot"), nullptr);
  EXPECT_TRUE(log.contains("build index 7"));
  EXPECT_TRUE(log.contains("'Nowhere'"));
  EXPECT_TRUE(op->isDone());
  EXPECT_TRUE(op->failed());
}

TEST(Scenes, AsyncLoadReportsProgressOverFrames) {
  World world;
  registerScenes(world);
  auto op = world.LoadSceneAsync(10);
  std::vector<float> progress;
  std::vector<bool> done;
  for (int i = 0; i < 5; ++i) {
    world.step(0.02f);
    progress.push_back(op->progress());
    done.push_back(op->isDone());
  }
  // Progress grows by 0.3 a frame up to 0.9, and the last tenth comes with activation on the
  // fourth frame.
  const std::vector<float> expected = {0.3f, 0.6f, 0.9f, 1.0f, 1.0f};
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(progress[i], expected[i], 1e-6);
  EXPECT_EQ(done, (std::vector<bool>{false, false, false, true, true}));
  EXPECT_FALSE(op->failed());
  EXPECT_EQ(world.activeScene().name, "Shop");
}

TEST(Scenes, AsyncLoadWaitsForActivation) {
  World world;
  registerScenes(world);
  auto op = world.LoadSceneAsync("Shop");
  op->allowSceneActivation = false;
  // Six frames are more than the four an unhindered load takes, so the stop at 0.9 comes from the
  // flag.
  for (int i = 0; i < 6; ++i) world.step(0.02f);
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  op->allowSceneActivation = true;
  world.step(0.02f);
  EXPECT_TRUE(op->isDone());
  EXPECT_NE(world.Find("ShopRoot"), nullptr);
}

TEST(Scenes, LaterRequestReplacesPendingOne) {
  World world;
  registerScenes(world);
  LogCapture log;
  auto first = world.LoadSceneAsync(0);
  // The second request arrives before a frame has run, so the first scene is not built at all.
  world.LoadScene(10);
  world.step(0.02f);
  EXPECT_TRUE(first->failed());
  EXPECT_EQ(world.activeScene().name, "Shop");
  EXPECT_EQ(world.Find("LoadingRoot"), nullptr);
}

TEST(Scenes, ReplacedContentKeepsTheIndexAndName) {
  World world;
  registerScenes(world);
  LogCapture log;
  world.scenes().replace(10, [](World& w) { w.CreateGameObject("NewShopRoot"); });
  // Index 7 was not registered, so replace logs and adds nothing; loading 7 later finds no scene.
  world.scenes().replace(7, [](World& w) { w.CreateGameObject("Stray"); });
  EXPECT_TRUE(log.contains("scene 7 not replaced"));
  world.LoadScene("Shop");
  world.step(0.02f);
  EXPECT_EQ(world.activeScene().buildIndex, 10);
  EXPECT_NE(world.Find("NewShopRoot"), nullptr);
  EXPECT_EQ(world.Find("ShopRoot"), nullptr);
  world.LoadScene(7);
  world.step(0.02f);
  EXPECT_EQ(world.Find("Stray"), nullptr);
}
