/*
 * Checks how the hint pointers are made, placed, animated and removed, and how a screen point
 * becomes an interface position. CreateInstruction makes either a pointer that circles under a
 * tween or one that taps through its child, and it records what it made in the lists that
 * PutOffInstruction later works through. The tests step the world by fixed times and read
 * positions back in screen pixels or anchored units. Screen size, tweens and preferences are
 * shared by the whole process, so they are put back or cleared after use.
 */
#include "game/shop/Instructions.h"

#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/platform/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/scene/Screen.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameController.h"
#include "game/core/GameEnum.h"
#include "game/core/QXLocalStorage.h"
#include "game/core/SaveKeys.h"

namespace game {
namespace {

// This is 0.375, or 3/8, so adding it up four times gives 1.5 without rounding and the pointer can
// be checked at exact quarter turns.
constexpr float kQuarterTurn = 1.5f / 4.0f;  // exact in binary

// A world with a canvas at a scaled screen and the two pointer templates.
class InstructionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The screen size is global; TearDown() restores it so that later tests see their own values.
    saved_ = {engine::Screen::width, engine::Screen::height};
    engine::Screen::width = 800;
    engine::Screen::height = 600;
    engine::tweens().clear();
    auto* canvas = world.CreateGameObject("Canvas")->AddComponent<engine::Canvas>();
    // With a factor of 2 the 800 by 600 pixel screen measures 400 by 300 interface units, so
    // mixing up the two units would show in the positions.
    canvas->scaler.scaleFactor = 2.0f;
    page = canvas->GetComponent<engine::RectTransform>();
    world.templates().add("circle", [](engine::World& w) {
      engine::GameObject* o = w.CreateGameObject("Circle");
      o->AddComponent<engine::RectTransform>()->sizeDelta = {50, 50};
      return o;
    });
    world.templates().add("tap", [](engine::World& w) {
      engine::GameObject* o = w.CreateGameObject("Tap");
      o->AddComponent<engine::RectTransform>();
      // The tapping pointer needs a child, because that child, not the root, becomes
      // hints->instruction.
      w.CreateGameObject("Hand")->transform().SetParent(&o->transform(), false);
      return o;
    });
    hints = Instructions::Instance();
    hints->instructionPrefab = "circle";
    hints->instructionPrefab2 = "tap";
  }
  void TearDown() override {
    engine::tweens().clear();
    engine::Screen::width = saved_.x;
    engine::Screen::height = saved_.y;
  }
  engine::Transform* parent() const { return &page->transform(); }
  // The frame's origin is the pivot of the rectangle, so this gives the pixel on which the pivot
  // lands.
  glm::vec2 onScreen(const engine::GameObject& o) const {
    return o.GetComponent<engine::RectTransform>()->frame().toScreen({0, 0});
  }

  // Declared before the world and so destroyed after it, which keeps the capture open while the
  // world is torn down.
  engine::LogCapture log;
  engine::World world;
  engine::RectTransform* page = nullptr;
  Instructions* hints = nullptr;

 private:
  glm::ivec2 saved_;
};

// The position passed in is only kept in centerPoint; the pointer still circles the middle of the
// screen at (400, 300).
TEST_F(InstructionsTest, CirclingPointerTurnsAroundTheScreenCentre) {
  engine::GameObject* pointer = hints->CreateInstruction({30, 40, 0}, parent(), true);
  ASSERT_NE(pointer, nullptr);
  EXPECT_EQ(hints->instruction.get(), pointer);
  EXPECT_EQ(&pointer->transform().parent()->gameObject(), &page->gameObject());
  EXPECT_EQ(onScreen(*pointer), glm::vec2(400, 300));
  EXPECT_EQ(hints->centerPoint, glm::vec2(30, 40));
  // Before the first step the pointer sits in the middle of its circle, so start is the centre and
  // the offsets below are radii. The last expected offset equals the first, which shows that the
  // turn repeats after 1.5 seconds.
  const glm::vec2 start = pointer->GetComponent<engine::RectTransform>()->anchoredPosition;
  // Radius 100 interface units; one turn every 1.5 s, counter-clockwise from the right.
  const glm::vec2 expected[] = {{0, 100}, {-100, 0}, {0, -100}, {100, 0}, {0, 100}};
  for (glm::vec2 e : expected) {
    world.step(kQuarterTurn);
    const glm::vec2 at = pointer->GetComponent<engine::RectTransform>()->anchoredPosition - start;
    EXPECT_NEAR(at.x, e.x, 1e-3f);
    EXPECT_NEAR(at.y, e.y, 1e-3f);
  }
  EXPECT_EQ(hints->tweenerList.size(), 1u);
  EXPECT_EQ(hints->myTweener, hints->tweenerList.back());
}

// The given position is not applied to the tapping pointer, whose root stays at local zero. No
// tween is listed for it either.
TEST_F(InstructionsTest, TappingPointerMakesItsHandTheInstruction) {
  engine::GameObject* pointer = hints->CreateInstruction({30, 40, 0}, parent(), false);
  ASSERT_NE(pointer, nullptr);
  EXPECT_EQ(pointer->transform().localPosition(), glm::vec3(0));
  EXPECT_EQ(hints->instruction->name(), "Hand");
  ASSERT_EQ(hints->instructionList.size(), 1u);
  EXPECT_EQ(hints->instructionList[0].get(), pointer);
  EXPECT_TRUE(hints->tweenerList.empty());
}

