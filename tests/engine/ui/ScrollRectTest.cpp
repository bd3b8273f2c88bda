/*
 * Simulates horizontal swipes over a scroll view and checks where its content ends up. A swipe is
 * one press, a move per frame and a release, after which the tests step further frames to see
 * whether the content glides, stops or springs back. Position is read from the content's anchored
 * x, which is 0 at the start and falls as the view scrolls towards the far end.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/ScrollRect.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::testing {
namespace {

// A 600 x 200 view (x 100..700) over 1800-wide content whose left edge starts at the view's.
class Scrolling : public UiWorld {
 protected:
  void SetUp() override {
    UiWorld::SetUp();
    // Centred on the 800 x 600 screen, the view spans y 200..400, so the pointer events at y = 300
    // run along its middle.
    UiImage* view = image("View", canvas, {.5f, .5f}, {600, 200});
    // Anchor and pivot both sit at the left edge, so x = 0 means the left edges meet and x = 600 -
    // 1800 = -1200 means the right edges do.
    content = element("Content", view, {0, .5f}, {1800, 200});
    scroll = view->gameObject().AddComponent<ScrollRect>();
    scroll->content = content;
    scroll->vertical = false;
  }
  // Presses at x, moves by `step` per frame for `frames` frames, releases.
  void swipe(float x, float step, int frames) {
    press({x, 300});
    frame();
    for (int i = 1; i <= frames; ++i) {
      moveTo({x + step * i, 300});
      frame();
    }
    release({x + step * frames, 300});
    frame();
  }
  float position() const { return content->anchoredPosition.x; }

  RectTransform* content = nullptr;
  ScrollRect* scroll = nullptr;
};

TEST_F(Scrolling, InertiaGlidesOnAndDecaysByTheDecelerationRate) {
  // Twenty pixels per frame at 60 frames a second is about 1200 pixels a second to the left, far
  // beyond the 100 the next assertion asks for.
  swipe(600, -20, 10);
  const float released = position();
  const float v0 = scroll->velocity.x;
  ASSERT_LT(v0, -100.0f) << "a fast swipe leaves speed";
  float previousSpeed = std::abs(v0), previousPosition = released;
  for (int i = 0; i < 60; ++i) {  // one second
    frame();
    EXPECT_LT(position(), previousPosition) << "frame " << i;
    EXPECT_LT(std::abs(scroll->velocity.x), previousSpeed) << "frame " << i;
    previousSpeed = std::abs(scroll->velocity.x);
    previousPosition = position();
  }
  // The rate is the fraction of speed left after one second: 60 frames of 1/60 s must leave
  // velocity / v0 equal to it, whatever the release speed was.
  EXPECT_NEAR(scroll->velocity.x / v0, scroll->decelerationRate, 1e-3);
  frame(600);
  EXPECT_EQ(scroll->velocity.x, 0.0f) << "comes to rest";
  const float rest = position();
  frame(10);
  EXPECT_EQ(position(), rest);
}

TEST_F(Scrolling, StopMovementAndNoInertiaStopAtTheRelease) {
  swipe(600, -20, 10);
  scroll->StopMovement();
  const float at = position();
  frame(10);
  EXPECT_EQ(position(), at);
  // The second half removes the glide itself, so the content must hold its place after the release
  // without a call to StopMovement.
  scroll->inertia = false;
  swipe(600, -20, 5);
  const float released = position();
  frame(10);
  EXPECT_EQ(position(), released);
}

TEST_F(Scrolling, DraggingPastTheStartByMovementType) {
  struct Case {
    MovementType type;
    // The pointer goes from 200 to 350, a pull of 150. Unrestricted content follows it fully,
    // elastic content lags somewhere between, and clamped content does not move.
    float duringLo, duringHi;  // content x while held 150 past the start
    float settled;             // two seconds after the release
  } cases[] = {
      {MovementType::Unrestricted, 150, 150, 150},
      {MovementType::Elastic, 1, 149, 0},
      {MovementType::Clamped, 0, 0, 0},
  };
  for (const Case& c : cases) {
    content->anchoredPosition = {0, 0};
    scroll->movementType = c.type;
    // Without inertia no glide adds to the result, so any movement after the release is the
    // elastic return to 0.
    scroll->inertia = false;
    press({200, 300});
    frame();
    moveTo({350, 300});
    frame();
    EXPECT_GE(position(), c.duringLo - 1e-3) << static_cast<int>(c.type);
    EXPECT_LE(position(), c.duringHi + 1e-3) << static_cast<int>(c.type);
    release({350, 300});
    frame(120);
    EXPECT_NEAR(position(), c.settled, 0.5) << static_cast<int>(c.type);
  }
}

TEST_F(Scrolling, NormalizedPositionMapsTheEndsAndNotifies) {
  std::vector<float> seen;
  scroll->onValueChanged.addListener([&](glm::vec2 p) { seen.push_back(p.x); });
  EXPECT_NEAR(scroll->normalizedPosition().x, 0, 1e-4);
  scroll->setNormalizedPosition({1, 0});
  EXPECT_NEAR(position(), -1200, 1e-3);
  scroll->setNormalizedPosition({0.5f, 0});
  EXPECT_NEAR(position(), -600, 1e-3);
  EXPECT_NEAR(scroll->normalizedPosition().x, 0.5f, 1e-4);
  // Two sets give two notifications, and reading the normalized position between them adds none.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_NEAR(seen[0], 1, 1e-4);
}

}  // namespace
}  // namespace engine::testing
