/*
 * Checks how a bubble case answers the pointer, using mouse events fed through the world at
 * bubbles placed in front of the stage camera. A press needs canPress, enabled colliders and a
 * button that went down after pressing was allowed. Each pressed bubble is hidden and counted in
 * sum_PressPaoPao; when the last one goes in, the next frame brings them all back and starts a new
 * cycle. An idle timer shows a hint, which the next press takes away.
 */
#include "game/modes/paopao/paopaoCaseItem.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/PhysicsComponents.h"
#include "engine/scene/Input.h"
#include "game/modes/paopao/paopaoItem.h"
#include "tests/game/modes/StageFixture.h"
#include "tests/support/MouseInput.h"

namespace game {
namespace {

using engine::RawInputEvent;

// A bubble case whose bubbles stand in a row across the camera's view, on a fake clock.
class BubbleCaseTest : public testing::StageTest {
 protected:
  paopaoCaseItem* makeCase(int bubbles) {
    engine::GameObject* root = world.CreateGameObject("PaopaoCase");
    item = root->AddComponent<paopaoCaseItem>();
    engine::GameObject* parent = world.CreateGameObject("bubbles");
    parent->transform().SetParent(&root->transform(), false);
    item->bubbleParent = parent;
    const engine::Transform& eye = camera->transform();
    // Integer division centres the row: five bubbles sit at -0.06, -0.03, 0, 0.03 and 0.06 to the
    // side. The 0.012 boxes leave gaps between them, so a pointer aimed at one bubble hits no
    // neighbour.
    for (int i = 0; i < bubbles; ++i) {
      engine::GameObject* b = world.CreateGameObject("bubble");
      b->transform().SetParent(&parent->transform(), false);
      b->transform().setPosition(eye.position() + eye.forward() * 0.6f +
                                 eye.right() * (0.03f * (i - bubbles / 2)));
      b->transform().setRotation(eye.rotation());
      b->AddComponent<engine::BoxCollider>()->size = glm::vec3(0.012f);
      // The pressed-in look: a plain object standing for the template.
      spots.push_back(b->transform().position());
    }
    item->playBubble = [this] { ++sounds; };
    item->showPressHint = [this](bool on) { hints.push_back(on); };
    run(testing::kFrame);  // start: the bubbles are set up
    return item;
  }
  // Set-up leaves the colliders off, so they are switched on together with the flag.
  void allowPressing() {
    item->canPress = true;
    item->OpenAllCollider();
  }
  glm::vec2 over(int bubble) const {
    return testsupport::screenOf(*camera->GetComponent<engine::CameraComponent>(), spots[bubble]);
  }
  void step() { world.step(testing::kFrame); }
  void mouse(RawInputEvent::Type type, int bubble) {
    // The event takes effect in the step that follows, so each call is one event and one frame.
    testsupport::feedMouse(world, type, over(bubble));
    step();
  }
  // False marks a bubble that is pressed in, because pressing deactivates its object.
  std::vector<bool> active() const {
    std::vector<bool> out;
    for (const auto& b : item->bubbleList) out.push_back(b->activeSelf());
    return out;
  }