TEST_F(InstructionsTest, PutOffRemovesEveryPointerAndStopsTheirAnimations) {
  hints->ShowInstruction({}, parent(), true);
  hints->ShowInstruction({}, parent(), false);
  // One step lets the circling tween run, so that the later check sees it stopped and not merely
  // unstarted.
  world.step(0.1f);
  hints->PutOffInstruction();
  world.step(0.1f);
  EXPECT_EQ(world.Find("Canvas/Circle"), nullptr);
  EXPECT_EQ(world.Find("Canvas/Tap"), nullptr);
  EXPECT_FALSE(hints->tweenerList[0]->isActive());
  EXPECT_EQ(hints->instructionList.size(), 2u);  // the lists keep what was made
}

// The object comes from the same template but was not made through hints, so it must survive:
// removal goes by what was recorded, not by name.
TEST_F(InstructionsTest, PutOffWithoutAPointerLeavesOthersAlone) {
  engine::GameObject* other = world.Instantiate("tap", parent());
  hints->PutOffInstruction();
  world.step(0.1f);
  EXPECT_NE(world.Find("Canvas/Tap"), nullptr);
  EXPECT_EQ(world.Find("Canvas/Tap"), other);
}

TEST_F(InstructionsTest, AMissingTemplateGivesNoPointer) {
  hints->instructionPrefab = "no/such/pointer";
  EXPECT_EQ(hints->CreateInstruction({}, parent(), true), nullptr);
  EXPECT_FALSE(hints->instruction);
  EXPECT_TRUE(hints->instructionList.empty());
  EXPECT_TRUE(log.contains("no/such/pointer"));
}

// The bubble mode's two tap hints: the centre tap only on the first play of the mode, the second
// one only while no hint shows.
TEST_F(InstructionsTest, CentreTapHintsShowOnceAndOnlyOnTheFirstPlay) {
  // An in-memory store takes the first-play flag, and the previous store is kept here to be
  // installed again at the end.
  auto prefs = engine::installPrefs(std::make_unique<engine::PreferenceStore>(":memory:"));
  GameController& gc = *GameController::Instance();
  gc.CurGameEnum = PopBubbles;
  gc.ModeIndex = 0;
  world.templates().add("tapHand", [](engine::World& w) {
    engine::GameObject* o = w.CreateGameObject("Tap");
    o->AddComponent<engine::RectTransform>();
    engine::GameObject* hand = w.CreateGameObject("Hand");
    // Unlike in the "tap" template, the hand has a rectangle here, because the test reads its
    // place on the screen.
    hand->AddComponent<engine::RectTransform>();
    hand->transform().SetParent(&o->transform(), false);
    return o;
  });
  hints->instructionPrefab2 = "tapHand";

  // A stored 1 means the mode was played before and gives no hint; the 0 set below makes it a
  // first play.
  QXLocalStorage::setIntItem(SaveKeys::FirstPlayKey(PopBubbles, 0), 1);
  EXPECT_EQ(hints->CreateInstructionClick({}, parent()), nullptr);
  QXLocalStorage::setIntItem(SaveKeys::FirstPlayKey(PopBubbles, 0), 0);
  engine::GameObject* first = hints->CreateInstructionClick({}, parent());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(onScreen(*hints->instruction), glm::vec2(400, 500));  // 200 over the centre
  EXPECT_EQ(hints->CreateInstructionClick2(parent()), nullptr);

  hints->PutOffInstruction();
  // The removed hint is gone after a step, and only then may the second one appear.
  world.step(0.1f);
  engine::GameObject* second = hints->CreateInstructionClick2(parent());
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(hints->instruction2.get(), second);
  EXPECT_EQ(hints->CreateInstructionClick2(parent()), nullptr);
  hints->OffInstruction2();
  world.step(0.1f);
  EXPECT_EQ(world.Find("Canvas/Tap"), nullptr);
  EXPECT_NE(hints->CreateInstructionClick2(parent()), nullptr);
  engine::installPrefs(std::move(prefs));
}

// The panel's scale of 2 and the canvas factor of 0.5 must both be undone, along with the panel's
// offset and the item's corner pivot. The second target starts from where the first one left the
// item, so a result added to the old position would miss.
TEST(PlaceAtScreenPoint, LandsThePivotOnThePointThroughScaledParents) {
  const glm::ivec2 saved{engine::Screen::width, engine::Screen::height};
  engine::Screen::width = 1000;
  engine::Screen::height = 500;
  engine::World world;
  auto* canvas = world.CreateGameObject("Canvas")->AddComponent<engine::Canvas>();
  canvas->scaler.scaleFactor = 0.5f;
  engine::GameObject* panel = world.CreateGameObject("Panel");
  panel->transform().SetParent(&canvas->transform(), false);
  auto* panelRect = panel->AddComponent<engine::RectTransform>();
  panelRect->setAnchors({0, 0});
  panelRect->anchoredPosition = {100, 60};
  panel->transform().setLocalScale({2, 2, 1});
  engine::GameObject* item = world.CreateGameObject("Item");
  item->transform().SetParent(&panel->transform(), false);
  auto* rect = item->AddComponent<engine::RectTransform>();
  rect->pivot = {0, 1};
  for (glm::vec2 target : {glm::vec2(500, 250), glm::vec2(13, 480)}) {
    placeAtScreenPoint(*rect, target);
    const glm::vec2 at = rect->frame().toScreen({0, 0});
    EXPECT_NEAR(at.x, target.x, 1e-3f);
    EXPECT_NEAR(at.y, target.y, 1e-3f);
  }
  engine::Screen::width = saved.x;
  engine::Screen::height = saved.y;
}

}  // namespace
}  // namespace game
