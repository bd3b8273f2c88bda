/*
 * Checks how a world runs component hooks and how objects are activated, destroyed, found and
 * created from templates. Recorder components write each hook they receive into a journal, and
 * comparing that journal with an expected list proves both the order and the absence of extra
 * calls. World::step drives the frame: it starts and updates components and then carries out
 * pending destruction, so many checks compare the state before and after a step.
 */
#include <gtest/gtest.h>

#include "TestComponents.h"
#include "engine/platform/Log.h"

using namespace engine;
using scenetest::Counter;
using scenetest::Recorder;

namespace {

// Keeps the order of the remaining lines. The match is a case-sensitive substring search, so
// "Update" drops c.fixedUpdate and c.lateUpdate but keeps c.update.
std::vector<std::string> without(const std::vector<std::string>& journal, const std::string& hook) {
  std::vector<std::string> out;
  for (const auto& line : journal)
    if (line.find(hook) == std::string::npos) out.push_back(line);
  return out;
}

}  // namespace

TEST(Lifecycle, HooksRunInEngineOrder) {
  std::vector<std::string> journal;  // outlives the world: its teardown still reports
  World world;
  GameObject* go = world.CreateGameObject("a");
  go->AddComponent<Recorder>(&journal, "a");
  // Both hooks have already run inside AddComponent, before any step.
  EXPECT_EQ(journal, (std::vector<std::string>{"a.awake", "a.onEnable"}));

  world.step(0.02f);
  EXPECT_EQ(journal, (std::vector<std::string>{"a.awake", "a.onEnable", "a.start", "a.fixedUpdate",
                                               "a.update", "a.lateUpdate"}));
  journal.clear();
  world.Destroy(go);
  // A step without game time is enough to carry out the destruction, and the object gets no
  // further update on the way.
  world.step(0.0f);
  EXPECT_EQ(journal, (std::vector<std::string>{"a.onDisable", "a.onDestroy"}));
}

TEST(Lifecycle, ActivationDrivesEnableAndDisable) {
  std::vector<std::string> journal;  // outlives the world: its teardown still reports
  World world;
  GameObject* parent = world.CreateGameObject("parent");
  GameObject* child = world.CreateGameObject("child");
  child->transform().SetParent(&parent->transform());
  child->AddComponent<Recorder>(&journal, "c");
  // Forgets awake and the first onEnable, so that only the changes below are compared.
  journal.clear();

  parent->SetActive(false);
  // An object's own flag is separate from its effective state, which also depends on its
  // ancestors.
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
  world.step(0.02f);  // inactive: no start, no updates
  // The child is already inactive through its parent, so this call causes no second onDisable.
  // Reactivating the parent then causes no onEnable, because the child's own flag is off; that
  // hook comes with the child's own SetActive(true).
  child->SetActive(false);
  parent->SetActive(true);  // child still inactive by itself
  child->SetActive(true);
  world.step(0.02f);
  // start appears only now, since the object was inactive during the first step, and it comes
  // after the second onEnable.
  EXPECT_EQ(without(journal, "Update"),
            (std::vector<std::string>{"c.onDisable", "c.onEnable", "c.start", "c.update"}));
}

TEST(Lifecycle, ComponentOfInactiveObjectAwakesButDoesNotStart) {
  std::vector<std::string> journal;  // outlives the world: its teardown still reports
  World world;
  GameObject* go = world.CreateGameObject("off");
  go->SetActive(false);
  go->AddComponent<Recorder>(&journal, "r");
  world.step(0.02f);
  // awake does not wait for activation, but onEnable and start do.
  EXPECT_EQ(journal, (std::vector<std::string>{"r.awake"}));
}

TEST(Lifecycle, DestroyTakesEffectAtEndOfFrame) {
  World world;
  GameObject* parent = world.CreateGameObject("parent");
  GameObject* child = world.CreateGameObject("child");
  child->transform().SetParent(&parent->transform());
  auto* counter = child->AddComponent<Counter>();
  std::vector<std::string> journal;
  GameObject* grandchild = world.CreateGameObject("grandchild");
  grandchild->transform().SetParent(&child->transform());
  grandchild->AddComponent<Recorder>(&journal, "g");
  // These references are taken while the objects exist, because a raw pointer cannot tell
  // afterwards whether its target is gone.
  Ref<GameObject> parentRef(parent), childRef(child);
  Ref<Counter> counterRef(counter);

  world.step(0.02f);
  world.Destroy(parent);
  EXPECT_TRUE(parentRef.alive()) << "still there until the frame ends";
  // Until the frame ends, searches still find objects that are due to go.
  EXPECT_EQ(world.Find("child"), child);
  journal.clear();
  world.step(0.02f);
  // Below an object destroyed this frame, nothing is updated any more.
  EXPECT_EQ(journal, (std::vector<std::string>{"g.onDisable", "g.onDestroy"}));
  EXPECT_FALSE(parentRef.alive());
  EXPECT_FALSE(childRef.alive()) << "children go with their parent";
  EXPECT_FALSE(counterRef.alive()) << "components go with their object";
  EXPECT_EQ(counterRef.get(), nullptr);
  EXPECT_EQ(world.Find("child"), nullptr);
  // The count also covers the grandchild, for which no reference was kept.
  EXPECT_EQ(world.objectCount(), 0u);
}

TEST(Lifecycle, DelayedDestroyWaitsGameTime) {
  World world;
  Ref<GameObject> ref(world.CreateGameObject("late"));
  world.Destroy(ref.get(), 0.1f);
  // Four steps make 0.08 seconds, short of the 0.1 delay. The two further steps reach 0.12, so the
  // result does not hang on float rounding at exactly 0.1.
  for (int i = 0; i < 4; ++i) world.step(0.02f);
  EXPECT_TRUE(ref.alive());
  world.step(0.02f);
  world.step(0.02f);
  EXPECT_FALSE(ref.alive());
}