  paopaoCaseItem* item = nullptr;
  std::vector<glm::vec3> spots;
  std::vector<bool> hints;
  int sounds = 0;
};

TEST_F(BubbleCaseTest, SetUpListsTheBubblesInChildOrderWithTheirCollidersOff) {
  makeCase(5);
  ASSERT_EQ(item->bsCount, 5);
  ASSERT_EQ(item->bubbleList.size(), 5u);
  EXPECT_EQ(item->bubbleEffectList.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(item->bubbleList[i]->GetComponent<paopaoItem>()->sbIndex, i);
    EXPECT_FALSE(item->bubbleList[i]->GetComponent<engine::Collider>()->enabled());
  }
  EXPECT_EQ(paopaoCaseItem::Instance(), item);
}

TEST_F(BubbleCaseTest, SlidingAHeldPointerPressesEachBubbleOncePerCycle) {
  makeCase(5);
  allowPressing();
  mouse(RawInputEvent::Type::MouseDown, 0);
  // With the first press on 0, the path touches four different bubbles and returns to some of
  // them. Bubble 4 is left out, since pressing all five would reset the count.
  for (int b : {1, 2, 1, 0, 2, 3}) mouse(RawInputEvent::Type::MouseMove, b);
  // Lingering over a bubble, or coming back to a pressed one, presses nothing more.
  step();
  step();
  EXPECT_EQ(item->sum_PressPaoPao, 4);
  EXPECT_EQ(sounds, 4);
  EXPECT_EQ(active(), (std::vector<bool>{false, false, false, false, true}));
}

TEST_F(BubbleCaseTest, ThePointerPressesNothingWhenNotHeldOrBeforePressingIsAllowed) {
  makeCase(3);
  mouse(RawInputEvent::Type::MouseDown, 0);  // pressing is not allowed yet
  allowPressing();
  // The button is still down from before pressing was allowed, and such a hold must not start
  // pressing when the pointer moves.
  for (int b : {0, 1, 2}) mouse(RawInputEvent::Type::MouseMove, b);
  EXPECT_EQ(item->sum_PressPaoPao, 0);
  mouse(RawInputEvent::Type::MouseUp, 2);
  mouse(RawInputEvent::Type::MouseDown, 1);
  mouse(RawInputEvent::Type::MouseUp, 1);
  // The button is up again here, so moving over bubble 2 presses nothing and the count stays at 1.
  mouse(RawInputEvent::Type::MouseMove, 2);
  EXPECT_EQ(item->sum_PressPaoPao, 1);
  EXPECT_EQ(active(), (std::vector<bool>{true, false, true}));
}

TEST_F(BubbleCaseTest, TheLastBubblePopsThemAllBackOnTheNextFrame) {
  makeCase(3);
  allowPressing();
  mouse(RawInputEvent::Type::MouseDown, 0);
  mouse(RawInputEvent::Type::MouseMove, 1);
  mouse(RawInputEvent::Type::MouseMove, 2);
  // The full count stays visible for the frame of the last press; the reset belongs to the next
  // one.
  EXPECT_EQ(item->sum_PressPaoPao, 3);
  EXPECT_EQ(active(), (std::vector<bool>{false, false, false}));

  step();
  EXPECT_EQ(item->sum_PressPaoPao, 0);
  EXPECT_EQ(active(), (std::vector<bool>{true, true, true}));
  EXPECT_FALSE(item->isDown);
  // The finger still on the case must press again to start the next cycle.
  mouse(RawInputEvent::Type::MouseMove, 1);
  EXPECT_EQ(item->sum_PressPaoPao, 0);
  mouse(RawInputEvent::Type::MouseUp, 1);
  mouse(RawInputEvent::Type::MouseDown, 1);
  EXPECT_EQ(item->sum_PressPaoPao, 1);
  // Three presses in the first cycle and one in the second; popping back makes no sound.
  EXPECT_EQ(sounds, 4);
}

TEST_F(BubbleCaseTest, IdlePressingShowsTheHintOnceAndAPressTakesItAway) {
  makeCase(3);
  allowPressing();
  // Just short of the waiting time; the single frame after it brings up the hint.
  run(2.875f);
  EXPECT_TRUE(hints.empty());
  run(testing::kFrame);
  EXPECT_EQ(hints, std::vector<bool>{true});
  run(4.0f);  // the timer runs on, but the hint is already up
  EXPECT_EQ(hints, std::vector<bool>{true});

  mouse(RawInputEvent::Type::MouseDown, 0);
  EXPECT_EQ(hints, (std::vector<bool>{true, false}));
  EXPECT_FALSE(item->isTips);
  // A press restarts the wait, so the 2.5 s below are too short and the further 0.625 s bring the
  // hint back.
  EXPECT_FLOAT_EQ(item->currentTime, 0.0f);
  mouse(RawInputEvent::Type::MouseUp, 0);
  run(2.5f);
  EXPECT_EQ(hints.size(), 2u);
  run(0.625f);
  EXPECT_EQ(hints, (std::vector<bool>{true, false, true}));
}

TEST_F(BubbleCaseTest, ClosingStopsThePressingAndTheColliders) {
  makeCase(3);
  allowPressing();
  item->CloseAllCollider();
  EXPECT_FALSE(item->canPress);
  // Closing asks for the hint to be hidden even though it was not showing.
  EXPECT_EQ(hints, std::vector<bool>{false});
  mouse(RawInputEvent::Type::MouseDown, 0);
  EXPECT_EQ(item->sum_PressPaoPao, 0);
  for (const auto& b : item->bubbleList)
    EXPECT_FALSE(b->GetComponent<engine::Collider>()->enabled());
}

TEST(paopaoCaseItem, TheConfirmNeedsFourBubblesOrAllOfAFewerBubbleCase) {
  const struct { int bubbles, threshold; } cases[] = {{0, 0}, {1, 1}, {3, 3}, {4, 4}, {40, 4}};
  for (const auto& c : cases) {
    // Needs no world or bubbles, because the threshold is worked out from bsCount alone: the count
    // itself up to 4, and 4 beyond that.
    paopaoCaseItem item;
    item.bsCount = c.bubbles;
    EXPECT_EQ(item.ConfirmThreshold(), c.threshold) << c.bubbles << " bubbles";
  }
}

}  // namespace
}  // namespace game
