/*
 * Checks two hints: one that appears after a spell without input, and a pointer shown only while a
 * mode is unplayed on the current model kind. Both suites step a world in fixed frames and feed it
 * raw mouse, key and finger events. The idle hint is observed as a child object in the scene, the
 * pointer through link lambdas that record the calls. Fed events take effect when the world is
 * stepped, so a press needs a frame before its result is checked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/core/GameEnum.h"
#include "game/core/InactivityButton.h"
#include "game/core/QXLocalStorage.h"
#include "game/core/SaveKeys.h"
#include "tests/game/core/PagesFixture.h"

namespace game {
namespace {

using testing::PagesWorld;
using Raw = engine::RawInputEvent;

// The ways a player can press: each one counts as input for both hints.
struct Press {
  const char* name;
  std::vector<Raw> events;
};

Raw event(Raw::Type type, glm::vec2 position = glm::vec2(0.0f)) {
  Raw e;
  e.type = type;
  e.position = position;
  return e;
}

std::vector<Press> presses() {
  // Each press is let go on the next frame, as the input layer orders a down and an up.
  Raw key = event(Raw::Type::KeyDown), keyUp = event(Raw::Type::KeyUp);
  // Down and up must carry the same key, and below the same finger id, to count as one press and
  // its release.
  key.key = keyUp.key = "space";
  Raw finger = event(Raw::Type::FingerDown, {20, 20}), fingerUp = event(Raw::Type::FingerUp);
  finger.fingerId = fingerUp.fingerId = 3;
  return {{"mouse", {event(Raw::Type::MouseDown, {10, 10}), event(Raw::Type::MouseUp, {10, 10})}},
          {"key", {key, keyUp}},
          {"finger", {finger, fingerUp}}};
}

// Only feeds the events; the caller has to step the world afterwards.
void press(engine::World& world, const Press& p) {
  for (const Raw& e : p.events) world.input().feed(e);
}

class HintTest : public PagesWorld {
 protected:
  void SetUp() override {
    PagesWorld::SetUp();
    world.templates().add("hint", [](engine::World& w) { return w.CreateGameObject("Hint"); });
    parent = world.CreateGameObject("Page");
  }
  // The button and the hint's parent are the same object, so a hint that is shown turns up as a
  // child of "Page".
  InactivityButton* idle(float threshold) {
    auto* button = parent->AddComponent<InactivityButton>();
    button->inactivityThreshold = threshold;
    button->hintTemplate = "hint";
    button->instructionParent = parent;
    return button;
  }
  engine::GameObject* hint() const { return world.Find("Page/Hint"); }

  engine::GameObject* parent = nullptr;
};

TEST_F(HintTest, IdleHintAppearsAfterTheThresholdAndGoesAtThePress) {
  struct Case {
    float threshold;
    // One frame is 0.25 s, so 3.0 s is reached on frame 12 and 11 frames stay below it; 1.0 s is
    // reached on frame 4.
    int framesBefore;  // frames of kFrame seconds that stay below the threshold
  };
  const Case cases[] = {{3.0f, 11}, {1.0f, 3}};
  for (const Case& c : cases) {
    for (const Press& p : presses()) {
      SCOPED_TRACE(std::string(p.name) + " " + std::to_string(c.threshold));
      InactivityButton* button = idle(c.threshold);
      frames(c.framesBefore);
      EXPECT_EQ(hint(), nullptr);
      frames(1);
      ASSERT_NE(hint(), nullptr);
      frames(2);  // the timer goes on; still one hint
      EXPECT_EQ(parent->transform().children().size(), 1u);
      EXPECT_FLOAT_EQ(button->inactivityTimer, c.threshold + 2 * kFrame);
      press(world, p);
      frames(1);
      EXPECT_EQ(hint(), nullptr);
      // The frame that handles the press leaves the timer at zero and does not add its own 0.25 s.
      EXPECT_FLOAT_EQ(button->inactivityTimer, 0.0f);
      // The next case adds a new button to the same parent; an old one left in place would go on
      // showing hints of its own.
      world.Destroy(button);
      frames(1);
    }
  }
}

TEST_F(HintTest, TheDefaultThresholdIsThreeSeconds) {
  EXPECT_FLOAT_EQ(InactivityButton().inactivityThreshold, 3.0f);
}

TEST_F(HintTest, IdleHintShowsOnlyOnceWhileShown) {
  idle(1.0f);
  // Twelve frames are 3 s, three times the threshold, yet the hint must not be created again.
  frames(12);
  EXPECT_EQ(parent->transform().children().size(), 1u);
}

TEST_F(HintTest, AMissingHintTemplateIsLoggedOncePerIdleSpell) {
  idle(1.0f)->hintTemplate = "no/such/hint";
  frames(10);
  const auto count = [&] {
    return std::ranges::count_if(log.lines(), [](const std::string& line) {
      return line.find("no/such/hint") != std::string::npos;
    });
  };
  // The threshold is passed on frame 4 and the timer runs on for six more, but the failed attempt
  // is not repeated until a press starts a new idle spell.
  EXPECT_EQ(count(), 1);
  press(world, presses()[0]);
  frames(10);
  EXPECT_EQ(count(), 2);
}

class FirstPlayTest : public PagesWorld {
 protected:
  void SetUp() override {
    // The base SetUp empties hintLinks, so it has to run before the recording lambdas are
    // installed.
    PagesWorld::SetUp();
    hintLinks().showPointer = [this](glm::vec3 p, engine::Transform* t, bool circle) {
      shown.push_back({p, t, circle});
    };
    hintLinks().hidePointer = [this] { ++hidden; };
    game = GameController::Instance();
    game->CurGameEnum = PopBubbles;
    game->ModeIndex = 2;
    checker = InputTimeoutChecker::Instance();
  }
  struct Shown {
    glm::vec3 position;
    engine::Transform* parent;
    bool circle;
  };
  GameController* game = nullptr;
  InputTimeoutChecker* checker = nullptr;
  // Filled by the showPointer lambda, one entry per call, so an empty list means that no pointer
  // was asked for.
  std::vector<Shown> shown;
  int hidden = 0;
};

TEST_F(FirstPlayTest, ThePointerShowsOnTheFirstPlayOfTheModeOnThisModelKind) {
  engine::GameObject* spot = world.CreateGameObject("Spot");
  checker->SetPosition({1, 2, 3}, &spot->transform(), true);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].position, glm::vec3(1, 2, 3));
  EXPECT_EQ(shown[0].parent, &spot->transform());
  EXPECT_TRUE(shown[0].circle);
  EXPECT_TRUE(checker->checkInputTimeout);
  EXPECT_EQ(checker->parentTransform.get(), spot);
}

TEST_F(FirstPlayTest, NoPointerOnceTheModeWasPlayedOnThisModelKind) {
  // One recorded play is enough to suppress the pointer, although the counter itself can go up to
  // 2.
  QXLocalStorage::setIntItem(SaveKeys::FirstPlayKey(PopBubbles, 2), 1);
  checker->SetPosition({1, 2, 3}, nullptr, false);
  EXPECT_TRUE(shown.empty());
  EXPECT_FALSE(checker->checkInputTimeout);
  game->ModeIndex = 0;  // the same mode on another kind is a first play again
  checker->SetPosition({1, 2, 3}, nullptr, false);
  EXPECT_EQ(shown.size(), 1u);
}

TEST_F(FirstPlayTest, AnyPressTakesThePointerAway) {
  for (const Press& p : presses()) {
    SCOPED_TRACE(p.name);
    // No play is ever saved in this loop, so each pass still counts as a first play and arms the
    // pointer again.
    checker->SetPosition({0, 0, 0}, nullptr, false);
    frames(2);
    // The count grows across the three kinds of press, so the check compares with the value just
    // before this one.
    const int before = hidden;
    EXPECT_TRUE(checker->checkInputTimeout);
    press(world, p);
    frames(1);
    EXPECT_EQ(hidden, before + 1);
    EXPECT_FALSE(checker->checkInputTimeout);
    frames(2);  // releases are not presses
  }
}

TEST_F(FirstPlayTest, TheStarNeedsItsTemplate) {
  EXPECT_EQ(checker->ShowStar(), nullptr);
  world.templates().add("star", [](engine::World& w) { return w.CreateGameObject("Star"); });
  checker->starTemplate = "star";
  // The star appears at the position last given here, so this call has to come before ShowStar.
  checker->SetPosition({4, 5, 0}, nullptr, false);
  engine::GameObject* star = checker->ShowStar();
  ASSERT_NE(star, nullptr);
  EXPECT_EQ(star->transform().position(), glm::vec3(4, 5, 0));
}

}  // namespace
}  // namespace game