TEST(Lifecycle, DestroyedComponentLeavesObject) {
  std::vector<std::string> journal;  // outlives the world: its teardown still reports
  World world;
  GameObject* go = world.CreateGameObject("a");
  auto* rec = go->AddComponent<Recorder>(&journal, "r");
  world.step(0.02f);
  journal.clear();
  // Destroying a component instead of its object also waits for the step, and its update hooks are
  // skipped in that frame.
  world.Destroy(rec);
  world.step(0.02f);
  EXPECT_EQ(journal, (std::vector<std::string>{"r.onDisable", "r.onDestroy"}));
  EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
  EXPECT_TRUE(Ref<GameObject>(go).alive());
}

TEST(Lifecycle, ThrowingHookIsLoggedAndLoopGoesOn) {
  World world;
  LogCapture log;
  GameObject* go = world.CreateGameObject("bomb");
  go->AddComponent<scenetest::Thrower>();
  // Added after the throwing component on the same object, so an exception that ended the loop
  // early would cost this counter its updates.
  auto* counter = go->AddComponent<Counter>();
  world.step(0.02f);
  world.step(0.02f);
  EXPECT_EQ(counter->updates, 2);
  EXPECT_TRUE(log.contains("update of Thrower on 'bomb' threw: boom"));
}

TEST(Lifecycle, FindByNamePathTagAndType) {
  World world;
  GameObject* root = world.CreateGameObject("Canvas");
  GameObject* page = world.CreateGameObject("Page");
  GameObject* hidden = world.CreateGameObject("Hidden");
  page->transform().SetParent(&root->transform());
  hidden->transform().SetParent(&page->transform());
  page->setTag("Player");
  hidden->setTag("Player");
  // The hidden object gets its counter first, so finding the page's counter below cannot be a
  // result of the order of adding.
  hidden->AddComponent<Counter>();
  page->AddComponent<Counter>();
  // Only this object's own flag is cleared; its ancestors stay active, so the searches below
  // differ on this one object alone.
  hidden->SetActive(false);

  EXPECT_EQ(world.Find("Page"), page);
  EXPECT_EQ(world.Find("Canvas/Page"), page);
  EXPECT_EQ(world.Find("/Canvas/Page"), page);
  EXPECT_EQ(world.Find("/Page"), nullptr) << "a leading slash starts at a root";
  EXPECT_EQ(world.Find("Hidden"), nullptr) << "inactive objects are not found";
  EXPECT_EQ(world.Find("Canvas/Page/Hidden"), nullptr);
  EXPECT_EQ(root->transform().Find("Page/Hidden"), &hidden->transform())
      << "Transform::Find sees inactive children";
  EXPECT_EQ(world.FindWithTag("Player"), page);
  // Two objects carry the tag, but only the active one is counted.
  EXPECT_EQ(world.FindGameObjectsWithTag("Player").size(), 1u);
  EXPECT_EQ(world.FindObjectsOfType<Counter>().size(), 1u);
  // Passing true includes components on inactive objects.
  EXPECT_EQ(world.FindObjectsOfType<Counter>(true).size(), 2u);
  EXPECT_EQ(world.FindObjectOfType<Counter>(), page->GetComponent<Counter>());
  EXPECT_EQ(root->GetComponentInChildren<Counter>(), page->GetComponent<Counter>());
  EXPECT_EQ(root->GetComponentsInChildren<Counter>(true).size(), 2u);
  // The search upwards begins at the object itself, so it returns the hidden object's own counter
  // and not the one on its parent.
  EXPECT_EQ(hidden->GetComponentInParent<Counter>(), hidden->GetComponent<Counter>());
}

TEST(Lifecycle, TemplatesInstantiateUnderParent) {
  World world;
  LogCapture log;
  // A template is a function that builds its object in the given world and returns it; Instantiate
  // then places the result under the requested parent.
  world.templates().add("prefabs/ui/Button", [](World& w) {
    GameObject* go = w.CreateGameObject("Button");
    go->transform().setLocalPosition({1, 2, 3});
    go->AddComponent<Counter>();
    return go;
  });
  GameObject* parent = world.CreateGameObject("Panel");
  parent->transform().setPosition({10, 0, 0});
  GameObject* button = world.Instantiate("prefabs/ui/Button", &parent->transform());
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->transform().parent(), &parent->transform());
  // Parenting keeps the local position set by the template, so the world position is the parent's
  // (10, 0, 0) plus (1, 2, 3), which is (11, 2, 3).
  EXPECT_EQ(button->transform().localPosition(), glm::vec3(1, 2, 3));
  EXPECT_EQ(button->transform().position(), glm::vec3(11, 2, 3));

  // An unknown path gives null and a log entry naming it, so callers must check the result.
  EXPECT_EQ(world.Instantiate("prefabs/missing"), nullptr);
  EXPECT_TRUE(log.contains("prefabs/missing"));
}

TEST(Lifecycle, LayerOutsideRangeIsRefused) {
  World world;
  LogCapture log;
  GameObject* go = world.CreateGameObject("x");
  // 31 is the highest layer accepted. The two calls after it fall just outside either end of the
  // range and must leave this value in place.
  go->setLayer(31);
  go->setLayer(32);
  go->setLayer(-1);
  EXPECT_EQ(go->layer(), 31);
  EXPECT_TRUE(log.contains("outside 0..31"));
}
