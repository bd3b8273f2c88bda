/*
 * Checks two kinds of singleton component and a plain one. The first kind survives scene loads and
 * destroys duplicates, the second lasts as long as its scene, and the plain wrapper holds an
 * ordinary object. Init and start calls are counted in static tallies, which outlast the worlds,
 * so the tests that read them reset them first.
 */
#include <gtest/gtest.h>

#include "TestComponents.h"
#include "engine/platform/Log.h"
#include "engine/scene/Singleton.h"

using namespace engine;

namespace {

struct Tally {
  int inits = 0;
  int starts = 0;
};

class Keeper : public MonoSingletonDontDestroy<Keeper> {
 public:
  static inline Tally tally;
  void Init() override { ++tally.inits; }
  void start() override { ++tally.starts; }
};

class SceneBoss : public MonoSingleton<SceneBoss> {
 public:
  static inline Tally tally;
  void Init() override { ++tally.inits; }
  void start() override { ++tally.starts; }
};

struct Plain {
  int value = 7;
};

}  // namespace

TEST(Singletons, ProcessLifetimeDuplicateIsDestroyedBeforeItsStart) {
  Keeper::tally = {};
  World world;
  world.scenes().add(1, "Next", [](World&) {});
  LogCapture log;
  GameObject* first = world.CreateGameObject("first");
  first->AddComponent<Keeper>();
  GameObject* second = world.CreateGameObject("second");
  Ref<GameObject> secondRef(second);
  // The component is added while first already holds the role, so second is destroyed as a whole
  // object, without Init or start.
  second->AddComponent<Keeper>();
  EXPECT_TRUE(log.contains("初始化"));
  world.step(0.02f);
  world.step(0.02f);
  EXPECT_FALSE(secondRef.alive());
  EXPECT_EQ(Keeper::tally.starts, 1) << "the duplicate never starts";
  EXPECT_EQ(Keeper::tally.inits, 1);
  EXPECT_EQ(Keeper::Instance(), first->GetComponent<Keeper>());

  world.LoadScene(1);
  world.step(0.02f);
  EXPECT_EQ(Keeper::Instance(), first->GetComponent<Keeper>()) << "survives scene loads";
}

TEST(Singletons, InstanceCreatesNamedObjectOnce) {
  Keeper::tally = {};
  World world;
  // Instance takes no world; the object it makes lands in the one alive here, as objectCount
  // shows.
  Keeper* k = Keeper::Instance();
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(k->gameObject().name(), "Singleton ofKeeper");
  EXPECT_EQ(Keeper::Instance(), k);
  EXPECT_EQ(world.objectCount(), 1u);
  EXPECT_EQ(Keeper::tally.inits, 1);
}

TEST(Singletons, InstanceOfDestroyedWorldIsGone) {
  {
    World world;
    Keeper::Instance();
    EXPECT_TRUE(Keeper::HasInstance());
  }
  EXPECT_FALSE(Keeper::HasInstance());
}

TEST(Singletons, SceneSingletonIsPerScene) {
  SceneBoss::tally = {};
  World world;
  world.scenes().add(2, "Craft",
                     [](World& w) { w.CreateGameObject("boss")->AddComponent<SceneBoss>(); });
  world.LoadScene(2);
  world.step(0.02f);
  SceneBoss* first = SceneBoss::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->gameObject().name(), "boss");
  // Reloading the scene destroys the old boss and builds another, so first must not be read once
  // the next step has run.
  world.LoadScene(2);
  world.step(0.02f);
  SceneBoss* second = SceneBoss::Instance();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->gameObject().name(), "boss");
  EXPECT_EQ(SceneBoss::tally.inits, 2);
  EXPECT_EQ(world.FindObjectsOfType<SceneBoss>().size(), 1u) << "the old scene's copy is gone";
}

TEST(Singletons, PlainSingletonIsMadeOnFirstAccess) {
  EXPECT_EQ(Singleton<Plain>::Instance().value, 7);
  // Instance returns a reference to one shared object, so the written value is there on the next
  // call.
  Singleton<Plain>::Instance().value = 9;
  EXPECT_EQ(Singleton<Plain>::Instance().value, 9);
}
